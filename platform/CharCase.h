#pragma once

#include <string>
#include <string_view>

// Whole-word upper- and lower-casing of code page 1251 bytes, the program's stand-ins for
// CharUpperBuffA and CharLowerBuffA. Each byte maps through a 256-entry table derived from
// the Unicode case of its character; a byte whose case partner is outside the code page
// stays as it is. Ё and Е remain different letters.
namespace pelorin::charcase {

unsigned char upper(unsigned char byte) noexcept;
unsigned char lower(unsigned char byte) noexcept;

// The table itself, for loops that upper-case on the fly.
const unsigned char *upperTable() noexcept;

void CharUpperBuffA(std::string &text) noexcept;
void CharLowerBuffA(std::string &text) noexcept;

std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);

} // namespace pelorin::charcase
