/*
 * Turns list files into lines and back: reading loads all bytes before splitting, writing joins
 * all lines before replacing the file, and both restate an InOutError under the list's name.
 */
#include "platform/ListFile.h"

#include "platform/DictionaryLines.h"
#include "platform/InOutError.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;

namespace pelorin::textfile {

std::vector<std::string> splitList(std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t stop = text.find_first_of("\r\n", pos);
        if (stop == std::string_view::npos)
            stop = text.size();
        lines.emplace_back(text.substr(pos, stop - pos));
        pos = stop;
        // CR is tried before LF, so CR LF is one line end but LF CR is two: "a\r\n\nb" gives "a",
        // "" and "b".
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return lines;
}

std::vector<std::string> readList(const fs::path &name) {
    std::string bytes;
    try {
        bytes = readBytes(name);
    } catch (const InOutError &) {
        // No cause is passed on, so the caller learns only which file failed.
        throw InOutError::cannotOpen(name);
    }
    return splitList(bytes);
}

void writeListBytes(const fs::path &name, std::string_view bytes) {
    try {
        replaceBytes(name, bytes);
    } catch (const InOutError &) {
        throw InOutError::cannotCreate(name);
    }
}

void writeList(const fs::path &name, const std::vector<std::string> &lines) {
    // The views borrow the strings of `lines`, so no text is copied here.
    std::vector<std::string_view> views(lines.begin(), lines.end());
    writeListBytes(name, joinLines(views));
}

} // namespace pelorin::textfile
