// The wildcard matcher: the compiled pattern (one machine word and per position) and the
// crossword search against the literal recursive matcher, under any settings.
//
// Input: a flags byte (bit 0: MatchCase; bit 1: the next two bytes are WildString and
// WildChar instead of "*" and "?"; bits 2-3: the crossword search walks one slot less, all
// slots, or one or two slots more than the list has; bit 4: Е and Ё as one letter; bit 5:
// the pattern is UTF-8 in the crossword's syntax of sets and classes, and the first text
// line gives the letters a word must hold, then those it must not, split at a blank; bits 6-7:
// a length range from that many characters to twice as many), then the pattern, then LF and
// one text per line. The literal matcher retries every run length for every
// WildString, so it is asked only where that stays small; the fast forms must agree with each other
// always.
#include "crossword/CrosswordSearch.h"
#include "crossword/WildPattern.h"
#include "fuzz/FuzzSupport.h"
#include "platform/CharCase.h"
#include "tests/reference/Literal.h"

#include <algorithm>

namespace {

using namespace pelorin;

// An upper bound on the literal matcher's tries: the ways to place k run wildcards in a text
// of n characters, C(n + k, k).
double literalTries(std::size_t n, std::size_t k) {
    double tries = 1;
    for (std::size_t i = 1; i <= k; ++i)
        tries = tries * static_cast<double>(n + i) / static_cast<double>(i);
    return tries;
}

constexpr double kMaxLiteralTries = 20000;
constexpr std::size_t kMaxTexts = 64;

// The crossword's syntax: a malformed pattern names a place inside it; a readable one is
// matched alike by both simulations and the literal matcher, and searched alike by the
// search and the literal search under the conditions.
int fuzzSyntax(std::string_view pattern, std::vector<std::string_view> texts,
               const WildMatchSettings &settings, LetterRules rules, unsigned char flags) {
    const ParsedPattern parsed = ParsePattern(pattern);
    if (parsed.error) {
        PELORIN_FUZZ_CHECK(parsed.units.empty());
        PELORIN_FUZZ_CHECK(parsed.error->place >= 1 && parsed.error->place <= pattern.size() + 1);
        return 0;
    }
    WordConditions conditions;
    if (!texts.empty()) {
        const std::string_view first = texts.front();
        const std::size_t blank = first.find(' ');
        conditions.letters.with = std::string(first.substr(0, blank));
        if (blank != std::string_view::npos)
            conditions.letters.without = std::string(first.substr(blank + 1));
        texts.erase(texts.begin());
    }
    if (const std::size_t least = (flags >> 6) & 3) {
        conditions.least = least;
        conditions.most = 2 * least;
    }
    std::vector<PatternUnit> upper = parsed.units;
    std::size_t runs = 0;
    for (PatternUnit &u : upper) {
        u.byte = charcase::upper(u.byte);
        runs += u.kind == PatternUnit::Kind::Char &&
                (u.byte == static_cast<unsigned char>(settings.WildString) ||
                 charcase::upper(static_cast<unsigned char>(settings.WildString)) == u.byte);
    }
    const WildPattern narrow(upper, settings, rules);
    const WildPattern wide(upper, settings, WildPattern::ForceWide{}, rules);
    bool literalForAll = true;
    WordList words(1);
    for (const std::string_view text : texts) {
        words.append(text);
        const std::string t = charcase::toUpper(text);
        const bool fast = narrow.matches(t);
        PELORIN_FUZZ_CHECK(wide.matches(t) == fast);
        if (literalTries(text.size(), runs + 1) > kMaxLiteralTries) {
            literalForAll = false;
            continue;
        }
        PELORIN_FUZZ_CHECK(literal::Matches(t, upper, settings, rules) == fast);
    }
    WordList indexed = words;
    indexed.index();
    const WordList found =
        CrosswordSearch(words, words.highestIndex(), parsed.units, conditions, settings, rules);
    PELORIN_FUZZ_CHECK(found.bytes() == CrosswordSearch(indexed, words.highestIndex(), parsed.units,
                                                        conditions, settings, rules)
                                            .bytes());
    if (literalForAll) {
        const WordList expected = literal::CrosswordSearch(
            words, words.highestIndex(), parsed.units, conditions, settings, rules);
        PELORIN_FUZZ_CHECK(found.size() == expected.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            PELORIN_FUZZ_CHECK(found[i] == expected[i]);
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view input = fuzz::bytesOf(data, size);
    if (input.empty())
        return 0;
    const auto flags = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);
    WildMatchSettings settings;
    settings.MatchCase = (flags & 1) != 0;
    const LetterRules rules{(flags & 16) != 0};
    if (flags & 2) {
        if (input.size() < 2)
            return 0;
        settings.WildString = input[0];
        settings.WildChar = input[1];
        input.remove_prefix(2);
    }

    const std::size_t eol = input.find('\n');
    const std::string_view pattern = input.substr(0, eol);
    std::vector<std::string_view> texts;
    if (eol != std::string_view::npos) {
        input.remove_prefix(eol + 1);
        while (texts.size() < kMaxTexts) {
            const std::size_t end = input.find('\n');
            texts.push_back(input.substr(0, end));
            if (end == std::string_view::npos)
                break;
            input.remove_prefix(end + 1);
        }
    }

    if (flags & 32)
        return fuzzSyntax(pattern, texts, settings, rules, flags);

    const WildPattern narrow(pattern, settings, rules);
    const WildPattern wide(pattern, settings, WildPattern::ForceWide{}, rules);
    // Counted generously: the crossword search upper-cases the pattern (Cyrillic too) first.
    std::size_t runs = 0;
    for (const char c : pattern) {
        const auto b = static_cast<unsigned char>(c);
        for (const unsigned char v :
             {b, charcase::upper(b), narrow.fold(b), narrow.fold(charcase::upper(b))}) {
            if (v == static_cast<unsigned char>(settings.WildString)) {
                ++runs;
                break;
            }
        }
    }

    bool literalForAll = true;
    WordList words(1);
    for (const std::string_view text : texts) {
        words.append(text);
        const bool fast = WildMatches(text, pattern, settings, rules);
        PELORIN_FUZZ_CHECK(narrow.matches(text) == fast);
        PELORIN_FUZZ_CHECK(wide.matches(text) == fast);
        if (literalTries(text.size(), runs) > kMaxLiteralTries) {
            literalForAll = false;
            continue;
        }
        PELORIN_FUZZ_CHECK(
            literal::Matches(std::string(text), std::string(pattern), settings, rules) == fast);
    }

    const std::int32_t lineCount =
        words.highestIndex() + static_cast<std::int32_t>((flags >> 2) & 3) - 1;
    const WordList found = CrosswordSearch(words, lineCount, pattern, settings, rules);
    if (literalForAll) {
        const WordList expected =
            literal::CrosswordSearch(words, lineCount, pattern, settings, rules);
        PELORIN_FUZZ_CHECK(found.size() == expected.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            PELORIN_FUZZ_CHECK(found[i] == expected[i]);
    }
    return 0;
}
