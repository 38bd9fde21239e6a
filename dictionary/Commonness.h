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
// without a line is rare. The counts only order the words: a user never sees one, since the
// corpus gives them only roughly.
class Commonness {
public:
    Commonness() = default;
    // Reads the file; a missing file is an InOutError like any other (the caller decides
    // whether that matters). Lines without a tab or with a count that is no number are
    // passed over.
    static Commonness read(const std::filesystem::path &file);

    // The count of the word (any case), 0 for a rare one.
    std::uint64_t count(std::string_view word) const;

    // Reorders `slots` (slots of `words`) commonest first; words of one count, the rare ones
    // among them, keep their order.
    void orderCommonestFirst(const WordList &words, std::vector<std::int32_t> &slots) const;

private:
    std::unordered_map<std::string, std::uint64_t> m_counts; // lower-cased word -> count
};

// The file beside a list: Commonness.txt in its folder.
std::filesystem::path CommonnessFileBeside(const std::filesystem::path &list);

} // namespace pelorin
