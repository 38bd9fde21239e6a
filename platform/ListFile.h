#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The list files' line rules: the editor's lists and the saved word lists, read and written
// whole (the UTF-8 form of a saved list is in platform/Utf8List.h). Reading fails with
// "Не могу открыть файл %s", writing with "Не могу создать файл %s".
namespace pelorin::textfile {

// Lines end at CR, LF or CR LF; a byte 0 ends the text; a final line end adds no line.
std::vector<std::string> splitList(std::string_view text);
std::vector<std::string> readList(const std::filesystem::path &name);

// Writes every line followed by CR LF; an empty list gives an empty file.
void writeList(const std::filesystem::path &name, const std::vector<std::string> &lines);
void writeListBytes(const std::filesystem::path &name, std::string_view bytes);

} // namespace pelorin::textfile
