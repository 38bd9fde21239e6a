#include "editor/EditorDocument.h"

#include "platform/CharCase.h"
#include "platform/LocaleCompare.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

namespace pelorin::editor {
namespace {

// The sort keys of a list in one buffer, so that a million keys cost two allocations.
class SortKeys {
public:
    explicit SortKeys(const std::vector<std::string> &list) {
        m_spans.reserve(list.size());
        for (const std::string &word : list) {
            const std::string key = locale::sortKey(word);
            m_spans.push_back({m_bytes.size(), key.size()});
            m_bytes += key;
        }
    }
    std::string_view operator[](std::size_t i) const {
        const auto [offset, length] = m_spans[i];
        return std::string_view(m_bytes).substr(offset, length);
    }

    // The indices of the list in the order of their keys; equal keys keep their order.
    std::vector<std::size_t> order() const {
        std::vector<std::size_t> order(m_spans.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [this](std::size_t a, std::size_t b) { return (*this)[a] < (*this)[b]; });
        return order;
    }

private:
    std::string m_bytes;
    std::vector<std::pair<std::size_t, std::size_t>> m_spans;
};

std::vector<std::string> takeInOrder(std::vector<std::string> &list,
                                     const std::vector<std::size_t> &order) {
    std::vector<std::string> out;
    out.reserve(order.size());
    for (const std::size_t i : order)
        out.push_back(std::move(list[i]));
    return out;
}

} // namespace

bool isInLocaleOrder(const std::vector<std::string> &list) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (locale::CompareStringA(list[i - 1], list[i]) > 0)
            return false;
    }
    return true;
}

void sortInLocaleOrder(std::vector<std::string> &list) {
    // The dictionary file is kept in this order, so the check nearly always saves the sort.
    if (isInLocaleOrder(list))
        return;
    const SortKeys keys(list);
    list = takeInOrder(list, keys.order());
}

std::vector<std::string> sortedWithoutDuplicates(std::vector<std::string> lines) {
    const SortKeys keys(lines);
    std::vector<std::size_t> order = keys.order();
    // Equal keys are exactly the entries that compare equal; the stable order keeps the
    // first line of each group, the one a sequential insertion would have kept.
    const auto last =
        std::unique(order.begin(), order.end(),
                    [&keys](std::size_t a, std::size_t b) { return keys[a] == keys[b]; });
    order.erase(last, order.end());
    return takeInOrder(lines, order);
}

std::size_t lowerBound(const std::vector<std::string> &list, std::string_view word) {
    const auto it = std::lower_bound(list.begin(), list.end(), word,
                                     [](const std::string &entry, std::string_view w) {
                                         return locale::CompareStringA(entry, w) < 0;
                                     });
    return static_cast<std::size_t>(it - list.begin());
}

std::size_t upperBound(const std::vector<std::string> &list, std::string_view word) {
    const auto it = std::upper_bound(list.begin(), list.end(), word,
                                     [](std::string_view w, const std::string &entry) {
                                         return locale::CompareStringA(w, entry) < 0;
                                     });
    return static_cast<std::size_t>(it - list.begin());
}

void EditorDocument::open() {
    // Both files are read before anything changes, so a failure leaves no half-made lists.
    std::vector<std::string> words = textfile::readList(std::string(kWordsFileName));
    std::vector<std::string> newWords = textfile::readList(std::string(kNewWordsFileName));
    // A file not in the locale order is shown sorted: the grid's rows and the list's
    // entries then always hold the same words, so add and delete address the same word in
    // both.
    sortInLocaleOrder(words);
    newWords = sortedWithoutDuplicates(std::move(newWords));

    if (m_observer)
        m_observer->wordsAboutToBeReset();
    m_words = std::move(words);
    m_newWords = std::move(newWords);
    m_open = true;
    m_unsaved = false;
    if (m_observer)
        m_observer->wordsReset();
}

void EditorDocument::close() {
    if (m_observer)
        m_observer->wordsAboutToBeReset();
    // Swapped out, so that the memory of a big dictionary goes back at once.
    std::vector<std::string>().swap(m_words);
    std::vector<std::string>().swap(m_newWords);
    m_open = false;
    m_unsaved = false;
    if (m_observer)
        m_observer->wordsReset();
}

std::string_view EditorDocument::word(std::size_t index) const noexcept {
    return index < m_words.size() ? std::string_view(m_words[index]) : std::string_view();
}

std::string EditorDocument::lowerCasedWord(std::size_t index) const {
    return charcase::toLower(word(index));
}

EditorDocument::AddResult EditorDocument::add(std::string_view word) {
    if (!m_open)
        return {AddStatus::NotOpen};
    if (word.empty())
        return {AddStatus::Empty};
    if (word.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return {AddStatus::NotOneLine};
    const std::size_t at = lowerBound(m_words, word);
    if (at < m_words.size() && locale::CompareStringA(m_words[at], word) == 0)
        return {AddStatus::AlreadyPresent};

    // No entry compares equal, so the first entry not less than the word is also the first
    // one greater: the word's sorted place, and its index afterwards.
    if (m_observer)
        m_observer->wordAboutToBeInserted(at);
    m_words.insert(m_words.begin() + static_cast<std::ptrdiff_t>(at), std::string(word));
    if (m_observer)
        m_observer->wordInserted(at);

    const std::size_t newAt = lowerBound(m_newWords, word);
    if (newAt == m_newWords.size() || locale::CompareStringA(m_newWords[newAt], word) != 0)
        m_newWords.insert(m_newWords.begin() + static_cast<std::ptrdiff_t>(newAt),
                          std::string(word));

    m_unsaved = true;
    return {AddStatus::Added, at};
}

bool EditorDocument::remove(std::size_t index) {
    if (!m_open || index >= m_words.size())
        return false;
    if (m_observer)
        m_observer->wordAboutToBeRemoved(index);
    m_words.erase(m_words.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_observer)
        m_observer->wordRemoved(index);
    m_unsaved = true;
    return true;
}

std::optional<std::size_t> EditorDocument::find(std::string_view text) const {
    // EditorWords is always in the locale order, where equal entries stand together: the
    // first of them is the first from the top that compares equal.
    const std::size_t at = lowerBound(m_words, text);
    if (at < m_words.size() && locale::CompareStringA(m_words[at], text) == 0)
        return at;
    return std::nullopt;
}

void EditorDocument::save() {
    if (!m_open)
        return;
    textfile::writeList(std::string(kWordsFileName), m_words);
    textfile::writeList(std::string(kNewWordsFileName), m_newWords);
    m_unsaved = false;
}

} // namespace pelorin::editor
