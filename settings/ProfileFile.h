#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Initialisation files: text in code page 1251, "[Section]" lines followed by "key=value"
// lines. The two profile functions are the program's stand-ins for the system's; IniFile is
// the settings-file layer on top of them.
namespace pelorin::profile {

// The longest value the reader returns; a longer one is cut to this many characters.
inline constexpr std::size_t kMaxValueLength = 2047;

// The value of `key` in `section` of the file, or `defaultValue` without its trailing blanks
// when the file, the section or the key is missing or the file cannot be read.
//
// Blanks are the space, the tab, the vertical tab and the form feed. Lines end at CR LF, at
// CR or at LF. A line whose first non-blank character is "[" is a section line; its name
// runs to the first "]" (or to the end of the line), without the blanks around it. Any
// other line of a section that holds "=" after a non-blank name is a key line. Section and
// key names match without regard to case and to the blanks around them. The
// value is the text after the first "=", without the blanks around it and without a pair of
// matching quotes (" or ') around the whole of it. The first matching key of the first
// matching section counts; lines before the first section belong to none.
std::string GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                     std::string_view defaultValue,
                                     const std::filesystem::path &file);

// Sets `key` in `section` to `value`; false when the file cannot be read or written.
//
// The file and the section are created when missing (a new section goes to the end of the
// file); an existing key gets its new value in its own line, keeping the name as written
// there; a new key goes after the last non-empty line of the section. Every other byte of
// the file stays as it was. The lines written end with CR LF, and the file is replaced
// atomically.
bool WritePrivateProfileStringA(std::string_view section, std::string_view key,
                                std::string_view value, const std::filesystem::path &file);

// A whole 32-bit integer: leading spaces, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X". Hexadecimal numbers take the whole
// 32 bits ("$80000008" is -2147483640); a decimal one must lie in the signed range. Nothing
// for any other text.
std::optional<std::int32_t> parseInteger(std::string_view text);

// The settings-file layer: one key per call, the file never held open. Reading never fails;
// a value that cannot be written fails with "Не могу записать в <file>".
class IniFile {
public:
    explicit IniFile(std::filesystem::path file) : m_file(std::move(file)) {}

    const std::filesystem::path &fileName() const { return m_file; }

    // The value as the profile reader returns it; the default only when the key is missing.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // The default also for a value that is not a whole 32-bit integer.
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value) const;
    // In decimal, with a minus sign when negative.
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value) const;

private:
    std::filesystem::path m_file;
};

} // namespace pelorin::profile
