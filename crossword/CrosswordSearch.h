#pragma once

#include "crossword/PatternSyntax.h"
#include "dictionary/LetterRules.h"
#include "dictionary/WordList.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace pelorin {

// The matcher's three settings, with their defaults.
struct WildMatchSettings {
    char WildString = '*';  // any run of characters, the empty run included
    char WildChar = '?';    // exactly one character
    bool MatchCase = false; // false: ASCII a..z compare equal to A..Z; nothing else folds
};

// True when `text` fits `pattern` (the rules are spelled out in crossword/WildPattern.h).
// Time grows with the text's length times the pattern's, never exponentially. An ordinary
// character of the pattern matches a text character equal to it under `letters`.
bool WildMatches(std::string_view text, std::string_view pattern,
                 const WildMatchSettings &settings = {}, LetterRules letters = {});

// The crossword search: upper-cases the pattern and every non-empty word of slots
// 1..lineCount (locale-aware, Cyrillic included) and returns the upper-cased words that
// fit, in slot order, duplicates kept, as a list whose slot 0 is empty. Slots beyond the
// list are not walked; no cap applies to the number of words found. Builds the list's index
// on first use. With `rules` yoAsE a pattern's Е matches a word's Ё and the reverse; the
// words are listed in their own spelling.
WordList CrosswordSearch(const WordList &words, std::int32_t lineCount, std::string_view pattern,
                         const WildMatchSettings &settings = {}, LetterRules rules = {});

// What a fitting word must also be: of a length from `least` to `most` characters, and
// holding the letters `letters` asks for.
struct WordConditions {
    std::size_t least = 0, most = SIZE_MAX;
    LetterDemand letters;
};

// The same search for a pattern with sets (crossword/PatternSyntax.h), under conditions.
WordList CrosswordSearch(const WordList &words, std::int32_t lineCount,
                         const std::vector<PatternUnit> &pattern, const WordConditions &conditions,
                         const WildMatchSettings &settings = {}, LetterRules rules = {});

// The crossword search's test of one word at a time, for a search over words that are not
// in a word list (pelorin-cli reads the file once and keeps none): the pattern compiled once,
// then each word, in any case, upper-cased and tested as CrosswordSearch tests a slot. Not
// for use from two threads at once.
class CrosswordWordTest {
public:
    explicit CrosswordWordTest(std::string_view pattern, const WildMatchSettings &settings = {},
                               LetterRules rules = {});
    CrosswordWordTest(const std::vector<PatternUnit> &pattern, const WordConditions &conditions,
                      const WildMatchSettings &settings = {}, LetterRules rules = {});
    ~CrosswordWordTest();
    CrosswordWordTest(const CrosswordWordTest &) = delete;
    CrosswordWordTest &operator=(const CrosswordWordTest &) = delete;

    // True when the word is not empty and, upper-cased, fits the pattern.
    bool fits(std::string_view word) {
        // The tests that reject most words stay inline: the length, and one character at a
        // fixed place from the start and one from the end.
        const std::size_t n = word.size();
        const auto *w = reinterpret_cast<const unsigned char *>(word.data());
        if (!m_lengthMayFit[n < 255 ? n : 255])
            return false;
        if (m_headByte >= 0 && (n <= m_headAt || m_upper[w[m_headAt]] != m_headByte))
            return false;
        if (m_tailByte >= 0 && (n < m_tailAt || m_upper[w[n - m_tailAt]] != m_tailByte))
            return false;
        return fitsOtherwise(word);
    }
    // True when no word can fit (an ordinary character that no upper-cased byte equals).
    bool impossible() const noexcept;
    // True when some word of `length` characters or more may fit, as far as its length
    // tells.
    bool mayFitLengthFrom(std::size_t length) const noexcept {
        for (std::size_t n = length < 255 ? length : 255; n <= 255; ++n)
            if (m_lengthMayFit[n])
                return true;
        return false;
    }
    // The places from the word's start that a fitting word's upper-cased byte is known at
    // (an ordinary character or a set before the first WildString), each with the bytes that
    // fit there, in increasing order.
    std::vector<std::pair<std::size_t, std::bitset<256>>> headPlaces() const;

private:
    friend WordList CrosswordSearch(const WordList &, std::int32_t,
                                    const std::vector<PatternUnit> &, const WordConditions &,
                                    const WildMatchSettings &, LetterRules);
    bool fitsOtherwise(std::string_view word);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::array<bool, 256>
        m_lengthMayFit{}; // by length, 255 for 255 or more; all false if impossible
    const unsigned char *m_upper = nullptr; // the upper-casing table
    std::size_t m_headAt = 0, m_tailAt = 0;
    int m_headByte = -1, m_tailByte = -1; // -1: no such place
};

} // namespace pelorin
