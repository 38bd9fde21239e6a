/*
 * Keeps the appearance settings in one section of an ini file. settingsFilePath() builds a path,
 * while the read and write functions work on whichever path they are given. Both spell out the
 * same key names, so a new field needs a line in each.
 */
#include "settings/AppearanceSettings.h"

#include "settings/ProfileFile.h"

#include <system_error>

namespace pelorin {
namespace {

constexpr std::string_view kSection = "Options";

} // namespace

std::filesystem::path settingsFilePath() {
    std::error_code ec;
    // The error_code overload reports a failure in ec instead of throwing.
    const std::filesystem::path dir = std::filesystem::current_path(ec);
    // Without a current directory (it was removed) the name alone still names the file the
    // system would look for, and the failure shows in the file operation itself.
    return ec ? std::filesystem::path("Pelorin.ini") : dir / "Pelorin.ini";
}

AppearanceSettings ReadAppearanceSettings(const std::filesystem::path &file) {
    const profile::IniFile ini(file);
    // A default-constructed object supplies the fallbacks, so they are kept in the struct's
    // initializers alone: without an RVColor key the result is 16777215, white.
    const AppearanceSettings defaults;
    AppearanceSettings s;
    s.RVFont = ini.readInteger(kSection, "RVFont", defaults.RVFont);
    s.RESFont = ini.readInteger(kSection, "RESFont", defaults.RESFont);
    s.GameFont = ini.readInteger(kSection, "GameFont", defaults.GameFont);
    s.RVColor = ini.readInteger(kSection, "RVColor", defaults.RVColor);
    s.RESColor = ini.readInteger(kSection, "RESColor", defaults.RESColor);
    s.GameColor = ini.readInteger(kSection, "GameColor", defaults.GameColor);
    s.FontName = ini.readString(kSection, "FontName", defaults.FontName);
    return s;
}

void WriteAppearanceSettings(const std::filesystem::path &file, const AppearanceSettings &s) {
    const profile::IniFile ini(file);
    // Nothing is rolled back: if GameFont fails, RVFont and RESFont are already stored.
    ini.writeInteger(kSection, "RVFont", s.RVFont);
    ini.writeInteger(kSection, "RESFont", s.RESFont);
    ini.writeInteger(kSection, "GameFont", s.GameFont);
    ini.writeInteger(kSection, "RVColor", s.RVColor);
    ini.writeInteger(kSection, "RESColor", s.RESColor);
    ini.writeInteger(kSection, "GameColor", s.GameColor);
    ini.writeString(kSection, "FontName", s.FontName);
}

} // namespace pelorin
