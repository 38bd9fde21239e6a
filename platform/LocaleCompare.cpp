#include "platform/LocaleCompare.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <unicode/coleitr.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/tblcoll.h>
#include <unicode/ucol.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/usetiter.h>

namespace pelorin::locale {
namespace {

const icu::Collator &collator() {
    static const std::unique_ptr<icu::Collator> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("ru"), status));
        if (U_FAILURE(status) || !c)
            throw std::runtime_error("ICU Russian collator unavailable");
        c->setStrength(icu::Collator::SECONDARY);
        // Latin before Cyrillic, as the system comparison orders them; the Russian
        // tailoring alone would put Cyrillic first.
        const int32_t none = UCOL_REORDER_CODE_NONE;
        c->setReorderCodes(&none, 1, status);
        if (U_FAILURE(status))
            throw std::runtime_error("ICU Russian collator cannot order Latin before Cyrillic");
        return c;
    }();
    return *instance;
}

// Per byte of the code page: its rank among the primary weights of the code page's
// characters (1 = lowest; equal weights, equal ranks), or 0 where the table cannot speak
// for the byte. kJoins marks a byte that forms a contraction with a following byte of
// `joinsAfter`: it decides only when no such byte follows.
struct PrimaryWeights {
    static constexpr std::uint16_t kJoins = 0x8000;
    std::array<std::uint16_t, 256> weight{};
    std::array<bool, 256> joinsAfter{};
};

const PrimaryWeights &primaryWeights() {
    static const PrimaryWeights table = [] {
        PrimaryWeights t;
        UErrorCode status = U_ZERO_ERROR;
        const auto *rules = dynamic_cast<const icu::RuleBasedCollator *>(&collator());
        std::unique_ptr<icu::Collator> primary(collator().clone());
        if (!rules || !primary)
            return t; // every byte 0: the collator decides everything
        primary->setStrength(icu::Collator::PRIMARY);

        // The bytes with exactly one primary weight: the first collation element has one,
        // any further ones have none (secondary and tertiary weights only).
        std::array<bool, 256> single{};
        for (int b = 0; b < 256; ++b) {
            const icu::UnicodeString s(cp1251::toUnicode(static_cast<unsigned char>(b)));
            std::unique_ptr<icu::CollationElementIterator> it(
                rules->createCollationElementIterator(s));
            if (!it)
                continue;
            int primaries = 0;
            bool firstHasOne = false;
            for (int k = 0;; ++k) {
                const int32_t ce = it->next(status);
                if (U_FAILURE(status) || ce == icu::CollationElementIterator::NULLORDER)
                    break;
                if (icu::CollationElementIterator::primaryOrder(ce) != 0) {
                    ++primaries;
                    firstHasOne = firstHasOne || k == 0;
                }
            }
            single[b] = U_SUCCESS(status) && primaries == 1 && firstHasOne;
        }

        // Contractions (and prefix rules) made only of code-page characters: a pair joins
        // its first byte to the next; a longer one takes every byte of it off the table.
        std::array<bool, 256> joins{};
        if (USet *set = uset_openEmpty()) {
            ucol_getContractionsAndExpansions(collator().toUCollator(), set, nullptr, true,
                                              &status);
            icu::UnicodeSetIterator it(*icu::UnicodeSet::fromUSet(set));
            while (U_SUCCESS(status) && it.next()) {
                const icu::UnicodeString &str = it.getString();
                std::vector<unsigned char> bytes;
                for (int32_t i = 0; i < str.length(); ++i)
                    if (auto b = cp1251::fromUnicode(str.charAt(i)))
                        bytes.push_back(*b);
                if (bytes.size() != static_cast<std::size_t>(str.length()) || bytes.empty())
                    continue; // holds a character no word can hold
                if (bytes.size() == 2) {
                    joins[bytes[0]] = true;
                    t.joinsAfter[bytes[1]] = true;
                } else {
                    for (unsigned char b : bytes)
                        single[b] = false;
                }
            }
            uset_close(set);
        }
        if (U_FAILURE(status))
            return PrimaryWeights{};

        std::vector<unsigned char> order;
        for (int b = 0; b < 256; ++b)
            if (single[b])
                order.push_back(static_cast<unsigned char>(b));
        auto cmp = [&](unsigned char x, unsigned char y) {
            const char16_t ux = cp1251::toUnicode(x), uy = cp1251::toUnicode(y);
            return primary->compare(&ux, 1, &uy, 1, status);
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](unsigned char x, unsigned char y) { return cmp(x, y) == UCOL_LESS; });
        std::uint16_t rank = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i == 0 || cmp(order[i - 1], order[i]) != UCOL_EQUAL)
                ++rank;
            t.weight[order[i]] =
                static_cast<std::uint16_t>(rank | (joins[order[i]] ? PrimaryWeights::kJoins : 0));
        }
        // A comparison that failed leaves the ranks in doubt: the collator decides everything.
        if (U_FAILURE(status))
            return PrimaryWeights{};
        return t;
    }();
    return table;
}

icu::UnicodeString toIcu(std::string_view bytes) {
    const std::u16string u = cp1251::toUtf16(bytes);
    return icu::UnicodeString(u.data(), static_cast<int32_t>(u.size()));
}

// The collator's verdict on two texts: negative, zero or positive.
int collatorCompareUtf16(const std::u16string &a, const std::u16string &b) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = collator().compare(a.data(), static_cast<int32_t>(a.size()),
                                                  b.data(), static_cast<int32_t>(b.size()), status);
    if (U_FAILURE(status))
        throw std::runtime_error("ICU comparison failed");
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

} // namespace

int CompareStringA(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty())
        return a.empty() ? (b.empty() ? 0 : -1) : 1;
    return collatorCompareUtf16(cp1251::toUtf16(a), cp1251::toUtf16(b));
}

CompareToWord::CompareToWord(std::string_view word)
    : m_word(word), m_wordWeights(word.size()), m_wordUtf16(cp1251::toUtf16(word)) {
    const PrimaryWeights &t = primaryWeights();
    for (std::size_t k = 0; k < word.size(); ++k) {
        std::uint16_t w = t.weight[static_cast<unsigned char>(word[k])];
        if (w & PrimaryWeights::kJoins) {
            const bool joined =
                k + 1 < word.size() && t.joinsAfter[static_cast<unsigned char>(word[k + 1])];
            w = joined ? 0 : static_cast<std::uint16_t>(w & ~PrimaryWeights::kJoins);
        }
        m_wordWeights[k] = w;
    }
}

int CompareToWord::collatorCompare(std::string_view entry) const {
    ++m_collatorCalls;
    return collatorCompareUtf16(cp1251::toUtf16(entry), m_wordUtf16);
}

int CompareToWord::compare(std::string_view entry) const {
    if (entry.empty() || m_word.empty())
        return entry.empty() ? (m_word.empty() ? 0 : -1) : 1;
    const PrimaryWeights &t = primaryWeights();
    const auto *e = reinterpret_cast<const unsigned char *>(entry.data());
    const std::size_t n = std::min(entry.size(), m_word.size());
    for (std::size_t k = 0; k < n; ++k) {
        std::uint16_t a = t.weight[e[k]];
        const std::uint16_t b = m_wordWeights[k];
        if (a & PrimaryWeights::kJoins) {
            if (k + 1 < entry.size() && t.joinsAfter[e[k + 1]])
                return collatorCompare(entry);
            a = static_cast<std::uint16_t>(a & ~PrimaryWeights::kJoins);
        }
        if (a == 0 || b == 0)
            return collatorCompare(entry);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // All primary weights so far equal: the longer string is greater if its next byte has a
    // primary weight; with equal lengths the lower levels decide.
    if (entry.size() == m_word.size())
        return collatorCompare(entry);
    if (entry.size() < m_word.size())
        return m_wordWeights[n] != 0 ? -1 : collatorCompare(entry);
    const std::uint16_t next = t.weight[e[n]];
    const bool joined =
        (next & PrimaryWeights::kJoins) && n + 1 < entry.size() && t.joinsAfter[e[n + 1]];
    return next != 0 && !joined ? 1 : collatorCompare(entry);
}

std::string sortKey(std::string_view word) {
    if (word.empty())
        return std::string();
    const icu::UnicodeString s = toIcu(word);
    std::string key(64, '\0');
    int32_t n = collator().getSortKey(s, reinterpret_cast<uint8_t *>(key.data()),
                                      static_cast<int32_t>(key.size()));
    if (n > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(n));
        n = collator().getSortKey(s, reinterpret_cast<uint8_t *>(key.data()), n);
    }
    // ICU ends the key with a zero byte; keep a one-byte prefix so that the empty word,
    // whose key is empty, sorts before every word, even one made only of ignorable
    // characters.
    key.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
    key.insert(key.begin(), '\x01');
    return key;
}

} // namespace pelorin::locale
