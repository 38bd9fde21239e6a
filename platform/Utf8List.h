#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Word lists for the editors and tools of platforms whose text is UTF-8: the same lines as
// the program's own list files, converted from code page 1251, each followed by LF.
namespace pelorin::textfile {

// Every line converted to UTF-8 and followed by LF; an empty list gives no bytes. A byte
// that the code page leaves undefined (0x98) becomes U+0098, as on the screen.
std::string joinLinesUtf8(const std::vector<std::string> &lines);

// Writes the file as writeList does (replaced atomically), in UTF-8 with LF line ends; fails
// with "Не могу создать файл %s".
void writeListUtf8(const std::filesystem::path &name, const std::vector<std::string> &lines);

} // namespace pelorin::textfile
