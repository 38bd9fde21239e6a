#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// A thesaurus in the system's format of an index and a data file (Debian's mythes
// packages, in /usr/share/mythes): the index "WORD|OFFSET" per line after a line naming the
// encoding and one giving the count; the data file, at each offset, "WORD|N" and N lines
// "(PART OF SPEECH)|SYNONYM|SYNONYM...". Read at run time where the system keeps it, never
// copied. Only UTF-8 thesauri are read.
struct Thesaurus {
    std::filesystem::path index, data;
};

// The Russian thesaurus in `folder` (th_ru_RU*.idx with its .dat), or nothing.
std::optional<Thesaurus> FindThesaurus(const std::filesystem::path &folder = "/usr/share/mythes");

struct Meaning {
    std::string label;                 // as the thesaurus gives it, without the brackets
    std::vector<std::string> synonyms; // UTF-8
};

// The meanings of the word (UTF-8, any case; a word with ё is also looked for with е), or
// nothing when the thesaurus lacks it. An unreadable file is an InOutError; a file that is
// not such a thesaurus reads as one that lacks the word.
std::optional<std::vector<Meaning>> LookUpSynonyms(const Thesaurus &thesaurus,
                                                   std::string_view word);

} // namespace pelorin
