// The crossword panel: typing a pattern, its preview and letter count, the search, and what
// the list, the count, the progress bar, the message and the beep then show.
#include "app/Unit1.h"
#include "crossword/qt/WildMatch.h"
#include "dictionary/qt/WordListModel.h"
#include "platform/qt/KeyboardLayout.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/qtsupport/Typing.h"
#include "widgets/Controls.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Line k of the dictionary is slot k; one slot is empty, КОТ occurs twice, ЁЖ and ЕЖИ tell
// Ё from Е, and "аб " counts its blank as a character.
const QStringList kDictionary = {"колесо",  "кот", "",    "ёж",  "кот",
                                 "Принтер", "аб ", "сок", "ежи", "рак"};

// `count` words of the form КА + three letters, all different, then КОТ: "ка*" fits the
// first `count`, "к*" all of them.
std::string generatedDictionary(int count) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(count) * 7 + 16);
    const std::string ka = cp("ка");
    for (int i = 0; i < count; ++i) {
        bytes += ka;
        // А..Я without Ё are the 32 bytes 0xC0..0xDF.
        for (int shift : {10, 5, 0})
            bytes += static_cast<char>(0xC0 + ((i >> shift) & 31));
        bytes += "\r\n";
    }
    bytes += cp("кот") + "\r\n";
    return bytes;
}

QStringList cellTexts(const TStatusBar &bar) {
    QStringList texts;
    for (int i = 0; i < bar.panelCount(); ++i)
        texts << bar.panelText(i);
    return texts;
}

} // namespace

class TestCrosswordPanel : public QObject, public WindowFixture<TForm1> {
    Q_OBJECT

    // A main window over `dictionary` (code page 1251 bytes), in crossword mode as the tool
    // bar's button leaves it. The keyboard layer is off, so "?" types as itself.
    TForm1 &openInCrosswordMode(const std::string &dictionary) {
        m_form.reset();
        writeFile("Words.txt", dictionary);
        openWindow();
        QTest::mouseClick(m_form->ToolButton1, Qt::LeftButton);
        KeyboardLayout::instance().setRussian(false);
        if (!m_form->crosswordPanel().CrsFrm->isVisible())
            qWarning("crossword mode was not entered");
        return *m_form;
    }

    void search(TForm1 &f, const QString &pattern) {
        f.crosswordPanel().CrsWrd->clear();
        typeText(f.crosswordPanel().CrsWrd, pattern);
        QCOMPARE(f.crosswordPanel().CrsWrd->text(), pattern);
        QTest::mouseClick(f.crosswordPanel().BtnCross, Qt::LeftButton);
    }

private Q_SLOTS:
    void init() { startCase(); }

    void cleanup() {
        endCase();
        KeyboardLayout::instance().setRussian(true);
    }

    void theMatcherComponent() {
        TWildMatch m;
        QCOMPARE(m.WildString(), '*');
        QCOMPARE(m.WildChar(), '?');
        QCOMPARE(m.MatchCase(), false);
        QVERIFY(m.isDefaultWildString() && m.isDefaultWildChar() && m.isDefaultMatchCase());

        // Published in this order, with a reset to the default that a layout relies on.
        const QMetaObject *meta = m.metaObject();
        const int first = meta->propertyOffset();
        QCOMPARE(meta->propertyCount() - first, 3);
        const char *names[] = {"WildString", "WildChar", "MatchCase"};
        const QMetaType types[] = {QMetaType::fromType<char>(), QMetaType::fromType<char>(),
                                   QMetaType::fromType<bool>()};
        for (int i = 0; i < 3; ++i) {
            const QMetaProperty p = meta->property(first + i);
            QCOMPARE(p.name(), names[i]);
            QCOMPARE(p.metaType(), types[i]);
            QVERIFY(p.isWritable() && p.isResettable());
        }

        QVERIFY(m.Matches("abc", "ABC"));
        QVERIFY(!m.Matches(cp("кот"), cp("КОТ"))); // only ASCII letters fold
        QVERIFY(m.Matches(cp("КОЛЕСО"), cp("К*СО")));
        QVERIFY(m.setProperty("MatchCase", true));
        QVERIFY(!m.Matches("abc", "ABC"));
        QVERIFY(m.setProperty("WildChar", QVariant::fromValue('#')));
        QVERIFY(m.setProperty("WildString", QVariant::fromValue('%')));
        QVERIFY(m.Matches("a*c", "a#c") && m.Matches("a?c", "%?c") && !m.Matches("abc", "a?c"));
        QVERIFY(!m.isDefaultWildChar() && !m.isDefaultMatchCase());
        for (const char *name : names)
            QVERIFY(meta->property(meta->indexOfProperty(name)).reset(&m));
        QVERIFY(m.isDefaultWildString() && m.isDefaultWildChar() && m.isDefaultMatchCase());
        QVERIFY(m.Matches("abc", "A?C"));

        // The main window owns one, named and left at its defaults.
        TForm1 &f = openInCrosswordMode(cpLines(kDictionary));
        QCOMPARE(f.findChildren<TWildMatch *>(), QList<TWildMatch *>{f.WildMatch});
        QCOMPARE(f.WildMatch->objectName(), QStringLiteral("WildMatch"));
        QCOMPARE(f.WildMatch->parent(), static_cast<QObject *>(&f));
        QVERIFY(f.WildMatch->isDefaultWildString() && f.WildMatch->isDefaultWildChar() &&
                f.WildMatch->isDefaultMatchCase());
    }

    void searches_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QStringList>("listed");

        QTest::newRow("empty pattern") << "" << true << QStringList{};
        QTest::newRow("* lists every word, empty slots skipped")
            << "*" << false
            << QStringList{"КОЛЕСО", "КОТ", "ЁЖ", "КОТ", "ПРИНТЕР", "АБ ", "СОК", "ЕЖИ", "РАК"};
        QTest::newRow("??? lists the three-character words")
            << "???" << true << QStringList{"КОТ", "КОТ", "АБ ", "СОК", "ЕЖИ", "РАК"};
        QTest::newRow("?? lists the two-letter word") << "??" << false << QStringList{"ЁЖ"};
        QTest::newRow("lower-case к*со") << "к*со" << true << QStringList{"КОЛЕСО"};
        QTest::newRow("п?и*") << "п?и*" << false << QStringList{"ПРИНТЕР"};
        QTest::newRow("Е does not find Ё") << "еж" << true << QStringList{};
        QTest::newRow("е* finds only Е") << "е*" << false << QStringList{"ЕЖИ"};
        QTest::newRow("ё* finds Ё") << "ё*" << true << QStringList{"ЁЖ"};
        QTest::newRow("a word twice in the dictionary is listed twice")
            << "КОТ" << false << QStringList{"КОТ", "КОТ"};
        QTest::newRow("the blank is a character") << "аб?" << true << QStringList{"АБ "};
        QTest::newRow("nothing fits") << "щ*" << false << QStringList{};
        QTest::newRow("a set") << "к[оа]т" << true << QStringList{"КОТ", "КОТ"};
        QTest::newRow("a negated set")
            << "[^к]??" << false << QStringList{"АБ ", "СОК", "ЕЖИ", "РАК"};
        QTest::newRow("a consonant, a vowel")
            << "βα?" << true << QStringList{"КОТ", "КОТ", "СОК", "РАК"};
    }

    void searches() {
        QFETCH(QString, pattern);
        QFETCH(bool, byEnter);
        QFETCH(QStringList, listed);
        TForm1 &f = openInCrosswordMode(cpLines(kDictionary));

        typeText(f.crosswordPanel().CrsWrd, pattern);
        QCOMPARE(f.crosswordPanel().CrsWrd->text(), pattern);
        if (byEnter)
            typeText(f.crosswordPanel().CrsWrd, QStringLiteral("\n"));
        else
            QTest::mouseClick(f.crosswordPanel().BtnCross, Qt::LeftButton);

        QCOMPARE(listedWords(f), listed);
        QCOMPARE(f.Status->panelText(1), QString::number(listed.size()));
        QCOMPARE(f.ProgressBar->Max(), int(listed.size()));
        QCOMPARE(f.ProgressBar->Position(), 0);
        QCOMPARE(m_fake->beeps, 1);
        QVERIFY(m_fake->messageBoxes.empty());
        QCOMPARE(f.crosswordPanel().CrsWrd->text(),
                 pattern); // the pattern stays for the next search
    }

    void searchingAgainReplacesTheList() {
        TForm1 &f = openInCrosswordMode(cpLines(kDictionary));
        search(f, QStringLiteral("*"));
        QCOMPARE(f.ListWordItems->count(), 9);

        // The emptied list and the "0" count are painted before the walk; nothing in between
        // is processed, so only explicit paints count.
        PaintProbe list(f.ListWord->viewport(),
                        [&] { return QString::number(f.ListWordItems->count()); });
        PaintProbe status(f.Status, [&] { return f.Status->panelText(1); });
        search(f, QStringLiteral("к*"));
        QVERIFY(list.seen.contains("0"));
        QVERIFY(status.seen.contains("0"));
        QCOMPARE(listedWords(f), (QStringList{"КОЛЕСО", "КОТ", "КОТ"}));
        QCOMPARE(f.Status->panelText(1), QStringLiteral("3"));
        QCOMPARE(m_fake->beeps, 2);
    }

    void previewAndLetterCount() {
        TForm1 &f = openInCrosswordMode(cpLines(kDictionary));
        QCOMPARE(f.crosswordPanel().cross->panelCount(), 0);
        QCOMPARE(f.crosswordPanel().Lblnum->text(), QStringLiteral("0"));

        typeText(f.crosswordPanel().CrsWrd, QStringLiteral("к*со"));
        QCOMPARE(cellTexts(*f.crosswordPanel().cross), (QStringList{"к", "*", "с", "о", ""}));
        for (int i = 0; i < f.crosswordPanel().cross->panelCount(); ++i)
            QCOMPARE(f.crosswordPanel().cross->panel(i).width, 15);
        QCOMPARE(f.crosswordPanel().Lblnum->text(), QStringLiteral("4"));

        QTest::keyClick(f.crosswordPanel().CrsWrd, Qt::Key_Backspace);
        QCOMPARE(cellTexts(*f.crosswordPanel().cross), (QStringList{"к", "*", "с", ""}));
        QCOMPARE(f.crosswordPanel().Lblnum->text(), QStringLiteral("3"));
        QTest::keyClick(f.crosswordPanel().CrsWrd, Qt::Key_Home);
        typeText(f.crosswordPanel().CrsWrd, QStringLiteral("Ж"));
        QCOMPARE(cellTexts(*f.crosswordPanel().cross),
                 (QStringList{"Ж", "к", "*", "с", ""})); // as typed

        f.crosswordPanel().CrsWrd->selectAll();
        QTest::keyClick(f.crosswordPanel().CrsWrd, Qt::Key_Delete);
        QCOMPARE(f.crosswordPanel().cross->panelCount(), 0);
        QCOMPARE(f.crosswordPanel().Lblnum->text(), QStringLiteral("0"));

        // At most 16 characters: 17 cells, 255 pixels, the blank last one cut off by the bar.
        typeText(f.crosswordPanel().CrsWrd, QStringLiteral("абвгдежзийклмнопрст"));
        QCOMPARE(f.crosswordPanel().CrsWrd->text(), QStringLiteral("абвгдежзийклмноп"));
        QCOMPARE(f.crosswordPanel().Lblnum->text(), QStringLiteral("16"));
        QCOMPARE(f.crosswordPanel().cross->panelCount(), 17);
        QCOMPARE(f.crosswordPanel().cross->panelText(15), QStringLiteral("п"));
        QCOMPARE(f.crosswordPanel().cross->panelText(16), QString());
        QCOMPARE(f.crosswordPanel().cross->width(), 247);
        QVERIFY(f.crosswordPanel().cross->panelRect(15).right() <
                f.crosswordPanel().cross->width());
        QVERIFY(f.crosswordPanel().cross->panelRect(16).left() < f.crosswordPanel().cross->width());
        QVERIFY(f.crosswordPanel().cross->panelRect(16).right() >=
                f.crosswordPanel().cross->width());
    }

    void patternFieldRules() {
        TForm1 &f = openInCrosswordMode(cpLines(kDictionary));
        QCOMPARE(f.crosswordPanel().CrsWrd->maxLength(), 16);
        QVERIFY(QFontInfo(f.crosswordPanel().CrsWrd->font()).fixedPitch());

        // A character code page 1251 lacks is refused; № and the blank are taken.
        typeText(f.crosswordPanel().CrsWrd, QStringLiteral("äк№ "));
        QCOMPARE(f.crosswordPanel().CrsWrd->text(), QStringLiteral("к№ "));
        // The two class characters are taken too.
        typeText(f.crosswordPanel().CrsWrd, QStringLiteral("αβ"));
        QCOMPARE(f.crosswordPanel().CrsWrd->text(), QStringLiteral("к№ αβ"));
        // Which no layout types: Ctrl+1 and Ctrl+2 put them at the cursor, also with the
        // Russian layer on, and the field's menu lists both.
        f.crosswordPanel().CrsWrd->clear();
        KeyboardLayout::instance().setRussian(true);
        typeText(f.crosswordPanel().CrsWrd, QStringLiteral("r"));
        QTest::keyClick(f.crosswordPanel().CrsWrd, Qt::Key_2, Qt::ControlModifier);
        QTest::keyClick(f.crosswordPanel().CrsWrd, Qt::Key_1, Qt::ControlModifier);
        typeText(f.crosswordPanel().CrsWrd, QStringLiteral("n"));
        QCOMPARE(f.crosswordPanel().CrsWrd->text(), QStringLiteral("кβαт"));
        QStringList menuItems;
        for (const QAction *a : f.crosswordPanel().CrsWrd->actions())
            menuItems << a->text();
        QCOMPARE(menuItems, (QStringList{"Гласная (α)", "Согласная (β)"}));
        KeyboardLayout::instance().setRussian(false);

        // A word field of the Russian keyboard layer: the keys of к?т on a Latin keyboard.
        f.crosswordPanel().CrsWrd->clear();
        KeyboardLayout::instance().setRussian(true);
        QVERIFY(KeyboardLayout::instance().isRegistered(f.crosswordPanel().CrsWrd));
        typeText(f.crosswordPanel().CrsWrd, QStringLiteral("r&n\n"));
        QCOMPARE(f.crosswordPanel().CrsWrd->text(), QStringLiteral("к?т"));
        QCOMPARE(listedWords(f), (QStringList{"КОТ", "КОТ"}));
        // The hint's example typed the obvious way: "?" is the system layout's "?" key.
        f.crosswordPanel().CrsWrd->clear();
        typeText(f.crosswordPanel().CrsWrd, QStringLiteral("g?b*\n"));
        QCOMPARE(f.crosswordPanel().CrsWrd->text(), QStringLiteral("п?и*"));
        QCOMPARE(listedWords(f), QStringList{"ПРИНТЕР"});
    }

    // A pattern that cannot be read is named with its place, and nothing is searched; the
    // letters field narrows what fits.
    void patternErrorsAndLetters() {
        TForm1 &f = openInCrosswordMode(cpLines(kDictionary));
        search(f, QStringLiteral("*"));
        m_fake->clearRecords();
        search(f, QStringLiteral("к[от"));
        QVERIFY(m_fake->lastMessageBox());
        QCOMPARE(m_fake->lastMessageBox()->text,
                 QStringLiteral("Ошибка в шаблоне, знак 2: «[» не закрыта: нет «]»"));
        QCOMPARE(m_fake->beeps, 0);
        QCOMPARE(f.ListWordItems->count(), 9); // the list before stays
        QCOMPARE(f.crosswordPanel().CrsWrd->cursorPosition(), 1);

        f.crosswordPanel().CrsLetters->setText(QStringLiteral("+о -т"));
        search(f, QStringLiteral("*"));
        QCOMPARE(listedWords(f), (QStringList{"КОЛЕСО", "СОК"}));
        f.crosswordPanel().CrsLetters->setText(QStringLiteral("ее"));
        search(f, QStringLiteral("*"));
        QCOMPARE(listedWords(f), QStringList{});
    }

    void tooManyWords_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("listed");

        QTest::newRow("32000 fill the list") << "ка*" << 32000 << true;
        QTest::newRow("32001 are only counted") << "к*" << 32001 << false;
        QTest::newRow("* over 32001 words") << "*" << 32001 << false;
    }

    void tooManyWords() {
        QFETCH(QString, pattern);
        QFETCH(int, count);
        QFETCH(bool, listed);
        TForm1 &f = openInCrosswordMode(generatedDictionary(32000));
        QCOMPARE(f.Dict.DictLineCount, 32002); // 32001 lines and the spare slot

        QStringList whileShown;
        m_fake->onMessageBox = [&](const FakeDialogService::MessageBoxCall &) {
            whileShown << QString::number(f.ListWordItems->count());
        };
        search(f, pattern);

        QCOMPARE(f.Status->panelText(1), QString::number(count));
        QCOMPARE(f.ProgressBar->Position(), 0);
        QCOMPARE(m_fake->beeps, 1);
        if (listed) {
            QCOMPARE(f.ListWordItems->count(), count);
            QCOMPARE(f.ProgressBar->Max(), count);
            QVERIFY(m_fake->messageBoxes.empty());
            QCOMPARE(listedWords(f).first(), QStringLiteral("КАААА"));
            QCOMPARE(listedWords(f).last(), QStringLiteral("КАЯЗЯ"));
        } else {
            QCOMPARE(f.ListWordItems->count(), 0);
            QCOMPARE(m_fake->messageBoxes.size(), std::size_t{1});
            const auto &box = m_fake->messageBoxes.front();
            QCOMPARE(
                box.text,
                QStringLiteral("Найдено слишком много слов, попробуйте сузить диапазон поиска"));
            QCOMPARE(box.caption, QStringLiteral("Pelorin 4"));
            QCOMPARE(box.icon, DialogService::Icon::None);
            QCOMPARE(box.buttons, DialogService::Buttons::Ok);
            QCOMPARE(whileShown, QStringList{"0"});
        }
    }

    // Entering crossword mode again, from either other mode, forgets the pattern, its cells,
    // its count and the results.
    void reenteringTheModeEmptiesThePanel() {
        TForm1 &f = openInCrosswordMode(cpLines(kDictionary));
        for (QToolButton *away : {f.ToolButton3, f.ToolButton2}) {
            search(f, QStringLiteral("к*"));
            QCOMPARE(f.crosswordPanel().cross->panelCount(), 3);
            QCOMPARE(f.ListWordItems->count(), 3);
            QVERIFY(!f.ToolButton1->isEnabled()); // no re-entry from crossword mode itself

            QTest::mouseClick(away, Qt::LeftButton);
            QTest::mouseClick(f.ToolButton1, Qt::LeftButton);
            QVERIFY(f.crosswordPanel().CrsFrm->isVisible());
            QCOMPARE(f.crosswordPanel().CrsWrd->text(), QString());
            QCOMPARE(f.crosswordPanel().cross->panelCount(), 0);
            QCOMPARE(f.crosswordPanel().Lblnum->text(), QStringLiteral("0"));
            QCOMPARE(f.ListWordItems->count(), 0);
            QCOMPARE(f.Status->panelText(1), QStringLiteral("0"));
            QCOMPARE(QApplication::focusWidget(),
                     static_cast<QWidget *>(f.crosswordPanel().CrsWrd));
        }
    }
};

QTEST_MAIN(TestCrosswordPanel)
#include "tst_CrosswordPanel.moc"
