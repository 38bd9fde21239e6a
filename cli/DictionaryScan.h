#pragma once

#include "crossword/CrosswordSearch.h"
#include "wordmaking/Anagrams.h"
#include "wordmaking/ComposeWords.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// pelorin-cli's searches: the dictionary file is read once, front to back, in blocks of
// whole lines, and each line is tested as it passes; no word list is built. The lines are
// exactly those that start-up loads (textfile::forEachLine's rules) and the words found are
// those the program's searches find on them, in the same order.
namespace pelorin::cli {

// Receives each word found, as it stands in the file (not yet upper-cased).
using WordSink = std::function<void(std::string_view word)>;

// What the search saw of the file: its first bytes, for guessing the encoding.
struct ScanInfo {
    std::string head;
};

// The words that the word-making list shows for `source` and `filter` (n for the three
// length filters), as ComposeWords and FilterFoundWords give them.
ScanInfo MakeWordsFromFile(const std::filesystem::path &dict, std::string_view source,
                           WordFilter filter, std::int32_t n, const WordSink &sink);

// The same for words of the lengths given.
ScanInfo MakeWordsFromFile(const std::filesystem::path &dict, std::string_view source,
                           FilterLengths lengths, const WordSink &sink);

// The words that CrosswordSearch finds for `pattern` on the whole dictionary.
ScanInfo CrossWordsFromFile(const std::filesystem::path &dict, std::string_view pattern,
                            const WordSink &sink);
// The same for a pattern with sets, under conditions.
ScanInfo CrossWordsFromFile(const std::filesystem::path &dict,
                            const std::vector<PatternUnit> &pattern,
                            const WordConditions &conditions, const WordSink &sink);

// Every word of the file that the anagram search may use, offered to it in file order.
ScanInfo OfferWordsFromFile(const std::filesystem::path &dict, AnagramSearch &search);

// Appends the word upper-cased and in UTF-8.
void AppendUpperUtf8(std::string &out, std::string_view word);

} // namespace pelorin::cli
