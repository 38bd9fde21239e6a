// The «Словарь» submenu: the list the searches and the game read, kept in Pelorin.ini; a list
// other than Words.txt takes no word, and one that cannot be read changes nothing.
#include "app/DictionaryMenu.h"
#include "app/Unit1.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/Typing.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

class TestDictionaryMenu : public QObject, public WindowFixture<TForm1> {
    Q_OBJECT

    QStringList crossWords(const QString &pattern) {
        TForm1 &f = form();
        if (f.MnuCrs->isEnabled())
            f.MnuCrs->trigger();
        f.crosswordPanel().CrsWrd->setText(pattern);
        f.BtnCrossClick();
        return listedWords(f);
    }

    DictionaryMenu &menu() { return *form().DictMenu; }

    static QByteArray settingsFile() {
        QFile file(QStringLiteral("Pelorin.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init() {
        startCase();
        writeWords({"кот", "ток"});
        writeFile("other.txt", cpLines({"кит", "кат"}));
    }
    void cleanup() { endCase(); }

    void theItems() {
        openWindow();
        QCOMPARE(menu().MnuDictionary->title(), QStringLiteral("Сло&варь"));
        QVERIFY(form().N2->actions().contains(menu().MnuDictionary->menuAction()));
        QStringList texts;
        for (const QAction *a : menu().MnuDictionary->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList{"&Основной", "&Полный", "&Другой файл…"}));
        QVERIFY(menu().MnuDictMain->isChecked());
    }

    void anotherFileIsSearchedKeptAndLeftAgain() {
        openWindow();
        fake().openAnswers.push_back(QStringLiteral("other.txt"));
        menu().MnuDictOther->trigger();
        QVERIFY(menu().MnuDictOther->isChecked());
        QCOMPARE(crossWords("к?т"), (QStringList{"КИТ", "КАТ"}));
        QVERIFY(settingsFile().contains("Dictionary=File\r\nDictionaryFile=other.txt\r\n"));

        openWindow(); // the next start reads the kept list
        QVERIFY(menu().MnuDictOther->isChecked());
        QCOMPARE(crossWords("к?т"), (QStringList{"КИТ", "КАТ"}));
        menu().MnuDictMain->trigger();
        QCOMPARE(crossWords("к?т"), QStringList{"КОТ"});
        QVERIFY(settingsFile().contains("Dictionary=Main\r\n"));
        QVERIFY(fake().messageBoxes.empty());
    }

    // The game names the list read-only instead of offering the word; no file changes.
    void aListOnlyReadTakesNoWord() {
        writeFile("other.txt", cpLines({"икота", "кит"}));
        writeFile("send.txt", "");
        openWindow();
        fake().openAnswers.push_back(QStringLiteral("other.txt"));
        menu().MnuDictOther->trigger();
        TForm1 &f = form();
        f.MnuGame->trigger();
        typeText(f.gamePanel().WordGame, QStringLiteral("икота\n"));
        // Another writer changes the list: the turn reads it again, and it stays read-only.
        writeFile("other.txt", cpLines({"икота", "кит", "тик"}));
        fake().clearRecords();
        typeText(f.gamePanel().GameTxt, QStringLiteral("кот\n")); // buildable, not in the list
        QVERIFY(fake().lastMessageBox());
        QVERIFY2(fake().lastMessageBox()->text.contains(QStringLiteral("только для чтения")),
                 qPrintable(fake().lastMessageBox()->text));
        QCOMPARE(f.gamePanel().GameWords->toPlainText(), QString());
        QCOMPARE(readFile("other.txt"), cpLines({"икота", "кит", "тик"}));
        QCOMPARE(readFile("Words.txt"), cpLines({"кот", "ток"}));
        QCOMPARE(readFile("send.txt"), std::string());
    }

    void aListThatCannotBeReadChangesNothing() {
        openWindow();
        menu().MnuDictOther->trigger(); // the dialog cancelled
        QVERIFY(menu().MnuDictMain->isChecked());
        fake().openAnswers.push_back(QStringLiteral("nowhere.txt"));
        menu().MnuDictOther->trigger();
        QVERIFY(menu().MnuDictMain->isChecked());
        QVERIFY(fake().lastMessageBox());
        QVERIFY(fake().lastMessageBox()->text.contains(QStringLiteral("nowhere.txt")));
        QCOMPARE(crossWords("к?т"), QStringList{"КОТ"});
        QVERIFY(!settingsFile().contains("Dictionary"));

        // A kept list that has gone is named at the next start, and Words.txt read.
        fake().openAnswers.push_back(QStringLiteral("other.txt"));
        menu().MnuDictOther->trigger();
        QFile::remove(QStringLiteral("other.txt"));
        fake().clearRecords();
        openWindow();
        QVERIFY(fake().lastMessageBox());
        QVERIFY(fake().lastMessageBox()->text.contains(QStringLiteral("Words.txt")));
        QVERIFY(menu().MnuDictMain->isChecked());
        QCOMPARE(crossWords("к?т"), QStringList{"КОТ"});
    }

    // A list with LF line ends reads as one line: the start says so, naming the file.
    void aListWithLfLineEndsIsNamed() {
        writeFile("Words.txt", cp("кот\nток\n"));
        openWindow();
        QVERIFY(fake().lastMessageBox());
        QVERIFY2(fake().lastMessageBox()->text.contains(QStringLiteral("Words.txt")) &&
                     fake().lastMessageBox()->text.contains(QStringLiteral("LF без CR")),
                 qPrintable(fake().lastMessageBox()->text));
        fake().clearRecords();
        writeWords({"кот"});
        openWindow();
        QVERIFY(fake().messageBoxes.empty());
    }

    // A list in UTF-8 finds none of its words, read in the code page: choosing it, or
    // starting with it, says so, naming the file; the list is still taken, as chosen.
    void aListInUtf8IsNamed() {
        writeFile("mine.txt", "кит\r\nкат\r\n");
        openWindow();
        QVERIFY(fake().messageBoxes.empty());
        fake().openAnswers.push_back(QStringLiteral("mine.txt"));
        menu().MnuDictOther->trigger();
        QVERIFY(menu().MnuDictOther->isChecked());
        QVERIFY(fake().lastMessageBox());
        QVERIFY2(fake().lastMessageBox()->text.contains(QStringLiteral("mine.txt")) &&
                     fake().lastMessageBox()->text.contains(QStringLiteral("UTF-8")),
                 qPrintable(fake().lastMessageBox()->text));
        fake().clearRecords();
        openWindow();
        QVERIFY(fake().lastMessageBox());
        QVERIFY(fake().lastMessageBox()->text.contains(QStringLiteral("UTF-8")));
    }

    void theInstalledWiderList() {
        if (!QFile::exists(
                QString::fromStdString((InstalledListsFolder() / "Words-full.txt").string())))
            QSKIP("the wider list is not built beside the program");
        openWindow();
        menu().MnuDictFull->trigger();
        QVERIFY(menu().MnuDictFull->isChecked());
        QVERIFY(form().Dict.DictLineCount > 60000);
        QVERIFY(form().Dict.readOnly);
        QVERIFY(settingsFile().contains("Dictionary=Full\r\n"));
    }
};

QTEST_MAIN(TestDictionaryMenu)
#include "tst_DictionaryMenu.moc"
