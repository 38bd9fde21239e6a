#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The history of ended games: one row per game in the SQLite file "Pelorin.db" beside
// "Pelorin.ini". Every operation opens the file, does its work in one transaction and closes
// it again, so that any number of programs on one folder can write their games: the file is
// in WAL mode, and a writer waits for another's transaction as the dictionary's writers
// wait for each other's lock. Only bound parameters carry values into SQL.
namespace pelorin::history {

// How a game ended, as the history's outcome column spells it.
enum class GameEnd { Won, Lost, Draw, GaveUp };

std::string_view gameEndName(GameEnd end) noexcept; // "won", "lost", "draw", "gave_up"
std::optional<GameEnd> gameEndFromName(std::string_view name) noexcept;

// One game. Texts are UTF-8; times ISO 8601 in UTC ("2027-01-02T13:00:00Z").
struct GameRecord {
    std::string startedAt;
    std::string endedAt;
    std::string source;     // the source word, upper case
    std::int32_t level = 0; // 0 to 2, the level of the game's last answer
    std::int32_t playerScore = 0;
    std::int32_t computerScore = 0;
    std::int32_t hints = 0;    // letters the hints revealed (each cost a point)
    std::int32_t found = 0;    // the source's words the player named
    std::int32_t possible = 0; // the words the source gives, the source itself aside
    GameEnd outcome = GameEnd::Draw;
    std::string longestFound; // the player's longest word of the game, "" when none

    friend bool operator==(const GameRecord &, const GameRecord &) = default;
};

// The history's file in the directory that is current now (the program's data folder).
std::filesystem::path historyFilePath();

// The current time as ISO 8601 in UTC, to the second.
std::string isoUtcNow();

// A history that cannot be used: what() names the file and the cause in Russian ("…: файл
// занят другой программой"). Nothing that was in the file is lost by it.
class HistoryError : public std::runtime_error {
public:
    HistoryError(const std::filesystem::path &file, const std::string &cause);
    const std::filesystem::path &file() const noexcept { return m_file; }

private:
    std::filesystem::path m_file;
};

// The schema's version (PRAGMA user_version) that this program writes. A file of an earlier
// version is brought up to it step by step, in the transaction of the first write; a file of
// a later version is used as it is (later versions only add).
inline constexpr int kSchemaVersion = 2;

struct Options {
    // How long a writer or reader waits for another program's transaction.
    int busyTimeoutMs = 5000;
};

// Appends `game` as one row, creating the file and its table when missing. Throws
// HistoryError when the row cannot be written; the rows already there stay as they were.
void AppendGame(const std::filesystem::path &file, const GameRecord &game, Options options = {});

// The games in the order they were written, those started on or after `since` (an ISO 8601
// prefix such as "2027-01-02", compared as text) when it is given. A missing file is an empty
// history and is not created. Throws HistoryError when the file cannot be read.
std::vector<GameRecord> ReadGames(const std::filesystem::path &file, std::string_view since = {},
                                  Options options = {});

// Whether `date` is a calendar date written YYYY-MM-DD.
bool isIsoDate(std::string_view date) noexcept;

namespace faults {
enum class Step { Open, Begin, Insert, Commit };
// Called before each such step of AppendGame; a non-zero result fails the step as SQLite
// would with that result code (SQLITE_FULL, SQLITE_BUSY, …). nullptr: none.
using Hook = int (*)(Step step);
void setHook(Hook hook);
} // namespace faults

} // namespace pelorin::history
