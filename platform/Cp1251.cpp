/*
 * Converts text between code page 1251 bytes and Unicode by way of two single-character functions,
 * `toUnicode` and its inverse `fromUnicode`, which share the table `kHigh`. The string conversions
 * to Unicode cannot fail, since each byte has a code point. Those towards the code page stop at
 * the first character without a byte and return nothing, not the part converted so far. UTF-8
 * input is decoded and checked in one place, `decodeAt`, for both functions that read it.
 */
#include "platform/Cp1251.h"

#include <array>
#include <unicode/utf8.h>

namespace pelorin::cp1251 {
namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0455, 0x0405, 0x0457, // B8
};

} // namespace

void appendUtf8(std::string &out, char32_t cp) {
    char bytes[U8_MAX_LENGTH];
    std::size_t n = 0;
    bool bad = false;
    U8_APPEND(bytes, n, sizeof bytes, cp, bad);
    if (bad) { // a surrogate or a value above U+10FFFF, which UTF-8 cannot hold
        // The failed append may not be relied on for its output, so the count starts again; U+FFFD
        // takes three bytes and fits the buffer.
        n = 0;
        U8_APPEND_UNSAFE(bytes, n, 0xFFFD);
    }
    out.append(bytes, n);
}

char16_t toUnicode(unsigned char byte) noexcept {
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    // Byte 0xA8 gives index 0x28, the first entry of the row marked A8: U+0401.
    return kHigh[byte - 0x80];
}

std::optional<unsigned char> fromUnicode(char32_t cp) noexcept {
    if (cp < 0x80)
        return static_cast<unsigned char>(cp);
    if (cp >= 0x0410 && cp <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (cp - 0x0410));
    // The table is in byte order, not sorted by code point, so it is searched from end to end.
    for (unsigned i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string toUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes)
        appendUtf8(out, toUnicode(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// The code point of the UTF-8 sequence at in[i] and its length in bytes; 0 when the bytes
// there are no valid UTF-8 (an overlong form, a surrogate, a value above U+10FFFF, a
// sequence cut short).
std::size_t decodeAt(std::string_view in, std::size_t i, char32_t &cp) {
    // `i` is a copy that U8_NEXT moves past the sequence, so the caller must add the returned
    // length itself. A zero byte is valid and gives length 1, which keeps 0 free to mean failure.
    const std::size_t start = i;
    UChar32 c = 0;
    U8_NEXT(in.data(), i, in.size(), c);
    if (c < 0)
        return 0;
    cp = static_cast<char32_t>(c);
    return i - start;
}

} // namespace

// A leading byte order mark is not skipped: U+FEFF has no byte here, so it fails the conversion
// and is reported in `badChar`.
std::optional<std::string> fromUtf8(std::string_view in, char32_t *badChar) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    auto fail = [&](char32_t cp) -> std::optional<std::string> {
        if (badChar)
            *badChar = cp;
        return std::nullopt;
    };
    while (i < in.size()) {
        char32_t cp = 0;
        const std::size_t len = decodeAt(in, i, cp);
        if (len == 0)
            return fail(0xFFFD);
        const auto byte = fromUnicode(cp);
        if (!byte)
            return fail(cp);
        out += static_cast<char>(*byte);
        i += len;
    }
    return out;
}

std::optional<std::u32string> decodeUtf8(std::string_view in) {
    std::u32string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        char32_t cp = 0;
        const std::size_t len = decodeAt(in, i, cp);
        if (len == 0)
            return std::nullopt;
        out += cp;
        i += len;
    }
    return out;
}

std::u16string toUtf16(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = toUnicode(static_cast<unsigned char>(bytes[i]));
    return out;
}

std::optional<std::string> fromUtf16(std::u16string_view in, char32_t *badChar) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        // A surrogate pair never has a byte in the code page; it is joined so that `badChar` names
        // the whole character: 0xD83D 0xDE00 gives 0x1F600. An unpaired surrogate stays as it is
        // and is reported by its own value.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
            in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        }
        const auto byte = fromUnicode(cp);
        if (!byte) {
            if (badChar)
                *badChar = cp;
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
    }
    return out;
}

} // namespace pelorin::cp1251
