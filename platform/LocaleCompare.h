#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The program's locale comparison of words (the stand-in for CompareStringA with the
// user's default locale and NORM_IGNORECASE): Russian collation with case ignored and
// Ё kept apart from Е. It is the order of the dictionary file and the equality of the
// editor's look-ups. The empty word comes before every other word.
namespace pelorin::locale {

// Negative, zero or positive as a sorts before, equal to or after b.
int CompareStringA(std::string_view a, std::string_view b);

inline bool lessThan(std::string_view a, std::string_view b) { return CompareStringA(a, b) < 0; }

// A byte string whose plain byte order (std::string's <) agrees with CompareStringA, for
// sorting many words: computing a key once per word is far cheaper than comparing twice.
std::string sortKey(std::string_view word);

// CompareStringA(entry, word) for many entries against one word, without the collator for
// most of them. At the strength used, the collator compares the primary weights of the two
// strings first and looks at anything else only when they are all equal. Most bytes of the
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
    std::vector<std::uint16_t> m_wordWeights; // per byte of the word; 0: ask the collator
    std::u16string m_wordUtf16;
    mutable std::uint64_t m_collatorCalls = 0;
};

} // namespace pelorin::locale
