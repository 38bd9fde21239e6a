// The "Е и Ё — одна буква" item of the main window: where it stands, what it changes in the
// three searches, and how the settings file keeps it.
#include "app/Unit1.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/qtsupport/Typing.h"
#include "widgets/Controls.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {

const QStringList kWords = {"ЁЖ", "ЕЖ", "ЕЛКА", "ЁЛКА", "ЛАК", "ЛЕК"};

} // namespace

class TestLetterRules : public QObject, public WindowFixture<TForm1> {
    Q_OBJECT

    void open() { openWindow(); }

    QStringList makeWords(const QString &source) {
        TForm1 &f = form();
        if (f.MnuMake->isEnabled())
            f.MnuMake->trigger();
        f.wordMakingPanel().TxtRes->clear();
        typeText(f.wordMakingPanel().TxtRes, source + QLatin1Char('\n'));
        return listedWords(f);
    }

    QStringList crossWords(const QString &pattern) {
        TForm1 &f = form();
        if (f.MnuCrs->isEnabled())
            f.MnuCrs->trigger();
        f.crosswordPanel().CrsWrd->clear();
        typeText(f.crosswordPanel().CrsWrd, pattern + QLatin1Char('\n'));
        return listedWords(f);
    }

    // A game on the source at the easy level, one word played: what the player's and the
    // computer's lists then show.
    QString gameTurn(const QString &source, const QString &word) {
        TForm1 &f = form();
        f.setUpdatesEnabled(false); // the widening is another test's business
        if (f.MnuMake->isEnabled())
            f.MnuMake->trigger(); // a game left this way keeps its source word
        f.MnuGame->trigger();
        f.setUpdatesEnabled(true);
        QTest::mouseClick(f.gamePanel().RadioDif->item(0), Qt::LeftButton);
        QTest::mouseClick(f.gamePanel().WordGame, Qt::LeftButton);
        typeText(f.gamePanel().WordGame, source + QLatin1Char('\n'));
        typeText(f.gamePanel().GameTxt, word + QLatin1Char('\n'));
        return f.gamePanel().GameWords->toPlainText() + QLatin1Char('|') +
               f.WordContainer->toPlainText();
    }

    static QByteArray settingsFile() {
        QFile file(QStringLiteral("Pelorin.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

private Q_SLOTS:
    void init() {
        startCase();
        writeWords(kWords);
    }

    void cleanup() { endCase(); }

    void theItemEndsTheModeMenuUnchecked() {
        open();
        const QList<QAction *> items = form().N2->actions();
        QVERIFY(!items.isEmpty());
        QCOMPARE(items.back(), form().MnuYoAsE);
        QCOMPARE(items.at(items.size() - 2), form().MnuOptions);
        QCOMPARE(form().MnuYoAsE->text(), QStringLiteral("Е и Ё — одна буква"));
        QVERIFY(form().MnuYoAsE->isCheckable());
        QVERIFY(!form().MnuYoAsE->isChecked());
        QVERIFY(form().MnuYoAsE->shortcut().isEmpty());
        QCOMPARE(settingsFile(), QByteArray("(none)")); // nothing written at start-up
    }

    // Off, every search tells Ё from Е; each click of the item changes the
    // next search and writes the settings file at once.
    void theItemSwitchesEverySearch() {
        open();
        TForm1 &f = form();
        QCOMPARE(makeWords("еж"), (QStringList{"ЕЖ"}));
        QCOMPARE(crossWords("ё*"), (QStringList{"ЁЖ", "ЁЛКА"}));

        f.MnuYoAsE->trigger();
        QVERIFY(f.MnuYoAsE->isChecked());
        QCOMPARE(settingsFile(), QByteArray("[Pelorin]\r\nYoAsE=1\r\n"));
        QCOMPARE(makeWords("еж"), (QStringList{"ЁЖ", "ЕЖ"}));
        QCOMPARE(f.Status->panelText(1), QStringLiteral("2"));
        QCOMPARE(crossWords("ё*"), (QStringList{"ЁЖ", "ЕЖ", "ЕЛКА", "ЁЛКА"}));

        f.MnuYoAsE->trigger();
        QVERIFY(!f.MnuYoAsE->isChecked());
        QCOMPARE(settingsFile(), QByteArray("[Pelorin]\r\nYoAsE=0\r\n"));
        QCOMPARE(crossWords("ё*"), (QStringList{"ЁЖ", "ЁЛКА"}));
        QCOMPARE(makeWords("еж"), (QStringList{"ЕЖ"}));
    }

    // On, the player's ЛЁК is the dictionary's ЛЕК: accepted at once, not offered for
    // adding, and listed as the dictionary spells it. Off, the same word is unknown and the
    // question comes.
    void theGameTakesEitherSpelling() {
        open();
        form().MnuYoAsE->trigger();
        QCOMPARE(gameTurn("ёлка", "лёк"), QStringLiteral("ЛЕК|ЛАК"));
        QVERIFY(m_fake->messageBoxes.empty());

        form().MnuYoAsE->trigger();
        m_fake->answer(DialogService::Answer::No);
        QCOMPARE(gameTurn("ёлка", "лёк"), QStringLiteral("|"));
        QVERIFY(m_fake->lastMessageBox());
        QCOMPARE(m_fake->lastMessageBox()->text,
                 QStringLiteral("Слова ЛЁК нет в словаре, добавить?"));
    }

    void theSettingsFileKeepsItAcrossStarts() {
        writeFile("Pelorin.ini", "[Options]\r\nFontName=Arial\r\n[Pelorin]\r\nYoAsE=1\r\n");
        open();
        QVERIFY(form().MnuYoAsE->isChecked());
        QCOMPARE(makeWords("ёж"), (QStringList{"ЁЖ", "ЕЖ"}));
        form().MnuYoAsE->trigger();
        QCOMPARE(settingsFile(),
                 QByteArray("[Options]\r\nFontName=Arial\r\n[Pelorin]\r\nYoAsE=0\r\n"));
        m_form.reset();
        open();
        QVERIFY(!form().MnuYoAsE->isChecked());
        QCOMPARE(makeWords("ёж"), (QStringList{"ЁЖ"}));
    }

    // A settings file that cannot be written: the error report says so, and the new rules
    // hold for this run all the same.
    void anUnwritableSettingsFileIsReported() {
        QDir().mkdir(QStringLiteral("Pelorin.ini")); // a folder where the file should be
        open();
        form().MnuYoAsE->trigger();
        QVERIFY(m_fake->lastMessageBox());
        QVERIFY(m_fake->lastMessageBox()->text.startsWith(QStringLiteral("Не могу записать в ")));
        QCOMPARE(makeWords("ёж"), (QStringList{"ЁЖ", "ЕЖ"}));
    }
};

QTEST_MAIN(TestLetterRules)
#include "tst_LetterRules.moc"
