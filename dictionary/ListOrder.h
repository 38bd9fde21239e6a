#pragma once

#include "dictionary/WordList.h"

#include <cstdint>
#include <vector>

namespace pelorin {

// The order in which a result list shows the words of a search.
enum class ListOrder {
    Alphabet,   // as the search found them: the order of the dictionary
    Length,     // longest first; words of one length in the order they were found
    Commonness, // commonest first (dictionary/Commonness.h); words of one count, and the rare
                // ones, in the order they were found
};

// Reorders `slots` (slots of `words`) longest first, keeping the order of equal lengths.
// Lengths count bytes, as everywhere. Linear in the number of slots.
void OrderLongestFirst(const WordList &words, std::vector<std::int32_t> &slots);

} // namespace pelorin
