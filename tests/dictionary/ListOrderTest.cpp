/*
 * Checks that OrderLongestFirst sorts slot numbers by word length, longest first, and leaves equal
 * lengths in the order they came. A small hand-worked list fixes the expected order, then fifty
 * shuffled random lists are compared with a plain stable sort.
 */
#include "dictionary/ListOrder.h"
#include "tests/support/Files.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace pelorin;

namespace {

// Slot 0 stays empty, so word i of the vector, counted from 0, is at slot i + 1.
WordList listOf(const std::vector<std::string> &words) {
    WordList list(1);
    for (const std::string &w : words)
        list.append(w);
    return list;
}

// The rule spelt out: a stable sort on the length, longest first.
std::vector<std::int32_t> literal(const WordList &words, std::vector<std::int32_t> slots) {
    std::stable_sort(slots.begin(), slots.end(), [&](std::int32_t a, std::int32_t b) {
        return words[static_cast<std::size_t>(a)].size() >
               words[static_cast<std::size_t>(b)].size();
    });
    return slots;
}

} // namespace

TEST(OrderLongestFirst, LongestFirstInTheGivenOrderWithinALength) {
    using pelorin::test::cp;
    const WordList words =
        listOf({cp("кот"), cp("окно"), "", cp("ток"), cp("колос"), cp("кто"), cp("лоск"), "a b"});
    std::vector<std::int32_t> slots{1, 2, 3, 4, 5, 6, 7, 8};
    OrderLongestFirst(words, slots);
    // Slots 1 to 8 have lengths 3, 4, 0, 3, 5, 3, 4, 3: slot 5 leads, 2 and 7 tie at four, 1, 4, 6
    // and 8 at three, and the empty slot 3 comes last.
    EXPECT_EQ(slots, (std::vector<std::int32_t>{5, 2, 7, 1, 4, 6, 8, 3}));

    // The slots as given, not their numbers, decide the order within a length.
    slots = {6, 4, 1, 6};
    OrderLongestFirst(words, slots);
    EXPECT_EQ(slots, (std::vector<std::int32_t>{6, 4, 1, 6}));
    slots.clear();
    OrderLongestFirst(words, slots);
    EXPECT_TRUE(slots.empty());
}

TEST(OrderLongestFirst, AgreesWithTheStableSortOnRandomLists) {
    std::mt19937 random(12);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> raw(std::uniform_int_distribution<int>(0, 300)(random));
        for (std::string &w : raw)
            w.assign(std::uniform_int_distribution<std::size_t>(0, 12)(random), 'a');
        // Now and then one entry too long for a bucket per length.
        if (round % 10 == 0 && !raw.empty())
            raw[0].assign(70000, 'b');
        const WordList words = listOf(raw);
        std::vector<std::int32_t> slots(raw.size());
        for (std::size_t i = 0; i < slots.size(); ++i)
            slots[i] = static_cast<std::int32_t>(i + 1);
        std::shuffle(slots.begin(), slots.end(), random);
        // Taken before the call below, which reorders slots in place; literal sorts its own copy.
        const auto expected = literal(words, slots);
        OrderLongestFirst(words, slots);
        EXPECT_EQ(slots, expected) << "round " << round;
    }
}
