#pragma once

#include "dictionary/LetterRules.h"
#include "dictionary/WordList.h"

#include <cstdint>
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

// Every non-empty word of slots 1.. of `words` that can be built from the letters of
// `source` (upper-cased on both sides, each letter of the source used at most once; a
// blank of a word is matched by a blank of the source or by any letter already used).
// An empty source finds nothing. Letters compare under `rules`: with yoAsE a source's Ё
// builds a word's Е and the reverse, each used once either way.
void ComposeWords(std::string_view source, const WordList &words, ComposeResult &result,
                  LetterRules rules = {});

// The five choices of the word-making panel.
enum class WordFilter { AllWords, Anagram, NotLess, NotMore, AmountTo };

struct FilteredWords {
    std::vector<std::int32_t> listed; // the slots of FoundWords that are listed, in order
    std::int32_t statusCount = 0;    // what the count panel shows
};

// Which found words the panel lists: all; those as long as the source; or those of at
// least, at most or exactly n characters. The count shown is FoundCount for all words and
// the number listed otherwise.
FilteredWords FilterFoundWords(const ComposeResult &result, WordFilter filter, std::int32_t n);

} // namespace pelorin
