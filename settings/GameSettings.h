#pragma once

#include <filesystem>

namespace pelorin {

// The game's own section of the settings file, "Game": the key "ShowReview", 1 when the
// review window comes up after each game (the default), 0 when it does not. A missing file,
// section or key reads as on, as does any value but a whole number; 0 alone turns it off.
// Reading never fails.
bool ReadShowReview(const std::filesystem::path &file);

// Writes "ShowReview" as 1 or 0, keeping the rest of the file; fails with
// "Не могу записать в <file>".
void WriteShowReview(const std::filesystem::path &file, bool on);

} // namespace pelorin
