#pragma once

#include "dictionary/ListOrder.h"

#include <filesystem>

namespace pelorin {

// The settings of the word lists, kept in the settings file in the program's own section
// (settings/ProgramSection.h):
//
//     [Pelorin]
//     Order=Length
//
// "Order" is "Alphabet" (the default), "Length" or "Frequency", in any letter case; any other
// value, and a missing key, section or file, read as "Alphabet".
ListOrder ReadListOrder(const std::filesystem::path &file);

// Writes the one key, keeping every other byte of the file; fails with
// "Не могу записать в <file>".
void WriteListOrder(const std::filesystem::path &file, ListOrder order);

} // namespace pelorin
