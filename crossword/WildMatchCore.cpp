#include "crossword/CrosswordSearch.h"

#include "crossword/WildPattern.h"
#include "platform/CharCase.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pelorin {

namespace {

constexpr std::size_t kNarrowLimit = 63; // positions 0..m must fit in 64 bits

unsigned char asciiUpper(unsigned char b) noexcept {
    return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

} // namespace

WildPattern::WildPattern(std::string_view pattern, const WildMatchSettings &settings,
                         LetterRules letters)
    : WildPattern(pattern, settings, ForceWide{}, letters) {
    const std::size_t m = m_pattern.size();
    if (m > kNarrowLimit)
        return;
    m_wide = false;
    for (std::size_t j = 0; j < m; ++j) {
        const std::uint64_t bit = std::uint64_t{1} << j;
        switch (m_kind[j]) {
        case Kind::AnyOne:
            for (auto &s : m_step)
                s |= bit;
            break;
        case Kind::AnyRun:
            m_run |= bit;
            break;
        case Kind::Literal:
            for (int b = 0; b < 256; ++b)
                if (m_fold[b] == static_cast<unsigned char>(m_pattern[j]))
                    m_step[b] |= bit;
            break;
        }
    }
    // Each run of WildStrings with the position after it forms a block; a state inside the
    // run spreads to every later position of its block without using a character.
    for (std::size_t j = 0; j < m; ++j) {
        if (m_kind[j] != Kind::AnyRun || (j > 0 && m_kind[j - 1] == Kind::AnyRun))
            continue;
        std::size_t e = j;
        while (e < m && m_kind[e] == Kind::AnyRun)
            ++e;
        m_runFirst |= std::uint64_t{1} << j;
        m_runAfter |= std::uint64_t{1} << e;
        for (std::size_t k = j; k <= e; ++k)
            m_runBlock |= std::uint64_t{1} << k;
    }
    for (std::size_t j = m; j > 0 && m_kind[j - 1] == Kind::AnyRun; --j)
        m_tailRun |= std::uint64_t{1} << (j - 1);
    m_accept = std::uint64_t{1} << m;
    if (m_endsInWildString)
        m_accept |= std::uint64_t{1} << (m - 1);
}

WildPattern::WildPattern(std::string_view pattern, const WildMatchSettings &settings, ForceWide,
                         LetterRules letters)
    : m_pattern(pattern), m_wide(true) {
    std::array<unsigned char, 256> caseFold{};
    const unsigned char *letterFold = letterFoldTable(letters);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        caseFold[b] = settings.MatchCase ? byte : asciiUpper(byte);
        m_fold[b] = letterFold[caseFold[b]];
    }
    m_kind.reserve(m_pattern.size());
    for (char &c : m_pattern) {
        c = static_cast<char>(caseFold[static_cast<unsigned char>(c)]);
        if (c == settings.WildChar) {
            m_kind.push_back(Kind::AnyOne);
        } else if (c == settings.WildString) {
            m_kind.push_back(Kind::AnyRun);
        } else {
            m_kind.push_back(Kind::Literal);
            c = static_cast<char>(letterFold[static_cast<unsigned char>(c)]);
        }
    }
    m_endsInWildString = !pattern.empty() &&
                         static_cast<char>(caseFold[static_cast<unsigned char>(pattern.back())]) ==
                             settings.WildString;
}

bool WildPattern::matchesNarrow(const unsigned char *text, std::size_t n) const noexcept {
    std::uint64_t s = 1;
    for (std::size_t i = 0; i < n; ++i) {
        if (s & m_run) {
            if (s & m_tailRun)
                return true;
            // Per block: every position above the lowest state in the run (the position
            // after the run acts as a stop, so no borrow leaves its block).
            const std::uint64_t d = s | m_runAfter;
            s |= m_runBlock & (~(d - m_runFirst) ^ d);
        }
        const std::uint64_t r = s & m_run;
        s = ((s & m_step[text[i]]) << 1) | r | (r << 1);
        if (s == 0)
            return false;
    }
    return (s & m_accept) != 0;
}

bool WildPattern::matchesWide(const unsigned char *text, std::size_t n) const {
    const std::size_t m = m_pattern.size();
    std::size_t tailRun = m; // from here on the pattern is WildStrings only
    while (tailRun > 0 && m_kind[tailRun - 1] == Kind::AnyRun)
        --tailRun;
    // Two rows of m + 1 flags; on the stack unless the pattern is very long.
    constexpr std::size_t kOnStack = 256;
    std::uint8_t local[2 * kOnStack];
    std::vector<std::uint8_t> heap;
    std::uint8_t *rows = local;
    if (m + 1 > kOnStack) {
        heap.resize(2 * (m + 1));
        rows = heap.data();
    }
    std::uint8_t *cur = rows, *next = rows + m + 1;
    std::fill(cur, cur + m + 1, std::uint8_t{0});
    cur[0] = 1;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = tailRun; j < m; ++j)
            if (cur[j])
                return true;
        for (std::size_t j = 0; j < m; ++j)
            if (cur[j] && m_kind[j] == Kind::AnyRun)
                cur[j + 1] = 1;
        std::fill(next, next + m + 1, std::uint8_t{0});
        bool any = false;
        const unsigned char c = m_fold[text[i]];
        for (std::size_t j = 0; j < m; ++j) {
            if (!cur[j])
                continue;
            switch (m_kind[j]) {
            case Kind::AnyOne:
                next[j + 1] = 1;
                break;
            case Kind::AnyRun:
                next[j] = next[j + 1] = 1;
                break;
            case Kind::Literal:
                if (static_cast<unsigned char>(m_pattern[j]) != c)
                    continue;
                next[j + 1] = 1;
                break;
            }
            any = true;
        }
        if (!any)
            return false;
        std::swap(cur, next);
    }
    return cur[m] || (m_endsInWildString && cur[m - 1]);
}

std::vector<bool> WildPattern::possibleLengths(std::size_t limit) const {
    // The pattern with ordinary characters read as WildChars treats every text byte alike,
    // so a text of n zero bytes answers for every text of length n.
    WildPattern loose(*this);
    for (auto &k : loose.m_kind)
        if (k == Kind::Literal)
            k = Kind::AnyOne;
    if (!loose.m_wide) {
        std::uint64_t any = 0;
        for (std::size_t j = 0; j < m_pattern.size(); ++j)
            if (loose.m_kind[j] == Kind::AnyOne)
                any |= std::uint64_t{1} << j;
        loose.m_step.fill(any);
    }
    std::vector<bool> possible(limit, false);
    const std::vector<unsigned char> text(limit, 0);
    // Quadratic in `limit` on the wide path, which only very long patterns take.
    for (std::size_t n = 0; n < limit; ++n)
        possible[n] = loose.matches(text.data(), n);
    return possible;
}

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
    explicit Prefilter(const WildPattern &p) {
        const std::string &P = p.folded();
        const std::size_t m = P.size();
        const std::vector<bool> lengths = p.possibleLengths(255);
        for (std::size_t n = 1; n < 255; ++n)
            m_length[n] = lengths[n];
        m_length[255] = true; // 255 or more: left to the matcher
        m_lengthDecides = true;

        // The words are upper-cased by the locale table, so a pattern character can only
        // ever meet the bytes that table yields.
        std::array<bool, 256> yielded{};
        const unsigned char *up = charcase::upperTable();
        for (int b = 0; b < 256; ++b)
            yielded[up[b]] = true;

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
            // The text bytes this character can meet: mostly one, two for a letter that the
            // letter rules join with another (Е and Ё).
            int first = -1, second = -1, count = 0;
            for (int b = 0; b < 256; ++b) {
                if (yielded[b] &&
                    p.fold(static_cast<unsigned char>(b)) == static_cast<unsigned char>(P[j])) {
                    (count == 0 ? first : second) = b;
                    ++count;
                }
            }
            if (count == 0) {
                m_impossible = true; // every ordinary character must meet a text byte
                return;
            }
            if (count > 2)
                continue;
            const auto b = static_cast<unsigned char>(first);
            const auto alt = static_cast<unsigned char>(count == 2 ? second : first);
            if (b != ' ' && alt != ' ' && WordIndex::bucket(b) == WordIndex::bucket(alt))
                m_need |= std::uint32_t{1} << WordIndex::bucket(b);
            if (j < firstRun)
                m_head.push_back({static_cast<std::uint32_t>(j), b, alt});
            // After the last WildString every character uses exactly one text character and
            // the pattern ends where the text ends; unless the end rule may leave a final
            // WildString (one that is also the WildChar) unused.
            if ((lastRun == m || j > lastRun) && !p.endsInWildString())
                m_tail.push_back({static_cast<std::uint32_t>(m - j), b, alt});
        }
    }

    bool impossible() const noexcept { return m_impossible; }
    // True when the lengths alone decide (a pattern of wildcards only), below 255.
    bool lengthDecides() const noexcept { return m_lengthDecides; }

    bool lengthMayFit(std::uint8_t cappedLength) const noexcept { return m_length[cappedLength]; }
    bool lettersMayFit(std::uint32_t mask) const noexcept { return (mask & m_need) == m_need; }
    bool needsLetters() const noexcept { return m_need != 0; }
    std::uint32_t letters() const noexcept { return m_need; }
    bool hasPlaces() const noexcept { return !m_head.empty() || !m_tail.empty(); }
    bool placesFit(const unsigned char *w, std::uint32_t n) const noexcept {
        for (const Place &h : m_head)
            if (h.at >= n || !h.fits(w[h.at]))
                return false;
        for (const Place &t : m_tail)
            if (t.at > n || !t.fits(w[n - t.at]))
                return false;
        return true;
    }
    // The same on a word not yet upper-cased, through the upper-casing table `up`.
    bool placesFit(const unsigned char *w, std::uint32_t n, const unsigned char *up) const noexcept {
        for (const Place &h : m_head)
            if (h.at >= n || !h.fits(up[w[h.at]]))
                return false;
        for (const Place &t : m_tail)
            if (t.at > n || !t.fits(up[w[n - t.at]]))
                return false;
        return true;
    }

private:
    struct Place {
        std::uint32_t at;
        unsigned char byte, alt; // the bytes that may stand there; alt == byte for one
        bool fits(unsigned char c) const noexcept { return c == byte || c == alt; }
    };
    std::array<bool, 256> m_length{};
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
            // Without the matcher the length has decided, except for lengths the index caps.
            if ((kMatcher || lengths[i] == 255) && !p.matches(w, s.length))
                continue;
            hits.push_back(s);
        }
    }
}

// A one-off search on a list without an index: the words are upper-cased on the fly, and
// only the candidates that pass the length and place tests are copied for the matcher.
// The spans collected refer to the list's own bytes.
void scanDirect(const WordList &words, std::uint32_t last, const Prefilter &filter,
                const WildPattern &p, std::vector<WordList::Span> &hits) {
    const unsigned char *up = charcase::upperTable();
    const auto *bytes = reinterpret_cast<const unsigned char *>(words.bytes().data());
    const WordList::Span *spans = words.spans().data();
    const bool places = filter.hasPlaces();
    std::vector<unsigned char> folded;
    for (std::uint32_t i = 1; i <= last; ++i) {
        const WordList::Span s = spans[i];
        const auto capped = static_cast<std::uint8_t>(s.length < 255 ? s.length : 255);
        if (s.length == 0 || !filter.lengthMayFit(capped))
            continue;
        const unsigned char *w = bytes + s.offset;
        if (places && !filter.placesFit(w, s.length, up))
            continue;
        if (!filter.lengthDecides() || capped == 255) {
            folded.resize(s.length);
            for (std::uint32_t k = 0; k < s.length; ++k)
                folded[k] = up[w[k]];
            if (!p.matches(folded.data(), s.length))
                continue;
        }
        hits.push_back(s);
    }
}

} // namespace

WordList CrosswordSearch(const WordList &words, std::int32_t lineCount, std::string_view pattern,
                         const WildMatchSettings &settings, LetterRules rules) {
    const std::int32_t last = std::min(lineCount, words.highestIndex());
    // The fitting words' spans in the index's upper-cased buffer, after the empty slot 0;
    // rewritten below into the result's own spans.
    std::vector<WordList::Span> hits(1);
    if (last < 1)
        return WordList(1);
    const WildPattern p(charcase::toUpper(pattern), settings, rules);
    const Prefilter filter(p);
    if (filter.impossible())
        return WordList(1);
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
        scanDirect(words, n, filter, p, hits);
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
                buffer[at + (k - from)] = static_cast<char>(up[static_cast<unsigned char>(source[k])]);
        }
        at += end - from;
    }
    WordList out;
    out.assign(std::move(buffer), std::move(hits));
    return out;
}

} // namespace pelorin
