// Letter sets, the two classes and the letters a word must and must not hold: what they
// find, what a malformed pattern is told, and the fast search against the literal one.
#include "crossword/PatternSyntax.h"
#include "crossword/CrosswordSearch.h"
#include "crossword/WildPattern.h"
#include "platform/CharCase.h"
#include "platform/Cp1251.h"
#include "tests/crossword/RandomText.h"
#include "tests/reference/Literal.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

using namespace pelorin;
using pelorin::test::cp;

namespace {

// The order matters, since the expected strings below list words in this order. The last three
// words hold pattern signs as ordinary characters, to show when a sign in a pattern stands for
// itself.
WordList fixture() {
    WordList l(1);
    for (const char *w : {"кот", "Кат", "кит", "кёт", "кьт", "кто", "кров", "крот", "окно",
                          "колесо", "[кот]", "к^т", "к?т"})
        l.append(cp(w));
    return l;
}

// Parses the pattern, searches the same list without and then with its index, and requires equal
// bytes from both. The error message is read only when the check fails, that is, when p.error is
// set.
std::string found(const char *pattern, const WordConditions &c = {}, LetterRules rules = {}) {
    const ParsedPattern p = ParsePattern(pattern);
    EXPECT_FALSE(p.error) << pattern << ": " << p.error->message;
    WordList words = fixture();
    const WordList direct = CrosswordSearch(words, words.highestIndex(), p.units, c, {}, rules);
    // Must come after the direct search: from here on the list carries its index, and the first
    // path could no longer be compared.
    words.index();
    const WordList indexed = CrosswordSearch(words, words.highestIndex(), p.units, c, {}, rules);
    EXPECT_EQ(direct.bytes(), indexed.bytes()) << pattern;
    std::string out;
    for (std::size_t i = 1; i < indexed.size(); ++i)
        out += (out.empty() ? "" : " ") + cp1251::toUtf8(indexed[i]);
    return out;
}

} // namespace

TEST(PatternSyntax, SetsAndClassesFindTheirLetters) {
    struct Case {
        const char *pattern;
        const char *words;
    } cases[] = {
        {"к[оа]т", "КОТ КАТ"},
        {"к[ОА]т", "КОТ КАТ"},
        {"к[^оа]т", "КИТ КЁТ КЬТ К^Т К?Т"},
        {"кαт", "КОТ КАТ КИТ КЁТ"}, // a vowel; Ь is none
        {"кβ*", "КТО КРОВ КРОТ"},   // a consonant
        {"к[^α]т", "КЬТ К^Т К?Т"},
        {"[кр]*[тв]", "КОТ КАТ КИТ КЁТ КЬТ КРОВ КРОТ К^Т К?Т"},
        {"??[^т]?", "КРОВ КРОТ ОКНО"},
        // What the matcher took before keeps its meaning: ^ and ? outside a set.
        {"к^т", "К^Т"},
        {"к?т", "КОТ КАТ КИТ КЁТ КЬТ К^Т К?Т"},
        {"к[?]т", "К?Т"},
        {"[[]*", "[КОТ]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(found(c.pattern), c.words) << c.pattern;
    // Е and Ё as one letter reach the sets: [е] takes Ё and [^е] refuses it.
    EXPECT_EQ(found("к[е]т", {}, LetterRules{true}), "КЁТ");
    // The set bars every middle letter the fixture has between К and Т except Ё. With Е and Ё as
    // one, Ё is barred as well and nothing is left. The ^ further inside the set is a plain
    // member.
    EXPECT_EQ(found("к[^еоаиь^?]т", {}, LetterRules{true}), "");
    EXPECT_EQ(found("к[^еоаиь^?]т"), "КЁТ");
}

TEST(PatternSyntax, LengthsAndLettersNarrowTheSearch) {
    WordConditions c;
    // Both bounds are inclusive: КРОВ has 4 characters, [КОТ] has 5 with its brackets, and КОЛЕСО
    // with 6 is out.
    c.least = 4;
    c.most = 5;
    EXPECT_EQ(found("*", c), "КРОВ КРОТ ОКНО [КОТ]");
    // Clears the length bounds, without which КОЛЕСО could not appear below.
    c = {};
    c.letters.with = cp("о");
    c.letters.without = cp("т");
    EXPECT_EQ(found("*", c), "КРОВ ОКНО КОЛЕСО");
    // A repeated letter asks for that many: КРОВ has one О and drops out. The ban on Т still holds
    // from above.
    c.letters.with = cp("оо");
    EXPECT_EQ(found("*", c), "ОКНО КОЛЕСО");
    c.letters = {cp("Е"), ""};
    EXPECT_EQ(found("к*", c, LetterRules{true}), "КЁТ КОЛЕСО");
    EXPECT_EQ(found("к*", c), "КОЛЕСО");

    // An empty result means success. A sign holds until the next one, past blanks and commas, so е
    // joins ат. Letters before any sign are wanted ones.
    LetterDemand d;
    EXPECT_FALSE(ParseLetterDemand("+ко -ат, е", d));
    EXPECT_EQ(d.with, cp("ко"));
    EXPECT_EQ(d.without, cp("ате"));
    // The sign here is the typographic minus, read like a hyphen. The call replaces what d held:
    // ате is gone.
    EXPECT_FALSE(ParseLetterDemand("ко−р", d));
    EXPECT_EQ(d.with, cp("ко"));
    EXPECT_EQ(d.without, cp("р"));
    // Places count characters from 1, not bytes: к, о, - and then ä as the fourth, though it
    // starts at the sixth byte.
    const auto bad = ParseLetterDemand("ко-ä", d);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->place, 4u);
}

TEST(PatternSyntax, AMalformedPatternIsNamedWithItsPlace) {
    // An unclosed or empty set is reported at its opening bracket, a stray "]" or a foreign letter
    // at its own place: in "[аб]]" the fifth character is the extra one.
    struct Case {
        const char *pattern;
        std::size_t place;
        const char *message;
    } cases[] = {
        {"[аб", 1, "не закрыта"},        {"кот[", 4, "не закрыта"},      {"к[^", 2, "не закрыта"},
        {"[]", 1, "нет ни одной буквы"}, {"к[^]т", 2, "ни одной буквы"}, {"к]т", 2, "«]» без «[»"},
        {"[аб]]", 5, "«]» без «[»"},     {"кäт", 2, "U+00E4"},           {"к[оä]", 4, "U+00E4"},
        {"к\xC3", 2, "UTF-8"},
    };
    for (const auto &c : cases) {
        const ParsedPattern p = ParsePattern(c.pattern);
        // Fatal, because the lines below read through p.error.
        ASSERT_TRUE(p.error) << c.pattern;
        EXPECT_TRUE(p.units.empty());
        EXPECT_EQ(p.error->place, c.place) << c.pattern;
        EXPECT_NE(p.error->message.find(c.message), std::string::npos)
            << c.pattern << ": " << p.error->message;
    }
}

// Random patterns with sets, classes and wildcards on random lists, both engine paths and
// the wide simulation, against the literal matcher.
TEST(PatternSyntax, TheSearchAgreesWithTheLiteralOneOnRandomPatterns) {
    // The two wildcards stand last so that the pattern builder can leave them out with size() - 2.
    // Dictionary words still draw them, which gives "[?*]" something to find.
    const std::string alphabet = cp("аАбБеЕёЁкоьт") + "aZ ?*";
    test::RandomText random(alphabet, 27);
    auto pick = [&](std::size_t n) { return random.pick(n); };
    const char *pieces[] = {"[аб]", "[^е]", "[Ёк]", "α", "β", "[^αь]", "?", "*", "[?*]"};
    for (int round = 0; round < 200; ++round) {
        WordList dict(1);
        for (std::size_t k = pick(50); k > 0; --k)
            dict.append(random.word(9));
        for (int p = 0; p < 15; ++p) {
            std::string utf8;
            // Up to six parts, each a ready piece or a single letter with even odds. No parts at
            // all gives the empty pattern. Letters are turned into UTF-8, which ParsePattern
            // reads.
            for (std::size_t k = pick(7); k > 0; --k)
                utf8 += pick(2)
                            ? std::string(pieces[pick(std::size(pieces))])
                            : cp1251::toUtf8(std::string(1, alphabet[pick(alphabet.size() - 2)]));
            const ParsedPattern parsed = ParsePattern(utf8);
            ASSERT_FALSE(parsed.error) << utf8;
            WordConditions c;
            if (pick(3) == 0) {
                c.least = pick(5);
                // Built on least, so the upper bound cannot fall below the lower one.
                c.most = c.least + pick(5);
            }
            if (pick(3) == 0)
                c.letters = {random.word(2), pick(2) ? random.word(1) : ""};
            for (const LetterRules rules : {LetterRules{}, LetterRules{true}}) {
                const WordList expected =
                    literal::CrosswordSearch(dict, dict.highestIndex(), parsed.units, c, {}, rules);
                // The index goes on a copy, so each rule starts again from a list without one. The
                // loop takes false first for the same reason.
                WordList copy = dict;
                for (bool indexed : {false, true}) {
                    if (indexed)
                        copy.index();
                    const WordList actual =
                        CrosswordSearch(copy, copy.highestIndex(), parsed.units, c, {}, rules);
                    ASSERT_EQ(actual.bytes(), expected.bytes())
                        << utf8 << (indexed ? " indexed" : "");
                    ASSERT_EQ(actual.size(), expected.size()) << utf8;
                }
                // Checks the matcher alone, word by word, without the conditions in c. No search
                // stands in front of it here, so the test itself raises the text and the units'
                // bytes to upper case.
                for (std::size_t i = 1; i < dict.size(); ++i) {
                    const std::string text = charcase::toUpper(dict[i]);
                    std::vector<PatternUnit> upper = parsed.units;
                    for (auto &u : upper)
                        u.byte = charcase::upper(u.byte);
                    // The variable does not hide the namespace of the same name: before "::" the
                    // language looks only for namespaces and types.
                    const bool literal = literal::Matches(text, upper, {}, rules);
                    ASSERT_EQ(WildPattern(upper, {}, WildPattern::ForceWide{}, rules).matches(text),
                              literal)
                        << utf8 << " " << cp1251::toUtf8(text);
                }
            }
        }
    }
}
