// Saving the shown word list and the player's words through the save dialog.
#include "app/Unit1.h"
#include "dictionary/qt/WordListModel.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/qtsupport/Typing.h"
#include "widgets/Controls.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::test;

// Each case sets the answer of the next save dialog in m_fake, starts a save by mouse, key or
// direct call, and then compares the file on disk and the request the fake recorded. The answer
// must be set before the save starts, because the dialog is asked during the click. Relative file
// names land in the case's own directory, so a name used in one case does not meet a file of
// another.
class TestSaveList : public QObject, public WindowFixture<TForm1> {
    Q_OBJECT

    void search(const QString &source) {
        // The source word stays in the edit after a search, so without this the second word would
        // be typed on to the first, as in "ткоокно".
        m_form->wordMakingPanel().TxtRes->clear();
        // The line end works as the Enter key and starts the search, so no button has to be
        // clicked.
        typeText(m_form->wordMakingPanel().TxtRes, source + QLatin1Char('\n'));
    }

private Q_SLOTS:
    // From "тко" the search builds every word here but "окно", which needs an "н" and a second
    // "о".
    void init() { startCase({"кот", "ток", "окно", "кто"}); }

    void cleanup() { endCase(); }

    void savesTheListAndOffersTheNameAgain() {
        TForm1 &f = *m_form;
        search(QStringLiteral("тко"));
        QCOMPARE(f.ListWordItems->count(), 3);
        // The folder has to exist beforehand: saving into a missing one is an error, not a reason
        // to create it.
        QDir().mkdir("lists");
        // A folder other than the current one gives the later check of the current directory
        // something to detect.
        const QString first = QDir::current().absoluteFilePath("lists/слова.txt");
        m_fake->saveAs(first);
        QTest::mouseClick(f.ToolButton5, Qt::LeftButton);

        // A failed QCOMPARE leaves the test function, so front() is not reached on an empty list
        // of requests.
        QCOMPARE(m_fake->saveRequests.size(), std::size_t(1));
        const auto &request = m_fake->saveRequests.front();
        QCOMPARE(request.title, QStringLiteral("Сохранить файл"));
        QCOMPARE(request.filter, QStringLiteral("Текстовый файл|*.txt"));
        QCOMPARE(request.defaultSuffix, QStringLiteral("*.txt"));
        QVERIFY(request.confirmOverwrite);
        // Nothing has been saved from this form yet, so there is no earlier name to offer.
        QCOMPARE(request.initialName, QString());
        // The file holds the words as listed, in upper case and in dictionary order, although the
        // dictionary was written in lower case.
        QCOMPARE(readFile(QFile::encodeName(first).toStdString()), cpLines({"КОТ", "ТОК", "КТО"}));
        QCOMPARE(QDir::currentPath(),
                 QDir(m_dir->path()).path()); // a save never moves the current directory

        // The second save offers the first name; cancelling writes nothing, also not there.
        search(QStringLiteral("окно"));
        // The list now shows ОКНО, so a write in spite of the cancel would change the old
        // three-word file and be noticed.
        m_fake->cancelSave();
        f.ToolButton5Click();
        QCOMPARE(m_fake->saveRequests.size(), std::size_t(2));
        QCOMPARE(m_fake->saveRequests[1].initialName, first);
        QCOMPARE(readFile(QFile::encodeName(first).toStdString()), cpLines({"КОТ", "ТОК", "КТО"}));

        // An empty name counts as cancelled.
        m_fake->saveAs(QString());
        f.ToolButton5Click();
        // The cancelled dialog before this one did not wipe the remembered name.
        QCOMPARE(m_fake->saveRequests[2].initialName, first);
        QCOMPARE(readFile(QFile::encodeName(first).toStdString()), cpLines({"КОТ", "ТОК", "КТО"}));

        // Saving over the file replaces it.
        m_fake->saveAs(first);
        f.ToolButton5Click();
        // The new content is shorter than the old, so a file that was overwritten without being
        // cut would still show the tail of the old words.
        QCOMPARE(readFile(QFile::encodeName(first).toStdString()), cpLines({"ОКНО"}));
        QVERIFY(m_fake->messageBoxes.empty());
    }

    // No search has run, so the list is empty. The save still goes through and leaves a file of
    // zero bytes.
    void anEmptyListGivesAnEmptyFile() {
        m_fake->saveAs(QStringLiteral("empty.txt"));
        m_form->ToolButton5Click();
        QVERIFY(QFile::exists("empty.txt"));
        QCOMPARE(readFile("empty.txt"), std::string());
    }

    // In game mode ToolButton5 saves the computer's words, ToolButton10 the player's.
    void gameModeSavesTheTwoMemos() {
        TForm1 &f = *m_form;
        // The list now holds three words and the computer's memo gets only two, so computer.txt
        // shows which of them was saved.
        search(QStringLiteral("тко"));
        f.MnuGame->trigger();
        QVERIFY(f.ToolButton10->isEnabled());
        // The memos are filled directly, with different words in each, so the result does not
        // depend on play and a mix-up of the two buttons would show.
        f.WordContainer->appendPlainText(QStringLiteral("КОТ"));
        f.WordContainer->appendPlainText(QStringLiteral("ТОК"));
        f.gamePanel().GameWords->appendPlainText(QStringLiteral("КТО"));

        m_fake->saveAs(QStringLiteral("computer.txt"));
        QTest::mouseClick(f.ToolButton5, Qt::LeftButton);
        QCOMPARE(readFile("computer.txt"), cpLines({"КОТ", "ТОК"}));

        m_fake->saveAs(QStringLiteral("player.txt"));
        QTest::mouseClick(f.ToolButton10, Qt::LeftButton);
        // Both buttons share one remembered name: the player's save is offered the file that the
        // computer's words just went to.
        QCOMPARE(m_fake->saveRequests.back().initialName, QStringLiteral("computer.txt"));
        QCOMPARE(readFile("player.txt"), cpLines({"КТО"}));

        // player.txt still holds КТО here, so saving the emptied memo has to cut the file to
        // nothing.
        f.gamePanel().GameWords->clear();
        m_fake->saveAs(QStringLiteral("player.txt"));
        f.ToolButton10Click();
        QCOMPARE(readFile("player.txt"), std::string());
    }

    // By keyboard alone: Ctrl+S saves the shown list and Ctrl+Shift+S the player's words
    // (only in game mode, as their tool-bar buttons), from «Файл» and from each list's menu.
    void theKeyboardSavesBothLists() {
        TForm1 &f = *m_form;
        QCOMPARE(f.N1->actions().first(), f.MnuSaveList);
        QCOMPARE(f.MnuSaveList->text(), QStringLiteral("Сохранить список…"));
        QCOMPARE(f.MnuSavePlayerWords->text(), QStringLiteral("Сохранить слова игрока…"));
        search(QStringLiteral("тко"));
        m_fake->saveAs(QStringLiteral("found.txt"));
        // The key goes to the edit and not to the list, so the shortcut has to work while a source
        // word is being typed.
        QTest::keyClick(f.wordMakingPanel().TxtRes, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readFile("found.txt"), cpLines({"КОТ", "ТОК", "КТО"}));
        QTest::keyClick(f.wordMakingPanel().TxtRes, Qt::Key_S,
                        Qt::ControlModifier | Qt::ShiftModifier);
        // The count is still one: outside game mode Ctrl+Shift+S does not even open the dialog.
        QCOMPARE(m_fake->saveRequests.size(), std::size_t(1));
        QVERIFY(!f.MnuSavePlayerWords->isEnabled());

        // The list's own menu, opened with the menu key: its last item saves the list.
        const auto saveFromMenu = [&](QWidget *list, QAction *expected) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Menu);
            // The menu is looked up after the key press, so one that is built only on opening is
            // found as well.
            QMenu *menu = list->findChild<QMenu *>();
            QTRY_VERIFY(menu && menu->isVisible());
            QCOMPARE(menu->actions().last(), expected);
            // With no item active, Up wraps round to the last item, which the next check confirms
            // before Return triggers it.
            QTest::keyClick(menu, Qt::Key_Up);
            QCOMPARE(menu->activeAction(), expected);
            QTest::keyClick(menu, Qt::Key_Return);
            QTRY_VERIFY(!menu->isVisible());
        };
        // A new file name for each save keeps an earlier file with the same words from making the
        // check pass.
        m_fake->saveAs(QStringLiteral("menu.txt"));
        saveFromMenu(f.ListWord, f.MnuSaveList);
        QCOMPARE(readFile("menu.txt"), cpLines({"КОТ", "ТОК", "КТО"}));

        f.MnuGame->trigger();
        QVERIFY(f.MnuSavePlayerWords->isEnabled());
        typeText(f.gamePanel().WordGame, QStringLiteral("тко\n"));
        typeText(f.gamePanel().GameTxt, QStringLiteral("кот\n"));
        QCOMPARE(f.gamePanel().GameWords->toPlainText(), QStringLiteral("КОТ"));
        // The computer's words are read from the memo instead of being fixed here. The check that
        // they are not empty keeps two empty texts from counting as a match.
        const QString computer = f.WordContainer->toPlainText();
        QVERIFY(!computer.isEmpty());
        m_fake->saveAs(QStringLiteral("player.txt"));
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(readFile("player.txt"), cpLines({"КОТ"}));
        m_fake->saveAs(QStringLiteral("computer.txt"));
        saveFromMenu(f.WordContainer, f.MnuSaveList);
        QCOMPARE(readFile("computer.txt"), cpLines({computer}));
        m_fake->saveAs(QStringLiteral("player2.txt"));
        saveFromMenu(f.gamePanel().GameWords, f.MnuSavePlayerWords);
        QCOMPARE(readFile("player2.txt"), cpLines({"КОТ"}));
    }

    // The rows fail in different ways: in one the parent folder does not exist, in the other the
    // target itself is a directory.
    void anUnwritableTargetIsReportedAndChangesNothing_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("inside a missing folder") << QStringLiteral("missing/list.txt");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }

    void anUnwritableTargetIsReportedAndChangesNothing() {
        QFETCH(QString, target);
        TForm1 &f = *m_form;
        // Made in both rows and before the names are gathered, so it belongs to the expected
        // listing.
        QDir().mkdir("folder");
        search(QStringLiteral("тко"));
        const QStringList before = listedWords(f);
        // Hidden names are included so that a temporary file left behind under a dotted name would
        // be noticed too.
        const QStringList filesBefore =
            QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        m_fake->saveAs(target);
        f.ToolButton5->click();

        QCOMPARE(m_fake->messageBoxes.size(), std::size_t(1));
        const auto &box = m_fake->messageBoxes.front();
        QCOMPARE(box.caption, QStringLiteral("Pelorin 4"));
        QCOMPARE(box.icon, DialogService::Icon::Error);
        QCOMPARE(box.buttons, DialogService::Buttons::Ok);
        QVERIFY2(box.text.startsWith(QStringLiteral("Не могу создать файл ")),
                 qPrintable(box.text));
        QVERIFY2(box.text.endsWith(QLatin1Char('.')), qPrintable(box.text));
        QCOMPARE(listedWords(f), before);
        QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 filesBefore);
        // entryList does not descend into folders, so the inside of this one needs its own check.
        QVERIFY(QDir("folder").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
};

// The moc output is included below because a class with Q_OBJECT stands in this .cpp and not in a
// header.
QTEST_MAIN(TestSaveList)
#include "tst_SaveList.moc"
