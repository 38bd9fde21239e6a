/*
 * Stores the letter rules as an integer through IniFile, with no copy cached between calls.
 */
#include "settings/LetterSettings.h"

#include "settings/ProfileFile.h"
#include "settings/ProgramSection.h"

namespace pelorin {
namespace {

constexpr std::string_view kYoAsE = "YoAsE";

} // namespace

LetterRules ReadLetterRules(const std::filesystem::path &file) {
    LetterRules rules;
    // Text that is no integer, such as "yes", gives the default 0, so off.
    rules.yoAsE = profile::IniFile(file).readInteger(kProgramSection, kYoAsE, 0) != 0;
    return rules;
}

void WriteLetterRules(const std::filesystem::path &file, LetterRules rules) {
    profile::IniFile(file).writeInteger(kProgramSection, kYoAsE, rules.yoAsE ? 1 : 0);
}

} // namespace pelorin
