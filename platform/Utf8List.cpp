/*
 * Converts code page 1251 lines into one UTF-8 string and hands it to writeListBytes.
 */
#include "platform/Utf8List.h"

#include "platform/Cp1251.h"
#include "platform/ListFile.h"

namespace pelorin::textfile {

std::string joinLinesUtf8(const std::vector<std::string> &lines) {
    std::string bytes;
    // An estimate: a three-letter line counts 7 bytes, and a longer result only makes the string
    // grow.
    std::size_t size = 0;
    for (const std::string &line : lines)
        size += 2 * line.size() + 1; // a Cyrillic letter takes two bytes
    bytes.reserve(size);
    for (const std::string &line : lines) {
        bytes += cp1251::toUtf8(line);
        bytes += '\n';
    }
    return bytes;
}

void writeListUtf8(const std::filesystem::path &name, const std::vector<std::string> &lines) {
    writeListBytes(name, joinLinesUtf8(lines));
}

} // namespace pelorin::textfile
