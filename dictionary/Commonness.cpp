/*
 * Turns tab-separated text into a table of word counts and ranks word-list slots by it. Reading
 * and lookup fold words through the same charcase::toLower; if only one of them changed, words
 * would silently count as 0.
 */
#include "dictionary/Commonness.h"

#include "platform/CharCase.h"
#include "platform/DictionaryLines.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <charconv>

namespace pelorin {

Commonness Commonness::read(const std::filesystem::path &file) {
    Commonness c;
    const std::string bytes = textfile::readBytes(file);
    textfile::forEachLine(bytes, [&](std::string_view line) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0)
            return;
        std::uint64_t n = 0;
        const std::string_view digits = line.substr(tab + 1);
        // The number must fill the rest of the line: "12x" stops at the x and is dropped, as is a
        // value too large for 64 bits.
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (ec != std::errc() || end != digits.data() + digits.size() || n == 0)
            return;
        auto [it, added] = c.m_counts.emplace(charcase::toLower(line.substr(0, tab)), n);
        // Lines that differ only in case share a key, and the larger count wins: 5 then 9 keeps 9.
        if (!added)
            it->second = std::max(it->second, n);
    });
    return c;
}

std::uint64_t Commonness::count(std::string_view word) const {
    const auto it = m_counts.find(charcase::toLower(word));
    return it == m_counts.end() ? 0 : it->second;
}

void Commonness::orderCommonestFirst(const WordList &words,
                                     std::vector<std::int32_t> &slots) const {
    std::vector<std::pair<std::uint64_t, std::int32_t>> keyed;
    keyed.reserve(slots.size());
    for (const std::int32_t s : slots)
        keyed.emplace_back(count(words[static_cast<std::size_t>(s)]), s);
    // Stability keeps ties in place: slots 4, 7, 9 with counts 0, 3, 0 become 7, 4, 9.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        slots[i] = keyed[i].second;
}

std::filesystem::path CommonnessFileBeside(const std::filesystem::path &list) {
    return list.parent_path() / "Commonness.txt";
}

} // namespace pelorin
