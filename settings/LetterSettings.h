#pragma once

#include "dictionary/LetterRules.h"

#include <filesystem>

namespace pelorin {

// The letter rules of the searches, kept in the settings file in the program's own section
// (settings/ProgramSection.h): the key "YoAsE", 1 when Ё and Е count as one letter. A missing file,
// section or key, and any value but a whole number other than 0, read as off. Reading never fails.
LetterRules ReadLetterRules(const std::filesystem::path &file);

// Writes "YoAsE" as 1 or 0, keeping the rest of the file; fails with
// "Не могу записать в <file>".
void WriteLetterRules(const std::filesystem::path &file, LetterRules rules);

} // namespace pelorin
