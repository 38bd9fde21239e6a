#include "dictionary/WordImport.h"

#include "platform/CharCase.h"
#include "platform/Cp1251.h"
#include "platform/DictionaryLines.h"
#include "platform/InOutError.h"
#include "platform/LocaleCompare.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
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
        list.wordLike += LooksLikeAWord(word);
        list.words.push_back({std::move(word), number});
    });
    return list;
}

bool LooksLikeAWord(std::string_view word) {
    bool letter = false;     // one seen
    bool afterAlnum = false; // the byte before is a letter or a digit
    for (char c : word) {
        const char32_t cp = cp1251::toUnicode(static_cast<unsigned char>(c));
        if (isLatinLetter(cp) || isCyrillicLetter(cp)) {
            letter = afterAlnum = true;
        } else if (cp >= U'0' && cp <= U'9') {
            afterAlnum = true;
        } else if ((cp == U'-' || cp == U'\'' || cp == U' ') && afterAlnum) {
            afterAlnum = false;
        } else {
            return false;
        }
    }
    return letter && afterAlnum;
}

bool IsMostlyNotWords(const WordListText &list) {
    const std::size_t lines = list.words.size() + list.problems.size();
    return list.wordLike * 2 < lines;
}

namespace {

// The words to add, upper-cased, with their sort keys, and of the words that compare equal
// the first given: `unique` holds their indices in ascending key order.
struct WordsToAdd {
    std::vector<std::string> upper, keys;
    std::vector<std::size_t> unique;
    std::size_t repeated = 0; // words that compare equal to one given before
};

WordsToAdd prepare(const std::vector<std::string> &words) {
    WordsToAdd w;
    w.upper.resize(words.size());
    w.keys.resize(words.size());
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].empty())
            continue;
        w.upper[i] = charcase::toUpper(words[i]);
        w.keys[i] = locale::sortKey(w.upper[i]);
        order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&w](std::size_t a, std::size_t b) { return w.keys[a] < w.keys[b]; });
    for (std::size_t i : order) {
        if (!w.unique.empty() && w.keys[w.unique.back()] == w.keys[i])
            ++w.repeated;
        else
            w.unique.push_back(i);
    }
    return w;
}

// Per word: the slot it goes before (`end` for after the last entry), and whether an entry
// of the list compares equal to it.
struct Places {
    std::vector<std::size_t> slot;
    std::vector<bool> present;
};

// One walk over the list: an entry equal to a word makes it present, and the first entry
// greater than the smallest word not yet placed is that word's place. The words are placed
// in ascending order, so every entry before the place of one is at most the next one: the
// places rise with the words, as one insertion after another would make them.
//
// For a few words (pelorin-cli's add) one walk per word with the comparison to that word is
// far cheaper than a sort key of every entry, and finds the same: an entry greater than a
// word is greater than every smaller word too, so each word's first greater entry is where
// the walk above places it.
Places placeWords(const WordList &list, std::size_t end, const WordsToAdd &w) {
    Places p{std::vector<std::size_t>(w.upper.size(), end), std::vector<bool>(w.upper.size())};
    constexpr std::size_t kFewWords = 8;
    if (w.unique.size() <= kFewWords) {
        for (const std::size_t i : w.unique) {
            const WordPlace place = PlaceOfWord(list, end, w.upper[i]);
            p.slot[i] = place.slot;
            p.present[i] = place.present;
        }
        return p;
    }
    std::unordered_map<std::string_view, std::size_t> byKey;
    for (std::size_t i : w.unique)
        byKey.emplace(w.keys[i], i);
    std::size_t next = 0; // in w.unique
    for (std::size_t j = 1; j < end && !w.unique.empty(); ++j) {
        if (list.isEmpty(j))
            continue; // an empty entry never compares greater, nor equal to a word
        const std::string key = locale::sortKey(list[j]);
        if (const auto hit = byKey.find(key); hit != byKey.end())
            p.present[hit->second] = true;
        while (next < w.unique.size() && key > w.keys[w.unique[next]])
            p.slot[w.unique[next++]] = j;
    }
    return p;
}

// The new list: the old entries up to `end` in their order, each preceded by the words of
// `going` placed before it, then the words placed at the end.
WordList withWords(const WordList &list, std::size_t end, const std::vector<std::size_t> &going,
                   const Places &places, const WordsToAdd &w) {
    std::string bytes = list.bytes();
    std::vector<WordList::Span> spans;
    spans.reserve(end + going.size());
    spans.push_back(WordList::Span{}); // slot 0
    std::size_t g = 0;
    auto placeWordsBefore = [&](std::size_t j) {
        for (; g < going.size() && places.slot[going[g]] == j; ++g) {
            const std::string &word = w.upper[going[g]];
            spans.push_back(WordList::spanOf(bytes.size(), word.size()));
            bytes += word;
        }
    };
    for (std::size_t j = 1; j < end; ++j) {
        placeWordsBefore(j);
        spans.push_back(list.spans()[j]);
    }
    placeWordsBefore(end);
    WordList out;
    out.assign(std::move(bytes), std::move(spans));
    return out;
}

} // namespace

AddWordsResult AddWordsToDictionary(Dictionary &dict, const std::vector<std::string> &words) {
    for (const std::string &w : words)
        if (textfile::holdsControlCharacter(w))
            throw InOutError::notAWord();
    // As every writer of the two files: under the lock, from the files as they are now.
    DictionaryChange change(dict);
    const Dictionary &now = change.now();

    AddWordsResult result;
    result.added.assign(words.size(), false);
    const WordsToAdd w = prepare(words);
    result.duplicates = w.repeated;
    // The empty spare slot at the end is left out of the new list, as AddWordToDictionary
    // leaves it out.
    const WordList &list = now.DictWords;
    const std::size_t end = EndWithoutSpare(list);
    const Places places = placeWords(list, end, w);
    std::vector<std::size_t> going;
    for (std::size_t i : w.unique) {
        if (places.present[i]) {
            ++result.duplicates;
            continue;
        }
        going.push_back(i);
        result.added[i] = true;
    }
    result.addedCount = going.size();
    if (going.empty()) {
        change.adoptInto(dict);
        return result;
    }

    WordList changed = withWords(list, end, going, places, w);
    std::string lines;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (result.added[i])
            lines += w.upper[i] + "\r\n";
    change.files().write(DictionaryFileBytes(changed, changed.size(), 0, {}, now.wordsRest),
                         withAddedLines(change.files().readSend(), lines));

    // Both files hold the words: now the list may.
    change.adoptInto(dict);
    dict.DictWords = std::move(changed);
    dict.DictLineCount = dict.DictWords.highestIndex();
    dict.wordsStamp = textfile::stampOf(dict.wordsFile);
    return result;
}

namespace {

struct Place {
    std::size_t at;
    bool present = false;
};

} // namespace

AddWordsResult AddWordsToDictionaryFile(const std::filesystem::path &wordsFile,
                                        const std::filesystem::path &sendFile,
                                        const std::vector<std::string> &words) {
    for (const std::string &w : words)
        if (textfile::holdsControlCharacter(w))
            throw InOutError::notAWord();
    constexpr std::size_t kFewWords = 8;
    auto throughTheList = [&] {
        Dictionary dict;
        dict.wordsFile = wordsFile;
        dict.sendFile = sendFile;
        ReadDictionary(dict);
        return AddWordsToDictionary(dict, words);
    };
    if (words.size() > kFewWords)
        return throughTheList();
    // The words' comparisons are made (the collator's tables built, at the first use) while
    // the lock is taken and the file is read.
    auto building = std::async(std::launch::async, [&] {
        std::pair<WordsToAdd, std::vector<locale::CompareToWord>> made{prepare(words), {}};
        for (const std::size_t i : made.first.unique)
            made.second.emplace_back(made.first.upper[i]);
        return made;
    });

    std::optional<DictionaryStore::Change> change;
    const DictionaryStore store(wordsFile, sendFile);
    change.emplace(store);
    // The file walked block by block, and the new one written from a mapping of it by the
    // system, so that neither needs a copy of the whole file in memory. A file changed in
    // between (by a program that takes no lock) is taken through the list.
    const textfile::FileStamp stamp = change->wordsStamp();
    std::optional<textfile::MappedFile> mapped;
    if (stamp.exists())
        mapped.emplace(wordsFile);
    const std::string_view bytes = mapped ? mapped->bytes() : std::string_view();

    // For each word, as placeWords finds it for a few words: the byte where the line of the
    // first entry that compares greater starts (the end of the lines when none does), and
    // whether an entry compares equal. The blocks of whole lines are walked by several
    // threads at once, each block for every word; the first block with a greater entry
    // gives the place. Every line must end with CR LF, as the rewrite would end it.
    struct Block {
        std::size_t offset, size;
        std::vector<std::size_t> greater; // per word of w.unique: in the block, or npos
        std::vector<char> present;
        bool asWritten = true;
    };
    std::vector<Block> blocks;
    bool lastEnded = true;   // the text ends with a line end (or is empty)
    std::size_t textEnd = 0; // where the dictionary's reader stops
    if (mapped) {
        textfile::LineBlockReader reader(wordsFile);
        std::string_view block;
        while (reader.next(block)) {
            blocks.push_back({textEnd, block.size(), {}, {}, true});
            textEnd += block.size();
            lastEnded = block.ends_with("\r\n");
        }
    }
    const std::pair<WordsToAdd, std::vector<locale::CompareToWord>> made = building.get();
    const WordsToAdd &w = made.first;
    const std::vector<locale::CompareToWord> &compares = made.second;
    if (!blocks.empty()) {
        const textfile::ReadableFile file(wordsFile);
        std::atomic<std::size_t> next{0};
        std::exception_ptr failure;
        std::mutex failureMutex;
        auto walk = [&] {
            std::string buffer;
            try {
                for (std::size_t b; (b = next.fetch_add(1)) < blocks.size();) {
                    Block &blk = blocks[b];
                    buffer.resize(blk.size);
                    if (file.readAt(blk.offset, buffer.data(), blk.size) != blk.size)
                        throw InOutError::fromErrno(EIO, wordsFile); // cut short meanwhile
                    const std::string_view text(buffer);
                    blk.greater.assign(compares.size(), std::string_view::npos);
                    blk.present.assign(compares.size(), 0);
                    textfile::forEachLine(text, [&](std::string_view line) {
                        const std::size_t start =
                            static_cast<std::size_t>(line.data() - text.data());
                        const std::size_t stop = start + line.size();
                        if (stop + 1 >= text.size() || text[stop] != '\r' || text[stop + 1] != '\n')
                            blk.asWritten = false;
                        if (line.empty())
                            return;
                        for (std::size_t k = 0; k < compares.size(); ++k) {
                            if (blk.present[k] && blk.greater[k] != std::string_view::npos)
                                continue;
                            const int c = compares[k].compare(line);
                            if (c == 0)
                                blk.present[k] = 1;
                            else if (c > 0 && blk.greater[k] == std::string_view::npos)
                                blk.greater[k] = start;
                        }
                    });
                }
            } catch (...) {
                const std::lock_guard<std::mutex> guard(failureMutex);
                failure = std::current_exception();
                next = blocks.size();
            }
        };
        const std::size_t threads =
            std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
        std::vector<std::thread> helpers;
        for (std::size_t t = 1; t < std::min(threads, blocks.size()); ++t)
            helpers.emplace_back(walk);
        walk();
        for (std::thread &h : helpers)
            h.join();
        if (failure)
            std::rethrow_exception(failure);
    }
    bool asWritten = lastEnded;
    std::vector<Place> places(w.upper.size(), Place{textEnd});
    for (std::size_t k = 0; k < w.unique.size(); ++k) {
        Place &place = places[w.unique[k]];
        bool placed = false;
        for (const Block &blk : blocks) {
            place.present = place.present || blk.present[k];
            if (!placed && blk.greater[k] != std::string_view::npos) {
                place.at = blk.offset + blk.greater[k];
                placed = true;
            }
        }
    }
    for (const Block &blk : blocks)
        asWritten = asWritten && blk.asWritten;
    if (!asWritten || textEnd > bytes.size() || change->wordsStamp() != stamp) {
        mapped.reset();
        change.reset();
        return throughTheList();
    }
    const std::string_view text = bytes.substr(0, textEnd);
    const std::string_view rest = bytes.substr(textEnd);

    AddWordsResult result;
    result.added.assign(words.size(), false);
    result.duplicates = w.repeated;
    std::vector<std::size_t> going;
    for (const std::size_t i : w.unique) {
        if (places[i].present) {
            ++result.duplicates;
            continue;
        }
        going.push_back(i);
        result.added[i] = true;
    }
    result.addedCount = going.size();
    if (going.empty())
        return result;
    // The words that meet at one place stand in their own order.
    std::stable_sort(going.begin(), going.end(),
                     [&](std::size_t a, std::size_t b) { return places[a].at < places[b].at; });
    // The new file in parts: the old bytes between the places, and the new lines.
    std::vector<std::string> added;
    for (const std::size_t i : going)
        added.push_back(w.upper[i] + "\r\n");
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (std::size_t k = 0; k < going.size(); ++k) {
        parts.push_back(text.substr(from, places[going[k]].at - from));
        parts.push_back(added[k]);
        from = places[going[k]].at;
    }
    parts.push_back(text.substr(from));
    parts.push_back(rest);
    std::string lines;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (result.added[i])
            lines += w.upper[i] + "\r\n";
    change->write(parts, withAddedLines(change->readSend(), lines));
    return result;
}

} // namespace pelorin
