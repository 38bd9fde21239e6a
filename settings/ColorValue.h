#pragma once

#include <cstdint>

// Colour values as the settings file stores them: signed 32-bit integers in the platform's
// colour encoding.
//
// - 0 to 16777215: an RGB colour, red in the lowest byte, then green, then blue;
// - highest byte 128 (0x80) and lowest byte n: colour number n of the system's colour
//   scheme (8 is the colour of window text);
// - anything else (only a file edited by hand holds such a value) shows as the RGB colour of
//   its three lower bytes.
namespace pelorin::colorvalue {

inline constexpr std::int32_t kWhite = 16777215;
// System colour 8, the colour of window text: -2147483640.
inline constexpr std::int32_t kWindowText = static_cast<std::int32_t>(0x80000008u);

// The system's colour numbers that the program names.
inline constexpr int kSysWindow = 5;
inline constexpr int kSysWindowText = 8;

inline constexpr bool isRgb(std::int32_t value) {
    return value >= 0 && value <= 0xFFFFFF;
}

inline constexpr bool isSystemColor(std::int32_t value) {
    return (static_cast<std::uint32_t>(value) >> 24) == 0x80u;
}

// The number n of a system colour value.
inline constexpr int systemColorNumber(std::int32_t value) {
    return static_cast<int>(static_cast<std::uint32_t>(value) & 0xFFu);
}

inline constexpr std::int32_t systemColor(int number) {
    return static_cast<std::int32_t>(0x80000000u | (static_cast<std::uint32_t>(number) & 0xFFu));
}

inline constexpr std::int32_t rgb(int red, int green, int blue) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(red) & 0xFFu) |
                                     ((static_cast<std::uint32_t>(green) & 0xFFu) << 8) |
                                     ((static_cast<std::uint32_t>(blue) & 0xFFu) << 16));
}

// The channels of an RGB value (also of a value of neither kind: its three lower bytes).
inline constexpr int red(std::int32_t value) {
    return static_cast<int>(static_cast<std::uint32_t>(value) & 0xFFu);
}
inline constexpr int green(std::int32_t value) {
    return static_cast<int>((static_cast<std::uint32_t>(value) >> 8) & 0xFFu);
}
inline constexpr int blue(std::int32_t value) {
    return static_cast<int>((static_cast<std::uint32_t>(value) >> 16) & 0xFFu);
}

} // namespace pelorin::colorvalue
