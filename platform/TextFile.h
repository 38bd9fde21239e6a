#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The program's text files: code page 1251 bytes, read and written whole.
//
// File names compare without regard to case, as on the file system the program was made
// for: opening a name finds the existing file whose name matches it in that folder, a
// rewrite keeps the existing file's name, and only a new file takes the name as given.
//
// Every write replaces its file atomically (a temporary file in the same folder, flushed,
// then renamed over the old one), so a crash or a full disk leaves either the old file or
// the new one, never half of one.
namespace pelorin::textfile {

// The existing file in name's folder whose name equals name's without regard to case; the
// name itself when it exists as given or nothing matches.
std::filesystem::path resolve(const std::filesystem::path &name);

// --- The line-by-line operations; they fail with InOutError::fromErrno. ---

// All bytes of the file.
std::string readBytes(const std::filesystem::path &name);

// Checks that the file can be opened for reading.
void checkReadable(const std::filesystem::path &name);

// Replaces (or creates) the file with exactly these bytes.
void replaceBytes(const std::filesystem::path &name, std::string_view bytes);

// Appends to an existing file; a missing file is an error ("Файл не найден").
void appendBytes(const std::filesystem::path &name, std::string_view bytes);

// The dictionary's line rules: a line ends at CR, and an LF directly after that CR belongs
// to the line end; an LF anywhere else is an ordinary character; byte 26 ends the text; the
// end of the text ends the last line. Calls f(line) for each line, in order.
template <typename F> void forEachLine(std::string_view text, F &&f) {
    std::size_t end = text.find('\x1a');
    if (end == std::string_view::npos)
        end = text.size();
    std::size_t pos = 0;
    while (pos < end) {
        std::size_t cr = text.find('\r', pos);
        if (cr == std::string_view::npos || cr > end)
            cr = end;
        f(text.substr(pos, cr - pos));
        pos = cr + 1;
        if (pos < end && text[pos] == '\n')
            ++pos;
    }
}

// The number of lines under the rules of forEachLine.
std::size_t countLines(std::string_view text);

// Every line followed by CR LF.
std::string joinLines(const std::vector<std::string_view> &lines);

// --- The whole-file list reader and writer; they fail with "Не могу открыть файл %s" and
// "Не могу создать файл %s". ---

// Lines end at CR, LF or CR LF; a byte 0 ends the text; a final line end adds no line.
std::vector<std::string> splitList(std::string_view text);
std::vector<std::string> readList(const std::filesystem::path &name);

// Writes every line followed by CR LF; an empty list gives an empty file.
void writeList(const std::filesystem::path &name, const std::vector<std::string> &lines);
void writeListBytes(const std::filesystem::path &name, std::string_view bytes);

} // namespace pelorin::textfile
