#pragma once

#include "dictionary/LetterRules.h"
#include "dictionary/WordList.h"

#include <cstdint>
#include <string_view>

namespace pelorin {

// The matcher's three settings, with their defaults.
struct WildMatchSettings {
    char WildString = '*'; // any run of characters, the empty run included
    char WildChar = '?';   // exactly one character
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

} // namespace pelorin
