/*
 * Checks the crossword search against hand-written results and against a literal reference search
 * on long, random and real words. Hand-written cases pass through listOf, the search and found, so
 * words are typed in UTF-8, searched in Windows-1251 and compared in UTF-8 again. Comparison cases
 * pass through expectAgrees, which runs the reference once and the search twice, before and after
 * the list is indexed. Lists filled here keep slot 0 as an empty placeholder, so their words start
 * at slot 1.
 */
#include "crossword/CrosswordSearch.h"
#include "platform/Cp1251.h"
#include "tests/crossword/RandomText.h"
#include "tests/reference/Literal.h"
#include "tests/support/Files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

using namespace pelorin;
using pelorin::test::cp;

namespace {

using V = std::vector<std::string>;

// The list starts with one empty slot, so the first word given lands in slot 1 and a line count of
// 2 covers the first two words.
WordList listOf(std::initializer_list<const char *> words) {
    WordList l(1);
    for (auto w : words)
        l.append(cp(w));
    return l;
}

// Also checks the result's shape: slot 0 must exist and be empty. These checks do not stop the
// test, so the second one tests for size 0 first and never reads a slot that is absent.
V found(const WordList &r) {
    EXPECT_GE(r.size(), 1u);
    EXPECT_TRUE(r.size() == 0 || r.isEmpty(0));
    V out;
    for (std::size_t i = 1; i < r.size(); ++i)
        out.push_back(cp1251::toUtf8(r[i]));
    return out;
}

V searchUpTo(const WordList &words, std::int32_t lineCount, const char *pattern) {
    return found(CrosswordSearch(words, lineCount, cp(pattern)));
}

V search(const WordList &words, const char *pattern) {
    return searchUpTo(words, words.highestIndex(), pattern);
}

// A failed ASSERT leaves only this function, not the test that called it. Callers with many cases
// therefore ask HasFatalFailure after the call and return, or one mismatch would be followed by a
// flood of others.
void expectAgrees(const WordList &words, std::int32_t lineCount, const std::string &pattern,
                  const WildMatchSettings &s = {}, LetterRules rules = {}) {
    const WordList expected = literal::CrosswordSearch(words, lineCount, pattern, s, rules);
    // Both engine paths: the one-off scan of a list without an index, and the indexed one.
    WordList copy = words;
    // The unindexed pass has to come first, because the copy stays indexed once index() has run.
    // Working on a copy leaves the caller's list as it was for the next pattern.
    for (bool indexed : {false, true}) {
        if (indexed)
            copy.index();
        const WordList actual = CrosswordSearch(copy, lineCount, pattern, s, rules);
        const std::string context = "pattern " + cp1251::toUtf8(pattern) + " lines " +
                                    std::to_string(lineCount) + " WildString " + s.WildString +
                                    " WildChar " + s.WildChar + (s.MatchCase ? " MatchCase" : "") +
                                    (rules.yoAsE ? " yoAsE" : "") +
                                    (indexed ? " indexed" : " direct");
        // Sizes are compared before slots, so the loop below cannot read past the end of a shorter
        // result. It starts at slot 0 and so covers the placeholder too.
        ASSERT_EQ(actual.size(), expected.size()) << context;
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << context << " slot " << i;
    }
}

} // namespace

TEST(CrosswordSearch, ListsUpperCasedWordsThatFitInSlotOrder) {
    // The same word sits in slots 1 and 4 in different case and must be listed twice, since
    // results are not merged. КОЛЕСИКО must stay out of "к*со" because it ends in КО.
    const WordList dict =
        listOf({"колесо", "Кольцо", "", "КОЛЕСО", "колесико", "принтер", "кол", "ко"});
    EXPECT_EQ(search(dict, "к*со"), (V{"КОЛЕСО", "КОЛЕСО"}));
    EXPECT_EQ(search(dict, "К*ЦО"), (V{"КОЛЬЦО"}));
    EXPECT_EQ(search(dict, "п?и*"), (V{"ПРИНТЕР"}));
    EXPECT_EQ(search(dict, "КО*"), (V{"КОЛЕСО", "КОЛЬЦО", "КОЛЕСО", "КОЛЕСИКО", "КОЛ", "КО"}));
}

// The matcher alone lets an empty text fit "*", yet the empty slot is not listed, so the search
// itself has to leave it out. The words "?" and "*" are found as ordinary one-character texts.
TEST(CrosswordSearch, EmptyPatternFindsNothingAndLoneRunWildcardEverything) {
    const WordList dict = listOf({"кот", "", "два слова", "?", "*"});
    EXPECT_EQ(search(dict, ""), V{});
    EXPECT_EQ(search(dict, "*"), (V{"КОТ", "ДВА СЛОВА", "?", "*"}));
    EXPECT_EQ(search(dict, "**"), (V{"КОТ", "ДВА СЛОВА", "?", "*"}));
}

TEST(CrosswordSearch, OneCharacterWildcardsFindTheWordsOfThatLength) {
    const WordList dict = listOf({"кот", "кит", "слон", "ёж", "а б", "12", "", "ъ"});
    EXPECT_EQ(search(dict, "???"), (V{"КОТ", "КИТ", "А Б"}));
    EXPECT_EQ(search(dict, "??"), (V{"ЁЖ", "12"}));
    EXPECT_EQ(search(dict, "?"), (V{"Ъ"}));
    EXPECT_EQ(search(dict, "?*"), (V{"КОТ", "КИТ", "СЛОН", "ЁЖ", "А Б", "12", "Ъ"}));
    EXPECT_EQ(search(dict, "???**"), (V{"СЛОН"})); // two trailing run wildcards need a character
}

TEST(CrosswordSearch, YoAndYeAreDifferentLetters) {
    const WordList dict = listOf({"ёлка", "елка", "ЁЖ"});
    EXPECT_EQ(search(dict, "е*"), (V{"ЕЛКА"}));
    EXPECT_EQ(search(dict, "ё*"), (V{"ЁЛКА", "ЁЖ"}));
    EXPECT_EQ(search(dict, "*Ж"), (V{"ЁЖ"}));
}

// With the letter rules on, a pattern's Е matches a word's Ё and the reverse, at fixed places
// and after run wildcards alike; the words keep their own spelling.
TEST(CrosswordSearch, YoAndYeMatchEachOtherOnlyWhenTheRulesSaySo) {
    const WordList dict = listOf({"ёлка", "елка", "ЁЖ", "еж", "Её", "жёлоб"});
    struct Case {
        const char *pattern;
        V off, on;
    } cases[] = {
        {"е*", {"ЕЛКА", "ЕЖ", "ЕЁ"}, {"ЁЛКА", "ЕЛКА", "ЁЖ", "ЕЖ", "ЕЁ"}},
        {"Ё*", {"ЁЛКА", "ЁЖ"}, {"ЁЛКА", "ЕЛКА", "ЁЖ", "ЕЖ", "ЕЁ"}},
        {"*ж", {"ЁЖ", "ЕЖ"}, {"ЁЖ", "ЕЖ"}},
        {"?е", {}, {"ЕЁ"}},
        {"ёё", {}, {"ЕЁ"}},
        {"*е*", {"ЕЛКА", "ЕЖ", "ЕЁ"}, {"ЁЛКА", "ЕЛКА", "ЁЖ", "ЕЖ", "ЕЁ", "ЖЁЛОБ"}},
        {"желоб", {}, {"ЖЁЛОБ"}},
        {"ж?лоб", {"ЖЁЛОБ"}, {"ЖЁЛОБ"}},
        {"?лка", {"ЁЛКА", "ЕЛКА"}, {"ЁЛКА", "ЕЛКА"}},
    };
    for (const auto &c : cases) {
        for (const bool on : {false, true}) {
            EXPECT_EQ(found(CrosswordSearch(dict, dict.highestIndex(), cp(c.pattern), {},
                                            LetterRules{on})),
                      on ? c.on : c.off)
                << c.pattern << (on ? " on" : " off");
            expectAgrees(dict, dict.highestIndex(), cp(c.pattern), {}, LetterRules{on});
        }
    }
    // The matcher alone: the rules join Ё with Е in each case, not across cases.
    WildMatchSettings exact;
    // With case folding off, a small ё against a small е shows the letter rule alone, and a
    // capital Ё against a small е shows that it does not bring case folding with it.
    exact.MatchCase = true;
    EXPECT_TRUE(WildMatches(cp("ёж"), cp("еж"), exact, LetterRules{true}));
    EXPECT_FALSE(WildMatches(cp("ЁЖ"), cp("еж"), exact, LetterRules{true}));
    EXPECT_FALSE(WildMatches(cp("ёж"), cp("еж"), exact));
}

// The count is the last slot to visit: 2 reaches slots 1 and 2, 1000 stops at the end of the list,
// and zero or less visits nothing. Even a list without slot 0 must give a result that has one.
TEST(CrosswordSearch, WalksOnlyTheSlotsUpToTheCountAndWithinTheList) {
    const WordList dict = listOf({"кот", "кит", "кат"});
    EXPECT_EQ(searchUpTo(dict, 2, "к?т"), (V{"КОТ", "КИТ"}));
    EXPECT_EQ(searchUpTo(dict, 1000, "к?т"), (V{"КОТ", "КИТ", "КАТ"}));
    EXPECT_EQ(searchUpTo(dict, 0, "к?т"), V{});
    EXPECT_EQ(searchUpTo(dict, -5, "к?т"), V{});
    EXPECT_EQ(found(CrosswordSearch(WordList{}, 10, "*")), V{});
}

// Once other wildcards are set, * and ? in a pattern are plain characters, so "*_B" finds nothing
// here. A + or _ inside a word is plain as well: "a_b" finds all three words because _ stands for
// their middle character.
TEST(CrosswordSearch, SettingsReachTheMatcher) {
    const WordList dict = listOf({"a+b", "AXB", "a_b"});
    WildMatchSettings s;
    s.WildString = '+';
    s.WildChar = '_';
    EXPECT_EQ(found(CrosswordSearch(dict, 3, "A+", s)), (V{"A+B", "AXB", "A_B"}));
    EXPECT_EQ(found(CrosswordSearch(dict, 3, "*_B", s)), V{});
    EXPECT_EQ(found(CrosswordSearch(dict, 3, "?_?", s)), V{});
    EXPECT_EQ(found(CrosswordSearch(dict, 3, "a_b", s)), (V{"A+B", "AXB", "A_B"}));
}

TEST(CrosswordSearch, AgreesWithTheLiteralSearchOnVeryLongWords) {
    // The index caps lengths at 255; patterns of 64 characters and more take the other
    // simulation.
    WordList dict(1);
    // Seven lengths with three endings give 21 words on both sides of 64 and 255. The asterisks
    // are part of the word here, so 254 letters with "**" make a word of 256 characters.
    for (std::size_t n : {62, 63, 64, 254, 255, 256, 300})
        for (const char *end : {"", "Б", "**"})
            dict.append(std::string(n, 'A') + cp(end));
    for (const std::string &pattern :
         {std::string("*"), std::string("?*"), std::string("*Б"), std::string(255, '?'),
          std::string(256, '?'), std::string(254, '?') + "*", std::string(255, '?') + "**",
          std::string(300, '?'), std::string(255, '?') + "*Б", std::string(64, '?'),
          std::string(63, '?') + "*", std::string(62, 'A') + "**", std::string(64, '*')}) {
        expectAgrees(dict, dict.highestIndex(), pattern);
        if (HasFatalFailure())
            return;
    }
}

TEST(CrosswordSearch, AgreesWithTheLiteralSearchOnRandomDictionaries) {
    // Letters of both cases with Ё/Е, Latin, digits, blanks and wildcards inside words.
    const std::string alphabet = cp("аАбБеЕёЁжЖяЯ") + "aAbBzZ09 *?";
    test::RandomText random(alphabet, 1251);
    auto pick = [&](std::size_t n) { return random.pick(n); };
    auto word = [&](std::size_t maxLen) { return random.word(maxLen); };
    // Patterns mostly made from a word of the list, about one character in three turned
    // into a wildcard, so that words do fit and every prefilter comes into play.
    auto patternOf = [&](const WordList &dict, const WildMatchSettings &s) {
        // Three patterns in four start from a listed word, if there is one. The size test must
        // come first: pick(0) would wrap its upper bound round to a huge number. Adding 1 skips
        // the placeholder slot.
        std::string w = dict.size() > 1 && pick(3) != 0
                            ? std::string(dict[1 + pick(dict.size() - 1)])
                            : word(9);
        // The default wildcards are mixed in even when the settings name others, so * and ? also
        // turn up in patterns as ordinary characters.
        const char wild[] = {s.WildString, s.WildChar, '*', '?'};
        for (char &c : w)
            if (pick(3) == 0)
                c = wild[pick(4)];
        if (pick(4) == 0)
            w.insert(pick(w.size() + 1), 1, s.WildString);
        if (pick(6) == 0)
            w += std::string(2, s.WildString);
        return w;
    };
    // Letters and the blank serve as wildcards too, which brings case folding into play: with
    // folding on, a lower-case wildcard no longer matches the folded pattern.
    const char wildcards[] = {'*', '?', 'a', 'B', ' '};
    for (int round = 0; round < 300; ++round) {
        WordList dict(1);
        const std::size_t size = pick(60);
        for (std::size_t k = 0; k < size; ++k) {
            if (pick(8) == 0 && dict.size() > 1)
                dict.append(dict[1 + pick(dict.size() - 1)]); // a duplicate
            else
                dict.append(word(12));
        }
        // Runs from -2 to two past the highest slot. A list of 10 slots, with highest index 9,
        // gets counts from -2 to 11, so negative, zero, partial and excessive counts are all
        // drawn.
        const auto lines = static_cast<std::int32_t>(pick(dict.size() + 4)) - 2;
        for (int p = 0; p < 20; ++p) {
            WildMatchSettings s;
            // Five of the twenty patterns per list use random settings; the others keep the
            // defaults.
            if (p % 4 == 3) {
                s.WildString = wildcards[pick(std::size(wildcards))];
                // At least one time in four both wildcards are the same character, a case in which
                // the matcher has to decide which meaning applies.
                s.WildChar = pick(4) == 0 ? s.WildString : wildcards[pick(std::size(wildcards))];
                s.MatchCase = pick(2) == 1;
            }
            const std::string pattern = patternOf(dict, s);
            expectAgrees(dict, lines, pattern, s);
            expectAgrees(dict, lines, pattern, s, LetterRules{true});
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(CrosswordSearch, AgreesWithTheLiteralSearchOnRealWords) {
    const std::filesystem::path dic = "/usr/share/hunspell/ru_RU.dic";
    if (!std::filesystem::exists(dic))
        GTEST_SKIP() << dic << " is not installed";
    std::ifstream in(dic, std::ios::binary);
    WordList dict(1);
    std::string line;
    std::getline(in, line); // the count
    while (std::getline(in, line)) {
        // Whatever follows a slash is dropped. On a line without one, find returns npos and substr
        // keeps the whole line.
        const std::string stem = line.substr(0, line.find('/'));
        // Words that cannot be converted to Windows-1251 are skipped.
        if (auto w = cp1251::fromUtf8(stem))
            dict.append(*w);
    }
    // Guards against a file that was read badly or is nearly empty, on which the comparisons below
    // would agree without proving much.
    ASSERT_GT(dict.size(), 100000u);
    // The literal search is slow on patterns with many run wildcards; those shapes are
    // covered on the random dictionaries.
    for (const char *pattern :
         {"к*со", "п?и*", "?????", "*ость", "????????????????", "?Ё*", "а*б*в"}) {
        expectAgrees(dict, dict.highestIndex(), cp(pattern));
        if (HasFatalFailure())
            return;
    }
    // A second pass with Ё and Е treated as equal, using patterns that hold one of these letters
    // at a fixed place or after a run wildcard, where the rule can change the result.
    for (const char *pattern : {"?Ё*", "е?ка", "*ёнок", "ж?л*"}) {
        expectAgrees(dict, dict.highestIndex(), cp(pattern), {}, LetterRules{true});
        if (HasFatalFailure())
            return;
    }
}
