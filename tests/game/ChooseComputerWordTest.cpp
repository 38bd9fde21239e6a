/*
 * Runs the computer's word choice on small hand-built lists, with scripted draws where the outcome
 * depends on chance. Each choice returns a word and empties its slot in the caller's list, so
 * repeated calls on one list play it down until "CompLose" comes back. Slots are emptied but never
 * removed, which keeps positions and the list size stable between calls. The checks therefore look
 * at both the returned word and what is left in the slots.
 */
#include "game/ChooseComputerWord.h"
#include "platform/Cp1251.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/WordListSlots.h"

#include <gtest/gtest.h>

using namespace pelorin;
using pelorin::test::cp;
using pelorin::test::ScriptedRandom;
using pelorin::test::slotsUtf8;

namespace {

// Slot 0 empty, then the given entries ("" for an emptied slot).
WordList candidates(std::initializer_list<const char *> words) {
    WordList l(1);
    for (auto w : words)
        l.append(cp(w));
    return l;
}

std::string choose(WordList &l, int level, RandomSource &random) {
    // The cast lets tests pass numbers outside the enum, such as -1 or 100. The list goes by
    // reference, so the caller sees the emptied slot.
    return cp1251::toUtf8(ChooseComputerWord(l, static_cast<GameLevel>(level), random));
}

using V = std::vector<std::string>;

} // namespace

TEST(ChooseComputerWord, NoWordLeftGivesCompLoseAndLeavesTheListAlone) {
    for (int level : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(level);
        ScriptedRandom random({2});
        WordList onlySlot0 = candidates({});
        EXPECT_EQ(choose(onlySlot0, level, random), "CompLose");
        EXPECT_EQ(onlySlot0.size(), 1u);

        WordList allPlayed = candidates({"", "", ""});
        EXPECT_EQ(choose(allPlayed, level, random), "CompLose");
        EXPECT_EQ(slotsUtf8(allPlayed), (V{"", "", "", ""}));
    }
}

TEST(ChooseComputerWord, OtherLevelsChooseNothing) {
    ScriptedRandom random;
    WordList l = candidates({"КОТ", "КИТ"});
    for (int level : {3, -1, 100})
        EXPECT_EQ(choose(l, level, random), "CompLose");
    EXPECT_EQ(slotsUtf8(l), (V{"", "КОТ", "КИТ"}));
    // Not even a reseed may be recorded for a level that picks nothing.
    EXPECT_TRUE(random.calls.empty());
}

TEST(ChooseComputerWord, EasyTakesTheFirstOfTheShortestWords) {
    ScriptedRandom random;
    WordList l = candidates({"ПЯТЬЯ", "ТРИ", "ДВА"});
    EXPECT_EQ(choose(l, 0, random), "ТРИ");
    EXPECT_EQ(slotsUtf8(l), (V{"", "ПЯТЬЯ", "", "ДВА"}));
    EXPECT_EQ(choose(l, 0, random), "ДВА");
    EXPECT_EQ(choose(l, 0, random), "ПЯТЬЯ");
    EXPECT_EQ(choose(l, 0, random), "CompLose");
    EXPECT_TRUE(random.calls.empty());
}

// The search for the shortest word accepts only lengths below 100, so the 99-character word in
// slot 2 wins and the 100-character one stays behind, even as the only word left.
TEST(ChooseComputerWord, EasyNeverTakesAWordOfAHundredCharacters) {
    ScriptedRandom random;
    WordList l(1);
    l.append(std::string(100, 'A'));
    l.append(std::string(99, 'B'));
    EXPECT_EQ(ChooseComputerWord(l, GameLevel::Easy, random), std::string(99, 'B'));
    EXPECT_EQ(ChooseComputerWord(l, GameLevel::Easy, random), "CompLose");
    EXPECT_EQ(l[1], std::string(100, 'A'));
}

TEST(ChooseComputerWord, HardTakesTheFirstOfTheLongestWordsOfTwoOrMore) {
    ScriptedRandom random;
    WordList l = candidates({"ЧЕТЫ", "ШЕСТЬЯ", "ШЕСТОЙ", "Я"});
    // Both six-letter words beat the four-letter one, and the tie goes to the lower slot. Lengths
    // are counted in CP1251, one byte per letter, so Я has length 1.
    EXPECT_EQ(choose(l, 2, random), "ШЕСТЬЯ");
    EXPECT_EQ(choose(l, 2, random), "ШЕСТОЙ");
    EXPECT_EQ(choose(l, 2, random), "ЧЕТЫ");
    // Only a one-character word is left: no choice although a word remains.
    EXPECT_EQ(choose(l, 2, random), "CompLose");
    EXPECT_EQ(slotsUtf8(l), (V{"", "", "", "", "Я"}));
    EXPECT_TRUE(random.calls.empty());
}

TEST(ChooseComputerWord, EasyAndMediumTakeOneCharacterWords) {
    WordList l = candidates({"Я", "А"});
    ScriptedRandom random({1});
    EXPECT_EQ(choose(l, 0, random), "Я");
    EXPECT_EQ(choose(l, 1, random), "А"); // draw 1 hits the emptied slot: first remaining
    EXPECT_EQ(slotsUtf8(l), (V{"", "", ""}));
}

TEST(ChooseComputerWord, MediumReseedsBeforeEveryDrawFromAllButTheLastSlot) {
    WordList l = candidates({"КОТ", "КИТ", "КАТ", "КЕТ"});
    ScriptedRandom random({3, 3, 0, 2, 1});
    EXPECT_EQ(choose(l, 1, random), "КАТ"); // slot 3 holds a word
    EXPECT_EQ(choose(l, 1, random), "КОТ"); // slot 3 emptied: the first remaining word
    EXPECT_EQ(choose(l, 1, random), "КИТ"); // slot 0 is always empty
    EXPECT_EQ(choose(l, 1, random), "КЕТ"); // the last slot only as the one word left
    EXPECT_EQ(choose(l, 1, random), "CompLose");
    // Five slots give the bound 4, so draws run from 0 to 3 and cannot reach slot 4. The bound
    // stays 4 as words are played, and the fifth call still seeds and draws before it finds
    // nothing.
    EXPECT_EQ(random.calls, (V{"seed", "next 4", "seed", "next 4", "seed", "next 4", "seed",
                               "next 4", "seed", "next 4"}));
    EXPECT_EQ(slotsUtf8(l), (V{"", "", "", "", ""}));
}

// With four slots the draws are 0 to 2. A draw equal to the word's slot hits directly; the others,
// and every draw for slot 3, rely on the fallback to the first remaining word.
TEST(ChooseComputerWord, MediumTakesTheOneWordLeftWhereverItStands) {
    for (std::size_t at = 1; at <= 3; ++at) {
        for (std::int32_t draw = 0; draw < 3; ++draw) {
            WordList l = candidates({"", "", ""});
            l.set(at, cp("СЛОН"));
            ScriptedRandom random({draw});
            EXPECT_EQ(choose(l, 1, random), "СЛОН") << "slot " << at << " draw " << draw;
            EXPECT_TRUE(l.isEmpty(at));
        }
    }
}

TEST(ChooseComputerWord, MediumWithTheClockNeverTakesTheLastSlotWhileOthersRemain) {
    ClockRandom random;
    for (int round = 0; round < 200; ++round) {
        // The list is rebuilt each round because КАТ becomes the rightful fallback once КОТ and
        // КИТ are gone. On a full list, draw 0 falls back to КОТ.
        WordList l = candidates({"КОТ", "КИТ", "КАТ"});
        EXPECT_NE(choose(l, 1, random), "КАТ");
    }
}
