#include "platform/LineSieve.h"

#include "platform/DictionaryLines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define PELORIN_SIEVE_AVX2 1
#endif

namespace pelorin::textfile {
namespace {

void allLines(std::string_view text, std::vector<std::string_view> &lines) {
    forEachLine(text, [&](std::string_view l) {
        if (!l.empty())
            lines.push_back(l);
    });
}

#ifdef PELORIN_SIEVE_AVX2

// A byte set as two 16-byte tables indexed by a byte's low four bits: bit h of entry n says
// whether the byte h * 16 + n (first table) or (h + 8) * 16 + n (second) is in the set.
struct NibbleTable {
    __m256i low, high;
};

__attribute__((target("avx2"))) NibbleTable tableOf(const ByteSet &s) {
    alignas(32) unsigned char low[32], high[32];
    for (int n = 0; n < 16; ++n) {
        unsigned char a = 0, b = 0;
        for (int h = 0; h < 8; ++h) {
            a = static_cast<unsigned char>(a | (s[h * 16 + n] ? 1u << h : 0u));
            b = static_cast<unsigned char>(b | (s[(h + 8) * 16 + n] ? 1u << h : 0u));
        }
        low[n] = low[n + 16] = a;
        high[n] = high[n + 16] = b;
    }
    return {_mm256_load_si256(reinterpret_cast<const __m256i *>(low)),
            _mm256_load_si256(reinterpret_cast<const __m256i *>(high))};
}

// Bit k set when p[k] is in the set, for the 32 bytes from p.
__attribute__((target("avx2"))) inline std::uint32_t inSet32(const char *p, const NibbleTable &t) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i lo = _mm256_and_si256(v, nibble);
    const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
    const __m256i bits =
        _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16,
                         32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i row =
        _mm256_blendv_epi8(_mm256_shuffle_epi8(t.low, lo), _mm256_shuffle_epi8(t.high, lo),
                           _mm256_cmpgt_epi8(hi, _mm256_set1_epi8(7)));
    const __m256i miss = _mm256_cmpeq_epi8(_mm256_and_si256(row, _mm256_shuffle_epi8(bits, hi)),
                                           _mm256_setzero_si256());
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(miss));
}

__attribute__((target("avx2"))) inline std::uint64_t inSet64(const char *p, const NibbleTable &t) {
    return inSet32(p, t) | std::uint64_t{inSet32(p + 32, t)} << 32;
}

__attribute__((target("avx2"))) inline std::uint64_t equal64(const char *p, char c) {
    const __m256i b = _mm256_set1_epi8(c);
    const auto lo = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)), b)));
    const auto hi = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32)), b)));
    return lo | std::uint64_t{hi} << 32;
}

// The text is taken 64 bytes at a time, each byte a bit of a mask: C its CRs, S the starts of
// lines (after a CR, or after the LF that follows a CR; the text starts with one).
//  * With `inner`: B marks the bytes outside the set (line ends aside). Adding B to ~C makes
//    a carry run from every marked byte to the CR that ends its line, so the CRs that the
//    sum leaves clear end lines without a marked byte; the carry goes on into the next 64.
//  * With head places: a start is kept when the byte at each place from it is in its set.
// The last bytes are copied with CRs after them, so the last line ends at a CR too and the
// places may look past the end.
__attribute__((target("avx2"))) void sieveAvx2(std::string_view text, const LineSieve &sieve,
                                               std::vector<std::string_view> &lines) {
    const bool inner = sieve.inner.has_value();
    const NibbleTable innerTable = inner ? tableOf(*sieve.inner) : NibbleTable{};
    NibbleTable placeTable[LineSieve::kMaxPlaces];
    std::size_t placeAt[LineSieve::kMaxPlaces];
    std::size_t places = 0;
    if (!inner)
        for (const auto &p : sieve.head)
            if (places < LineSieve::kMaxPlaces && p.at <= LineSieve::kMaxAt) {
                placeAt[places] = p.at;
                placeTable[places++] = tableOf(p.set);
            }

    const char *base = text.data();
    const std::size_t len = text.size();
    // Chunks read straight from the text while the places' look-ahead stays inside it.
    const std::size_t direct = len >= 128 ? (len - 128) / 64 * 64 + 64 : 0;
    alignas(32) char tail[256];
    std::memset(tail, '\r', sizeof tail);
    if (len > direct)
        std::memcpy(tail, base + direct, len - direct);

    std::uint64_t cr1 = 0, cr2 = 0, lf1 = 0; // the bytes before the chunk: CR at -1, -2; LF at -1
    std::uint64_t carry = 0;
    std::size_t lastStart = 0;
    for (std::size_t g = 0; g <= len; g += 64) {
        const char *q = g < direct ? base + g : tail + (g - direct);
        const std::uint64_t C = equal64(q, '\r'), LF = equal64(q, '\n');
        const std::uint64_t afterCr = C << 1 | cr1;
        const std::uint64_t twoAfterCr = C << 2 | cr1 << 1 | cr2;
        const std::uint64_t afterLf = LF << 1 | lf1;
        std::uint64_t S = (afterCr & ~LF) | (twoAfterCr & afterLf);
        if (g == 0)
            S |= 1;
        cr1 = C >> 63;
        cr2 = (C >> 62) & 1;
        lf1 = LF >> 63;

        if (inner) {
            const std::uint64_t lineEndLf = afterCr & LF;
            const std::uint64_t B = ~C & ~lineEndLf & ~inSet64(q, innerTable);
            std::uint64_t sum = 0, r = 0;
            const bool o1 = __builtin_add_overflow(~C, B, &sum);
            const bool o2 = __builtin_add_overflow(sum, carry, &r);
            carry = o1 || o2;
            for (std::uint64_t clean = C & ~r; clean != 0; clean &= clean - 1) {
                const int c = std::countr_zero(clean);
                const std::uint64_t upTo =
                    S & (c == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << c) - 1);
                const std::size_t start =
                    upTo ? g + 63 - static_cast<std::size_t>(std::countl_zero(upTo)) : lastStart;
                const std::size_t end = g + static_cast<std::size_t>(c);
                if (start < end && end <= len)
                    lines.emplace_back(base + start, end - start);
            }
        } else {
            std::uint64_t keep = S;
            for (std::size_t k = 0; k < places; ++k)
                keep &= inSet64(q + placeAt[k], placeTable[k]);
            for (; keep != 0; keep &= keep - 1) {
                const std::size_t start = g + static_cast<std::size_t>(std::countr_zero(keep));
                if (start >= len)
                    break;
                const void *cr = std::memchr(base + start, '\r', len - start);
                const std::size_t end =
                    cr ? static_cast<std::size_t>(static_cast<const char *>(cr) - base) : len;
                if (start < end)
                    lines.emplace_back(base + start, end - start);
            }
        }
        if (S)
            lastStart = g + 63 - static_cast<std::size_t>(std::countl_zero(S));
    }
}

bool haveAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

#endif

} // namespace

bool sieveSkipsLines() {
#ifdef PELORIN_SIEVE_AVX2
    return haveAvx2();
#else
    return false;
#endif
}

bool lineStartMayPass(const LineSieve &sieve, std::string_view start) {
    const auto *b = reinterpret_cast<const unsigned char *>(start.data());
    if (sieve.inner) {
        const ByteSet &in = *sieve.inner;
        return std::all_of(b, b + start.size(), [&in](unsigned char c) { return in[c]; });
    }
    return std::all_of(sieve.head.begin(), sieve.head.end(), [&](const LineSieve::Place &p) {
        return p.at >= start.size() || p.set[b[p.at]];
    });
}

void sieveLines(std::string_view text, const LineSieve &sieve,
                std::vector<std::string_view> &lines) {
    if (const std::size_t eof = text.find('\x1a'); eof != std::string_view::npos)
        text = text.substr(0, eof);
#ifdef PELORIN_SIEVE_AVX2
    if (haveAvx2() && (sieve.inner || !sieve.head.empty())) {
        sieveAvx2(text, sieve, lines);
        return;
    }
#endif
    allLines(text, lines);
}

} // namespace pelorin::textfile
