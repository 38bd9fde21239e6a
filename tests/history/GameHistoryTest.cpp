/*
 * Checks how games are stored in and read from a SQLite file: the round trip, the upgrade of an
 * older file, failed writes, locked or damaged files and two processes writing at once. Most cases
 * go through AppendGame and ReadGames, while small helpers look at the same file by raw SQLite
 * calls. Failures are forced by a hook that is asked at the steps of a write and returns the
 * SQLite code to fail with, or 0 to go on. The file names are relative and nothing here deletes
 * the files, so each case needs a working folder without an earlier Pelorin.db.
 */
#include "history/GameHistory.h"
#include "tests/history/SampleGame.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelorin::history;
using pelorin::test::readFile;
using pelorin::test::sampleGame;
using pelorin::test::writeFile;
using Step = faults::Step;

namespace {

// sampleGame fixes the level at 2; this changes it in a copy, so another level takes the same
// path.
GameRecord atLevel(int level, GameRecord g) {
    g.level = level;
    return g;
}

// Works on a connection of its own, past the history code, so it can do what that code would not.
// Opening creates a missing file, which the upgrade case needs to build its old database.
int sql(const char *file, const char *statement) {
    sqlite3 *db = nullptr;
    sqlite3_open(file, &db);
    const int rc = sqlite3_exec(db, statement, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

int userVersion(const char *file) {
    sqlite3 *db = nullptr;
    sqlite3_open(file, &db);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    sqlite3_step(st);
    const int v = sqlite3_column_int(st, 0);
    // The statement has to be finalized first, as sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

// What failAtStep returns and at which step. The hook gets nothing but the step, so a case sets
// both here before it writes.
int g_failCode = 0;
Step g_failAt{};
int failAtStep(Step step) {
    return step == g_failAt ? g_failCode : 0;
}

class GameHistoryTest : public testing::Test {
protected:
    // Runs also when an ASSERT leaves a case early, so a hook cannot reach into the next case of
    // the same process.
    void TearDown() override { faults::setHook(nullptr); }
};

} // namespace

TEST_F(GameHistoryTest, GamesComeBackAsWrittenInWalModeAtTheCurrentVersion) {
    EXPECT_TRUE(ReadGames("Pelorin.db").empty());
    EXPECT_FALSE(std::filesystem::exists("Pelorin.db")); // reading creates nothing

    // Texts that SQL would take for its own go in as plain values.
    const std::vector<GameRecord> games = {
        atLevel(0, sampleGame("2027-01-01T10:00:00Z", "КОЛЕСО", GameEnd::Won)),
        sampleGame("2027-01-02T10:00:00Z", "'); DROP TABLE games; --", GameEnd::Lost),
        sampleGame("2027-01-03T10:00:00Z", "ДОМ \"ДВА\"", GameEnd::Draw),
        sampleGame("2027-01-03T11:00:00Z", "ЭЛЕКТРОСТАНЦИЯ", GameEnd::GaveUp),
    };
    for (const GameRecord &g : games)
        AppendGame("Pelorin.db", g);
    // Equality of the whole vectors checks every compared field and the order, oldest first.
    EXPECT_EQ(ReadGames("Pelorin.db"), games);
    // The start date is included: both games of 3 January come back, the one of the 2nd does not.
    EXPECT_EQ(ReadGames("Pelorin.db", "2027-01-03"), (std::vector<GameRecord>{games[2], games[3]}));
    EXPECT_TRUE(ReadGames("Pelorin.db", "2027-02-01").empty());

    EXPECT_EQ(userVersion("Pelorin.db"), kSchemaVersion);
    // Bytes 18 and 19 of a SQLite header are its write and read versions, and 2 in both means WAL.
    EXPECT_EQ(readFile("Pelorin.db").substr(18, 2), std::string("\x02\x02", 2)); // WAL
    // A row that breaks the table's rules is refused by the file itself.
    EXPECT_NE(sql("Pelorin.db", "INSERT INTO games (started_at, ended_at, source, level, "
                                "player_score, computer_score, found, possible, outcome) VALUES "
                                "('a', 'b', 'c', 3, 0, 0, 0, 0, 'won')"),
              SQLITE_OK);
}

// Builds a file with user_version 1 and without the index on started_at. Its row leaves out hints
// and longest_found, which take their defaults.
TEST_F(GameHistoryTest, AFileOfTheFirstVersionIsUpgradedAndKeepsItsGames) {
    ASSERT_EQ(sql("Pelorin.db",
                  "CREATE TABLE games (id INTEGER PRIMARY KEY, started_at TEXT NOT NULL,"
                  " ended_at TEXT NOT NULL, source TEXT NOT NULL, level INTEGER NOT NULL CHECK"
                  " (level BETWEEN 0 AND 2), player_score INTEGER NOT NULL, computer_score"
                  " INTEGER NOT NULL, hints INTEGER NOT NULL DEFAULT 0, found INTEGER NOT NULL,"
                  " possible INTEGER NOT NULL, outcome TEXT NOT NULL CHECK (outcome IN ('won',"
                  " 'lost', 'draw', 'gave_up')), longest_found TEXT NOT NULL DEFAULT '');"
                  "INSERT INTO games (started_at, ended_at, source, level, player_score,"
                  " computer_score, found, possible, outcome) VALUES ('2026-12-31T23:00:00Z',"
                  " '2026-12-31T23:10:00Z', 'ТОК', 1, 5, 4, 2, 4, 'won');"
                  "PRAGMA user_version = 1"),
              SQLITE_OK);
    // Nothing asks for the upgrade; the first write to the old file has to bring it about.
    AppendGame("Pelorin.db", sampleGame("2027-01-01T10:00:00Z", "КОТ", GameEnd::Draw));
    EXPECT_EQ(userVersion("Pelorin.db"), kSchemaVersion);
    const std::vector<GameRecord> games = ReadGames("Pelorin.db");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].source, "ТОК");
    EXPECT_EQ(games[0].outcome, GameEnd::Won);
    // INDEXED BY makes the statement fail when the index does not exist, so success proves that
    // the upgrade created it.
    EXPECT_EQ(sql("Pelorin.db", "SELECT 1 FROM games INDEXED BY games_started_at"), SQLITE_OK);
}

// A write that fails at any step says so, naming the file, and leaves the earlier games.
TEST_F(GameHistoryTest, AFailedWriteNamesTheFileAndLosesNoEarlierGame) {
    const GameRecord first = sampleGame("2027-01-01T10:00:00Z", "КОТ", GameEnd::Won);
    AppendGame("Pelorin.db", first);
    // Set only after the first game is stored, so there is an earlier game to lose.
    faults::setHook(failAtStep);
    const struct {
        Step step;
        int code;
        const char *cause;
    } cases[] = {
        {Step::Open, SQLITE_CANTOPEN, "файл не открывается"},
        {Step::Begin, SQLITE_BUSY, "файл занят другой программой"},
        {Step::Insert, SQLITE_FULL, "диск заполнен"},
        {Step::Commit, SQLITE_IOERR, "ошибка ввода-вывода"},
    };
    for (const auto &c : cases) {
        g_failAt = c.step;
        g_failCode = c.code;
        try {
            // A busy file is waited for: a short wait keeps the case short.
            AppendGame("Pelorin.db", sampleGame("2027-01-02T10:00:00Z", "ТОК", GameEnd::Lost),
                       Options{100});
            ADD_FAILURE() << "no error at step " << static_cast<int>(c.step);
        } catch (const HistoryError &e) {
            EXPECT_EQ(std::string(e.what()), std::string("Pelorin.db: ") + c.cause);
        }
        // The hook is still in place, so reading has to work while writing fails. After a failed
        // insert or commit, no part of the new game may remain.
        EXPECT_EQ(ReadGames("Pelorin.db"), std::vector<GameRecord>{first});
    }
    faults::setHook(nullptr);
    // The same record a second time makes a second row; equal games are not merged.
    AppendGame("Pelorin.db", first);
    EXPECT_EQ(ReadGames("Pelorin.db").size(), 2u);
}

TEST_F(GameHistoryTest, ALockedOrDamagedFileIsNamedAndLeftAsItWas) {
    AppendGame("Pelorin.db", sampleGame("2027-01-01T10:00:00Z", "КОТ", GameEnd::Won));
    {
        // Another program holds the write lock for longer than the writer waits.
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open("Pelorin.db", &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, without any change having to be made
        // first.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        try {
            AppendGame("Pelorin.db", sampleGame("2027-01-02T10:00:00Z", "ТОК", GameEnd::Lost),
                       Options{100});
            ADD_FAILURE() << "a locked file was written";
        } catch (const HistoryError &e) {
            EXPECT_EQ(std::string(e.what()), "Pelorin.db: файл занят другой программой");
        }
        EXPECT_EQ(ReadGames("Pelorin.db", {}, Options{100}).size(), 1u); // readers go on
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }

    const std::string junk(4096, '\x5A');
    writeFile("Damaged.db", junk);
    // The first round writes and the second reads; both must report the damage in the same words.
    for (int i = 0; i < 2; ++i) {
        try {
            if (i == 0)
                AppendGame("Damaged.db", sampleGame("2027-01-02T10:00:00Z", "ТОК", GameEnd::Lost));
            else
                ReadGames("Damaged.db");
            ADD_FAILURE() << "a damaged file was used";
        } catch (const HistoryError &e) {
            EXPECT_EQ(std::string(e.what()), "Damaged.db: файл повреждён или это не база данных");
        }
    }
    EXPECT_EQ(readFile("Damaged.db"), junk);
}

// A file that is busy for a moment (another program creating it or switching it to WAL, which
// SQLite refuses at once instead of waiting) is written once it is free, the game once.
TEST_F(GameHistoryTest, AMomentarilyBusyFileIsWaitedFor) {
    static int refusals;
    refusals = 3;
    // Only a Begin step counts down. With 3, 2 and 1 it is refused; at 0 it passes and leaves -1,
    // so a negative count below proves that a fourth attempt was made. The counter is static
    // because the lambda captures nothing.
    faults::setHook(
        [](Step step) { return step == Step::Begin && refusals-- > 0 ? SQLITE_BUSY : 0; });
    AppendGame("Pelorin.db", sampleGame("2027-01-01T10:00:00Z", "КОТ", GameEnd::Won));
    faults::setHook(nullptr);
    EXPECT_LT(refusals, 0);
    EXPECT_EQ(ReadGames("Pelorin.db").size(), 1u);
}

// Two programs on one folder, each writing its games as fast as it can: every game is there.
TEST_F(GameHistoryTest, TwoProgramsWritingAtOnceKeepEveryGame) {
    constexpr int kGames = 40;
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        // No connection is open in the parent at this point; SQLite connections must not be
        // carried across a fork. The file does not exist yet, so the children also compete to
        // create it.
        children[p] = fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            int failures = 0;
            for (int i = 0; i < kGames; ++i) {
                try {
                    AppendGame("Pelorin.db",
                               sampleGame("2027-01-01T10:00:00Z", p ? "КОТ" : "ТОК", GameEnd::Won));
                } catch (const HistoryError &) {
                    ++failures;
                }
            }
            // _exit ends the child here, so it neither runs the rest of the test nor the parent's
            // exit handlers. The status is its only report.
            _exit(failures == 0 ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        // Both children must have ended before the games are counted.
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<GameRecord> games = ReadGames("Pelorin.db");
    EXPECT_EQ(games.size(), 2u * kGames);
    // 40 of the 80 games are КОТ, so the other 40 are ТОК and neither process lost any.
    EXPECT_EQ(std::count_if(games.begin(), games.end(),
                            [](const GameRecord &g) { return g.source == "КОТ"; }),
              kGames);
}

// The leap years cover the century rule: 2000 divides by 400 and has a 29 February, 1900 does not.
// A date followed by a time fails too, so a full timestamp has to be cut to its first ten
// characters.
TEST(IsoDate, OnlyCalendarDatesPass) {
    for (const char *good : {"2027-01-02", "2024-02-29", "2000-02-29", "1999-12-31"})
        EXPECT_TRUE(isIsoDate(good)) << good;
    for (const char *bad : {"2027-1-02", "2027-13-01", "2027-00-10", "2023-02-29", "1900-02-29",
                            "2027-04-31", "2027-01-02T10", "02.01.2027", "", "abcd-ef-gh"})
        EXPECT_FALSE(isIsoDate(bad)) << bad;
}
