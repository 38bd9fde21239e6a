#pragma once

#include "history/GameHistory.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::history {

struct LevelCounts {
    int games = 0;
    int won = 0;
    int lost = 0;
    int draws = 0;
    int gaveUp = 0;
};

// What the statistics window shows of a history.
struct GameStatistics {
    int games = 0;
    std::array<LevelCounts, 3> perLevel; // by level, 0 to 2
    // The share of the source's words the player found (0 to 1), over the games whose
    // source gave any word; none when no game did.
    std::optional<double> bestShare;
    std::optional<double> meanShare;
    // The longest word a player found in any game (the earliest of that length), UTF-8;
    // empty when none.
    std::string longestFound;
};

// The share found of one game, none when its source gave no word.
std::optional<double> shareFound(const GameRecord &game);

GameStatistics ComputeStatistics(const std::vector<GameRecord> &games);

// The number of characters of a UTF-8 text.
std::size_t utf8Length(std::string_view text) noexcept;

} // namespace pelorin::history
