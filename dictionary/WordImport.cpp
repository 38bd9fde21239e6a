#include "dictionary/WordImport.h"

#include "platform/CharCase.h"
#include "platform/Cp1251.h"
#include "platform/DictionaryLines.h"
#include "platform/InOutError.h"
#include "platform/LocaleCompare.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace pelorin {
namespace {

bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

bool isTrimmed(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x00A0;
}

bool isLatinLetter(char32_t cp) {
    return (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z');
}

bool isCyrillicLetter(char32_t cp) {
    return cp >= 0x0400 && cp <= 0x04FF;
}

// The first letter of the script that comes second in the line, when it holds both
// Russian and Latin letters; 0 otherwise.
char32_t secondScript(std::u32string_view line) {
    int first = 0; // 1: Latin, 2: Cyrillic
    for (char32_t cp : line) {
        const int script = isLatinLetter(cp) ? 1 : isCyrillicLetter(cp) ? 2 : 0;
        if (script == 0)
            continue;
        if (first == 0)
            first = script;
        else if (script != first)
            return cp;
    }
    return 0;
}

// Calls f(line, number) for each line; LF, CR LF and CR end a line, and a final line end
// adds no line.
template <typename F> void forEachListLine(std::u32string_view text, F &&f) {
    std::size_t number = 0, pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != U'\n' && text[end] != U'\r')
            ++end;
        f(text.substr(pos, end - pos), ++number);
        pos = end;
        if (pos < text.size() && text[pos] == U'\r')
            ++pos;
        if (pos < text.size() && text[pos] == U'\n' && (pos == end || text[end] == U'\r'))
            ++pos;
    }
}

} // namespace

WordListText ReadWordList(std::string_view bytes) {
    WordListText list;
    std::u32string text;
    if (std::optional<std::u32string> decoded = cp1251::decodeUtf8(bytes)) {
        list.utf8 = true;
        text = std::move(*decoded);
        if (!text.empty() && text.front() == 0xFEFF)
            text.erase(0, 1);
    } else {
        text.reserve(bytes.size());
        for (char c : bytes)
            text += cp1251::toUnicode(static_cast<unsigned char>(c));
    }
    forEachListLine(text, [&list](std::u32string_view line, std::size_t number) {
        while (!line.empty() && isTrimmed(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && isTrimmed(line.back()))
            line.remove_suffix(1);
        if (line.empty())
            return;
        std::string word;
        word.reserve(line.size());
        for (char32_t cp : line) {
            const std::optional<unsigned char> byte = cp1251::fromUnicode(cp);
            if (isControl(cp) || !byte) {
                list.problems.push_back({number,
                                         cp,
                                         isControl(cp) ? ListLineProblem::Kind::Control
                                                       : ListLineProblem::Kind::NotInCodePage,
                                         {}});
                return;
            }
            word += static_cast<char>(*byte);
        }
        if (const char32_t second = secondScript(line)) {
            list.problems.push_back(
                {number, second, ListLineProblem::Kind::MixedLetters, std::move(word)});
            return;
        }
        list.wordsOfLetters += IsWordOfLetters(word);
        list.words.push_back({std::move(word), number});
    });
    return list;
}

bool IsWordOfLetters(std::string_view word) {
    bool afterLetter = false; // the byte before is a letter
    for (char c : word) {
        const char32_t cp = cp1251::toUnicode(static_cast<unsigned char>(c));
        if (isLatinLetter(cp) || isCyrillicLetter(cp)) {
            afterLetter = true;
        } else if ((cp == U'-' || cp == U'\'' || cp == U' ') && afterLetter) {
            afterLetter = false;
        } else {
            return false;
        }
    }
    return afterLetter;
}

bool IsMostlyNotWords(const WordListText &list) {
    const std::size_t lines = list.words.size() + list.problems.size();
    return list.wordsOfLetters * 2 < lines;
}

AddWordsResult AddWordsToDictionary(Dictionary &dict, const std::vector<std::string> &words) {
    AddWordsResult result;
    for (const std::string &w : words)
        if (textfile::holdsControlCharacter(w))
            throw InOutError::notAWord();
    // As every writer of the two files: under the lock, from the files as they are now.
    const textfile::WriteLock lock(dict.wordsFile);
    RefreshDictionaryIfChanged(dict);
    result.added.assign(words.size(), false);

    // The words in the locale order by their sort keys; of words that compare equal the
    // first given is the one that may go in.
    std::vector<std::string> upper(words.size()), keys(words.size());
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].empty())
            continue;
        upper[i] = charcase::toUpper(words[i]);
        keys[i] = locale::sortKey(upper[i]);
        order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::size_t> unique; // ascending keys, one word per key
    for (std::size_t i : order) {
        if (!unique.empty() && keys[unique.back()] == keys[i])
            ++result.duplicates;
        else
            unique.push_back(i);
    }
    std::unordered_map<std::string_view, std::size_t> byKey;
    for (std::size_t i : unique)
        byKey.emplace(keys[i], i);

    // One walk over the list: an entry equal to a word makes it a duplicate, and the first
    // entry greater than the smallest word not yet placed is that word's place. The words
    // are placed in ascending order, so every entry before the place of one is at most the
    // next one: the places rise with the words, as one insertion after another would make
    // them.
    // The empty spare slot at the end is left out of the new list, as AddWordToDictionary
    // leaves it out.
    WordList &list = dict.DictWords;
    const std::size_t end =
        list.size() > 1 && list.isEmpty(list.size() - 1) ? list.size() - 1 : list.size();
    std::vector<std::size_t> place(words.size(), end);
    std::vector<bool> duplicate(words.size(), false);
    std::size_t next = 0; // in `unique`
    for (std::size_t j = 1; j < end && !unique.empty(); ++j) {
        if (list.isEmpty(j))
            continue; // an empty entry never compares greater, nor equal to a word
        const std::string key = locale::sortKey(list[j]);
        if (const auto hit = byKey.find(key); hit != byKey.end())
            duplicate[hit->second] = true;
        while (next < unique.size() && key > keys[unique[next]])
            place[unique[next++]] = j;
    }

    // The new list: the old entries in their order, each preceded by the words placed
    // before it, then the words placed at the end.
    std::vector<std::size_t> going;
    for (std::size_t i : unique) {
        if (duplicate[i]) {
            ++result.duplicates;
            continue;
        }
        going.push_back(i);
        result.added[i] = true;
    }
    result.addedCount = going.size();
    if (going.empty())
        return result;
    std::string bytes = list.bytes();
    std::vector<WordList::Span> spans;
    spans.reserve(end + going.size());
    spans.push_back(WordList::Span{}); // slot 0
    std::size_t g = 0;
    auto placeWordsBefore = [&](std::size_t j) {
        for (; g < going.size() && place[going[g]] == j; ++g) {
            const std::string &w = upper[going[g]];
            spans.push_back(WordList::Span{static_cast<std::uint32_t>(bytes.size()),
                                           static_cast<std::uint32_t>(w.size())});
            bytes += w;
        }
    };
    for (std::size_t j = 1; j < end; ++j) {
        placeWordsBefore(j);
        spans.push_back(list.spans()[j]);
    }
    placeWordsBefore(end);
    list.assign(std::move(bytes), std::move(spans));
    dict.DictLineCount = list.highestIndex();

    std::string added;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (result.added[i])
            added += upper[i] + "\r\n";
    WriteDictionaryFiles(dict, lock, added);
    return result;
}

} // namespace pelorin
