// What the game keeps of each game: a row in the history for every way a game ends, the
// review window after it, hints and their cost, the statistics window over the history, and
// a history that cannot be written, which the game survives.
#include "app/Unit1.h"
#include "game/qt/GamePanel.h"
#include "game/qt/GameReviewWindow.h"
#include "history/GameHistory.h"
#include "history/qt/StatisticsWindow.h"
#include "platform/Cp1251.h"
#include "tests/app/AppTestSupport.h"
#include "tests/game_panel/GameMoves.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/qtsupport/Typing.h"
#include "tests/support/ScriptedRandom.h"
#include "widgets/Controls.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

using namespace pelorin;
using namespace pelorin::test;
using Answer = DialogService::Answer;
using history::GameEnd;

namespace {

// КОТ builds КТО, ОК, ТО and ТОК, the computer's candidates in this order.
const QStringList kWords = {"ЁЖ", "КИТ", "КОТ", "кто", "ОК", "ТО", "ТОК"};

// The review hands out its words in CP1251, so they are turned into UTF-8 to compare with the
// literals of the cases. The order is kept as the review gives it, which makes each comparison a
// check of the order too.
QStringList missedOf(const GameReviewWindow &review) {
    QStringList words;
    for (const std::string &w : review.missedWords())
        words << QString::fromStdString(cp1251::toUtf8(w));
    return words;
}

// The labels of the statistics chart's time axis at its ticks, as the axis writes them.
QStringList tickLabels(const StatisticsWindow &s) {
    // value(0) gives null when the chart has no horizontal axis, and the cast passes the null on;
    // the check below then returns an empty list.
    const auto *axis =
        qobject_cast<QDateTimeAxis *>(s.Chart->chart()->axes(Qt::Horizontal).value(0));
    QStringList labels;
    if (!axis || axis->tickCount() < 2)
        return labels;
    const qint64 from = axis->min().toMSecsSinceEpoch();
    // The ticks are spread evenly with one at each end, so five ticks make four steps. A single
    // tick would mean a division by zero, which the return above prevents.
    const qint64 step = (axis->max().toMSecsSinceEpoch() - from) / (axis->tickCount() - 1);
    for (int i = 0; i < axis->tickCount(); ++i)
        labels << QDateTime::fromMSecsSinceEpoch(from + i * step).toString(axis->format());
    return labels;
}

// The set drops repeats, so equal sizes mean that no label occurs twice: "01.01", "01.01", "02.01"
// are three labels but a set of two. An empty list fails as well, so a chart without a time axis
// does not pass.
bool ticksAreDistinct(const StatisticsWindow &s) {
    const QStringList labels = tickLabels(s);
    return labels.size() > 1 && labels.size() == QSet<QString>(labels.begin(), labels.end()).size();
}

} // namespace

// Each case drives the main form by keys, clicks and menu actions, has the dialogs answered by
// m_fake, and then compares labels, boxes and the files written. Qt Test uses one object for all
// cases and data rows, so whatever a case leaves in a member must be set afresh in init().
class TestGameRecord : public QObject, public WindowFixture<TForm1> {
    Q_OBJECT

    ScriptedRandom m_random;

    // The member hides the helper of the same name, so the call has to be fully qualified.
    void chooseLevel(int level) { pelorin::test::chooseLevel(form().gamePanel(), level); }
    void start(const QString &source) { startGame(form().gamePanel(), source); }
    // A leading "+" answers Yes to adding the word.
    void play(const QString &word) { playWord(form().gamePanel(), *m_fake, word); }
    QLabel *hintLabel() const { return form().gamePanel().LblHint; }
    QPushButton *hintButton() const { return form().gamePanel().HintBtn; }
    GameReviewWindow *review() const { return form().gamePanel().review(); }

private Q_SLOTS:
    // Runs before each case and each data row. The word list is on disk before the window opens,
    // and the random source is handed over once the form exists. The script is empty and falls
    // back to 0, so the computer's answers repeat from run to run; the expected scores rest on
    // that.
    void init() {
        startCase();
        writeWords(kWords);
        m_random = ScriptedRandom();
        m_random.whenUsedUp = 0;
        openWindow();
        m_form->setGameRandom(&m_random);
        // Repainting is off only around the key press; left off, the window would stay unpainted
        // for the rest of the case.
        m_form->setUpdatesEnabled(false);
        QTest::keyClick(m_form->wordMakingPanel().TxtRes, Qt::Key_G, Qt::ControlModifier);
        m_form->setUpdatesEnabled(true);
    }
    void cleanup() { endCase(); }

    // Each row plays КОТ to a different end. Both sides get a point per letter, so ТОК brings 3
    // and ОК brings 2.
    void everyEndIsOneRowAndHasItsReview_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("words"); // "+": Yes to adding; "!": give up
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("score"); // player : computer in the row
        QTest::addColumn<int>("found");
        QTest::addColumn<QStringList>("missed");
        // The player's ток, кто and от make 3 + 3 + 2 = 8, and the computer's ОК and ТО make 4.
        // The added от is not among the four candidates, and found stays at 2.
        QTest::newRow("won") << 0 << QStringList{"ток", "кто", "+от"} << int(GameEnd::Won) << "8:4"
                             << 2 << QStringList{};
        // At level 2 the computer takes the three-letter words, which leaves ОК and ТО to the
        // player: 2 + 2 + 2 against 3 + 3.
        QTest::newRow("draw") << 2 << QStringList{"ок", "то", "+от"} << int(GameEnd::Draw) << "6:6"
                              << 2 << QStringList{};
        // As in the draw, but the added word has one letter: 2 + 2 + 1 = 5 against 6.
        QTest::newRow("lost") << 2 << QStringList{"ок", "то", "+о"} << int(GameEnd::Lost) << "5:6"
                              << 2 << QStringList{};
        // Giving up after one exchange leaves 3:2. ОК was named by the computer and so is not
        // missed; КТО and ТО were named by neither side.
        QTest::newRow("gave up") << 0 << QStringList{"ток", "!"} << int(GameEnd::GaveUp) << "3:2"
                                 << 1 << QStringList{"КТО", "ТО"};
    }

    void everyEndIsOneRowAndHasItsReview() {
        QFETCH(int, level);
        QFETCH(QStringList, words);
        QFETCH(int, outcome);
        QFETCH(QString, score);
        QFETCH(int, found);
        QFETCH(QStringList, missed);
        TForm1 &f = form();
        chooseLevel(level);
        start(QStringLiteral("кот"));
        for (const QString &w : words) {
            if (w == QLatin1String("!")) {
                // The answer has to be ready before the key is sent, because the question is asked
                // and answered while the key press is being handled.
                m_fake->answer(Answer::Yes);
                QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_Escape);
            } else {
                play(w);
            }
        }
        // The end's own steps ran as without the review: no further box, and the keys stay
        // in the main window.
        QCOMPARE(m_fake->messageBoxes.size(), words.filter(QRegularExpression("^[+!]")).size() +
                                                  (outcome == int(GameEnd::GaveUp) ? 0u : 1u));
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&f));

        const std::vector<history::GameRecord> rows = history::ReadGames("Pelorin.db");
        // Exactly one row: an end that recorded the game twice would fail here just as one that
        // recorded nothing.
        QCOMPARE(rows.size(), std::size_t(1));
        const history::GameRecord &r = rows[0];
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.source, std::string("КОТ"));
        QCOMPARE(r.level, level);
        QCOMPARE(QString::number(r.playerScore) + ':' + QString::number(r.computerScore), score);
        QCOMPARE(r.found, found);
        // The added words do not raise this: it stays at the four candidates of КОТ in every row
        // of the table.
        QCOMPARE(r.possible, 4);
        QCOMPARE(r.hints, 0);
        // Both times are texts in one fixed-width form, so comparing them as strings compares them
        // in time.
        QVERIFY(r.startedAt <= r.endedAt);
        QVERIFY(history::isIsoDate(r.startedAt.substr(0, 10)));

        GameReviewWindow *w = review();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Итоги игры"));
        QCOMPARE(w->LblFound->text(), QStringLiteral("Найдено словами игрока: %1 из 4").arg(found));
        QCOMPARE(missedOf(*w), missed);
        // КТО and ТОК are equally long and the first in list order is named. It need not have been
        // found: in the "gave up" row КТО is among the missed words.
        QCOMPARE(w->LblLongest->text(), QStringLiteral("Самое длинное слово: КТО"));
        // Esc closes it.
        w->activateWindow();
        // The main window was the active one until now, and activation takes effect only after
        // events are processed, so the key must wait for it.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w->MissedList, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    // After Yes at the end, Enter starts the next game at once, the review shown or not.
    void theNextGameStartsWithEnterWhileTheReviewIsShown() {
        TForm1 &f = form();
        // Level 2 matters: the computer spends its turns on КТО and ТОК, so ТО and ОК are still
        // free for the player and the game ends with the player's third word.
        chooseLevel(2);
        start(QStringLiteral("кот"));
        m_fake->answer(Answer::Yes); // another game
        play("+от");
        play("то");
        play("ок");
        QVERIFY(review() && review()->isVisible());
        // The key goes to whichever widget has the focus, as a player's would. The score back at
        // 0:0 and the enabled give-up button show that a new game runs.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(f.gamePanel().GiveUpBtn->isEnabled());
        QCOMPARE(f.gamePanel().LblScore->text(), QStringLiteral("0:0"));
    }

    void hintsCostAPointEachAndAreCounted() {
        TForm1 &f = form();
        QTest::keyClick(f.gamePanel().WordGame, Qt::Key_H, Qt::ControlModifier); // no game: no hint
        QCOMPARE(hintLabel()->text(), QString());
        chooseLevel(0);
        start(QStringLiteral("кот"));
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(hintLabel()->text(), QStringLiteral("К·· (3 буквы)"));
        // The label puts the computer first, so the -1 is the player's: one point for one opened
        // letter.
        QCOMPARE(f.gamePanel().LblScore->text(), QStringLiteral("0:-1"));
        QTest::mouseClick(hintButton(), Qt::LeftButton);
        // A second hint opens the next letter of the same word instead of turning to another one.
        QCOMPARE(hintLabel()->text(), QStringLiteral("КТ· (3 буквы)"));
        QCOMPARE(f.gamePanel().LblScore->text(), QStringLiteral("0:-2"));
        // The click on the button must not keep the focus, or the player could not type the next
        // word at once.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.gamePanel().GameTxt));
        play("кто"); // the computer answers ОК
        // КТО brings 3 and the two hints cost 2, which leaves the player 1; the computer has 2 for
        // ОК.
        QCOMPARE(f.gamePanel().LblScore->text(), QStringLiteral("2:1"));
        QCOMPARE(hintLabel()->text(), QString()); // КТО is named: its hint is gone
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_H, Qt::ControlModifier); // now about ТО
        QCOMPARE(hintLabel()->text(), QStringLiteral("Т· (2 буквы)"));
        m_fake->answer(Answer::Yes);
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_Escape);
        QCOMPARE(hintLabel()->text(), QString());

        const std::vector<history::GameRecord> rows = history::ReadGames("Pelorin.db");
        QCOMPARE(rows.size(), std::size_t(1));
        // The third hint took the last point: 3 for КТО less 3 hints is the player score of 0
        // checked next. Opened letters are counted, not the words they belong to, as КТО alone
        // took two.
        QCOMPARE(rows[0].hints, 3);
        QCOMPARE(rows[0].playerScore, 0);
        QCOMPARE(review()->LblHints->text(), QStringLiteral("Подсказок (открыто букв): 3"));

        // A hint about a word that neither side names in a turn stays shown.
        start(QStringLiteral("кот"));
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(hintLabel()->text(), QStringLiteral("К·· (3 буквы)"));
        play("ток"); // the computer answers ОК
        // The player has 3 for ТОК less 1 for the hint, the computer 2 for ОК.
        QCOMPARE(f.gamePanel().LblScore->text(), QStringLiteral("2:2"));
        QCOMPARE(hintLabel()->text(), QStringLiteral("К·· (3 буквы)"));
    }

    void theReviewCanBeTurnedOffFromItself() {
        TForm1 &f = form();
        start(QStringLiteral("кот"));
        play("ток");
        m_fake->answer(Answer::Yes);
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_Escape);
        QVERIFY(review() && review()->isVisible());
        QVERIFY(review()->ShowAgain->isChecked());
        QTest::mouseClick(review()->ShowAgain, Qt::LeftButton);
        // Read right after the click and before the window closes, so the setting has to reach the
        // file at once.
        QVERIFY(readFile("Pelorin.ini").find("[Game]\r\nShowReview=0\r\n") != std::string::npos);
        review()->close();

        start(QStringLiteral("кот"));
        m_fake->answer(Answer::Yes);
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_Escape);
        // The window object outlives its closing, which is why it can be asked here without a null
        // check.
        QVERIFY(!review()->isVisible());
        QCOMPARE(history::ReadGames("Pelorin.db").size(), std::size_t(2)); // still recorded

        // The mode menu shows the setting and turns the review on again.
        Q_EMIT f.N2->aboutToShow();
        // The signal is emitted by hand because the menu is not really opened, and the check mark
        // is brought up to date only when the menu is about to show.
        QVERIFY(!f.MnuShowReview->isChecked());
        f.MnuShowReview->trigger();
        QVERIFY(readFile("Pelorin.ini").find("[Game]\r\nShowReview=1\r\n") != std::string::npos);
        start(QStringLiteral("кот"));
        m_fake->answer(Answer::Yes);
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_Escape);
        QVERIFY(review()->isVisible());
        QVERIFY(review()->ShowAgain->isChecked()); // unchecked in it before
    }

    void theMissedWordsAreCopiedAndSavedAsTheToolBarsLists() {
        TForm1 &f = form();
        chooseLevel(0);
        start(QStringLiteral("кот"));
        play("ок"); // the computer answers ТО
        m_fake->answer(Answer::Yes);
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_Escape);
        GameReviewWindow *w = review();
        // ОК and ТО are taken, one by each side, so the two three-letter words remain.
        QCOMPARE(missedOf(*w), (QStringList{"КТО", "ТОК"}));
        // The list shows a heading per length; copying takes the words only.
        QCOMPARE(w->MissedList->item(0)->text(), QStringLiteral("3 буквы"));
        QTest::mouseClick(w->CopyBtn, Qt::LeftButton);
        // The clipboard text has line breaks between the words but none after the last, unlike the
        // UTF-8 file below, where the last line is ended too.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("КТО\nТОК"));
        m_fake->saveAs(QStringLiteral("missed.txt"));
        QTest::mouseClick(w->SaveBtn, Qt::LeftButton);
        QCOMPARE(readFile("missed.txt"), cpLines({"КТО", "ТОК"}));
        // The second argument picks another entry of the dialog's file types, and the same list is
        // then expected in UTF-8.
        m_fake->saveAs(QStringLiteral("missed-utf8.txt"), 2);
        QTest::mouseClick(w->SaveBtn, Qt::LeftButton);
        QCOMPARE(readFile("missed-utf8.txt"), std::string("КТО\nТОК\n"));
    }

    // A damaged history is named, stays as it was, and the game goes on.
    void aHistoryThatCannotBeWrittenIsNamedAndTheGameGoesOn() {
        TForm1 &f = form();
        const std::string junk(2048, 'x');
        // These bytes do not start with SQLite's header, so the file cannot be opened as a
        // database.
        writeFile("Pelorin.db", junk);
        start(QStringLiteral("кот"));
        m_fake->answer(Answer::Yes);
        QTest::keyClick(f.gamePanel().GameTxt, Qt::Key_Escape);
        const auto *box = m_fake->lastMessageBox();
        QVERIFY(box);
        QCOMPARE(box->text, QStringLiteral("Игра не записана в историю игр: ") +
                                QString::fromStdString(history::historyFilePath().string()) +
                                QStringLiteral(": файл повреждён или это не база данных. Прежние "
                                               "игры в ней сохранены."));
        QCOMPARE(box->caption, QStringLiteral("Pelorin"));
        QCOMPARE(box->icon, DialogService::Icon::Warning);
        // Compared byte for byte: the failed write must neither repair nor replace the file.
        QCOMPARE(readFile("Pelorin.db"), junk);
        start(QStringLiteral("кот"));
        QVERIFY(f.gamePanel().GiveUpBtn->isEnabled());
    }

    void theStatisticsWindowSumsUpTheHistory() {
        TForm1 &f = form();
        f.MnuStats->trigger();
        // The pointer is used again after the window is closed and shown anew, so each trigger has
        // to fill the same window from the history as it is then.
        StatisticsWindow *s = f.statistics();
        QVERIFY(s && s->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("Статистика"));
        QVERIFY(s->LblEmpty->isVisible());
        QVERIFY(s->LblEmpty->text().startsWith(QStringLiteral("Вы ещё не сыграли ни одной игры")));
        QVERIFY(!s->Chart->isVisible());
        s->close();

        // The number of possible words is fixed at 4, so each found word counts for 25 %.
        auto row = [](int level, GameEnd end, int found, const char *time, const char *longest) {
            history::GameRecord g;
            g.startedAt = g.endedAt = time;
            g.source = "КОЛЕСО";
            g.level = level;
            g.outcome = end;
            g.found = found;
            g.possible = 4;
            g.longestFound = longest;
            return g;
        };
        history::AppendGame("Pelorin.db", row(0, GameEnd::Won, 2, "2027-01-01T10:00:00Z", "ЛЕС"));
        history::AppendGame("Pelorin.db", row(0, GameEnd::GaveUp, 1, "2027-01-01T11:00:00Z", "ОК"));
        history::AppendGame("Pelorin.db",
                            row(2, GameEnd::Lost, 3, "2027-01-02T10:00:00Z", "ЛЕСОК"));
        f.MnuStats->trigger();
        QVERIFY(s->isVisible() && !s->LblEmpty->isVisible());
        auto cell = [s](int r, int c) { return s->LevelTable->item(r, c)->text(); };
        // A table row is a level. Column 0 holds the games, 1 the won, 2 the lost and 4 the given
        // up ones; level 1 has no games and still shows "0".
        QCOMPARE(
            (QStringList{cell(0, 0), cell(0, 1), cell(0, 4), cell(1, 0), cell(2, 0), cell(2, 2)}),
            (QStringList{"2", "1", "1", "0", "1", "1"}));
        QCOMPARE(s->LevelTable->verticalHeaderItem(0)->text(), QStringLiteral("Лекго"));
        // The shares are 2/4, 1/4 and 3/4: the best is 75 % and the mean (50 + 25 + 75) / 3 = 50
        // %.
        QCOMPARE(s->LblShares->text(),
                 QStringLiteral("Доля найденных слов: лучшая 75 %, средняя 50 %"));
        QCOMPARE(s->LblLongest->text(), QStringLiteral("Самое длинное найденное слово: ЛЕСОК"));
        const QList<QAbstractSeries *> series = s->Chart->chart()->series();
        QCOMPARE(series.size(), 3);
        QCOMPARE(series[0]->name(), QStringLiteral("Лекго"));
        // Each level has its own series, even one without games, so the index of a series is the
        // level.
        QCOMPARE(static_cast<QLineSeries *>(series[0])->count(), 2);
        QCOMPARE(static_cast<QLineSeries *>(series[1])->count(), 0);
        // The chart plots the share in percent: 3 of 4 is 75.
        QCOMPARE(static_cast<QLineSeries *>(series[2])->at(0).y(), 75.0);
        QVERIFY2(ticksAreDistinct(*s), qPrintable(tickLabels(*s).join(", ")));

        // Games minutes apart, as in one sitting: the time axis still tells its ticks apart.
        for (const char *file : {"Pelorin.db", "Pelorin.db-wal", "Pelorin.db-shm"})
            std::filesystem::remove(file);
        // The side files of WAL mode went with the database, since they belong to it and can hold
        // rows. Only these two games, a minute apart, remain, and labels showing just the date
        // would all be the same.
        history::AppendGame("Pelorin.db", row(1, GameEnd::Won, 2, "2027-01-02T10:03:00Z", "ЛЕС"));
        history::AppendGame("Pelorin.db", row(1, GameEnd::Won, 2, "2027-01-02T10:04:00Z", "ЛЕС"));
        f.MnuStats->trigger();
        QVERIFY2(ticksAreDistinct(*s), qPrintable(tickLabels(*s).join(", ")));
    }
};

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included below
// it.
QTEST_MAIN(TestGameRecord)
#include "tst_GameRecord.moc"
