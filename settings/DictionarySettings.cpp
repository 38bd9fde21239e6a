/*
 * Keeps the choice of word list as a kind and, for the user's own file, a name. Reading starts
 * from Main and leaves it only for "full" or for "file" with a name.
 */
#include "settings/DictionarySettings.h"

#include "settings/ProfileFile.h"
#include "settings/ProgramSection.h"

#include <algorithm>
#include <string>

namespace pelorin {
namespace {

constexpr std::string_view kKindKey = "Dictionary";
constexpr std::string_view kFileKey = "DictionaryFile";

// Changes A to Z alone, whatever the locale, so "FULL" compares equal to "full" and other bytes
// stay as they are.
std::string lowerAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return s;
}

} // namespace

DictionaryChoice ReadDictionaryChoice(const std::filesystem::path &settingsFile) {
    const profile::IniFile ini(settingsFile);
    const std::string kind = lowerAscii(ini.readString(kProgramSection, kKindKey, "Main"));
    DictionaryChoice choice;
    if (kind == "full") {
        choice.kind = DictionaryKind::Full;
    } else if (kind == "file") {
        const std::string file = ini.readString(kProgramSection, kFileKey, "");
        // An empty name leaves the choice at Main, so a File choice returned here has a name.
        if (!file.empty())
            choice = {DictionaryKind::File, file};
    }
    return choice;
}

void WriteDictionaryChoice(const std::filesystem::path &settingsFile,
                           const DictionaryChoice &choice) {
    const profile::IniFile ini(settingsFile);
    ini.writeString(kProgramSection, kKindKey,
                    choice.kind == DictionaryKind::Full   ? "Full"
                    : choice.kind == DictionaryKind::File ? "File"
                                                          : "Main");
    // Main and Full leave an earlier DictionaryFile in place; reading ignores it until the kind is
    // File again.
    if (choice.kind == DictionaryKind::File)
        ini.writeString(kProgramSection, kFileKey, choice.file.string());
}

} // namespace pelorin
