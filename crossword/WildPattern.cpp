#include "crossword/WildPattern.h"

#include <algorithm>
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
    : WildPattern(PlainPattern(pattern), settings, letters) {}

WildPattern::WildPattern(std::string_view pattern, const WildMatchSettings &settings, ForceWide,
                         LetterRules letters)
    : WildPattern(PlainPattern(pattern), settings, ForceWide{}, letters) {}

WildPattern::WildPattern(const std::vector<PatternUnit> &units, const WildMatchSettings &settings,
                         LetterRules letters)
    : WildPattern(units, settings, ForceWide{}, letters) {
    if (m_pattern.size() <= kNarrowLimit)
        compileNarrow();
}

bool WildPattern::setTakes(std::size_t j, unsigned char folded) const noexcept {
    return m_setMembers[j].test(folded) != m_setNegated[j];
}

void WildPattern::compileNarrow() {
    const std::size_t m = m_pattern.size();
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
        case Kind::Set:
            for (int b = 0; b < 256; ++b)
                if (setTakes(j, m_fold[b]))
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

WildPattern::WildPattern(const std::vector<PatternUnit> &units, const WildMatchSettings &settings,
                         ForceWide, LetterRules letters)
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
    // A set's members are folded as the text is; a character is folded by case first.
    struct Folded {
        Kind kind;
        unsigned char c;
        const PatternUnit *set;
    };
    std::vector<Folded> folded;
    folded.reserve(units.size());
    for (const PatternUnit &u : units) {
        if (u.kind == PatternUnit::Kind::Set) {
            folded.push_back({Kind::Set, 0, &u});
            continue;
        }
        const unsigned char c = caseFold[u.byte];
        const Kind k = c == static_cast<unsigned char>(settings.WildChar)     ? Kind::AnyOne
                       : c == static_cast<unsigned char>(settings.WildString) ? Kind::AnyRun
                                                                              : Kind::Literal;
        folded.push_back({k, c, nullptr});
    }
    // The end rule looks at the last character as written; cutting runs keeps it.
    m_endsInWildString = !folded.empty() && folded.back().kind != Kind::Set &&
                         folded.back().c == static_cast<unsigned char>(settings.WildString);
    // Runs of WildStrings: the first of each stays, and a second one where the run ends the
    // pattern.
    m_pattern.reserve(folded.size());
    m_kind.reserve(folded.size());
    for (std::size_t j = 0; j < folded.size();) {
        const Kind k = folded[j].kind;
        std::size_t end = j + 1;
        if (k == Kind::AnyRun)
            while (end < folded.size() && folded[end].kind == Kind::AnyRun)
                ++end;
        const std::size_t keep = k != Kind::AnyRun                      ? 1
                                 : end == folded.size() && end - j >= 2 ? 2
                                                                        : 1;
        const char c = k == Kind::Literal ? static_cast<char>(letterFold[folded[j].c])
                                          : static_cast<char>(folded[j].c);
        std::bitset<256> members;
        if (k == Kind::Set) {
            m_hasSets = true;
            for (int b = 0; b < 256; ++b)
                if (folded[j].set->members.test(static_cast<std::size_t>(b)))
                    members.set(m_fold[b]);
        }
        for (std::size_t r = 0; r < keep; ++r) {
            m_pattern += c;
            m_kind.push_back(k);
            m_setMembers.push_back(members);
            m_setNegated.push_back(k == Kind::Set && folded[j].set->negated);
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
    auto rowOf = [&](unsigned char value) {
        std::int16_t &row = m_wideLiteralOf[value];
        if (row < 0) {
            row = static_cast<std::int16_t>(m_wideLiteral.size() / m_words);
            m_wideLiteral.resize(m_wideLiteral.size() + m_words, 0);
        }
        return static_cast<std::size_t>(row) * m_words;
    };
    for (std::size_t j = 0; j < m; ++j) {
        if (m_kind[j] == Kind::AnyOne) {
            set(m_wideAnyOne, 0, j);
        } else if (m_kind[j] == Kind::AnyRun) {
            set(m_wideRun, 0, j);
        } else if (m_kind[j] == Kind::Literal) {
            set(m_wideLiteral, rowOf(static_cast<unsigned char>(m_pattern[j])), j);
        } else {
            for (int v = 0; v < 256; ++v)
                if (setTakes(j, static_cast<unsigned char>(v)))
                    set(m_wideLiteral, rowOf(static_cast<unsigned char>(v)), j);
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

std::size_t WildPattern::maximumLength() const noexcept {
    // Without a WildString each character of the pattern takes one text character, except
    // that the end rule may leave a last lone WildString (one that acts as a WildChar)
    // unused or used.
    if (m_runs != 0)
        return SIZE_MAX;
    return minimumLength() + (m_endsInWildString ? 1 : 0);
}

} // namespace pelorin
