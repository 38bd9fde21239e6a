/*
 * Finds the words of a list that can be spelled with the letters of a source word, then narrows
 * them by length. The source is counted once into a table; a word is tried by taking its letters
 * out of that table and putting them back. If the list has an index, a bit mask per slot screens
 * the words before they are counted. The words found go into a new list, and the filter hands on
 * their slot numbers in it, so it needs the result of a finished search.
 */
#include "wordmaking/ComposeWords.h"

#include "platform/CharCase.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#define PELORIN_COMPOSE_SSE2 1
#endif

namespace pelorin {

SourceLetters::SourceLetters(std::string_view source, LetterRules rules)
    : m_upper(charcase::toUpper(source)), m_rules(rules) {
    // Counts are kept under the folded letter because builds() also looks letters up through a
    // fold table. Both sides must follow the same rules, or a letter would be sought in the wrong
    // entry.
    const unsigned char *letters = letterFoldTable(rules);
    for (char c : m_upper)
        ++m_counts[letters[static_cast<unsigned char>(c)]];
}

// Takes the word's letters from the counts; true when every one was there. Always gives
// back what it took.
bool SourceLetters::buildsAll(const unsigned char *w, std::size_t len, const unsigned char *fold) {
    std::size_t k = 0;
    for (; k < len; ++k) {
        const unsigned char c = fold[w[k]];
        // A blank takes nothing: builds() has already tested one in first place, and a later one
        // is matched by a letter used before it.
        if (c != ' ' && --m_counts[c] < 0)
            break;
    }
    const bool built = k == len;
    // The letter that failed was taken too and left its count at -1, so it is given back as well.
    // With source ABA and word ABB the counts go A 1, B 0, B -1; k stops at 2, taken is 3, and A
    // 2, B 1 are restored for the next word.
    const std::size_t taken = built ? len : k + 1;
    for (std::size_t r = 0; r < taken; ++r) {
        const unsigned char c = fold[w[r]];
        if (c != ' ')
            ++m_counts[c];
    }
    return built;
}

bool SourceLetters::builds(std::string_view word) {
    return builds(reinterpret_cast<const unsigned char *>(word.data()), word.size(),
                  upperFoldTable(m_rules));
}

// With the list's index built, its per-slot letter masks reject most words with one AND.
//
// Under yoAsE the counts and the word's letters are taken through the rules' fold, so Ё and
// Е share one count; the letter masks need no change, as Ё already shares Е's bucket.
void ComposeWords(std::string_view source, const WordList &words, ComposeResult &result,
                  LetterRules rules) {
    SourceLetters letters(source, rules);
    const std::string &S = letters.upper();
    result.FoundCount = 0;
    result.SourceLength = letters.length();

    std::vector<std::uint32_t> found;
    // A list of size 1 has only the empty slot 0.
    if (!S.empty() && words.size() > 1) {
        const auto &spans = words.spans();
        const std::size_t n = words.size();

        if (words.hasIndex()) {
            // Repeated searches: the letter masks reject most words with one AND.
            const unsigned char *fold = letterFoldTable(rules);
            const WordIndex &idx = words.index();
            // The bits of what the source lacks; a word with one of them cannot be built. A word
            // without them may still fail, since a mask does not tell how often a letter occurs,
            // so the count decides.
            const std::uint32_t outside = ~WordIndex::maskOf(S);
            const std::uint32_t *masks = idx.masks.data();
            const auto *upper = reinterpret_cast<const unsigned char *>(idx.upper.data());
            // The mask test runs over a block of slots, four at a time where the processor
            // can, collecting the few candidates for the letter count.
            constexpr std::size_t kBlock = 2048;
            std::uint32_t candidates[kBlock];
            for (std::size_t from = 1; from < n;) {
                // A block has at most kBlock slots, so candidates has room even if each one
                // passes. With n = 5000 the blocks are 1 to 2048, 2049 to 4096 and 4097 to 4999.
                const std::size_t to = from + std::min(kBlock, n - from);
                std::size_t count = 0;
                std::size_t i = from;
#ifdef PELORIN_COMPOSE_SSE2
                const __m128i out4 = _mm_set1_epi32(static_cast<int>(outside));
                const __m128i zero = _mm_setzero_si128();
                for (; i + 4 <= to; i += 4) {
                    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i *>(masks + i));
                    // The compare fills a lane with ones when its word has no outside bit, and the
                    // movemask gathers the four sign bits, lane 0 lowest. Bits 1010 give slots i +
                    // 1 and i + 3, in that order, which keeps the list's order.
                    int bits = _mm_movemask_ps(
                        _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(m, out4), zero)));
                    while (bits) {
                        candidates[count++] = static_cast<std::uint32_t>(
                            i + std::countr_zero(static_cast<unsigned>(bits)));
                        bits &= bits - 1;
                    }
                }
#endif
                for (; i < to; ++i) {
                    // Stored before it is tested: count moves on only for a pass, so the next slot
                    // overwrites a rejected one.
                    candidates[count] = static_cast<std::uint32_t>(i);
                    count += (masks[i] & outside) == 0;
                }
                from = to;
                for (std::size_t c = 0; c < count; ++c) {
                    const WordList::Span s = spans[candidates[c]];
                    if (letters.builds(upper + s.offset, s.length, fold))
                        found.push_back(candidates[c]);
                }
            }
        } else {
            // A one-off search: upper-case on the fly; most words fail on their first letters.
            const unsigned char *up = upperFoldTable(rules);
            const auto *bytes = reinterpret_cast<const unsigned char *>(words.bytes().data());
            for (std::size_t i = 1; i < n; ++i) {
                const WordList::Span s = spans[i];
                if (letters.builds(bytes + s.offset, s.length, up))
                    found.push_back(static_cast<std::uint32_t>(i));
            }
        }
    }

    // The result is upper-cased without the letter rules, so that a word found under yoAsE keeps
    // its own Ё.
    const unsigned char *up = charcase::upperTable();
    std::size_t bytes = 0;
    for (auto i : found)
        bytes += words.spans()[i].length;
    std::string buffer;
    buffer.reserve(bytes);
    std::vector<WordList::Span> spans;
    spans.reserve(found.size() + 1);
    spans.emplace_back();
    for (auto i : found) {
        const WordList::Span s = words.spans()[i];
        // The offset is the buffer's size before the word is added: words of 3 and 4 bytes start
        // at 0 and 3.
        spans.push_back(WordList::Span{static_cast<std::uint32_t>(buffer.size()), s.length});
        for (std::uint32_t k = 0; k < s.length; ++k)
            buffer +=
                static_cast<char>(up[static_cast<unsigned char>(words.bytes()[s.offset + k])]);
    }
    result.FoundCount = static_cast<std::int32_t>(found.size());
    result.FoundWords.assign(std::move(buffer), std::move(spans));
}

FilterLengths LengthsOfFilter(WordFilter filter, std::int32_t n, std::int32_t sourceLength,
                              std::int32_t to) {
    // Cast directly, a negative number would become a huge length; it counts as 0 instead.
    const auto length = [](std::int32_t k) { return static_cast<std::size_t>(k < 0 ? 0 : k); };
    FilterLengths out;
    switch (filter) {
    case WordFilter::AllWords:
        break;
    case WordFilter::Anagram:
        // The words have already passed the letter count, so one without blanks that is as long as
        // the source must use up its letters.
        out.least = out.most = length(sourceLength);
        break;
    case WordFilter::NotLess:
        out.least = length(n);
        break;
    case WordFilter::NotMore:
        out.most = length(n);
        break;
    case WordFilter::AmountTo:
        out.least = out.most = length(n);
        break;
    case WordFilter::Range:
        // With n = 4 and to = 6, words of 4, 5 and 6 characters are listed; if n is above to, no
        // length fits.
        out.least = length(n);
        out.most = length(to);
        break;
    }
    return out;
}

FilteredWords FilterFoundWords(const ComposeResult &result, WordFilter filter, std::int32_t n,
                               std::int32_t to) {
    FilteredWords out;
    const WordList &fw = result.FoundWords;
    const FilterLengths lengths = LengthsOfFilter(filter, n, result.SourceLength, to);
    for (std::int32_t i = 1; i <= result.FoundCount; ++i) {
        if (lengths.holds(fw[static_cast<std::size_t>(i)].size()))
            out.listed.push_back(i);
    }
    out.statusCount = filter == WordFilter::AllWords ? result.FoundCount
                                                     : static_cast<std::int32_t>(out.listed.size());
    return out;
}

} // namespace pelorin
