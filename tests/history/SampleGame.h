#pragma once

// A game of the history for tests: started at `started` (ISO 8601, UTC), ended at 23:00 that
// day, at the hard level, lost or won as `outcome` says, with fixed scores and counts.
#include "history/GameHistory.h"

#include <string>

namespace pelorin::test {

inline history::GameRecord sampleGame(const char *started, const char *source,
                                      history::GameEnd outcome) {
    history::GameRecord g;
    g.startedAt = started;
    g.endedAt = std::string(started).substr(0, 11) + "23:00:00Z";
    g.source = source;
    g.level = 2;
    g.playerScore = 7;
    g.computerScore = 12;
    g.hints = 1;
    g.found = 2;
    g.possible = 9;
    g.outcome = outcome;
    g.longestFound = "ЛЕС";
    return g;
}

} // namespace pelorin::test
