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
    : m_wide(true) {
    // Which characters are wildcards is decided on the case fold alone; the letter rules
    // fold the ordinary characters further (Ё onto Е with yoAsE), and every text byte.
    std::array<unsigned char, 256> caseFold{};
    const unsigned char *letterFold = letterFoldTable(letters);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        caseFold[b] = settings.MatchCase ? byte : asciiUpper(byte);
        m_fold[b] = letterFold[caseFold[b]];
    }
    auto kindOf = [&settings](char c) {
        return c == settings.WildChar     ? Kind::AnyOne
               : c == settings.WildString ? Kind::AnyRun
                                          : Kind::Literal;
    };
    std::string folded(pattern);
    for (char &c : folded)
        c = static_cast<char>(caseFold[static_cast<unsigned char>(c)]);
    // The end rule looks at the last character as written; cutting runs keeps it.
    m_endsInWildString = !folded.empty() && folded.back() == settings.WildString;
    // Runs of WildStrings: the first of each stays, and a second one where the run ends the
    // pattern.
    m_pattern.reserve(folded.size());
    m_kind.reserve(folded.size());
    for (std::size_t j = 0; j < folded.size();) {
        const Kind k = kindOf(folded[j]);
        std::size_t end = j + 1;
        if (k == Kind::AnyRun)
            while (end < folded.size() && kindOf(folded[end]) == Kind::AnyRun)
                ++end;
        const std::size_t keep = k != Kind::AnyRun                      ? 1
                                 : end == folded.size() && end - j >= 2 ? 2
                                                                        : 1;
        const char c = k == Kind::Literal
                           ? static_cast<char>(letterFold[static_cast<unsigned char>(folded[j])])
                           : folded[j];
        for (std::size_t r = 0; r < keep; ++r) {
            m_pattern += c;
            m_kind.push_back(k);
        }
        m_runs += k == Kind::AnyRun ? keep : 0;
        j = end;
    }

    // The word-per-64-positions sets of the simulation for long patterns.
    const std::size_t m = m_pattern.size();
    m_words = (m + 64) / 64;
    auto set = [](std::vector<std::uint64_t> &v, std::size_t at, std::size_t j) {
        v[at + j / 64] |= std::uint64_t{1} << (j % 64);
    };
    m_wideAnyOne.assign(m_words, 0);
    m_wideRun.assign(m_words, 0);
    m_wideTail.assign(m_words, 0);
    m_wideLiteralOf.fill(-1);
    for (std::size_t j = 0; j < m; ++j) {
        if (m_kind[j] == Kind::AnyOne) {
            set(m_wideAnyOne, 0, j);
        } else if (m_kind[j] == Kind::AnyRun) {
            set(m_wideRun, 0, j);
        } else {
            std::int16_t &row = m_wideLiteralOf[static_cast<unsigned char>(m_pattern[j])];
            if (row < 0) {
                row = static_cast<std::int16_t>(m_wideLiteral.size() / m_words);
                m_wideLiteral.resize(m_wideLiteral.size() + m_words, 0);
            }
            set(m_wideLiteral, static_cast<std::size_t>(row) * m_words, j);
        }
    }
    for (std::size_t j = m; j > 0 && m_kind[j - 1] == Kind::AnyRun; --j)
        set(m_wideTail, 0, j - 1);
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
    const std::size_t m = m_pattern.size(), w = m_words;
    // Two sets of m + 1 positions; on the stack unless the pattern is very long.
    constexpr std::size_t kOnStack = 16;
    std::uint64_t local[2 * kOnStack];
    std::vector<std::uint64_t> heap;
    std::uint64_t *cur = local;
    if (w > kOnStack) {
        heap.resize(2 * w);
        cur = heap.data();
    }
    std::uint64_t *next = cur + w;
    std::fill(cur, cur + w, std::uint64_t{0});
    cur[0] = 1;
    const std::uint64_t *anyOne = m_wideAnyOne.data(), *run = m_wideRun.data(),
                        *tail = m_wideTail.data();
    for (std::size_t i = 0; i < n; ++i) {
        // A state among the final WildStrings fits whatever is left.
        for (std::size_t k = 0; k < w; ++k)
            if (cur[k] & tail[k])
                return true;
        // A WildString may be stepped over without a character; runs are at most two long.
        for (int pass = 0; pass < 2; ++pass) {
            std::uint64_t carry = 0;
            for (std::size_t k = 0; k < w; ++k) {
                const std::uint64_t r = cur[k] & run[k];
                cur[k] |= (r << 1) | carry;
                carry = r >> 63;
            }
        }
        const std::int16_t row = m_wideLiteralOf[m_fold[text[i]]];
        const std::uint64_t *literal =
            row < 0 ? nullptr : m_wideLiteral.data() + static_cast<std::size_t>(row) * w;
        std::uint64_t carry = 0, any = 0;
        for (std::size_t k = 0; k < w; ++k) {
            const std::uint64_t r = cur[k] & run[k];
            const std::uint64_t moves = (cur[k] & (anyOne[k] | (literal ? literal[k] : 0))) | r;
            next[k] = (moves << 1) | carry | r;
            carry = moves >> 63;
            any |= next[k];
        }
        if (!any)
            return false;
        std::swap(cur, next);
    }
    const auto bit = [&](std::size_t j) { return (cur[j / 64] >> (j % 64)) & 1u; };
    return bit(m) || (m_endsInWildString && bit(m - 1));
}

std::size_t WildPattern::minimumLength() const noexcept {
    // Every WildChar and ordinary character takes one character; a final pair of WildStrings
    // one more; without WildStrings the end rule may leave a last WildString (that acts as a
    // WildChar) without one.
    const std::size_t m = m_pattern.size();
    std::size_t n = m - m_runs;
    if (m_runs != 0)
        return n +
               (m >= 2 && m_kind[m - 1] == Kind::AnyRun && m_kind[m - 2] == Kind::AnyRun ? 1 : 0);
    return m_endsInWildString ? n - 1 : n;
}

std::vector<bool> WildPattern::possibleLengths(std::size_t limit) const {
    // With every ordinary character read as a WildChar each character of the pattern takes
    // one text character, except the WildStrings, which take any number: so the possible
    // lengths are the minimum and, with a WildString, everything above it; without one the
    // end rule adds the length one greater than its minimum (a last lone WildString left
    // unused or used).
    std::vector<bool> possible(limit, false);
    const std::size_t least = minimumLength();
    for (std::size_t n = least; n < limit; ++n) {
        if (m_runs == 0 && n > least + (m_endsInWildString ? 1 : 0))
            break;
        possible[n] = true;
    }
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
        m_length[255] = true; // 255 or more: see lengthFits
        m_least = p.minimumLength();
        m_most = p.hasRun() ? SIZE_MAX : (p.endsInWildString() ? m_least + 1 : m_least);
        m_lengthDecides = true;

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
    // True when the lengths alone decide (a pattern of wildcards only), below 255.
    bool lengthDecides() const noexcept { return m_lengthDecides; }

    bool lengthMayFit(std::uint8_t cappedLength) const noexcept { return m_length[cappedLength]; }
    // The same for any length.
    bool lengthFits(std::size_t n) const noexcept { return n >= m_least && n <= m_most; }
    bool lettersMayFit(std::uint32_t mask) const noexcept { return (mask & m_need) == m_need; }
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
            // Without the matcher the length decides, also where the index caps it.
            if (kMatcher ? !p.matches(w, s.length)
                         : lengths[i] == 255 && !filter.lengthFits(s.length))
                continue;
            hits.push_back(s);
        }
    }
}

} // namespace

struct CrosswordWordTest::Impl {
    Impl(std::string_view pattern, const WildMatchSettings &settings, LetterRules rules)
        : p(charcase::toUpper(pattern), settings, rules), filter(p) {}
    WildPattern p;
    Prefilter filter;
    std::vector<unsigned char> folded;
};

CrosswordWordTest::CrosswordWordTest(std::string_view pattern, const WildMatchSettings &settings,
                                     LetterRules rules)
    : m_impl(std::make_unique<Impl>(pattern, settings, rules)), m_upper(charcase::upperTable()) {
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

std::vector<std::pair<std::size_t, unsigned char>> CrosswordWordTest::headPlaces() const {
    std::vector<std::pair<std::size_t, unsigned char>> out;
    for (const auto &h : m_impl->filter.headPlaces())
        out.emplace_back(h.at, h.byte);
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
    return m_impl->p.matches(folded.data(), n);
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
    const std::int32_t last = std::min(lineCount, words.highestIndex());
    // The fitting words' spans in the index's upper-cased buffer, after the empty slot 0;
    // rewritten below into the result's own spans.
    std::vector<WordList::Span> hits(1);
    if (last < 1)
        return WordList(1);
    CrosswordWordTest test(pattern, settings, rules);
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
