// The word game as a player drives it: starting on a source word, turns that are accepted or
// refused, unknown words, the end of a game, giving up, the difficulty, leaving game mode, and
// what a file that cannot be read or written does to a game, and the wait for another
// program's lock.
#include "app/Unit1.h"
#include "platform/Random.h"
#include "platform/TextFile.h"
#include "tests/app/AppTestSupport.h"
#include "tests/game_panel/GameMoves.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/qtsupport/Typing.h"
#include "tests/support/ScriptedRandom.h"
#include "widgets/Controls.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

using namespace pelorin;
using namespace pelorin::test;
using Icon = DialogService::Icon;
using Buttons = DialogService::Buttons;
using Answer = DialogService::Answer;

Q_DECLARE_METATYPE(DialogService::Icon)

namespace {

// From the source КОТ the dictionary builds КОТ (the source itself), КТО, ОК, ТО and ТОК:
// the count is 5 and the computer's candidates are КТО, ОК, ТО, ТОК in this order. ОТ, О and
// Т can be built but are not in the dictionary; КИТ and КОК cannot be built.
const QStringList kWords = {"ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ТО", "ТОК"};

// What the window showed while a message box was up.
struct Seen {
    QString text;
    QString score;
    QString playerWords;
    QString computerWords;
};

} // namespace

class TestGamePanel : public QObject, public WindowFixture<TForm1> {
    Q_OBJECT

    ScriptedRandom m_random;
    std::vector<Seen> m_seen;

    QWidget *focused() const { return QApplication::focusWidget(); }

    void chooseLevel(int level) { pelorin::test::chooseLevel(form().gamePanel(), level); }
    void start(const QString &source) { startGame(form().gamePanel(), source); }
    // A leading "+" answers Yes to adding the word.
    void play(const QString &word) { playWord(form().gamePanel(), *m_fake, word); }

    void verifyBox(const QString &text, const QString &caption, Icon icon, Buttons buttons) {
        const auto *box = m_fake->lastMessageBox();
        QVERIFY(box);
        QCOMPARE(box->text, text);
        QCOMPARE(box->caption, caption);
        QCOMPARE(box->icon, icon);
        QCOMPARE(box->buttons, buttons);
    }

    // Idle in game mode: no game runs and BitBtn1 starts one.
    void verifyIdle() {
        TForm1 &f = form();
        QVERIFY(f.gamePanel().GameStatus->isVisible());
        QVERIFY(!f.gamePanel().GameGroup->isEnabled());
        QVERIFY(f.gamePanel().BitBtn1->isEnabled());
        QVERIFY(f.isDefaultButton(f.gamePanel().BitBtn1));
        QVERIFY(!f.gamePanel().GiveUpBtn->isEnabled());
        QCOMPARE(f.gamePanel().LblScore->text(), QStringLiteral("0:0"));
        QCOMPARE(f.gamePanel().GameWords->toPlainText(), QString());
        QCOMPARE(f.WordContainer->toPlainText(), QString());
        QCOMPARE(f.gamePanel().GameTxt->text(), QString());
    }

    void verifyRunning(const QString &source) {
        TForm1 &f = form();
        QVERIFY(f.gamePanel().GameGroup->isEnabled());
        QVERIFY(!f.gamePanel().BitBtn1->isEnabled());
        QVERIFY(!f.isDefaultButton(f.gamePanel().BitBtn1));
        QVERIFY(f.isDefaultButton(f.gamePanel().GameBtn));
        QVERIFY(f.gamePanel().GiveUpBtn->isEnabled());
        QVERIFY(f.gamePanel().WordGame->isReadOnly());
        QCOMPARE(f.gamePanel().WordGame->text(), source);
    }

    void verifyTurnState(const QString &score, const QString &player, const QString &computer) {
        QCOMPARE(form().gamePanel().LblScore->text(), score);
        QCOMPARE(form().gamePanel().GameWords->toPlainText(), player);
        QCOMPARE(form().WordContainer->toPlainText(), computer);
    }

private Q_SLOTS:
    void init() {
        startCase();
        writeWords(kWords);
        m_seen.clear();
        m_fake->onMessageBox = [this](const FakeDialogService::MessageBoxCall &call) {
            m_seen.push_back({call.text, form().gamePanel().LblScore->text(),
                              form().gamePanel().GameWords->toPlainText(),
                              form().WordContainer->toPlainText()});
        };
        // A draw past the script answers 0: slot 0 is always empty, so the middle level takes
        // the first word left.
        m_random = ScriptedRandom();
        m_random.whenUsedUp = 0;
        m_random.fault = [](const std::string &what) {
            QTest::qFail(what.c_str(), __FILE__, __LINE__);
        };
        openWindow();
        m_form->setGameRandom(&m_random);
        // Entering game mode widens the window in 39 steps, each painted at once: most of a
        // case's time, and what the main window's test checks. Here the window is painted
        // once it is wide.
        m_form->setUpdatesEnabled(false);
        QTest::keyClick(m_form->wordMakingPanel().TxtRes, Qt::Key_G, Qt::ControlModifier);
        m_form->setUpdatesEnabled(true);
        QVERIFY(m_form->gamePanel().GameStatus->isVisible());
        QCOMPARE(m_form->width(), 652);
    }

    void cleanup() { endCase(); }

    void emptySourceAsksForAWord() {
        TForm1 &f = form();
        start(QString());
        verifyBox("Введите слово", "Pelorin", Icon::Warning, Buttons::Ok);
        QCOMPARE(focused(), static_cast<QWidget *>(f.gamePanel().WordGame));
        verifyIdle();
        QVERIFY(!f.gamePanel().WordGame->isReadOnly());
        QCOMPARE(f.Status->panelText(1), QStringLiteral("0"));
    }

    void startingAGame() {
        TForm1 &f = form();
        QCOMPARE(f.gamePanel().RadioDif->itemIndex(), 1);
        start(QStringLiteral("кот"));
        QVERIFY(m_fake->messageBoxes.empty());
        verifyRunning(QStringLiteral("КОТ"));
        QCOMPARE(focused(), static_cast<QWidget *>(f.gamePanel().GameTxt));
        QCOMPARE(f.Status->panelText(1), QStringLiteral("5")); // the source word counts
        QCOMPARE(f.gamePanel().LblScore->text(), QStringLiteral("0:0"));
        // The source word holds at most 27 characters.
        QCOMPARE(f.gamePanel().WordGame->maxLength(), 27);
    }

    void aTurnRecordsScoresAndAnswers() {
        TForm1 &f = form();
        chooseLevel(0);
        start(QStringLiteral("кот"));
        play(QStringLiteral("ток"));
        QVERIFY(m_fake->messageBoxes.empty());
        verifyTurnState("2:3", "ТОК", "ОК");
        // The entry keeps the word, selected, so the next word typed replaces it.
        QCOMPARE(f.gamePanel().GameTxt->selectedText(), QStringLiteral("ток"));
        play(QStringLiteral("кто"));
        verifyTurnState("4:6", "ТОК\nКТО", "ОК\nТО");
        QVERIFY(m_fake->messageBoxes.empty());
    }

    void lowerCaseIsTakenUpperCased_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower case") << "кот"
                                    << "ток"
                                    << "ТОК";
        QTest::newRow("mixed case") << "кот"
                                    << "тОк"
                                    << "ТОК";
        // ЁЖИК's only candidate is ЁЖ: naming it ends the game at once.
        QTest::newRow("ё") << "ёжик"
                           << "ёж"
                           << "ЁЖ";
    }

    void lowerCaseIsTakenUpperCased() {
        QFETCH(QString, source);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        start(source);
        QCOMPARE(form().gamePanel().WordGame->text(), source.toUpper());
        play(typed);
        // Taken as a candidate: neither refused nor asked about.
        QVERIFY(m_seen.size() <= 1);
        const QString player = form().gamePanel().GameWords->toPlainText();
        if (!m_seen.empty()) {
            QCOMPARE(m_seen[0].text, QStringLiteral("Вы победили, игрем еще"));
            QCOMPARE(m_seen[0].playerWords, shown);
        } else {
            QCOMPARE(player, shown);
        }
    }

    void refusedWordsChangeNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("a second К") << "кок"
                                    << "Из слова КОТ нельзя составить слово КОК";
        QTest::newRow("a letter not in the source") << "кит"
                                                    << "Из слова КОТ нельзя составить слово КИТ";
        QTest::newRow("an empty entry") << ""
                                        << "Из слова КОТ нельзя составить слово ";
        QTest::newRow("the source word") << "кот"
                                         << "Слово КОТ уже использовано";
        QTest::newRow("the player's earlier word") << "ток"
                                                   << "Слово ТОК уже использовано";
        QTest::newRow("the computer's earlier word") << "ок"
                                                     << "Слово ОК уже использовано";
    }

    void refusedWordsChangeNothing() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TForm1 &f = form();
        chooseLevel(0);
        start(QStringLiteral("кот"));
        play(QStringLiteral("ток"));
        verifyTurnState("2:3", "ТОК", "ОК");

        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_Backspace); // the selected word goes
        play(typed);
        QCOMPARE(m_fake->messageBoxes.size(), std::size_t(1));
        verifyBox(message, "Pelorin", Icon::Warning, Buttons::Ok);
        verifyTurnState("2:3", "ТОК", "ОК");
        verifyRunning(QStringLiteral("КОТ"));
        QCOMPARE(f.gamePanel().GameTxt->text(), typed);
        QCOMPARE(f.gamePanel().GameTxt->selectedText(), typed);
    }

    void unknownWord_data() {
        QTest::addColumn<bool>("add");
        QTest::newRow("Yes adds it") << true;
        QTest::newRow("No changes nothing") << false;
    }

    void unknownWord() {
        QFETCH(bool, add);
        TForm1 &f = form();
        chooseLevel(0);
        start(QStringLiteral("кот"));
        const std::string wordsBefore = readFile("Words.txt");
        play(add ? QStringLiteral("+от") : QStringLiteral("от"));
        QCOMPARE(m_fake->messageBoxes.size(), std::size_t(1));
        verifyBox("Слова ОТ нет в словаре, добавить?", "Незнакомое слово", Icon::Question,
                  Buttons::YesNo);
        QCOMPARE(f.gamePanel().GameTxt->selectedText(), QStringLiteral("от"));
        if (!add) {
            verifyTurnState("0:0", "", "");
            QCOMPARE(readFile("Words.txt"), wordsBefore);
            QCOMPARE(readFile("send.txt"), std::string());
            return;
        }
        verifyTurnState("2:2", "ОТ", "ОК");
        QCOMPARE(readFile("Words.txt"),
                 cpLines({"ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ОТ", "ТО", "ТОК"}));
        QCOMPARE(readFile("send.txt"), cp("ОТ\r\n"));
        // Recorded: naming it again is refused.
        play(QStringLiteral("от"));
        verifyBox("Слово ОТ уже использовано", "Pelorin", Icon::Warning, Buttons::Ok);
    }

    void endOfGame_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("words"); // "+": Yes to adding the word
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("player");
        QTest::addColumn<QString>("computer");

        // The computer plays its last candidate ТО and the game goes on; the player's next
        // word ends it, and is scored before the scores are compared.
        QTest::newRow("player wins after the computer's last word")
            << 0 << "кот"
            << "5" << QStringList{"ток", "кто", "+от"} << "Вы победили, игрем еще"
            << "4:8"
            << "ТОК\nКТО\nОТ"
            << "ОК\nТО";
        QTest::newRow("draw") << 2 << "кот"
                              << "5" << QStringList{"ок", "то", "+от"} << "Ничья, играем еще?"
                              << "6:6"
                              << "ОК\nТО\nОТ"
                              << "КТО\nТОК";
        QTest::newRow("computer wins")
            << 2 << "кот"
            << "5" << QStringList{"ок", "то", "+о"} << "Pelorin выиграл, играем еще?"
            << "6:5"
            << "ОК\nТО\nО"
            << "КТО\nТОК";
        QTest::newRow("no candidates: the first word wins")
            << 1 << "яя"
            << "0" << QStringList{"+я"} << "Вы победили, игрем еще"
            << "0:1"
            << "Я"
            << "";
    }

    // Every row declines another game, which leads to word-making mode.
    void endOfGame() {
        QFETCH(int, level);
        QFETCH(QString, source);
        QFETCH(QString, count);
        QFETCH(QStringList, words);
        QFETCH(QString, question);
        QFETCH(QString, score);
        QFETCH(QString, player);
        QFETCH(QString, computer);
        TForm1 &f = form();
        chooseLevel(level);
        start(source);
        QCOMPARE(f.Status->panelText(1), count);
        for (const QString &w : words)
            play(w);

        verifyBox(question, "Pelorin", Icon::Question, Buttons::YesNo);
        const Seen &atEnd = m_seen.back();
        QCOMPARE(atEnd.score, score);
        QCOMPARE(atEnd.playerWords, player);
        QCOMPARE(atEnd.computerWords, computer);
        for (const Seen &s : m_seen) // no refusals on the way
            QVERIFY2(s.text.startsWith(QStringLiteral("Слова ")) || &s == &atEnd,
                     qPrintable(s.text));

        QVERIFY(f.wordMakingPanel().SourseWord->isVisible());
        QVERIFY(!f.gamePanel().GameStatus->isVisible());
        QVERIFY(!f.MnuMake->isEnabled());
        QVERIFY(!f.gamePanel().GiveUpBtn->isEnabled());
        QVERIFY(f.isDefaultButton(f.wordMakingPanel().BeginSearch));
        QCOMPARE(focused(), static_cast<QWidget *>(f.wordMakingPanel().TxtRes));
        QVERIFY(f.gamePanel().WordGame->isReadOnly());
        QCOMPARE(f.gamePanel().WordGame->text(), source.toUpper());
    }

    void yesAtTheEndStartsAgainOnTheSameWord() {
        TForm1 &f = form();
        chooseLevel(0);
        start(QStringLiteral("кот"));
        play(QStringLiteral("ток"));
        play(QStringLiteral("кто"));
        m_fake->answer(Answer::Yes); // add ОТ
        m_fake->answer(Answer::Yes); // another game
        play(QStringLiteral("от"));
        QCOMPARE(m_fake->messageBoxes.size(), std::size_t(2));
        QCOMPARE(m_fake->messageBoxes.back().text, QStringLiteral("Вы победили, игрем еще"));

        verifyIdle();
        QVERIFY(!f.isDefaultButton(f.gamePanel().GameBtn));
        QCOMPARE(focused(), static_cast<QWidget *>(f.gamePanel().WordGame));
        QVERIFY(f.gamePanel().WordGame->isReadOnly());
        QCOMPARE(f.gamePanel().WordGame->text(), QStringLiteral("КОТ"));
        QCOMPARE(f.Status->panelText(1), QStringLiteral("5"));

        // Enter starts the next game; the dictionary is read again, so ОТ now counts.
        QTest::keyClick(f.gamePanel().WordGame, Qt::Key_Return);
        verifyRunning(QStringLiteral("КОТ"));
        QCOMPARE(f.Status->panelText(1), QStringLiteral("6"));
        play(QStringLiteral("ток"));
        verifyTurnState("2:3", "ТОК", "ОК");
    }

    void giveUpDeclinedGoesOn() {
        TForm1 &f = form();
        chooseLevel(0);
        start(QStringLiteral("кот"));
        play(QStringLiteral("ток"));
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_Escape); // answered No
        verifyBox("Вы уверены?", "Pelorin", Icon::Question, Buttons::YesNo);
        QCOMPARE(focused(), static_cast<QWidget *>(f.gamePanel().GameTxt));
        verifyRunning(QStringLiteral("КОТ"));
        verifyTurnState("2:3", "ТОК", "ОК");
        play(QStringLiteral("кто"));
        verifyTurnState("4:6", "ТОК\nКТО", "ОК\nТО");
    }

    void giveUpConfirmedEndsTheGameWithoutAWinner() {
        TForm1 &f = form();
        chooseLevel(0);
        start(QStringLiteral("кот"));
        play(QStringLiteral("ток"));
        m_fake->answer(Answer::Yes);
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_Escape);
        QCOMPARE(m_fake->messageBoxes.size(), std::size_t(1));
        verifyBox("Вы уверены?", "Pelorin", Icon::Question, Buttons::YesNo);

        verifyIdle();
        QCOMPARE(f.Status->panelText(1), QStringLiteral("0"));
        QVERIFY(!f.gamePanel().WordGame->isReadOnly());
        QCOMPARE(f.gamePanel().WordGame->selectedText(), QStringLiteral("КОТ"));
        QCOMPARE(focused(), static_cast<QWidget *>(f.gamePanel().WordGame));

        // The next source replaces the selected one, and the score counts the new game only.
        typeText(f.gamePanel().WordGame, QStringLiteral("ток\n"));
        verifyRunning(QStringLiteral("ТОК"));
        QCOMPARE(f.Status->panelText(1), QStringLiteral("5"));
        play(QStringLiteral("кот"));
        verifyTurnState("2:3", "КОТ", "ОК");
    }

    void difficultyIsReadAtEveryAnswer() {
        TForm1 &f = form();
        m_random.draws = {4};
        start(QStringLiteral("кот")); // "Средне", as at start-up
        play(QStringLiteral("ток"));
        // A draw from 0 to 4 over the six slots; slot 4 holds ТО.
        QCOMPARE(m_random.reseeds(), 1);
        QCOMPARE(m_random.ranges(), std::vector<std::int32_t>{5});
        verifyTurnState("2:3", "ТОК", "ТО");

        chooseLevel(0); // КТО and ОК are left; "Средне" would fall back on КТО
        QTest::mouseClick(f.gamePanel().GameTxt, Qt::LeftButton);
        play(QStringLiteral("+от"));
        verifyTurnState("4:5", "ТОК\nОТ", "ТО\nОК");
        QCOMPARE(m_random.reseeds(), 1);
    }

    void leavingGameModeDropsTheGame() {
        TForm1 &f = form();
        chooseLevel(0);
        start(QStringLiteral("кот"));
        play(QStringLiteral("ток"));
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(f.wordMakingPanel().SourseWord->isVisible());
        QTest::keyClick(f.wordMakingPanel().TxtRes, Qt::Key_G, Qt::ControlModifier);

        verifyIdle();
        QVERIFY(f.gamePanel().WordGame->isReadOnly());
        QCOMPARE(f.gamePanel().WordGame->text(), QStringLiteral("КОТ"));
        QTest::keyClick(f.gamePanel().WordGame, Qt::Key_Escape); // no game to give up
        QVERIFY(m_fake->messageBoxes.empty());

        QTest::keyClick(f.gamePanel().WordGame, Qt::Key_Return);
        verifyRunning(QStringLiteral("КОТ"));
        play(QStringLiteral("ток")); // the earlier game's words are not remembered
        QVERIFY(m_fake->messageBoxes.empty());
        verifyTurnState("2:3", "ТОК", "ОК");
    }

    void theEntrySelectsItsTextOnClickAndFocus() {
        TForm1 &f = form();
        chooseLevel(0);
        start(QStringLiteral("кот"));
        typeText(f.gamePanel().GameTxt, QStringLiteral("ток"));
        QVERIFY(!f.gamePanel().GameTxt->hasSelectedText());
        QTest::mouseClick(f.gamePanel().GameTxt, Qt::LeftButton);
        QCOMPARE(f.gamePanel().GameTxt->selectedText(), QStringLiteral("ток"));

        QTest::mouseClick(f.gamePanel().WordGame, Qt::LeftButton);
        f.gamePanel().GameTxt->deselect();
        f.gamePanel().GameTxt->setFocus(Qt::OtherFocusReason);
        QCOMPARE(f.gamePanel().GameTxt->selectedText(), QStringLiteral("ток"));
    }

    // The keyboard finds the entry again: after Tab has left it, Alt+И (the B key) puts the
    // focus back with the word selected, as does «Нет» to «Вы уверены?» asked from a list
    // while the question's window held the keys; the status bar's hint says so.
    void theKeyboardFindsTheEntryAgain() {
        TForm1 &f = form();
        const QString hint = f.Status->toolTip();
        // Before a game the key is not the entry's.
        f.gamePanel().WordGame->setFocus();
        QTest::keyClick(f.gamePanel().WordGame, Qt::Key_B, Qt::AltModifier);
        QTest::qWait(200);
        QCOMPARE(focused(), static_cast<QWidget *>(f.gamePanel().WordGame));
        chooseLevel(0);
        start(QStringLiteral("кот"));
        QVERIFY(f.Status->toolTip().contains(QStringLiteral("Alt+И")));
        play(QStringLiteral("ток"));
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_Tab);
        QVERIFY(!f.gamePanel().GameTxt->hasFocus());
        QTest::keyClick(focused(), Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(focused(), static_cast<QWidget *>(f.gamePanel().GameTxt));
        QCOMPARE(f.gamePanel().GameTxt->selectedText(), QStringLiteral("ток"));

        QTest::keyClick(f.gamePanel().GameTxt,
                        Qt::Key_Tab); // to the computer's words; the entry deselects
        QCOMPARE(focused(), static_cast<QWidget *>(f.WordContainer));
        QVERIFY(!f.gamePanel().GameTxt->hasSelectedText());
        m_fake->onMessageBox = [&](const FakeDialogService::MessageBoxCall &) {
            auto *box = new QDialog(&f);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->show();
            box->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(box));
            // The window gets the keys back only after the question has been answered.
            QTimer::singleShot(0, box, &QDialog::close);
        };
        QTest::keyClick(f.WordContainer, Qt::Key_Escape); // answered No
        QTRY_VERIFY(f.findChildren<QDialog *>().isEmpty());
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(focused(), static_cast<QWidget *>(f.gamePanel().GameTxt));
        QCOMPARE(f.gamePanel().GameTxt->selectedText(), QStringLiteral("ток"));
        typeText(f.gamePanel().GameTxt, QStringLiteral("кто"));
        QCOMPARE(f.gamePanel().GameTxt->text(), QStringLiteral("кто"));

        // After the game the hint is as designed.
        m_fake->onMessageBox = nullptr;
        m_fake->answer(Answer::Yes);
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_Escape);
        QCOMPARE(f.Status->toolTip(), hint);
    }

    // Tab into «Сложность» lands on the level that is checked, whichever it is.
    void tabReachesTheCheckedLevel() {
        TForm1 &f = form();
        for (int level : {1, 2, 0}) {
            f.gamePanel().RadioDif->setItemIndex(level);
            f.gamePanel().WordGame->setFocus();
            QTest::keyClick(f.gamePanel().WordGame, Qt::Key_Tab);
            QCOMPARE(focused(), static_cast<QWidget *>(f.gamePanel().RadioDif->item(level)));
            QTest::keyClick(focused(), Qt::Key_Tab);
            QCOMPARE(focused(), static_cast<QWidget *>(f.gamePanel().BitBtn1));
        }
        // The arrows choose within the group, and Tab then lands on the new choice.
        f.gamePanel().RadioDif->item(0)->setFocus();
        QTest::keyClick(focused(), Qt::Key_Right);
        QVERIFY(f.gamePanel().RadioDif->item(1)->isChecked());
        f.gamePanel().WordGame->setFocus();
        QTest::keyClick(f.gamePanel().WordGame, Qt::Key_Tab);
        QCOMPARE(focused(), static_cast<QWidget *>(f.gamePanel().RadioDif->item(1)));
    }

    void anUnreadableDictionaryStopsTheStart() {
        TForm1 &f = form();
        std::filesystem::remove("Words.txt");
        start(QStringLiteral("кот"));
        verifyBox("Файл не найден.", "Pelorin 4", Icon::Error, Buttons::Ok);
        verifyIdle();
        QVERIFY(!f.gamePanel().WordGame->isReadOnly());
        QCOMPARE(f.Status->panelText(1), QStringLiteral("0"));

        // Nothing was lost: once the file is back, Enter starts the game.
        writeWords(kWords);
        QTest::keyClick(f.gamePanel().WordGame, Qt::Key_Return);
        verifyRunning(QStringLiteral("КОТ"));
        QCOMPARE(f.Status->panelText(1), QStringLiteral("5"));
    }

    void aWordThatCannotBeAddedEndsTheTurn() {
        TForm1 &f = form();
        chooseLevel(0);
        start(QStringLiteral("кот"));
        std::filesystem::remove("send.txt");
        play(QStringLiteral("+от"));
        QCOMPARE(m_fake->messageBoxes.size(), std::size_t(2));
        verifyBox("Файл не найден.", "Pelorin 4", Icon::Error, Buttons::Ok);
        verifyTurnState("0:0", "", "");
        verifyRunning(QStringLiteral("КОТ"));
        QCOMPARE(f.gamePanel().GameTxt->text(), QStringLiteral("от"));
        QVERIFY(!f.gamePanel().GameTxt->hasSelectedText());
    }

    // A word added while another program holds the dictionary's lock: the window shows the
    // wait (the wait cursor, "Словарь занят…" in status panel 2) as soon as it starts, and
    // both go when the lock comes free or the wait gives up, before the error is reported.
    void waitingForTheLockIsShown_data() {
        QTest::addColumn<bool>("released");
        QTest::newRow("the other writer ends in time") << true;
        QTest::newRow("it keeps the lock past the limit") << false;
    }
    void waitingForTheLockIsShown() {
        QFETCH(bool, released);
        TForm1 &f = form();
        chooseLevel(0);
        start(QStringLiteral("кот"));
        const QString layer = f.Status->panelText(2);
        auto waitSign = [&f] {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            return (cursor && cursor->shape() == Qt::WaitCursor ? QStringLiteral("wait ")
                                                                : QStringLiteral("arrow ")) +
                   f.Status->panelText(2);
        };
        PaintProbe painted(f.Status, waitSign);
        QStringList atBox;
        m_fake->onMessageBox = [&](const FakeDialogService::MessageBoxCall &) {
            atBox << waitSign();
        };

        const auto limit = textfile::WriteLock::waitLimit();
        textfile::WriteLock::setWaitLimit(std::chrono::milliseconds(released ? 10000 : 300));
        auto other = std::make_unique<textfile::WriteLock>("Words.txt");
        std::thread otherWriter;
        if (released)
            otherWriter = std::thread([&other] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                other.reset();
            });
        play(QStringLiteral("+от"));
        if (otherWriter.joinable())
            otherWriter.join();
        other.reset();
        textfile::WriteLock::setWaitLimit(limit);

        QVERIFY2(painted.seen.contains(QStringLiteral("wait Словарь занят…")),
                 qPrintable(painted.seen.join(QLatin1Char('|'))));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(f.Status->panelText(2), layer);
        if (released) {
            QCOMPARE(atBox, QStringList{QStringLiteral("arrow ") + layer}); // the question
            verifyTurnState("2:2", "ОТ", "ОК");
        } else {
            QCOMPARE(atBox, QStringList(2, QStringLiteral("arrow ") + layer));
            QVERIFY(m_fake->lastMessageBox()->text.contains(QStringLiteral("другая программа")));
            verifyTurnState("0:0", "", "");
        }
    }
};

QTEST_MAIN(TestGamePanel)
#include "tst_GamePanel.moc"
