#pragma once

#include <string>
#include <string_view>

namespace pelorin {

// How the searches tell letters apart once words are upper-cased. By default every byte is
// a letter of its own, so Ё and Е differ. With yoAsE the letters Ё and Е (bytes 0xA8 and
// 0xC5, and in lower case ё and е, 0xB8 and 0xE5) count as one letter: a source letter of
// either spelling builds either, a pattern letter matches either, and two words that differ
// only there are the same word. What is found is still listed in its own spelling.
struct LetterRules {
    bool yoAsE = false;

    friend bool operator==(const LetterRules &, const LetterRules &) = default;
};

// A 256-entry table: each byte as the rules compare it (Ё to Е, ё to е with yoAsE; every
// other byte, and every byte without it, to itself).
const unsigned char *letterFoldTable(LetterRules rules) noexcept;

// The same table after the upper-casing table: the upper-cased byte as the rules compare it.
const unsigned char *upperFoldTable(LetterRules rules) noexcept;

// True when the two words are equal under the rules, byte for byte after folding.
bool sameWord(std::string_view a, std::string_view b, LetterRules rules) noexcept;

} // namespace pelorin
