/*
 * Checks the figures computed from a list of games: counts per level, the best and mean share of
 * found words, and the longest word. The games are built in memory, so no database is involved.
 */
#include "history/GameStatistics.h"

#include <gtest/gtest.h>

using namespace pelorin::history;

namespace {

GameRecord game(int level, GameEnd outcome, int found, int possible, const char *longest = "") {
    GameRecord g;
    g.level = level;
    g.outcome = outcome;
    g.found = found;
    g.possible = possible;
    g.longestFound = longest;
    return g;
}

} // namespace

TEST(GameStatistics, CountsPerLevelSharesAndTheLongestWord) {
    // The shares are 3/4, 0/10, 1/4 and 6/4 held at 1; their mean is 2 / 4 = 0.5. The game without
    // possible words still counts as a game.
    const GameStatistics s = ComputeStatistics({
        game(0, GameEnd::Won, 3, 4, "ТОК"), game(0, GameEnd::GaveUp, 0, 10),
        game(2, GameEnd::Lost, 1, 4, "КОЛЕСО"),
        game(2, GameEnd::Draw, 2, 0, "ЛЕСОК"), // a source without words has no share
        game(1, GameEnd::Won, 6, 4, "ОСЁЛ"),   // added words may make more than all
    });
    EXPECT_EQ(s.games, 5);
    EXPECT_EQ(s.perLevel[0].games, 2);
    EXPECT_EQ(s.perLevel[0].won, 1);
    EXPECT_EQ(s.perLevel[0].gaveUp, 1);
    EXPECT_EQ(s.perLevel[1].won, 1);
    EXPECT_EQ(s.perLevel[2].lost, 1);
    EXPECT_EQ(s.perLevel[2].draws, 1);
    EXPECT_EQ(s.perLevel[2].games, 2);
    ASSERT_TRUE(s.bestShare && s.meanShare);
    EXPECT_DOUBLE_EQ(*s.bestShare, 1.0);
    EXPECT_DOUBLE_EQ(*s.meanShare, (0.75 + 0 + 0.25 + 1.0) / 4);
    EXPECT_EQ(s.longestFound, "КОЛЕСО"); // counted in letters, the first of its length

    // Without games the shares are absent instead of 0.
    const GameStatistics none = ComputeStatistics({});
    EXPECT_EQ(none.games, 0);
    EXPECT_FALSE(none.bestShare);
    EXPECT_EQ(none.longestFound, "");
}
