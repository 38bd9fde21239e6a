/*
 * Keeps one on/off flag as an integer in the settings file.
 */
#include "settings/GameSettings.h"

#include "settings/ProfileFile.h"

namespace pelorin {
namespace {

constexpr std::string_view kSection = "Game";
constexpr std::string_view kShowReview = "ShowReview";

} // namespace

bool ReadShowReview(const std::filesystem::path &file) {
    // The default 1 makes a missing key read as on; 2 or -1 does too.
    return profile::IniFile(file).readInteger(kSection, kShowReview, 1) != 0;
}

void WriteShowReview(const std::filesystem::path &file, bool on) {
    profile::IniFile(file).writeInteger(kSection, kShowReview, on ? 1 : 0);
}

} // namespace pelorin
