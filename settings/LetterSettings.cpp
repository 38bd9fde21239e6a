#include "settings/LetterSettings.h"

#include "settings/ProfileFile.h"

namespace pelorin {
namespace {

constexpr std::string_view kSection = "Pelorin";
constexpr std::string_view kYoAsE = "YoAsE";

} // namespace

LetterRules ReadLetterRules(const std::filesystem::path &file) {
    LetterRules rules;
    rules.yoAsE = profile::IniFile(file).readInteger(kSection, kYoAsE, 0) != 0;
    return rules;
}

void WriteLetterRules(const std::filesystem::path &file, LetterRules rules) {
    profile::IniFile(file).writeInteger(kSection, kYoAsE, rules.yoAsE ? 1 : 0);
}

} // namespace pelorin
