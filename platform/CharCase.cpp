/*
 * Two byte tables, built once on first use by taking each byte to Unicode, changing its case there
 * and coming back, serve every function here by plain indexing.
 */
#include "platform/CharCase.h"

#include "platform/Cp1251.h"

#include <array>
#include <unicode/uchar.h>

namespace pelorin::charcase {
namespace {

struct Tables {
    std::array<unsigned char, 256> up{};
    std::array<unsigned char, 256> low{};
    Tables() {
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const char32_t cp = cp1251::toUnicode(byte);
            const auto u = cp1251::fromUnicode(static_cast<char32_t>(u_toupper(cp)));
            const auto l = cp1251::fromUnicode(static_cast<char32_t>(u_tolower(cp)));
            // Byte 0xE0 is U+0430, whose capital U+0410 gives 0xC0; byte 0xB5 (U+00B5) has its
            // capital at U+039C, which the code page lacks, so it keeps itself.
            up[b] = u ? *u : byte;
            low[b] = l ? *l : byte;
        }
    }
};

const Tables &tables() {
    static const Tables t;
    return t;
}

} // namespace

unsigned char upper(unsigned char byte) noexcept { return tables().up[byte]; }
unsigned char lower(unsigned char byte) noexcept { return tables().low[byte]; }
const unsigned char *upperTable() noexcept { return tables().up.data(); }

void CharUpperBuffA(std::string &text) noexcept {
    const auto &t = tables().up;
    // Where char is signed, bytes from 0x80 are negative, so the index needs the cast to unsigned
    // char.
    for (char &c : text)
        c = static_cast<char>(t[static_cast<unsigned char>(c)]);
}

void CharLowerBuffA(std::string &text) noexcept {
    const auto &t = tables().low;
    for (char &c : text)
        c = static_cast<char>(t[static_cast<unsigned char>(c)]);
}

std::string toUpper(std::string_view text) {
    std::string s(text);
    CharUpperBuffA(s);
    return s;
}

std::string toLower(std::string_view text) {
    std::string s(text);
    CharLowerBuffA(s);
    return s;
}

} // namespace pelorin::charcase
