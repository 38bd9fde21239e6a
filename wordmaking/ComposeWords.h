#pragma once

#include "dictionary/LetterRules.h"
#include "dictionary/WordList.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// The results of the latest ComposeWords call, whoever made it. FoundWords always has
// exactly FoundCount + 1 slots: slot 0 empty, then the words built, upper-cased, in the
// order of the input list.
struct ComposeResult {
    WordList FoundWords;
    std::int32_t FoundCount = 0;
    std::int32_t SourceLength = 0;
};

// The letters of a source word as ComposeWords builds words from them: whether a word can be
// built, tested one word at a time (for a search over words that are not in a word list:
// pelorin-cli reads the file once and keeps none). The letter-by-letter walk over a working
// copy of the source, which marks each used letter with a blank, comes down to two rules
// that need no copy:
//  * every non-blank character occurs in the word at most as often as in the source;
//  * a blank of the word finds a blank in the working copy when the source has one or when
//    a letter before it has been used, so only a word that begins with a blank needs a
//    blank in the source.
// Not for use from two threads at once.
class SourceLetters {
public:
    // Letters compare under `rules`: with yoAsE Ё and Е are one letter.
    explicit SourceLetters(std::string_view source, LetterRules rules = {});

    // The source upper-cased, and its length in characters (SourceLength).
    const std::string &upper() const noexcept { return m_upper; }
    std::int32_t length() const noexcept { return static_cast<std::int32_t>(m_upper.size()); }

    // True when the non-empty word, each byte read through `fold` (the upper-casing table,
    // or the identity for a word already upper-cased), can be built from the source. An
    // empty source builds nothing.
    bool builds(const unsigned char *word, std::size_t length, const unsigned char *fold) {
        // Most words fail on their first letter: that test stays inline. A first blank needs
        // a blank in the source; an empty source has no letter at all.
        if (length == 0 || m_counts[fold[word[0]]] == 0)
            return false;
        return buildsAll(word, length, fold);
    }
    bool builds(std::string_view word); // any case

    // True when the source holds the upper-cased byte (under the letter rules).
    bool has(unsigned char upperByte) const noexcept {
        return m_counts[letterFoldTable(m_rules)[upperByte]] > 0;
    }

private:
    bool buildsAll(const unsigned char *word, std::size_t length, const unsigned char *fold);

    std::string m_upper;
    LetterRules m_rules;
    std::array<std::int32_t, 256> m_counts{};
};

// Every non-empty word of slots 1.. of `words` that can be built from the letters of
// `source` (upper-cased on both sides, each letter of the source used at most once; a
// blank of a word is matched by a blank of the source or by any letter already used).
// An empty source finds nothing. Letters compare under `rules`: with yoAsE a source's Ё
// builds a word's Е and the reverse, each used once either way.
void ComposeWords(std::string_view source, const WordList &words, ComposeResult &result,
                  LetterRules rules = {});

// The five choices of the word-making panel, and a range of lengths (n to `to`).
enum class WordFilter { AllWords, Anagram, NotLess, NotMore, AmountTo, Range };

struct FilteredWords {
    std::vector<std::int32_t> listed; // the slots of FoundWords that are listed, in order
    std::int32_t statusCount = 0;     // what the count panel shows
};

// The lengths of the words a filter lists, from `least` to `most` characters: any length;
// that of the source; or at least, at most or exactly n characters.
struct FilterLengths {
    std::size_t least = 0, most = SIZE_MAX;
    bool holds(std::size_t length) const noexcept { return length >= least && length <= most; }
};
FilterLengths LengthsOfFilter(WordFilter filter, std::int32_t n, std::int32_t sourceLength,
                              std::int32_t to = 0);

// Which found words the panel lists: those of the lengths above. The count shown is
// FoundCount for all words and the number listed otherwise.
FilteredWords FilterFoundWords(const ComposeResult &result, WordFilter filter, std::int32_t n,
                               std::int32_t to = 0);

} // namespace pelorin
