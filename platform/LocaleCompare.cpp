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

// The two marks that the word sort sets aside at the first level.
bool isMark(unsigned char b) {
    return b == '-' || b == '\'';
}

// The control bytes, which the collation passes over: they decide only the last step.
bool isControl(unsigned char b) {
    return (b >= 1 && b < 32) || b == 127;
}

// The word without its hyphens and apostrophes, in UTF-16 for the collator.
std::u16string lettersUtf16(std::string_view word) {
    std::u16string s;
    s.reserve(word.size());
    for (char c : word)
        if (!isMark(static_cast<unsigned char>(c)))
            s += cp1251::toUnicode(static_cast<unsigned char>(c));
    return s;
}

// The same in the code page.
std::string withoutMarks(std::string_view word) {
    std::string s;
    s.reserve(word.size());
    for (char c : word)
        if (!isMark(static_cast<unsigned char>(c)))
            s += c;
    return s;
}

// The bytes of one kind that a word sets aside, each with its place: the number of the
// word's other bytes before it.
class SetAside {
public:
    SetAside(std::string_view word, bool (*kind)(unsigned char)) : m_word(word), m_kind(kind) {}

    bool next(std::size_t &place, unsigned char &byte) {
        for (; m_at < m_word.size(); ++m_at) {
            const auto b = static_cast<unsigned char>(m_word[m_at]);
            if (!m_kind(b)) {
                ++m_others;
                continue;
            }
            place = m_others;
            byte = b;
            ++m_at;
            return true;
        }
        return false;
    }

private:
    std::string_view m_word;
    bool (*m_kind)(unsigned char);
    std::size_t m_at = 0, m_others = 0;
};

// Steps 2 and 3 of the comparison for the bytes of one kind; `rank` orders two such bytes
// at the same place.
int compareSetAside(std::string_view a, std::string_view b, bool (*kind)(unsigned char),
                    int (*rank)(unsigned char)) {
    SetAside x(a, kind), y(b, kind);
    for (;;) {
        std::size_t px = 0, py = 0;
        unsigned char bx = 0, by = 0;
        const bool hx = x.next(px, bx), hy = y.next(py, by);
        if (!hx || !hy)
            return hx == hy ? 0 : (hx ? 1 : -1);
        if (px != py)
            return px > py ? -1 : 1;
        if (bx != by)
            return rank(bx) < rank(by) ? -1 : 1;
    }
}

int markRank(unsigned char b) {
    return b == '-' ? 0 : 1;
}

int byteRank(unsigned char b) {
    return b;
}

// Steps 2 and 3, for two words whose letters compare equal.
int compareSetAsideBytes(std::string_view a, std::string_view b) {
    if (const int r = compareSetAside(a, b, isMark, markRank))
        return r;
    return compareSetAside(a, b, isControl, byteRank);
}

// Per byte of the code page: its rank among the primary weights of the code page's
// characters (1 = lowest; equal weights, equal ranks), or 0 where the table cannot speak
// for the byte. kJoins marks a byte that forms a contraction with a following byte of
// `joinsAfter`: it decides only when no such byte follows. kMark stands for the hyphen and
// the apostrophe, which the first level steps over.
struct PrimaryWeights {
    static constexpr std::uint16_t kJoins = 0x8000;
    static constexpr std::uint16_t kMark = 0x7FFF;
    std::array<std::uint16_t, 256> weight{};
    std::array<bool, 256> joinsAfter{};
};

using ByteFlags = std::array<bool, 256>;

// The bytes with exactly one primary weight: the first collation element has one, any
// further ones have none (secondary and tertiary weights only).
ByteFlags bytesWithOnePrimary(const icu::RuleBasedCollator &rules, UErrorCode &status) {
    ByteFlags single{};
    for (int b = 0; b < 256 && U_SUCCESS(status); ++b) {
        const icu::UnicodeString s(cp1251::toUnicode(static_cast<unsigned char>(b)));
        std::unique_ptr<icu::CollationElementIterator> it(rules.createCollationElementIterator(s));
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
    return single;
}

// The contractions (and prefix rules) made only of code-page characters: a pair marks its
// first byte in `joins` and its second in `joinsAfter`; a longer one takes every byte of it
// off `single`.
void findContractions(ByteFlags &single, ByteFlags &joins, ByteFlags &joinsAfter,
                      UErrorCode &status) {
    USet *set = uset_openEmpty();
    if (!set) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    ucol_getContractionsAndExpansions(collator().toUCollator(), set, nullptr, true, &status);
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
            joinsAfter[bytes[1]] = true;
        } else {
            for (unsigned char b : bytes)
                single[b] = false;
        }
    }
    uset_close(set);
}

// The ranks of the bytes of `single`, in the order of the primary collator.
void rankPrimaries(PrimaryWeights &t, const ByteFlags &single, const ByteFlags &joins,
                   const icu::Collator &primary, UErrorCode &status) {
    std::vector<unsigned char> order;
    for (int b = 0; b < 256; ++b)
        if (single[b])
            order.push_back(static_cast<unsigned char>(b));
    auto cmp = [&](unsigned char x, unsigned char y) {
        const char16_t ux = cp1251::toUnicode(x), uy = cp1251::toUnicode(y);
        return primary.compare(&ux, 1, &uy, 1, status);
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
}

// The table, derived from the collator itself at the first use. Whatever fails on the way
// leaves the table without weights, so that the collator decides everything.
const PrimaryWeights &primaryWeights() {
    static const PrimaryWeights table = [] {
        PrimaryWeights t;
        const auto *rules = dynamic_cast<const icu::RuleBasedCollator *>(&collator());
        std::unique_ptr<icu::Collator> primary(collator().clone());
        if (!rules || !primary)
            return PrimaryWeights{};
        primary->setStrength(icu::Collator::PRIMARY);
        UErrorCode status = U_ZERO_ERROR;
        ByteFlags single = bytesWithOnePrimary(*rules, status);
        ByteFlags joins{};
        findContractions(single, joins, t.joinsAfter, status);
        if (U_SUCCESS(status))
            rankPrimaries(t, single, joins, *primary, status);
        if (U_FAILURE(status))
            return PrimaryWeights{};
        t.weight['-'] = t.weight['\''] = PrimaryWeights::kMark;
        return t;
    }();
    return table;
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
    if (const int r = collatorCompareUtf16(lettersUtf16(a), lettersUtf16(b)))
        return r;
    return compareSetAsideBytes(a, b);
}

CompareToWord::CompareToWord(std::string_view word)
    : m_word(word), m_wordLettersUtf16(lettersUtf16(word)) {
    const PrimaryWeights &t = primaryWeights();
    const std::string letters = withoutMarks(word);
    m_wordWeights.resize(letters.size());
    for (std::size_t k = 0; k < letters.size(); ++k) {
        std::uint16_t w = t.weight[static_cast<unsigned char>(letters[k])];
        if (w & PrimaryWeights::kJoins) {
            const bool joined =
                k + 1 < letters.size() && t.joinsAfter[static_cast<unsigned char>(letters[k + 1])];
            w = joined ? 0 : static_cast<std::uint16_t>(w & ~PrimaryWeights::kJoins);
        }
        m_wordWeights[k] = w;
    }
}

int CompareToWord::collatorCompare(std::string_view entry) const {
    ++m_collatorCalls;
    if (const int r = collatorCompareUtf16(lettersUtf16(entry), m_wordLettersUtf16))
        return r;
    return compareSetAsideBytes(entry, m_word);
}

int CompareToWord::compare(std::string_view entry) const {
    if (entry.empty() || m_word.empty())
        return entry.empty() ? (m_word.empty() ? 0 : -1) : 1;
    const PrimaryWeights &t = primaryWeights();
    const auto *e = reinterpret_cast<const unsigned char *>(entry.data());
    const std::size_t ne = entry.size(), nw = m_wordWeights.size();
    // i walks the entry, k the word without its marks; the entry's marks are stepped over.
    // A byte that may join the next one goes to the collator also when a mark stands
    // between them, since the collator sees the two side by side.
    auto joinsNext = [&](std::size_t i) {
        return i + 1 < ne &&
               (t.weight[e[i + 1]] == PrimaryWeights::kMark || t.joinsAfter[e[i + 1]]);
    };
    // Most entries part from the word at their first few bytes, before any mark: walk both
    // in step while their weights agree, and decide at two plain weights that differ
    // (neither a mark nor one that joins, which lie above every rank; the word's weights
    // carry neither). Anything else goes on below, with the marks.
    const std::size_t n = std::min(ne, nw);
    std::size_t k = 0;
    for (; k < n; ++k) {
        const std::uint16_t a = t.weight[e[k]], b = m_wordWeights[k];
        if (a == b && b != 0)
            continue;
        if (a != 0 && b != 0 && a < PrimaryWeights::kMark)
            return a < b ? -1 : 1;
        break;
    }
    std::size_t i = k;
    while (i < ne && k < nw) {
        std::uint16_t a = t.weight[e[i]];
        const std::uint16_t b = m_wordWeights[k];
        if (a == b && a != 0) {
            ++i;
            ++k;
            continue;
        }
        if (a == PrimaryWeights::kMark) {
            ++i;
            continue;
        }
        if (a & PrimaryWeights::kJoins) {
            if (joinsNext(i))
                return collatorCompare(entry);
            a = static_cast<std::uint16_t>(a & ~PrimaryWeights::kJoins);
        }
        if (a == 0 || b == 0)
            return collatorCompare(entry);
        if (a != b)
            return a < b ? -1 : 1;
        ++i;
        ++k;
    }
    while (i < ne && t.weight[e[i]] == PrimaryWeights::kMark)
        ++i;
    // All primary weights so far equal: the longer string is greater if its next byte has a
    // primary weight; with equal lengths the lower levels decide.
    if (i == ne && k == nw)
        return collatorCompare(entry);
    if (i == ne)
        return m_wordWeights[k] != 0 ? -1 : collatorCompare(entry);
    const std::uint16_t next = t.weight[e[i]];
    const bool joined = (next & PrimaryWeights::kJoins) && joinsNext(i);
    return next != 0 && !joined ? 1 : collatorCompare(entry);
}

namespace {

// The places and bytes that steps 2 and 3 compare, as bytes whose plain order is theirs:
// each set-aside byte is 1, its place counted down from the top (further left, greater)
// and its rank; the end of the list is lower than any of them.
void appendSetAside(std::string &key, std::string_view word, bool (*kind)(unsigned char),
                    int (*rank)(unsigned char)) {
    SetAside marks(word, kind);
    std::size_t place = 0;
    unsigned char b = 0;
    while (marks.next(place, b)) {
        const std::uint32_t down =
            0xFFFFFFFFu - static_cast<std::uint32_t>(std::min<std::size_t>(place, 0xFFFFFFFFu));
        key += '\x01';
        for (int shift = 24; shift >= 0; shift -= 8)
            key += static_cast<char>((down >> shift) & 0xFF);
        key += static_cast<char>(rank(b) + 1);
    }
}

} // namespace

std::string sortKey(std::string_view word) {
    if (word.empty())
        return std::string();
    const std::u16string letters = lettersUtf16(word);
    const icu::UnicodeString s(letters.data(), static_cast<int32_t>(letters.size()));
    std::string key(64, '\0');
    int32_t n = collator().getSortKey(s, reinterpret_cast<uint8_t *>(key.data()),
                                      static_cast<int32_t>(key.size()));
    if (n > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(n));
        n = collator().getSortKey(s, reinterpret_cast<uint8_t *>(key.data()), n);
    }
    // ICU ends the key with a zero byte and has none before it; keep a one-byte prefix so
    // that the empty word, whose key is empty, sorts before every word, even one made only
    // of ignorable characters. A zero byte then ends the collator's part and another the
    // marks', so that each part decides before the next.
    key.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
    key.insert(key.begin(), '\x01');
    key += '\0';
    appendSetAside(key, word, isMark, markRank);
    key += '\0';
    appendSetAside(key, word, isControl, byteRank);
    return key;
}

} // namespace pelorin::locale
