/*
 * Finds the sets of words that together use up exactly the letters of a source text, whose spaces
 * are ignored. The constructor reduces the source to a count per distinct letter, offer() stores
 * the words that fit within those counts, and run() searches the stored words for sets that leave
 * no letter over. Words have to be offered before run(), which sees only what is stored by then.
 */
#include "wordmaking/Anagrams.h"

#include "platform/CharCase.h"

#include <algorithm>

namespace pelorin {

AnagramSearch::AnagramSearch(std::string_view source, std::size_t maxWords, std::size_t minLength)
    : m_indexOf(256, 0), m_maxWords(maxWords), m_minLength(std::max<std::size_t>(minLength, 1)) {
    for (char c : charcase::toUpper(source)) {
        const auto b = static_cast<unsigned char>(c);
        if (b == ' ')
            continue;
        // Indexes are stored one too high, so that 0 can mean a letter the source lacks. For
        // "ABBA", A gets 1 and B gets 2, and m_counts ends as 2, 2.
        if (m_indexOf[b] == 0) {
            if (m_letters.size() == 255)
                continue; // more distinct bytes than a count index holds: never fits anyway
            m_letters += c;
            m_counts += '\0';
            m_indexOf[b] = static_cast<unsigned char>(m_letters.size());
        }
        char &count = m_counts[m_indexOf[b] - 1u];
        if (static_cast<unsigned char>(count) == 255)
            m_maxWords = 0; // counts are bytes: a source this long finds nothing
        ++count;
        ++m_length;
    }
}

bool AnagramSearch::mayUse(std::string_view word) const {
    return word.size() >= m_minLength && mayStart(word);
}

// Leaves the minimum length to mayUse(), so a short beginning of a word can be tested too.
bool AnagramSearch::mayStart(std::string_view word) const {
    if (word.size() > m_length)
        return false;
    std::string counts(m_counts.size(), '\0');
    for (char c : word) {
        const unsigned char k = m_indexOf[charcase::upper(static_cast<unsigned char>(c))];
        if (k == 0 || static_cast<unsigned char>(++counts[k - 1u]) >
                          static_cast<unsigned char>(m_counts[k - 1u]))
            return false;
    }
    return true;
}

void AnagramSearch::offer(std::string_view word) {
    if (m_maxWords == 0 || !mayUse(word))
        return;
    std::string upper = charcase::toUpper(word);
    if (!m_seen.insert(upper).second)
        return;
    // mayUse() has passed the word, so its letters have an index and the subtraction of 1 stays in
    // range.
    std::string counts(m_counts.size(), '\0');
    for (char c : upper)
        ++counts[m_indexOf[static_cast<unsigned char>(c)] - 1u];
    // Words with the same letters share one entry, their positions in ascending order.
    m_byCounts[counts].push_back(m_words.size());
    m_words.push_back(std::move(upper));
    m_wordCounts.push_back(std::move(counts));
}

// A depth-first walk over the words in list order, each set's words in non-decreasing
// order, so each set comes once. The last word of a set is not searched for: it is looked
// up by the letters left.
struct AnagramSearch::Walk {
    const AnagramSearch &s;
    const SetSink &sink;
    std::string left;
    std::vector<std::string_view> set;

    void from(std::size_t first, std::size_t leftLength) {
        if (const auto it = s.m_byCounts.find(left); it != s.m_byCounts.end()) {
            for (const std::size_t w : it->second) {
                // Earlier words are skipped, or the set of words 2 and 5 would come again as 5 and
                // 2.
                if (w < first)
                    continue;
                set.push_back(s.m_words[w]);
                sink(set);
                set.pop_back();
            }
        }
        // Going deeper means this word and at least one more: with m_maxWords 3 and two words
        // chosen, only the lookup above may complete the set.
        if (set.size() + 2 > s.m_maxWords)
            return;
        const std::size_t n = left.size();
        for (std::size_t w = first; w < s.m_words.size(); ++w) {
            const std::size_t length = s.m_words[w].size();
            // What is left must make at least one more word.
            if (length + s.m_minLength > leftLength)
                continue;
            const std::string &counts = s.m_wordCounts[w];
            std::size_t k = 0;
            while (k < n &&
                   static_cast<unsigned char>(counts[k]) <= static_cast<unsigned char>(left[k]))
                ++k;
            if (k < n)
                continue;
            for (k = 0; k < n; ++k)
                left[k] = static_cast<char>(left[k] - counts[k]);
            set.push_back(s.m_words[w]);
            // Starts at w, not w + 1, so a word may occur twice in a set.
            from(w, leftLength - length);
            set.pop_back();
            for (k = 0; k < n; ++k)
                left[k] = static_cast<char>(left[k] + counts[k]);
        }
    }
};

void AnagramSearch::run(const SetSink &sink) const {
    if (m_length == 0 || m_maxWords == 0)
        return;
    Walk walk{*this, sink, m_counts, {}};
    walk.from(0, m_length);
}

} // namespace pelorin
