#pragma once

#include "dictionary/WordList.h"

#include <cstddef>
#include <string_view>

namespace pelorin {

// The insertion walk alone: the first slot from 1 on whose entry is not empty and compares
// greater than `word` under the locale comparison, so that the word goes after its equals;
// list.size() when there is none. It is exactly the slot that comparing every entry with
// CompareStringA in turn finds, on any list, in order or not; most entries are decided from
// a table of collation weights without the collator. The adds themselves walk with
// PlaceOfWord (dictionary/Dictionary.h), which finds the same slot and also whether an
// entry equals the word; this one stops at the slot, for the benchmarks' walk.
std::size_t InsertionSlot(const WordList &list, std::string_view word);

} // namespace pelorin
