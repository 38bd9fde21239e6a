#pragma once

#include "settings/ColorValue.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace pelorin {

// The looks of the six word boxes of the main window, as the settings file "Pelorin.ini"
// keeps them in its section "Options". Colours are colour values (settings/ColorValue.h);
// the typeface name is code page 1251 text, and an empty one leaves the boxes' typefaces as
// they are.
struct AppearanceSettings {
    std::int32_t RVFont = colorvalue::kWindowText;   // text of the results boxes
    std::int32_t RESFont = colorvalue::kWindowText;  // text of the source-word boxes
    std::int32_t GameFont = colorvalue::kWindowText; // text of the player's boxes
    std::int32_t RVColor = colorvalue::kWhite;       // background of the results boxes
    std::int32_t RESColor = colorvalue::kWhite;      // background of the source-word boxes
    std::int32_t GameColor = colorvalue::kWhite;     // background of the player's boxes
    std::string FontName = "Arial";                  // typeface of all six boxes

    friend bool operator==(const AppearanceSettings &, const AppearanceSettings &) = default;
};

// The settings file: "Pelorin.ini" in the directory that is current at the moment of the
// call (so a changed current directory is followed at once).
std::filesystem::path settingsFilePath();

// Every key with its default when the file, the section or the key is missing; a colour
// that is not a whole 32-bit integer also reads as its default. Never fails.
AppearanceSettings ReadAppearanceSettings(const std::filesystem::path &file);

// Writes the seven keys, one at a time, in the order RVFont, RESFont, GameFont, RVColor,
// RESColor, GameColor, FontName, keeping the rest of the file. Fails with
// "Не могу записать в <file>" at the first key that cannot be written; the keys after it
// are not written.
void WriteAppearanceSettings(const std::filesystem::path &file, const AppearanceSettings &s);

} // namespace pelorin
