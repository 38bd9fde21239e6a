/*
 * One comparer built for the word serves the whole linear walk; empty slots are skipped, so none
 * is ever returned.
 */
#include "dictionary/InsertionWalk.h"

#include "platform/LocaleCompare.h"

namespace pelorin {

std::size_t InsertionSlot(const WordList &list, std::string_view word) {
    const locale::CompareToWord compare(word);
    const std::size_t n = list.size();
    for (std::size_t j = 1; j < n; ++j)
        if (!list.isEmpty(j) && compare.compare(list[j]) > 0)
            return j;
    return n;
}

} // namespace pelorin
