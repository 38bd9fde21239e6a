#include "dictionary/ListOrder.h"

#include <algorithm>

namespace pelorin {

void OrderLongestFirst(const WordList &words, std::vector<std::int32_t> &slots) {
    if (slots.size() < 2)
        return;
    std::vector<std::uint32_t> lengths(slots.size());
    std::uint32_t longest = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        lengths[i] = words.spans()[static_cast<std::size_t>(slots[i])].length;
        longest = std::max(longest, lengths[i]);
    }

    // A counting sort over the lengths: stable, and one pass each way. A list with an
    // absurdly long entry takes the comparison sort instead of a bucket per byte.
    constexpr std::uint32_t kMostBuckets = 1u << 16;
    std::vector<std::int32_t> ordered(slots.size());
    if (longest >= kMostBuckets) {
        std::vector<std::size_t> at(slots.size());
        for (std::size_t i = 0; i < at.size(); ++i)
            at[i] = i;
        std::stable_sort(at.begin(), at.end(),
                         [&](std::size_t a, std::size_t b) { return lengths[a] > lengths[b]; });
        for (std::size_t i = 0; i < at.size(); ++i)
            ordered[i] = slots[at[i]];
    } else {
        // start[n]: where the words of length n begin, the longest first.
        std::vector<std::size_t> start(static_cast<std::size_t>(longest) + 2, 0);
        for (const std::uint32_t n : lengths)
            ++start[longest - n + 1];
        for (std::size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        for (std::size_t i = 0; i < slots.size(); ++i)
            ordered[start[longest - lengths[i]]++] = slots[i];
    }
    slots = std::move(ordered);
}

} // namespace pelorin
