#pragma once

#include <string_view>

namespace pelorin {

// The program's own section of the settings file, "Pelorin", beside the appearance section
// "Options", which stays exactly as the options dialog writes it. It holds the word lists'
// order (settings/ListSettings.h), the letter rules (settings/LetterSettings.h) and the list
// in use (settings/DictionarySettings.h).
inline constexpr std::string_view kProgramSection = "Pelorin";

} // namespace pelorin
