#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows code page 1251, the encoding of every word and text file of the program.
// Every one of the 256 bytes maps to one Unicode code point; the byte 0x98, which the
// code page leaves undefined, maps to U+0098 so that it survives a round trip.
namespace pelorin::cp1251 {

char16_t toUnicode(unsigned char byte) noexcept;

// The byte for a code point, or nothing when the code page cannot hold it.
std::optional<unsigned char> fromUnicode(char32_t codePoint) noexcept;

std::string toUtf8(std::string_view bytes);

// Appends the UTF-8 form of one code point (any, not only those of the code page); one that
// UTF-8 cannot hold (a surrogate, a value above U+10FFFF) is appended as U+FFFD.
void appendUtf8(std::string &out, char32_t codePoint);

// Converts UTF-8 text. Fails on malformed UTF-8 or on a character the code page cannot
// hold; then `badChar` (when given) receives that character (U+FFFD for malformed input).
std::optional<std::string> fromUtf8(std::string_view utf8, char32_t *badChar = nullptr);

// The code points of valid UTF-8, whatever the code page can hold; nothing for malformed
// UTF-8 (overlong forms, surrogates, values above U+10FFFF, cut-short sequences).
std::optional<std::u32string> decodeUtf8(std::string_view utf8);

std::u16string toUtf16(std::string_view bytes);
std::optional<std::string> fromUtf16(std::u16string_view text, char32_t *badChar = nullptr);

} // namespace pelorin::cp1251
