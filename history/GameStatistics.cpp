/*
 * Folds a list of game records into totals in a single pass and keeps nothing between calls.
 */
#include "history/GameStatistics.h"

#include <algorithm>

namespace pelorin::history {

// Each character has one byte that is not a 10xxxxxx continuation byte, so "кот", six bytes long,
// counts as 3.
std::size_t utf8Length(std::string_view text) noexcept {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

std::optional<double> shareFound(const GameRecord &game) {
    if (game.possible <= 0)
        return std::nullopt;
    // The cast comes first, or 3 of 4 would divide as integers and give 0.
    return std::clamp(static_cast<double>(game.found) / game.possible, 0.0, 1.0);
}

GameStatistics ComputeStatistics(const std::vector<GameRecord> &games) {
    GameStatistics s;
    double sum = 0;
    int shared = 0;
    for (const GameRecord &g : games) {
        ++s.games;
        // A game with any other level still counts in the total and the shares, so the rows may
        // sum to less.
        if (g.level >= 0 && g.level < static_cast<int>(s.perLevel.size())) {
            LevelCounts &c = s.perLevel[static_cast<std::size_t>(g.level)];
            ++c.games;
            switch (g.outcome) {
            case GameEnd::Won:
                ++c.won;
                break;
            case GameEnd::Lost:
                ++c.lost;
                break;
            case GameEnd::Draw:
                ++c.draws;
                break;
            case GameEnd::GaveUp:
                ++c.gaveUp;
                break;
            }
        }
        if (const std::optional<double> share = shareFound(g)) {
            sum += *share;
            ++shared;
            s.bestShare = std::max(s.bestShare.value_or(0.0), *share);
        }
        if (utf8Length(g.longestFound) > utf8Length(s.longestFound))
            s.longestFound = g.longestFound;
    }
    // Both shares are set or neither is; the window tests only bestShare before reading the two.
    if (shared > 0)
        s.meanShare = sum / shared;
    return s;
}

} // namespace pelorin::history
