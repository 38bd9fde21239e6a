#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The program's locale comparison of words (the stand-in for CompareStringA with the
// user's default locale and NORM_IGNORECASE): a word sort in Russian collation, case
// ignored, Ё kept apart from Е. It is the order of the dictionary file, of the editor's
// sorted lists, and the equality of the editor's and import's duplicate tests.
//
// Word sort, not string sort: the hyphen (byte 45) and the apostrophe (byte 39) are set
// aside, so that «кооп» and «ко-оп» stay together. Two words compare in three steps, each
// asked only when the steps before it find them equal:
//  1. the words without their hyphens and apostrophes, in the collation (letters, then
//     Ё/Е; the blank and all other punctuation keep their ordinary weights, before the
//     letters);
//  2. their hyphens and apostrophes: a word with none comes before one with some; else they
//     are taken in turn from the left, each at its place (the number of the word's other
//     characters before it), and at the first pair that differs the word whose mark stands
//     further left comes after («коо-п» < «ко-оп»), and at the same place the hyphen comes
//     before the apostrophe; a word whose marks run out first comes before;
//  3. their control bytes (1 to 31 and 127), which the collation passes over, in the same
//     way: none before some, further left after, and at the same place the lower byte first.
//     So two words that differ in a control byte never compare equal; byte 0 stays without
//     any weight.
// The empty word comes before every other word.
namespace pelorin::locale {

// Negative, zero or positive as a sorts before, equal to or after b.
int CompareStringA(std::string_view a, std::string_view b);

// A byte string whose plain byte order (std::string's <) agrees with CompareStringA, for
// sorting many words: computing a key once per word is far cheaper than comparing twice.
std::string sortKey(std::string_view word);

// CompareStringA(entry, word) for many entries against one word, without the collator for
// most of them. At the strength used, the collator compares the primary weights of the two
// strings first and looks at anything else only when they are all equal; hyphens and
// apostrophes, set aside by step 1, are stepped over on both sides. Most bytes of the
// code page carry exactly one primary weight (Ё carries Е's, plus a secondary one), so a
// table of those weights, derived from the collator itself, decides every comparison whose
// first primary difference comes before any byte the table cannot speak for: a byte
// without a primary weight (controls, the soft hyphen), one with several (№, …, ™), or one
// that can join its neighbour in a contraction (L and l before the middle dot). Everything
// else, and every pair whose primary weights are all equal, goes to the collator.
class CompareToWord {
public:
    explicit CompareToWord(std::string_view word);

    // Negative, zero or positive as CompareStringA(entry, word).
    int compare(std::string_view entry) const;

    // How many comparisons so far went to the collator (the rest the table decided).
    std::uint64_t collatorCalls() const noexcept { return m_collatorCalls; }

private:
    int collatorCompare(std::string_view entry) const;

    std::string m_word;
    // Per byte of the word without its hyphens and apostrophes; 0: ask the collator.
    std::vector<std::uint16_t> m_wordWeights;
    std::u16string m_wordLettersUtf16; // the word without them, for the collator
    mutable std::uint64_t m_collatorCalls = 0;
};

} // namespace pelorin::locale
