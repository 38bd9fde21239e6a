#include "editor/EditorDocument.h"

#include "dictionary/DictionaryStore.h"
#include "platform/CharCase.h"
#include "platform/DictionaryLines.h"
#include "platform/InOutError.h"
#include "platform/ListFile.h"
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

std::vector<std::string> mergedWords(std::vector<std::string> current,
                                     const std::map<std::string, int> &changes) {
    sortInLocaleOrder(current);
    std::map<std::string_view, int> toDrop;
    for (const auto &[word, change] : changes) {
        if (change < 0)
            toDrop.emplace(word, -change);
    }
    std::vector<std::string> kept;
    if (toDrop.empty()) {
        kept = std::move(current);
    } else {
        kept.reserve(current.size());
        for (std::string &line : current) {
            const auto it = toDrop.find(line);
            if (it != toDrop.end() && it->second > 0) {
                --it->second;
                continue;
            }
            kept.push_back(std::move(line));
        }
    }

    std::vector<std::string> adds;
    for (const auto &[word, change] : changes) {
        if (change <= 0)
            continue;
        const std::size_t at = lowerBound(kept, word);
        if (at == kept.size() || locale::CompareStringA(kept[at], word) != 0)
            adds.push_back(word);
    }
    if (adds.empty())
        return kept;
    sortInLocaleOrder(adds);
    // One pass: no add compares equal to a kept entry, so each goes before the first kept
    // entry that compares greater.
    std::vector<std::string> out;
    out.reserve(kept.size() + adds.size());
    std::size_t i = 0;
    const std::string *lastAdd = nullptr;
    for (const std::string &add : adds) {
        if (lastAdd && locale::CompareStringA(*lastAdd, add) == 0)
            continue;
        while (i < kept.size() && locale::CompareStringA(kept[i], add) < 0)
            out.push_back(std::move(kept[i++]));
        out.push_back(add);
        lastAdd = &add;
    }
    for (; i < kept.size(); ++i)
        out.push_back(std::move(kept[i]));
    return out;
}

namespace {

// A file as the editor reads it: its lines up to the editor's end of text, and what follows.
struct ListFileText {
    std::vector<std::string> lines;
    std::string rest;
};

ListFileText splitListFile(std::string_view bytes) {
    const ReadableText readable = listText(bytes);
    return {textfile::splitList(readable.text), std::string(readable.rest)};
}

// Reads one of the editor's files; fails with "Не могу открыть файл %s".
template <typename Read> ListFileText readListFile(Read &&read, std::string_view name) {
    try {
        return splitListFile(read());
    } catch (const InOutError &e) {
        throw InOutError::cannotOpen(std::string(name), e.cause());
    }
}

std::string listFileBytes(const std::vector<std::string> &lines, std::string_view rest) {
    std::vector<std::string_view> views(lines.begin(), lines.end());
    std::string bytes = textfile::joinLines(views);
    bytes.append(rest);
    return bytes;
}

DictionaryStore editorStore() {
    return DictionaryStore(std::string(kWordsFileName), std::string(kNewWordsFileName));
}

} // namespace

void EditorDocument::open() {
    const std::string wordsName(kWordsFileName);
    const std::string newWordsName(kNewWordsFileName);
    // Taken before the reads: a change during a read makes a stamp older than the list,
    // never newer, so the save reads the file again rather than miss the change. A writer
    // that changed either file between the two reads (the stamps after them differ) could
    // have given one old file and one new: both are read again.
    textfile::FileStamp wordsStamp, newWordsStamp;
    ListFileText words, newWords;
    for (int attempt = 0;; ++attempt) {
        wordsStamp = textfile::stampOf(wordsName);
        newWordsStamp = textfile::stampOf(newWordsName);
        // Both files are read before anything changes, so a failure leaves no half-made lists.
        words = readListFile([&] { return textfile::readBytes(wordsName); }, wordsName);
        newWords = readListFile([&] { return textfile::readBytes(newWordsName); }, newWordsName);
        if (attempt == 4 || (textfile::stampOf(wordsName) == wordsStamp &&
                             textfile::stampOf(newWordsName) == newWordsStamp))
            break;
    }
    // A file not in the locale order is shown sorted: the grid's rows and the list's
    // entries then always hold the same words, so add and delete address the same word in
    // both.
    sortInLocaleOrder(words.lines);
    newWords.lines = sortedWithoutDuplicates(std::move(newWords.lines));

    if (m_observer)
        m_observer->wordsAboutToBeReset();
    m_words = std::move(words.lines);
    m_newWords = std::move(newWords.lines);
    m_wordsRest = std::move(words.rest);
    m_newWordsRest = std::move(newWords.rest);
    m_wordsStamp = wordsStamp;
    m_newWordsStamp = newWordsStamp;
    m_wordChanges.clear();
    m_addedWords.clear();
    m_open = true;
    m_unsaved = false;
    if (m_observer)
        m_observer->wordsReset();
}

void EditorDocument::resetWords(std::vector<std::string> words) {
    if (m_observer)
        m_observer->wordsAboutToBeReset();
    m_words = std::move(words);
    if (m_observer)
        m_observer->wordsReset();
}

void EditorDocument::close() {
    if (m_observer)
        m_observer->wordsAboutToBeReset();
    // Swapped out, so that the memory of a big dictionary goes back at once.
    std::vector<std::string>().swap(m_words);
    std::vector<std::string>().swap(m_newWords);
    m_wordChanges.clear();
    m_addedWords.clear();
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
    if (textfile::holdsControlCharacter(word))
        return {AddStatus::ControlCharacter};
    const std::size_t at = lowerBound(m_words, word);
    if (at < m_words.size() && locale::CompareStringA(m_words[at], word) == 0)
        return {AddStatus::AlreadyPresent};

    // No entry compares equal, so the first entry not less than the word is also the first
    // one greater: the word's sorted place, and its index afterwards.
    insertWord(at, word);

    ++m_wordChanges[std::string(word)];
    m_addedWords.emplace_back(word);
    m_unsaved = true;
    return {AddStatus::Added, at};
}

// Puts the word into the dictionary's list at `at`, telling the observer, and into the list
// of added words at its sorted place unless an equal word is already there.
void EditorDocument::insertWord(std::size_t at, std::string_view word) {
    if (m_observer)
        m_observer->wordAboutToBeInserted(at);
    m_words.insert(m_words.begin() + static_cast<std::ptrdiff_t>(at), std::string(word));
    if (m_observer)
        m_observer->wordInserted(at);
    const std::size_t newAt = lowerBound(m_newWords, word);
    if (newAt == m_newWords.size() || locale::CompareStringA(m_newWords[newAt], word) != 0)
        m_newWords.insert(m_newWords.begin() + static_cast<std::ptrdiff_t>(newAt),
                          std::string(word));
}

std::optional<std::size_t> EditorDocument::takeAddedWord(std::string_view word) {
    if (!m_open || word.empty() || textfile::holdsControlCharacter(word))
        return std::nullopt;
    // A word the list holds already (an unsaved add of the editor's, say) is shown once.
    if (const std::optional<std::size_t> held = find(word))
        return held;
    const std::size_t at = upperBound(m_words, word);
    insertWord(at, word);
    return at;
}

bool EditorDocument::remove(std::size_t index) {
    if (!m_open || index >= m_words.size())
        return false;
    --m_wordChanges[m_words[index]];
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
    const std::string wordsName(kWordsFileName);
    const std::string newWordsName(kNewWordsFileName);
    const DictionaryStore store = editorStore();
    std::optional<DictionaryStore::Change> change;
    try {
        change.emplace(store);
    } catch (const InOutError &e) {
        if (e.code() == InOutError::kLockViolation || e.aboutACutShortChange())
            throw;
        // A folder where the lock file cannot be made cannot take the new file either.
        throw InOutError::cannotCreate(wordsName, e.cause());
    }

    // A file that another writer changed since it was read: "words.txt" gets what the other
    // writer left in it with this editor's own adds and deletes applied, "send.txt" what
    // stands in it now with the words added here. A file that is gone has nothing to keep.
    std::vector<std::string> words = m_words;
    std::string wordsRest = m_wordsRest;
    const textfile::FileStamp wordsStamp = change->wordsStamp();
    if (wordsStamp != m_wordsStamp && wordsStamp.exists()) {
        ListFileText now = readListFile([&] { return change->readWords(); }, wordsName);
        words = mergedWords(std::move(now.lines), m_wordChanges);
        wordsRest = std::move(now.rest);
    }
    std::vector<std::string> newWords = m_newWords;
    std::string newWordsRest = m_newWordsRest;
    const textfile::FileStamp newWordsStamp = change->sendStamp();
    if (newWordsStamp != m_newWordsStamp && newWordsStamp.exists()) {
        ListFileText now = readListFile([&] { return change->readSend(); }, newWordsName);
        now.lines.insert(now.lines.end(), m_addedWords.begin(), m_addedWords.end());
        newWords = sortedWithoutDuplicates(std::move(now.lines));
        newWordsRest = std::move(now.rest);
    }

    try {
        change->write(listFileBytes(words, wordsRest), listFileBytes(newWords, newWordsRest));
    } catch (const InOutError &e) {
        throw InOutError::cannotCreate(e.file() == newWordsName ? newWordsName : wordsName,
                                       e.cause());
    }

    // Both files hold the lists: now the lists may take what the files hold.
    if (words != m_words)
        resetWords(std::move(words));
    m_newWords = std::move(newWords);
    m_wordsRest = std::move(wordsRest);
    m_newWordsRest = std::move(newWordsRest);
    m_wordsStamp = textfile::stampOf(wordsName);
    m_newWordsStamp = textfile::stampOf(newWordsName);
    m_wordChanges.clear();
    m_addedWords.clear();
    m_unsaved = false;
}

} // namespace pelorin::editor
