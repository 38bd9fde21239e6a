/*
 * Finds an installed Russian thesaurus and looks words up in it. A lookup reads the index and the
 * data file whole, scans the index for the word's byte offset, and parses the entry at that offset
 * in the data. The parsing works on views into those two buffers, and only the labels and synonyms
 * returned are copied out of them.
 */
#include "dictionary/Thesaurus.h"

#include "platform/CharCase.h"
#include "platform/Cp1251.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <charconv>

namespace pelorin {
namespace {

// The lines are views into `text`, which must outlive them. Empty lines are kept and a final line
// end adds none: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view withoutBom(std::string_view line) {
    if (line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    return line;
}

// There is at least one field, even for an empty line, so callers may take the first unchecked;
// "a||b" gives "a", "" and "b".
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t bar = line.find('|');
        out.push_back(line.substr(0, bar));
        if (bar == std::string_view::npos)
            return out;
        line.remove_prefix(bar + 1);
    }
}

// Lower case for a Russian word; other text as it is.
std::string lowered(std::string_view utf8) {
    // A word that doesn't fit the code page keeps its case, and so must match the index exactly.
    if (const auto bytes = cp1251::fromUtf8(utf8))
        return cp1251::toUtf8(charcase::toLower(*bytes));
    return std::string(utf8);
}

std::optional<std::vector<Meaning>> lookUp(const std::string &index, const std::string &data,
                                           const std::string &word) {
    const std::vector<std::string_view> idx = linesOf(index);
    if (idx.size() < 2 || withoutBom(idx[0]) != "UTF-8")
        return std::nullopt;
    std::optional<std::size_t> offset;
    for (std::size_t i = 2; i < idx.size() && !offset; ++i) {
        // Split at the last bar, since the offset is the final field. An entry whose number
        // doesn't parse is passed over and the scan goes on.
        const std::size_t bar = idx[i].rfind('|');
        if (bar == std::string_view::npos || idx[i].substr(0, bar) != word)
            continue;
        std::size_t at = 0;
        const std::string_view digits = idx[i].substr(bar + 1);
        if (std::from_chars(digits.data(), digits.data() + digits.size(), at).ec == std::errc())
            offset = at;
    }
    if (!offset || *offset >= data.size())
        return std::nullopt;
    const std::vector<std::string_view> lines = linesOf(std::string_view(data).substr(*offset));
    if (lines.empty())
        return std::nullopt;
    const std::vector<std::string_view> head = fields(lines[0]);
    std::size_t count = 0;
    // The offset must land on the word's own entry; an index that doesn't belong to this data file
    // fails here instead of giving another word's meanings.
    if (head.size() != 2 || head[0] != word ||
        std::from_chars(head[1].data(), head[1].data() + head[1].size(), count).ec != std::errc())
        return std::nullopt;
    std::vector<Meaning> meanings;
    for (std::size_t k = 1; k <= count && k < lines.size(); ++k) {
        std::vector<std::string_view> f = fields(lines[k]);
        Meaning m;
        std::string_view label = f[0];
        if (label.size() >= 2 && label.front() == '(' && label.back() == ')')
            label = label.substr(1, label.size() - 2);
        m.label = std::string(label);
        // Field 0 was the label. A meaning left without synonyms is still returned.
        for (std::size_t s = 1; s < f.size(); ++s)
            if (!f[s].empty() && f[s] != word)
                m.synonyms.emplace_back(f[s]);
        meanings.push_back(std::move(m));
    }
    return meanings;
}

} // namespace

std::optional<Thesaurus> FindThesaurus(const std::filesystem::path &folder) {
    // With an error code, a folder that can't be opened gives an empty walk rather than an
    // exception, and so no thesaurus.
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    for (const auto &entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("th_ru_RU") && entry.path().extension() == ".idx") {
            std::filesystem::path data = entry.path();
            data.replace_extension(".dat");
            if (std::filesystem::exists(data, ec))
                found.push_back(entry.path());
        }
    }
    if (found.empty())
        return std::nullopt;
    // The newest version names itself last (th_ru_RU_v2 after th_ru_RU).
    std::sort(found.begin(), found.end());
    // '.' sorts before '_', so th_ru_RU.idx precedes th_ru_RU_v2.idx and the latter is taken.
    std::filesystem::path data = found.back();
    data.replace_extension(".dat");
    return Thesaurus{found.back(), data};
}

std::optional<std::vector<Meaning>> LookUpSynonyms(const Thesaurus &thesaurus,
                                                   std::string_view word) {
    const std::string index = textfile::readBytes(thesaurus.index);
    const std::string data = textfile::readBytes(thesaurus.data);
    const std::string w = lowered(word);
    // The spelling as given goes first, so an entry written with ё wins over the one with е.
    if (auto found = lookUp(index, data, w))
        return found;
    // The thesaurus mostly writes ё as е.
    std::string e = w;
    // Ends because each pass removes one ё and puts in none.
    for (std::size_t at; (at = e.find("ё")) != std::string::npos;)
        e.replace(at, std::string_view("ё").size(), "е");
    return e == w ? std::nullopt : lookUp(index, data, e);
}

} // namespace pelorin
