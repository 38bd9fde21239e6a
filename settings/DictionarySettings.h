#pragma once

#include <filesystem>

namespace pelorin {

// The list the searches and the game use, kept in the settings file's own section
// (settings/ProgramSection.h):
//
//     [Pelorin]
//     Dictionary=File
//     DictionaryFile=/home/user/words.txt
//
// "Dictionary" is "Main" (Words.txt in the current directory, the default), "Full" (the
// wider list installed with the program) or "File" (DictionaryFile, a file of the user's),
// in any letter case; any other value, a File without a name, and a missing key, section or
// file read as "Main". The file's name is kept byte for byte as the system gives it.
enum class DictionaryKind { Main, Full, File };
struct DictionaryChoice {
    DictionaryKind kind = DictionaryKind::Main;
    std::filesystem::path file; // for File
};

DictionaryChoice ReadDictionaryChoice(const std::filesystem::path &settingsFile);
// Writes the keys, keeping every other byte of the file; fails with "Не могу записать в
// <file>".
void WriteDictionaryChoice(const std::filesystem::path &settingsFile,
                           const DictionaryChoice &choice);

} // namespace pelorin
