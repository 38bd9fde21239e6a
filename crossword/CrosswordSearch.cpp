#include "crossword/CrosswordSearch.h"

#include "crossword/WildPattern.h"
#include "platform/CharCase.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace pelorin {

bool WildMatches(std::string_view text, std::string_view pattern, const WildMatchSettings &settings,
                 LetterRules letters) {
    return WildPattern(pattern, settings, letters).matches(text);
}

namespace {

// Cheap tests that every fitting word passes, derived from the pattern: the possible
// lengths, the letters it must contain (as the index's letter masks), and the ordinary
// characters at fixed places from the start (before the first WildString) or from the end
// (after the last one). Each test only rejects words the matcher would reject.
class Prefilter {
public:
    Prefilter(const WildPattern &p, const WordConditions &conditions, LetterRules rules) {
        const std::string &P = p.folded();
        const std::size_t m = P.size();
        m_least = std::max(p.minimumLength(), conditions.least);
        m_most = std::min(p.maximumLength(), conditions.most);
        for (std::size_t n = 1; n < 255; ++n)
            m_length[n] = lengthFits(n);
        m_length[255] = m_most >= 255; // 255 or more: see lengthFits
        m_lengthDecides = !p.hasSets() && conditions.letters.empty();

        // The letters asked for: counted after the letter rules' fold; the buckets of those
        // that must be there join the letter-mask test.
        const unsigned char *fold = upperFoldTable(rules);
        for (char c : conditions.letters.with) {
            const unsigned char f = fold[static_cast<unsigned char>(c)];
            if (f == ' ')
                continue;
            ++m_demand[f];
            m_hasDemand = true;
            m_need |= std::uint32_t{1}
                      << WordIndex::bucket(charcase::upper(static_cast<unsigned char>(c)));
        }
        for (char c : conditions.letters.without) {
            m_banned[fold[static_cast<unsigned char>(c)]] = true;
            m_hasDemand = true;
        }
        m_fold = letterFoldTable(rules);

        // The words are upper-cased by the locale table, so a pattern character can only
        // ever meet the bytes that table yields.
        std::array<bool, 256> yielded{};
        const unsigned char *up = charcase::upperTable();
        for (int b = 0; b < 256; ++b)
            yielded[up[b]] = true;

        // Per folded byte value: how many bytes the table yields fold to it, and which.
        std::array<int, 256> meets{}, meetsOnly{};
        for (int b = 0; b < 256; ++b) {
            if (!yielded[b])
                continue;
            const unsigned char f = p.fold(static_cast<unsigned char>(b));
            ++meets[f];
            meetsOnly[f] = b;
        }

        std::size_t firstRun = m, lastRun = m;
        for (std::size_t j = 0; j < m; ++j) {
            if (p.isWildString(j)) {
                if (firstRun == m)
                    firstRun = j;
                lastRun = j;
            }
        }
        for (std::size_t j = 0; j < m; ++j) {
            if (!p.isLiteral(j))
                continue;
            m_lengthDecides = false;
            const int count = meets[static_cast<unsigned char>(P[j])];
            const int only = meetsOnly[static_cast<unsigned char>(P[j])];
            if (count == 0) {
                m_impossible = true; // every ordinary character must meet a text byte
                return;
            }
            if (count > 1)
                continue;
            const auto b = static_cast<unsigned char>(only);
            if (b != ' ')
                m_need |= std::uint32_t{1} << WordIndex::bucket(b);
            if (j < firstRun)
                m_head.push_back({static_cast<std::uint32_t>(j), b});
            // After the last WildString every character uses exactly one text character and
            // the pattern ends where the text ends; unless the end rule may leave a final
            // WildString (one that is also the WildChar) unused.
            if ((lastRun == m || j > lastRun) && !p.endsInWildString())
                m_tail.push_back({static_cast<std::uint32_t>(m - j), b});
        }
    }

    bool impossible() const noexcept { return m_impossible; }
    bool hasDemand() const noexcept { return m_hasDemand; }
    // The letters asked for, on an upper-cased word.
    bool demandHolds(const unsigned char *w, std::size_t n) const noexcept {
        std::array<std::uint16_t, 256> seen{};
        for (std::size_t k = 0; k < n; ++k) {
            const unsigned char f = m_fold[w[k]];
            if (m_banned[f])
                return false;
            seen[f] += seen[f] < 0xFFFF;
        }
        for (int b = 0; b < 256; ++b)
            if (seen[b] < m_demand[b])
                return false;
        return true;
    }
    // True when the lengths alone decide (a pattern of wildcards only), below 255.
    bool lengthDecides() const noexcept { return m_lengthDecides; }

    bool lengthMayFit(std::uint8_t cappedLength) const noexcept { return m_length[cappedLength]; }
    // The same for any length.
    bool lengthFits(std::size_t n) const noexcept { return n >= m_least && n <= m_most; }
    bool needsLetters() const noexcept { return m_need != 0; }
    std::uint32_t letters() const noexcept { return m_need; }
    bool hasPlaces() const noexcept { return !m_head.empty() || !m_tail.empty(); }
    struct Place {
        std::uint32_t at;
        unsigned char byte;
    };
    const std::vector<Place> &headPlaces() const noexcept { return m_head; }
    const Place *firstHeadPlace() const noexcept {
        return m_head.empty() ? nullptr : &m_head.front();
    }
    const Place *firstTailPlace() const noexcept {
        return m_tail.empty() ? nullptr : &m_tail.front();
    }
    bool placesFit(const unsigned char *w, std::uint32_t n) const noexcept {
        for (const Place &h : m_head)
            if (h.at >= n || w[h.at] != h.byte)
                return false;
        for (const Place &t : m_tail)
            if (t.at > n || w[n - t.at] != t.byte)
                return false;
        return true;
    }
    // The same on a word not yet upper-cased, through the upper-casing table `up`.
    bool placesFit(const unsigned char *w, std::uint32_t n,
                   const unsigned char *up) const noexcept {
        for (const Place &h : m_head)
            if (h.at >= n || up[w[h.at]] != h.byte)
                return false;
        for (const Place &t : m_tail)
            if (t.at > n || up[w[n - t.at]] != t.byte)
                return false;
        return true;
    }

private:
    std::array<bool, 256> m_length{};
    std::array<std::uint16_t, 256> m_demand{};
    std::array<bool, 256> m_banned{};
    const unsigned char *m_fold = nullptr;
    bool m_hasDemand = false;
    std::size_t m_least = 0, m_most = 0;
    std::uint32_t m_need = 0;
    std::vector<Place> m_head, m_tail;
    bool m_lengthDecides = false;
    bool m_impossible = false;
};

} // namespace

namespace {

// One pass over slots 1..last; the tests a pattern does not need are compiled out, so a
// pattern of wildcards only costs a look at each length. The length and letter tests run
// without branches over a block of slots, collecting the candidates for the others: most
// words fail them, in no order a branch predictor could learn.
template <bool kLetters, bool kPlaces, bool kMatcher>
void scan(const WordList &words, std::uint32_t last, const WordIndex &idx, const Prefilter &filter,
          const WildPattern &p, std::vector<WordList::Span> &hits) {
    const auto *upper = reinterpret_cast<const unsigned char *>(idx.upper.data());
    const std::uint8_t *lengths = idx.lengths.data();
    const std::uint32_t *masks = idx.masks.data();
    const WordList::Span *spans = words.spans().data();
    const std::uint32_t need = filter.letters();
    constexpr std::uint32_t kBlock = 2048;
    std::uint32_t candidates[kBlock];
    for (std::uint32_t from = 1; from <= last;) {
        const std::uint32_t to = from + std::min(kBlock, last - from + 1);
        std::uint32_t count = 0;
        for (std::uint32_t i = from; i < to; ++i) {
            candidates[count] = i;
            bool pass = filter.lengthMayFit(lengths[i]);
            if constexpr (kLetters)
                pass &= (masks[i] & need) == need;
            count += pass;
        }
        from = to;
        for (std::uint32_t c = 0; c < count; ++c) {
            const std::uint32_t i = candidates[c];
            const WordList::Span s = spans[i];
            const unsigned char *w = upper + s.offset;
            if (kPlaces && !filter.placesFit(w, s.length))
                continue;
            // The index caps the length at 255: a longer word's length is tested here.
            if (lengths[i] == 255 && !filter.lengthFits(s.length))
                continue;
            if (kMatcher && !p.matches(w, s.length))
                continue;
            if (kMatcher && filter.hasDemand() && !filter.demandHolds(w, s.length))
                continue;
            hits.push_back(s);
        }
    }
}

// The pattern's characters upper-cased (its sets are already).
std::vector<PatternUnit> upperCased(std::vector<PatternUnit> units) {
    for (PatternUnit &u : units)
        u.byte = charcase::upper(u.byte);
    return units;
}

} // namespace

struct CrosswordWordTest::Impl {
    Impl(const std::vector<PatternUnit> &pattern, const WordConditions &conditions,
         const WildMatchSettings &settings, LetterRules rules)
        : p(upperCased(pattern), settings, rules), filter(p, conditions, rules) {}
    WildPattern p;
    Prefilter filter;
    std::vector<unsigned char> folded;
};

CrosswordWordTest::CrosswordWordTest(std::string_view pattern, const WildMatchSettings &settings,
                                     LetterRules rules)
    : CrosswordWordTest(PlainPattern(pattern), WordConditions{}, settings, rules) {}

CrosswordWordTest::CrosswordWordTest(const std::vector<PatternUnit> &pattern,
                                     const WordConditions &conditions,
                                     const WildMatchSettings &settings, LetterRules rules)
    : m_impl(std::make_unique<Impl>(pattern, conditions, settings, rules)),
      m_upper(charcase::upperTable()) {
    const Prefilter &f = m_impl->filter;
    if (f.impossible())
        return;
    for (std::size_t n = 1; n < 256; ++n)
        m_lengthMayFit[n] = f.lengthMayFit(static_cast<std::uint8_t>(n));
    if (const auto *h = f.firstHeadPlace()) {
        m_headAt = h->at;
        m_headByte = h->byte;
    }
    if (const auto *t = f.firstTailPlace()) {
        m_tailAt = t->at;
        m_tailByte = t->byte;
    }
}

CrosswordWordTest::~CrosswordWordTest() = default;

bool CrosswordWordTest::impossible() const noexcept {
    return m_impl->filter.impossible();
}

std::vector<std::pair<std::size_t, std::bitset<256>>> CrosswordWordTest::headPlaces() const {
    const WildPattern &p = m_impl->p;
    std::vector<std::pair<std::size_t, std::bitset<256>>> out;
    for (const auto &h : m_impl->filter.headPlaces()) {
        std::bitset<256> one;
        one.set(h.byte);
        out.emplace_back(h.at, one);
    }
    // The sets before the first WildString: the upper-cased bytes whose fold they take.
    const std::size_t m = p.folded().size();
    for (std::size_t j = 0; j < m && !p.isWildString(j); ++j) {
        if (!p.isSet(j))
            continue;
        std::bitset<256> fits;
        const unsigned char *up = charcase::upperTable();
        for (int b = 0; b < 256; ++b)
            if (p.setTakes(j, p.fold(up[b])))
                fits.set(up[b]);
        out.emplace_back(j, fits);
    }
    std::sort(out.begin(), out.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return out;
}

// The length and place tests read the word through the upper-casing table; only a word that
// passes them is upper-cased for the matcher.
bool CrosswordWordTest::fitsOtherwise(std::string_view word) {
    const Prefilter &filter = m_impl->filter;
    const std::size_t n = word.size();
    if (!filter.lengthFits(n))
        return false;
    const unsigned char *up = m_upper;
    const auto *w = reinterpret_cast<const unsigned char *>(word.data());
    if (filter.hasPlaces() && !filter.placesFit(w, static_cast<std::uint32_t>(n), up))
        return false;
    if (filter.lengthDecides())
        return true;
    std::vector<unsigned char> &folded = m_impl->folded;
    folded.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        folded[k] = up[w[k]];
    return m_impl->p.matches(folded.data(), n) &&
           (!filter.hasDemand() || filter.demandHolds(folded.data(), n));
}

namespace {

// A one-off search on a list without an index: the words are upper-cased on the fly, and
// only the candidates that pass the length and place tests are copied for the matcher.
// The spans collected refer to the list's own bytes.
void scanDirect(const WordList &words, std::uint32_t last, CrosswordWordTest &test,
                std::vector<WordList::Span> &hits) {
    const WordList::Span *spans = words.spans().data();
    const char *bytes = words.bytes().data();
    for (std::uint32_t i = 1; i <= last; ++i) {
        const WordList::Span s = spans[i];
        if (test.fits(std::string_view(bytes + s.offset, s.length)))
            hits.push_back(s);
    }
}

} // namespace

WordList CrosswordSearch(const WordList &words, std::int32_t lineCount, std::string_view pattern,
                         const WildMatchSettings &settings, LetterRules rules) {
    return CrosswordSearch(words, lineCount, PlainPattern(pattern), WordConditions{}, settings,
                           rules);
}

WordList CrosswordSearch(const WordList &words, std::int32_t lineCount,
                         const std::vector<PatternUnit> &pattern, const WordConditions &conditions,
                         const WildMatchSettings &settings, LetterRules rules) {
    const std::int32_t last = std::min(lineCount, words.highestIndex());
    // The fitting words' spans in the index's upper-cased buffer, after the empty slot 0;
    // rewritten below into the result's own spans.
    std::vector<WordList::Span> hits(1);
    if (last < 1)
        return WordList(1);
    CrosswordWordTest test(pattern, conditions, settings, rules);
    if (test.impossible())
        return WordList(1);
    const WildPattern &p = test.m_impl->p;
    const Prefilter &filter = test.m_impl->filter;
    const auto n = static_cast<std::uint32_t>(last);
    // Room for every slot: untouched room costs address space only, and a result of a
    // million words never moves while it grows.
    hits.reserve(n + 1);
    // With an index (repeated searches) the words are read upper-cased from it; without one
    // (a one-off search) building it would cost more than the search.
    const bool indexed = words.hasIndex();
    const unsigned char *up = charcase::upperTable();
    const std::string &source = indexed ? words.index().upper : words.bytes();
    const bool letters = filter.needsLetters(), places = filter.hasPlaces();
    if (!indexed)
        scanDirect(words, n, test, hits);
    else if (filter.lengthDecides())
        scan<false, false, false>(words, n, words.index(), filter, p, hits);
    else if (letters && places)
        scan<true, true, true>(words, n, words.index(), filter, p, hits);
    else if (letters)
        scan<true, false, true>(words, n, words.index(), filter, p, hits);
    else if (places)
        scan<false, true, true>(words, n, words.index(), filter, p, hits);
    else
        scan<false, false, true>(words, n, words.index(), filter, p, hits);

    std::size_t bytes = 0;
    for (const WordList::Span &s : hits)
        bytes += s.length;
    std::string buffer(bytes, '\0');
    // Words that lay side by side in the list lie side by side in the result: one copy each
    // such run.
    std::uint32_t at = 0;
    for (std::size_t k = 1; k < hits.size();) {
        const std::uint32_t from = hits[k].offset;
        std::uint32_t end = from;
        for (; k < hits.size() && hits[k].offset == end; ++k) {
            end += hits[k].length;
            hits[k].offset = at + (hits[k].offset - from);
        }
        if (indexed) {
            std::memcpy(buffer.data() + at, source.data() + from, end - from);
        } else {
            for (std::uint32_t k = from; k < end; ++k)
                buffer[at + (k - from)] =
                    static_cast<char>(up[static_cast<unsigned char>(source[k])]);
        }
        at += end - from;
    }
    WordList out;
    out.assign(std::move(buffer), std::move(hits));
    return out;
}

} // namespace pelorin
