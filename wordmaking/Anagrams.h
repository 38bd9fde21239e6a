#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pelorin {

// Anagrams of several words: every set of up to `maxWords` words that together use every
// letter of the source exactly once. Blanks of the source are no letters; a word with a
// blank takes no part. Words compare upper-cased: a word the list holds in two cases, or
// twice, is one word, and each set is given once, its words in the order the list first
// named them (the sets in that order too). A set may hold a word twice when the source has
// the letters for both.
class AnagramSearch {
public:
    AnagramSearch(std::string_view source, std::size_t maxWords, std::size_t minLength);

    // True when the word (code page 1251, any case) can be part of a set: no longer than the
    // source, at least minLength characters, of the source's letters only. For a scan that
    // offers every word of a file.
    bool mayUse(std::string_view word) const;
    // True when a word that starts so may be usable (its start is no longer than the source
    // and of its letters).
    bool mayStart(std::string_view start) const;
    // True when the upper-cased byte is a letter of the source.
    bool hasLetter(unsigned char upperByte) const noexcept { return m_indexOf[upperByte] != 0; }
    // Offers a word of the list, in list order; a word that cannot be part of a set, or that
    // was offered before (upper-cased), is passed over.
    void offer(std::string_view word);

    // Calls `sink` once per set with its words upper-cased.
    using SetSink = std::function<void(const std::vector<std::string_view> &set)>;
    void run(const SetSink &sink) const;

private:
    struct Walk;

    std::string m_letters;                // the source's distinct letters, upper-cased
    std::vector<unsigned char> m_indexOf; // per upper-cased byte: its letter index + 1, or 0
    std::string m_counts;                 // the source's count of each letter
    std::size_t m_length = 0, m_maxWords, m_minLength;
    std::vector<std::string> m_words;      // the usable words, upper-cased
    std::vector<std::string> m_wordCounts; // per word: its count of each letter
    std::unordered_map<std::string, std::vector<std::size_t>> m_byCounts; // counts -> words
    std::unordered_set<std::string> m_seen; // the usable words offered so far, upper-cased
};

} // namespace pelorin
