// The adds' insertion walk (PlaceOfWord) against the walk as written (CompareStringA on every
// entry): the same slot on random and real lists, in order or not, and the same sign for
// every pair of words, whichever bytes they hold.
#include "dictionary/Dictionary.h"
#include "platform/CharCase.h"
#include "platform/ListFile.h"
#include "platform/LocaleCompare.h"
#include "tests/crossword/RandomText.h"
#include "tests/reference/Literal.h"
#include "tests/support/Files.h"
#include "tests/support/LocaleOrder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

using namespace pelorin;
using pelorin::test::cp;
using pelorin::test::RandomText;

namespace {

int sign(int x) {
    return (x > 0) - (x < 0);
}

std::string allBytes() {
    std::string s;
    for (int b = 1; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
}

// Alphabets that meet the table's edges: Ё and Е, hyphens and blanks, Latin letters, the
// contraction L· and the bytes with no or several primary weights (controls, soft hyphen,
// 0x98, №, …, ™).
const std::string kRussian = cp("АБВЕЁЖИЙКОЯабеёжийкояЪЬъь- ");
// Words that differ only in their hyphens and apostrophes, or in where they stand: the
// comparison sets them aside and the walk must step over them on both sides.
const std::string kMarked = cp("КОТоптЁе--''-' ");
const std::string kMixed =
    cp("аАеЕёЁ-' zZlL·№…™NnoOTM.") + std::string("\x01\x1f\xad\x98\x7f\t", 6);

// A word that shares a prefix with `w`: case changed, Е and Ё swapped, cut, lengthened or
// with a byte put in, so that the comparison must look past the first bytes.
std::string neighbour(const std::string &w, RandomText &r, const std::string &alphabet) {
    std::string v = w;
    switch (r.pick(5)) {
    case 0:
        v = r.pick(2) ? charcase::toUpper(v) : charcase::toLower(v);
        break;
    case 1:
        for (char &c : v)
            if (c == cp("е")[0] || c == cp("Е")[0])
                c = r.pick(2) ? cp("ё")[0] : cp("Ё")[0];
        break;
    case 2:
        v.resize(r.pick(v.size() + 1));
        break;
    case 3:
        v += r.word(3);
        break;
    default:
        v.insert(r.pick(v.size() + 1), 1, alphabet[r.pick(alphabet.size())]);
        break;
    }
    return v;
}

// The slot an add puts `word` in on the whole list.
std::size_t slotOf(const WordList &list, std::string_view word) {
    return PlaceOfWord(list, list.size(), word).slot;
}

WordList listOf(const std::vector<std::string> &entries) {
    WordList l(1);
    for (const auto &e : entries)
        l.append(e);
    return l;
}

} // namespace

TEST(InsertionWalk, EverySignAsTheCollatorGivesIt) {
    struct Alphabet {
        std::string chars;
        unsigned seed;
    } alphabets[] = {{kRussian, 1}, {kMixed, 2}, {allBytes(), 3}, {kMarked, 4}};
    for (const auto &a : alphabets) {
        RandomText r(a.chars, a.seed);
        for (int round = 0; round < 4000; ++round) {
            const std::string w = r.word(8);
            const locale::CompareToWord fast(w);
            for (int k = 0; k < 4; ++k) {
                const std::string e = k < 2 ? neighbour(w, r, a.chars) : r.word(8);
                ASSERT_EQ(sign(fast.compare(e)), sign(locale::CompareStringA(e, w)))
                    << testing::PrintToString(e) << " against " << testing::PrintToString(w);
            }
        }
    }
}

TEST(InsertionWalk, SameSlotAsTheLiteralWalkOnRandomLists) {
    for (const std::string &alphabet : {kRussian + cp("zZlL·№"), kMarked}) {
        RandomText r(alphabet, 7);
        for (int round = 0; round < 300; ++round) {
            std::vector<std::string> entries;
            const std::size_t n = r.pick(40);
            for (std::size_t i = 0; i < n; ++i)
                entries.push_back(r.pick(8) == 0 ? std::string() : r.word(7)); // some empty lines
            // Most lists in the locale order, as the file should be; the rest as they came.
            if (round % 3 != 0)
                std::stable_sort(entries.begin(), entries.end(), test::localeLess);
            const WordList list = listOf(entries);
            for (int k = 0; k < 5; ++k) {
                std::string w = k == 0 || entries.empty()
                                    ? r.word(7)
                                    : neighbour(entries[r.pick(entries.size())], r, alphabet);
                w = charcase::toUpper(w);
                // The slot, and whether an entry equals the word, in the same walk.
                const WordPlace place = PlaceOfWord(list, list.size(), w);
                ASSERT_EQ(place.slot, literal::InsertionSlot(list, w)) << testing::PrintToString(w);
                ASSERT_EQ(place.present, std::any_of(entries.begin(), entries.end(),
                                                     [&](const std::string &e) {
                                                         return !e.empty() &&
                                                                locale::CompareStringA(e, w) == 0;
                                                     }))
                    << testing::PrintToString(w);
            }
        }
    }
}

// A list sorted by the word sort, as users' lists with hyphenated words are: each added
// word lands between the entries that the comparison puts around it.
TEST(InsertionWalk, AHyphenatedWordLandsWhereTheWordSortPutsIt) {
    const WordList list =
        listOf({cp("ИВАНОВЕЦ"), cp("ИВАН-ЧАЙ"), cp("КООП"), cp("КООПЕРАТИВ"), cp("КТОР"),
                cp("КТОТО"), cp("КТОЯ"), cp("ПОЛК"), cp("ПОЛ-ЛИТРА"), cp("ПОЛЬКА")});
    const struct {
        const char *word;
        std::size_t slot;
    } cases[] = {{"КТО-ТО", 7},     {"КО-ОП", 4},  {"ИВАН-ЧАЙ", 3}, {"ИВАНЧАЙ", 2},
                 {"ПОЛ-ЛИТРА", 10}, {"КТО'ТО", 7}, {"КТОТ-О", 7}};
    for (const auto &c : cases) {
        EXPECT_EQ(slotOf(list, cp(c.word)), c.slot) << c.word;
        EXPECT_EQ(literal::InsertionSlot(list, cp(c.word)), c.slot) << c.word;
    }
}

TEST(InsertionWalk, SameSlotOnTheRealDictionaryInOrderAndReversed) {
    const std::vector<std::string> words = textfile::readList(PELORIN_SYSTEM_DICT);
    ASSERT_GT(words.size(), 10000u);
    const std::vector<std::string> reversed(words.rbegin(), words.rend());
    RandomText r(kRussian, 11);
    const std::vector<std::string> probes = {
        cp("ЁЖ"),
        cp("ЕЛЬ"),
        cp("ЯЯЯ"),
        cp("А"),
        "",
        cp("ЖЁЛУДЬ"),
        cp("ПОЛ-ЛИТРА"),
        "ZEBRA",
        charcase::toUpper(words[words.size() / 2]),
        charcase::toUpper(words[123]) + cp("Ё"),
        charcase::toUpper(neighbour(words[4567], r, kRussian)),
    };
    for (const std::vector<std::string> *entries : {&words, &reversed}) {
        const WordList list = listOf(*entries);
        for (const auto &w : probes)
            ASSERT_EQ(slotOf(list, w), literal::InsertionSlot(list, w))
                << testing::PrintToString(w);
    }
}

TEST(InsertionWalk, TheTableDecidesAlmostEveryEntryOfARealList) {
    const std::vector<std::string> words = textfile::readList(PELORIN_SYSTEM_DICT);
    const locale::CompareToWord fast(cp("МОЛОКО"));
    for (const auto &e : words)
        fast.compare(e);
    EXPECT_LT(fast.collatorCalls(), words.size() / 200)
        << fast.collatorCalls() << " of " << words.size();
}

TEST(InsertionWalk, AVeryLongWordCostsNoMoreThanAShortOne) {
    // Each comparison stops at the first primary difference, and the word is converted for
    // the collator once, not once per entry: before, every entry cost the word's length.
    const std::string longWord(60000, cp("Я")[0]);
    const std::string longOdd(60000, '\xb9'); // №: the collator decides each entry
    std::vector<std::string> entries(20000, cp("слово"));
    entries.push_back(cp("ЯЩИК"));
    const WordList cyrillic = listOf(entries);
    const WordList latin = listOf(std::vector<std::string>(20000, "ABC"));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(slotOf(cyrillic, longWord), cyrillic.size());
    EXPECT_EQ(slotOf(latin, longOdd), latin.size()); // "No…" sorts after "ABC"
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_EQ(literal::InsertionSlot(latin, cp("№")), latin.size());
}
