#pragma once

#include "dictionary/WordList.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelorin {

// How common the words of the lists are: Commonness.txt beside the installed lists, one line
// per word that the frequency list counts, "WORD<TAB>COUNT", code page 1251, CR LF. A word
// without a line is rare. The counts order the words; what a user sees is at most a tier
// (commonnessTier), never the count, which the corpus gives only roughly.
class Commonness {
public:
    Commonness() = default;
    // Reads the file; a missing file is an InOutError like any other (the caller decides
    // whether that matters). Lines without a tab or with a count that is no number are
    // passed over.
    static Commonness read(const std::filesystem::path &file);

    bool empty() const noexcept { return m_counts.empty(); }
    // The count of the word (any case), 0 for a rare one.
    std::uint64_t count(std::string_view word) const;

    // The tiers shown: 1 among the thousand commonest, 2 among the next nine thousand, 3
    // counted, 4 rare.
    int tier(std::string_view word) const;

    // Reorders `slots` (slots of `words`) commonest first; words of one count, the rare ones
    // among them, keep their order.
    void orderCommonestFirst(const WordList &words, std::vector<std::int32_t> &slots) const;

private:
    std::unordered_map<std::string, std::uint64_t> m_counts; // lower-cased word -> count
    std::uint64_t m_tier1 = 0, m_tier2 = 0;                  // the least counts of tiers 1 and 2
};

// The file beside a list: Commonness.txt in its folder.
std::filesystem::path CommonnessFileBeside(const std::filesystem::path &list);

} // namespace pelorin
