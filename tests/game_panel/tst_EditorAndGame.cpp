// The game and the open dictionary editor, the two windows that write the dictionary's
// files: in either order no word is lost, and each window shows what the other wrote.
#include "app/Unit1.h"
#include "editor/EditorDocument.h"
#include "editor/qt/EditorControls.h"
#include "editor/qt/dic.h"
#include "platform/Cp1251.h"
#include "platform/TextFile.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/qtsupport/Typing.h"
#include "widgets/Controls.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <memory>
#include <thread>

using namespace pelorin;
using namespace pelorin::test;
using Answer = DialogService::Answer;

namespace {

// From the source КОТ the player can build ОТ, which the dictionary lacks.
const QStringList kWords = {"ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ТО", "ТОК"};

QStringList dictWords(const TForm1 &f) {
    QStringList out;
    for (std::size_t i = 1; i < f.Dict.DictWords.size(); ++i)
        if (!f.Dict.DictWords.isEmpty(i))
            out << QString::fromStdString(cp1251::toUtf8(f.Dict.DictWords[i]));
    return out;
}

} // namespace

class TestEditorAndGame : public QObject, public WindowFixture<TForm1> {
    Q_OBJECT

    std::unique_ptr<TSlovarFrm> m_editor;

    TSlovarFrm &editor() { return *m_editor; }

    void activate(QWidget *window) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // A game on КОТ at the easiest level, the main window active.
    void startGame() {
        activate(&form());
        QTest::mouseClick(form().gamePanel().RadioDif->item(0), Qt::LeftButton);
        QTest::mouseClick(form().gamePanel().WordGame, Qt::LeftButton);
        typeText(form().gamePanel().WordGame, QStringLiteral("кот\n"));
        QVERIFY(form().gamePanel().GameGroup->isEnabled());
    }

    // The player names ОТ and answers Yes to adding it.
    void playUnknownWord() {
        activate(&form());
        m_fake->answer(Answer::Yes);
        typeText(form().gamePanel().GameTxt, QStringLiteral("от\n"));
        QCOMPARE(m_fake->lastMessageBox()->text,
                 QStringLiteral("Слова ОТ нет в словаре, добавить?"));
        QCOMPARE(form().gamePanel().GameWords->toPlainText(), QStringLiteral("ОТ"));
    }

    void openEditor() {
        form().MnuEditClick();
        activate(&editor());
    }

    void addInEditor(const QString &word) {
        QTest::mouseClick(editor().newword, Qt::LeftButton);
        typeText(editor().newword, word + QLatin1Char('\n'));
    }

private Q_SLOTS:
    void init() {
        startCase(kWords);
        m_editor = std::make_unique<TSlovarFrm>();
        m_form->setSlovarFrm(m_editor.get());
        QTest::keyClick(m_form->wordMakingPanel().TxtRes, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(m_form->gamePanel().GameStatus->isVisible());
    }

    void cleanup() {
        m_editor.reset();
        endCase();
    }

    // The editor holds an unsaved word when the game adds one; the editor's save then keeps
    // the game's word too.
    void theGameAddsWhileTheEditorHoldsAnUnsavedWord() {
        startGame();
        openEditor();
        addInEditor(QStringLiteral("юг"));
        QVERIFY(editor().SaveButton->isEnabled());

        playUnknownWord();
        TSlovarFrm &e = editor();
        // In the editor as its own Add shows a word: at its place, current, counted.
        QCOMPARE(gridWords(e),
                 (QStringList{"ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ОТ", "ТО", "ТОК", "ЮГ"}));
        QCOMPARE(e.currentRow(), 5);
        QCOMPARE(e.Status->panelText(1), QStringLiteral("9"));
        QCOMPARE(e.Status->panelText(3), QStringLiteral("от"));

        e.SaveButton->click();
        QVERIFY(!e.SaveButton->isEnabled());
        QCOMPARE(readFile("Words.txt"),
                 cpLines({"ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ОТ", "ТО", "ТОК", "ЮГ"}));
        QCOMPARE(readFile("send.txt"), cpLines({"ОТ", "ЮГ"}));
        QCOMPARE(gridWords(e),
                 (QStringList{"ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ОТ", "ТО", "ТОК", "ЮГ"}));
        // The main window knows the saved words.
        QVERIFY(dictWords(form()).contains(QStringLiteral("ЮГ")));
    }

    // The editor holds ОТ as an unsaved add when the game adds ОТ: the grid shows it once,
    // and the save writes it once.
    void theGameAddsTheWordTheEditorHoldsUnsaved() {
        startGame();
        openEditor();
        addInEditor(QStringLiteral("от"));
        playUnknownWord();
        TSlovarFrm &e = editor();
        QCOMPARE(gridWords(e), (QStringList{"ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ОТ", "ТО", "ТОК"}));
        QCOMPARE(e.Status->panelText(1), QStringLiteral("8"));
        e.SaveButton->click();
        QCOMPARE(readFile("Words.txt"),
                 cpLines({"ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ОТ", "ТО", "ТОК"}));
        QCOMPARE(readFile("send.txt"), cpLines({"ОТ"}));
    }

    // The editor saves ОТ during the game: the player's ОТ is then a known word, accepted
    // without the question, and no file gets it twice.
    void aWordTheEditorSavedDuringTheGameIsKnownToIt() {
        startGame();
        openEditor();
        addInEditor(QStringLiteral("от"));
        editor().SaveButton->click();
        activate(&form());
        m_fake->clearRecords();
        typeText(form().gamePanel().GameTxt, QStringLiteral("от\n"));
        QVERIFY(m_fake->messageBoxes.empty());
        QCOMPARE(form().gamePanel().GameWords->toPlainText(), QStringLiteral("ОТ"));
        QCOMPARE(readFile("Words.txt"),
                 cpLines({"ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ОТ", "ТО", "ТОК"}));
        QCOMPARE(gridWords(editor()),
                 (QStringList{"ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ОТ", "ТО", "ТОК"}));
    }

    // A word the game adds is not an unsaved change of the editor: leaving asks nothing.
    void aWordTheGameAddsLeavesTheEditorWithoutUnsavedChanges() {
        startGame();
        openEditor();
        playUnknownWord();
        TSlovarFrm &e = editor();
        QVERIFY(gridWords(e).contains(QStringLiteral("ОТ")));
        QVERIFY(!e.SaveButton->isEnabled());
        m_fake->clearRecords();
        e.BitBtn1->click();
        QVERIFY(!e.isVisible());
        QVERIFY(m_fake->messageBoxes.empty());
        QCOMPARE(readFile("Words.txt"),
                 cpLines({"ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ОТ", "ТО", "ТОК"}));
    }

    // The editor saves while a game runs; the game's later word keeps the editor's word in
    // the file, and the main window's list follows both.
    void theEditorSavesWhileAGameRunsAndTheGameAddsAfter() {
        startGame();
        openEditor();
        addInEditor(QStringLiteral("юг"));
        editor().Grid->setFocus();
        QTest::keyClick(editor().Grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(editor().Grid, Qt::Key_Delete); // ЁЖ goes
        editor().SaveButton->click();
        QCOMPARE(dictWords(form()), (QStringList{"КИТ", "КОТ", "кто", "ОК", "ТО", "ТОК", "ЮГ"}));

        playUnknownWord();
        QCOMPARE(readFile("Words.txt"),
                 cpLines({"КИТ", "КОТ", "кто", "ОК", "ОТ", "ТО", "ТОК", "ЮГ"}));
        QCOMPARE(readFile("send.txt"), cpLines({"ЮГ", "ОТ"}));
        QCOMPARE(dictWords(form()),
                 (QStringList{"КИТ", "КОТ", "кто", "ОК", "ОТ", "ТО", "ТОК", "ЮГ"}));
    }

    // Another writer (a second copy, pelorin-cli) changed the files while the editor was
    // open: the save keeps its word, and the grid shows it afterwards, still on the same word.
    void aSaveAfterAnotherWriterShowsItsWords() {
        openEditor();
        TSlovarFrm &e = editor();
        addInEditor(QStringLiteral("юг"));
        QTest::keyClick(e.Grid, Qt::Key_Up);
        QCOMPARE(e.Status->panelText(3), QStringLiteral("ток"));
        writeWords({"АБА", "ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ТО", "ТОК"});
        writeFile("send.txt", cpLines({"АБА"}));
        e.SaveButton->click();
        QCOMPARE(m_fake->messageBoxes.size(), std::size_t{0});
        QCOMPARE(readFile("Words.txt"),
                 cpLines({"АБА", "ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ТО", "ТОК", "ЮГ"}));
        QCOMPARE(readFile("send.txt"), cpLines({"АБА", "ЮГ"}));
        QCOMPARE(gridWords(e),
                 (QStringList{"АБА", "ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ТО", "ТОК", "ЮГ"}));
        QCOMPARE(e.currentRow(), 7);
        QCOMPARE(e.Status->panelText(3), QStringLiteral("ток"));
        QCOMPARE(e.Status->panelText(1), QStringLiteral("9"));
    }

    // Another writer keeps the lock: either window says so and changes nothing; the game's
    // turn ends unrecorded, the editor keeps its unsaved changes.
    void aWriterThatCannotGetTheLockSaysSo() {
        startGame();
        openEditor();
        addInEditor(QStringLiteral("юг"));
        const std::string words = readFile("Words.txt");
        const auto limit = textfile::WriteLock::waitLimit();
        textfile::WriteLock::setWaitLimit(std::chrono::milliseconds(100));
        {
            const textfile::WriteLock other("Words.txt");
            const QString busy = QStringLiteral("Файлы словаря сейчас записывает другая программа; "
                                                "ничего не изменено, попробуйте ещё раз.");
            activate(&form());
            m_fake->answer(Answer::Yes);
            typeText(form().gamePanel().GameTxt, QStringLiteral("от\n"));
            QCOMPARE(m_fake->lastMessageBox()->text, busy);
            QCOMPARE(m_fake->lastMessageBox()->caption, QStringLiteral("Pelorin 4"));
            QCOMPARE(form().gamePanel().GameWords->toPlainText(), QString());
            QCOMPARE(form().gamePanel().LblScore->text(), QStringLiteral("0:0"));

            editor().SaveButton->click();
            QCOMPARE(m_fake->lastMessageBox()->text, busy);
            QVERIFY(editor().SaveButton->isEnabled());
        }
        textfile::WriteLock::setWaitLimit(limit);
        QCOMPARE(readFile("Words.txt"), words);
        QCOMPARE(readFile("send.txt"), std::string());
        QVERIFY(!gridWords(editor()).contains(QStringLiteral("ОТ")));
    }

    // Control characters that come with pasted text never reach a word of the files.
    void thePlayersFieldDropsControlCharacters() {
        startGame();
        form().gamePanel().GameTxt->clear();
        QApplication::clipboard()->setText(QStringLiteral("о") + QChar(0x1A) +
                                           QStringLiteral("т\t\r\n") + QChar(0x7F));
        form().gamePanel().GameTxt->paste();
        QCOMPARE(form().gamePanel().GameTxt->text(), QStringLiteral("от"));
    }
    // The editor's save that waits for another program's lock shows it in the editor, the
    // window the player is looking at: the wait cursor and the text in its status bar, whose
    // panel comes back after the wait; the main window's status bar is left as it is.
    void theEditorsSaveShowsItsWaitForTheLock() {
        openEditor();
        addInEditor(QStringLiteral("юг"));
        TSlovarFrm &e = editor();
        const QString current = e.Status->panelText(3);
        const QString layer = form().Status->panelText(2);
        auto waitSign = [&e, this] {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            return (cursor && cursor->shape() == Qt::WaitCursor ? QStringLiteral("wait ")
                                                                : QStringLiteral("arrow ")) +
                   e.Status->panelText(3) + QLatin1Char('|') + form().Status->panelText(2);
        };
        PaintProbe painted(e.Status, waitSign);

        auto other = std::make_unique<textfile::WriteLock>("Words.txt");
        std::thread otherWriter([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.reset();
        });
        e.SaveButton->click();
        otherWriter.join();

        QVERIFY2(painted.seen.contains(QStringLiteral("wait Словарь занят…|") + layer),
                 qPrintable(painted.seen.join(QLatin1Char(' '))));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(e.Status->panelText(3), current);
        QCOMPARE(form().Status->panelText(2), layer);
        QVERIFY(!e.SaveButton->isEnabled());
        QCOMPARE(readFile("send.txt"), cpLines({"ЮГ"}));
    }
};

QTEST_MAIN(TestEditorAndGame)
#include "tst_EditorAndGame.moc"
