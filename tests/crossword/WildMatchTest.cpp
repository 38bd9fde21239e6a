#include "crossword/CrosswordSearch.h"
#include "crossword/WildPattern.h"
#include "platform/Cp1251.h"
#include "tests/crossword/RandomText.h"
#include "tests/reference/Literal.h"
#include "tests/support/Files.h"

#include <chrono>
#include <gtest/gtest.h>
#include <random>

using namespace pelorin;
using pelorin::test::cp;

namespace {

struct Case {
    const char *text;
    const char *pattern;
    bool fits;
};

std::string show(std::string_view bytes) {
    std::string s;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            s += c;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", b);
            s += buf;
        }
    }
    return "\"" + s + "\"";
}

std::string show(const WildMatchSettings &s) {
    return std::string("WildString=") + show(std::string_view(&s.WildString, 1)) +
           " WildChar=" + show(std::string_view(&s.WildChar, 1)) +
           " MatchCase=" + (s.MatchCase ? "true" : "false");
}

// Both simulations of the compiled pattern and the public entry must agree with the
// recursive matcher.
void expectAgrees(const std::string &text, const std::string &pattern, const WildMatchSettings &s,
                  LetterRules rules = {}) {
    const bool expected = literal::Matches(text, pattern, s, rules);
    const std::string context = "text " + show(text) + " pattern " + show(pattern) + " " + show(s) +
                                (rules.yoAsE ? " yoAsE" : "");
    ASSERT_EQ(WildMatches(text, pattern, s, rules), expected) << context;
    ASSERT_EQ(WildPattern(pattern, s, WildPattern::ForceWide{}, rules).matches(text), expected)
        << context;
}

} // namespace

TEST(WildMatch, WorkedExamples) {
    const Case cases[] = {
        {"КОЛЕСО", "К*СО", true}, {"ПРИНТЕР", "П?И*", true},
        {"КОТ", "КОТЫ", false},   {"КОТЫ", "КОТ", false},
        {"БА", "А*", false},      {"А", "*А", true},
        {"АБ", "АБ*", true},      {"АБ", "АБ**", false},
        {"АБВ", "АБ**", true},    {"АБ", "А**Б", true},
        {"", "", true},           {"", "*", true},
        {"", "**", false},        {"", "?", false},
        {"А", "", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WildMatches(cp(c.text), cp(c.pattern)), c.fits) << c.text << " / " << c.pattern;
        EXPECT_EQ(literal::Matches(cp(c.text), cp(c.pattern)), c.fits)
            << c.text << " / " << c.pattern;
    }
}

TEST(WildMatch, FoldsOnlyAsciiLettersAndOnlyWhenCaseDoesNotMatter) {
    const WildMatchSettings folding;
    WildMatchSettings exact;
    exact.MatchCase = true;
    EXPECT_TRUE(WildMatches("abc", "ABC", folding));
    EXPECT_TRUE(WildMatches("ABC", "a?c", folding));
    EXPECT_FALSE(WildMatches(cp("кот"), cp("КОТ"), folding));
    EXPECT_FALSE(WildMatches("abc", "ABC", exact));
    EXPECT_TRUE(WildMatches("abc", "a*", exact));
    EXPECT_FALSE(WildMatches("Abc", "a*", exact));
}

TEST(WildMatch, WildcardsInTheTextAreOrdinaryCharacters) {
    EXPECT_FALSE(WildMatches("*", ""));
    EXPECT_FALSE(WildMatches("*", "AB"));
    EXPECT_FALSE(WildMatches("?", "??"));
    EXPECT_TRUE(WildMatches("A*B", "A?B"));
}

TEST(WildMatch, OneCharacterForBothWildcards) {
    WildMatchSettings s;
    s.WildString = '?';
    s.WildChar = '?';
    // Inside the loop it stands for exactly one character ...
    EXPECT_TRUE(WildMatches(cp("АБ"), cp("А?"), s));
    EXPECT_FALSE(WildMatches(cp("АБВ"), cp("А?"), s));
    EXPECT_FALSE(WildMatches(cp("А"), cp("А??"), s));
    // ... and one of it left when the text is used up fits by the end rule.
    EXPECT_TRUE(WildMatches(cp("АБ"), cp("АБ?"), s));
    EXPECT_TRUE(WildMatches("", "?", s));
    EXPECT_FALSE(WildMatches("", "??", s));
}

TEST(WildMatch, LowercaseLetterAsWildcardIsSeenOnlyWhenCaseMatters) {
    WildMatchSettings s;
    s.WildString = 'x';
    s.WildChar = 'y';
    // Folded, the pattern holds X and Y: ordinary letters.
    EXPECT_FALSE(WildMatches(cp("АБВ"), cp("Аx"), s));
    EXPECT_FALSE(WildMatches(cp("АБ"), cp("Аy"), s));
    EXPECT_TRUE(WildMatches(cp("АX"), cp("Аx"), s));
    EXPECT_TRUE(WildMatches(cp("Аy"), cp("АY"), s));
    s.MatchCase = true;
    EXPECT_TRUE(WildMatches(cp("АБВ"), cp("Аx"), s));
    EXPECT_TRUE(WildMatches(cp("АБ"), cp("Аy"), s));
    EXPECT_FALSE(WildMatches(cp("АБВ"), cp("АX"), s));
}

TEST(WildMatch, AgreesWithTheRecursiveMatcherOnRandomInput) {
    // Wildcards, blanks, Latin letters in both cases, Cyrillic bytes of both cases.
    const std::string alphabet = std::string("*?xXaA b") + cp("АБаб");
    const char wildcards[] = {'*', '?', 'x', 'X', 'a', ' '};
    test::RandomText random(alphabet, 20240917);
    auto pick = [&](std::size_t n) { return random.pick(n); };
    auto word = [&](std::size_t maxLen) { return random.word(maxLen); };
    for (int round = 0; round < 40000; ++round) {
        WildMatchSettings s;
        if (round % 3 != 0) {
            s.WildString = wildcards[pick(std::size(wildcards))];
            s.WildChar = pick(4) == 0 ? s.WildString : wildcards[pick(std::size(wildcards))];
            s.MatchCase = pick(2) == 1;
        }
        expectAgrees(word(9), word(8), s);
        if (HasFatalFailure())
            return;
    }
}

TEST(WildMatch, AgreesWithTheRecursiveMatcherWithYoAsYe) {
    // Ё and Е of both cases, also as wildcards: a wildcard is told by its own byte, and only
    // ordinary characters match under the letter rules.
    const std::string alphabet = std::string("*?a ") + cp("ЕЁеёЖж");
    const std::string wildcards = std::string("*? ") + cp("Ёе");
    test::RandomText random(alphabet, 1251);
    auto pick = [&](std::size_t n) { return random.pick(n); };
    for (int round = 0; round < 20000; ++round) {
        WildMatchSettings s;
        if (round % 3 != 0) {
            s.WildString = wildcards[pick(wildcards.size())];
            s.WildChar = wildcards[pick(wildcards.size())];
            s.MatchCase = pick(2) == 1;
        }
        // Long patterns now and then, for the per-position simulation.
        const std::size_t scale = round % 50 == 0 ? 80 : 8;
        expectAgrees(random.word(scale + 1), random.word(scale), s, LetterRules{true});
        if (HasFatalFailure())
            return;
    }
}

TEST(WildMatch, AgreesWithTheRecursiveMatcherOnLongPatterns) {
    // 64 characters and more take the per-position simulation in every entry.
    std::mt19937 rng(7);
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    const std::string letters = "AB";
    for (int round = 0; round < 400; ++round) {
        std::string text(60 + pick(40), 'A');
        for (char &c : text)
            c = letters[pick(2)];
        // A pattern taken from the text with some characters turned into wildcards or changed.
        std::string pattern = text.substr(0, 64 + pick(text.size() - 63));
        for (int k = 0; k < 6; ++k)
            pattern[pick(pattern.size())] = "?B"[pick(2)];
        for (int k = 0, stars = static_cast<int>(pick(4)); k < stars; ++k)
            pattern[pick(pattern.size())] = '*';
        // Runs of stars, which the compiled pattern cuts short, inside and at the end (short
        // ones: the recursive matcher's tries grow steeply with them).
        if (pick(2) == 0)
            pattern.insert(pick(pattern.size() + 1), std::string(2 + pick(2), '*'));
        if (pick(3) == 0)
            pattern += "**";
        expectAgrees(text, pattern, {});
        if (HasFatalFailure())
            return;
    }
}

TEST(WildMatch, StaysFastOnPatternsThatMakeTheRecursionExplode) {
    // The recursive matcher takes about C(60, 16) tries here; the simulation one pass.
    const std::string text(60, 'A');
    EXPECT_FALSE(WildMatches(text, "*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*B"));
    EXPECT_TRUE(WildMatches(text, "*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A"));
    EXPECT_FALSE(WildMatches(text + "B", "****************A"));
}

TEST(WildMatch, LongPatternsCostTheirLengthNotItsSquare) {
    // A 100,000-character pattern: its runs of stars count as one, the lengths it allows
    // follow from counting (the search's length test once took the square of the length
    // times 255), and the simulation runs over words of 64 positions each.
    WordList words(1);
    for (const char *w : {"колесо", "кот", "окно", "ёж"})
        words.append(cp(w));
    const std::string stars(99998, '*');
    std::string mixed;
    for (int i = 0; i < 50000; ++i)
        mixed += i % 3 ? "?*" : "A*";
    const auto started = std::chrono::steady_clock::now();
    const WordList found = CrosswordSearch(words, words.highestIndex(), cp("К") + stars + cp("О"));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1], cp("КОЛЕСО"));
    EXPECT_EQ(CrosswordSearch(words, words.highestIndex(), mixed).size(), 1u);
    EXPECT_EQ(CrosswordSearch(words, words.highestIndex(), std::string(99999, '?')).size(), 1u);
    EXPECT_TRUE(WildMatches(std::string(3001, 'A'), std::string(3000, '?') + "***"));
    EXPECT_FALSE(WildMatches(std::string(3000, 'A'), std::string(3000, '?') + "***"));
    EXPECT_EQ(WildPattern(mixed, {}).minimumLength(), 50000u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}
