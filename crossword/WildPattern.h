#pragma once

#include "crossword/CrosswordSearch.h"
#include "crossword/PatternSyntax.h"

#include <bitset>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// A wildcard pattern compiled once for many texts. It decides exactly what the recursive
// matcher decides, by simulating all of its tries at once instead of one after another:
//
// Let f(i, j) be "text from i fits pattern from j" (n text and m pattern characters).
//  * i == n or j == m: true when both are used up, or the text is used up and the rest of
//    the pattern is one lone WildString.
//  * otherwise, by the pattern character c (the WildChar test comes first):
//    WildChar: f(i+1, j+1); WildString: f(k, j+1) for any k from i to n; an ordinary
//    character: T[i] == c and f(i+1, j+1).
// So the states are pattern positions, and a set of them is advanced one text character
// at a time. A WildString at j may step over itself without using a character while text
// remains; on a character it stays at j or moves to j+1 (the move covers k == n, where the
// end rule is tested at j+1, not at j). After the last character the set fits when it
// holds m, or m-1 with a WildString there. A state from which only WildStrings remain fits
// as soon as it is reached with a character left, since they take the rest.
//
// A run of WildStrings inside the pattern decides what one of them decides, and a run at
// its end what two decide (at least one character left for them); so runs are cut to that
// when the pattern is compiled, and the work per text character does not grow with them.
// Patterns under 64 characters keep the set in one machine word; longer ones in as many
// words as they need, so a character costs one pass over (length / 64) words.
//
// With MatchCase false the pattern is folded (ASCII a..z only) here and every text byte is
// folded as it is read, so the texts themselves are never copied. The letter rules fold
// the ordinary characters further (Ё onto Е with yoAsE); which characters are wildcards is
// decided before that fold.
//
// A pattern may also hold sets of letters (crossword/PatternSyntax.h): a set is a position
// that consumes one text character whose fold is, or for a negated set is not, the fold of a
// member; in the simulation it is one more per-byte row, so it costs what a letter costs.
class WildPattern {
public:
    WildPattern(std::string_view pattern, const WildMatchSettings &settings,
                LetterRules letters = {});
    WildPattern(const std::vector<PatternUnit> &units, const WildMatchSettings &settings,
                LetterRules letters = {});

    bool matches(const unsigned char *text, std::size_t n) const {
        return m_wide ? matchesWide(text, n) : matchesNarrow(text, n);
    }
    bool matches(std::string_view text) const {
        return matches(reinterpret_cast<const unsigned char *>(text.data()), text.size());
    }

    // The pattern as the matcher tests it: folded when MatchCase is false, runs of
    // WildStrings cut as above.
    const std::string &folded() const noexcept { return m_pattern; }
    bool isWildString(std::size_t j) const noexcept { return m_kind[j] == Kind::AnyRun; }
    bool isLiteral(std::size_t j) const noexcept { return m_kind[j] == Kind::Literal; }
    bool isSet(std::size_t j) const noexcept { return m_kind[j] == Kind::Set; }
    bool hasSets() const noexcept { return m_hasSets; }
    // True when the folded byte value fits the set at position j.
    bool setTakes(std::size_t j, unsigned char folded) const noexcept;
    // The end rule's test: the last character equals WildString (also when it is the
    // WildChar too and acts as that in the loop).
    bool endsInWildString() const noexcept { return m_endsInWildString; }
    // The text byte b as the pattern sees it.
    unsigned char fold(unsigned char b) const noexcept { return m_fold[b]; }

    // The lengths a fitting text may have: every one from minimumLength() to
    // maximumLength() (SIZE_MAX when the pattern holds a WildString). They are
    // the answer for the pattern with every ordinary character read as a WildChar: a text
    // of another length never fits, and for a pattern without ordinary characters they are
    // the whole answer.
    std::size_t minimumLength() const noexcept;
    std::size_t maximumLength() const noexcept;

    // Forces the per-position simulation for any length (lets tests compare both paths).
    struct ForceWide {};
    WildPattern(std::string_view pattern, const WildMatchSettings &settings, ForceWide,
                LetterRules letters = {});
    WildPattern(const std::vector<PatternUnit> &units, const WildMatchSettings &settings, ForceWide,
                LetterRules letters = {});

private:
    enum class Kind : std::uint8_t { Literal, AnyOne, AnyRun, Set };

    void compileNarrow();

    bool matchesNarrow(const unsigned char *text, std::size_t n) const noexcept;
    bool matchesWide(const unsigned char *text, std::size_t n) const;

    std::string m_pattern;
    std::vector<Kind> m_kind;
    // Per position: the folded members of a set (empty for other kinds), and its negation.
    std::vector<std::bitset<256>> m_setMembers;
    std::vector<bool> m_setNegated;
    bool m_hasSets = false;
    std::size_t m_runs = 0; // WildString positions
    std::array<unsigned char, 256> m_fold{};
    bool m_endsInWildString = false; // raw test of the end rule: last character == WildString
    bool m_wide = false;

    // One-word simulation: bit j is pattern position j, bit m the used-up pattern.
    std::array<std::uint64_t, 256>
        m_step{};            // per folded byte: positions that consume it and move on
    std::uint64_t m_run = 0; // WildString positions
    std::uint64_t m_runFirst = 0, m_runAfter = 0, m_runBlock = 0; // runs of WildStrings
    std::uint64_t m_tailRun = 0; // positions from which the rest is WildStrings only
    std::uint64_t m_accept = 0;

    // The same sets for longer patterns, (m + 64) / 64 words each: positions that consume
    // any byte (WildChars), per folded byte value that an ordinary character or a set takes
    // the positions that consume it, the WildString positions and the tail of WildStrings.
    std::size_t m_words = 0;
    std::vector<std::uint64_t> m_wideAnyOne, m_wideRun, m_wideTail, m_wideLiteral;
    std::array<std::int16_t, 256> m_wideLiteralOf{}; // folded byte -> row of m_wideLiteral, or -1
};

} // namespace pelorin
