#pragma once

#include "dictionary/Dictionary.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Bringing the words of outside word lists into the dictionary: reading such a list, in
// UTF-8 or in code page 1251, and adding many words in one rewrite of the dictionary file.
namespace pelorin {

// One line of a word list that is no word the dictionary can take.
struct ListLineProblem {
    enum class Kind {
        NotInCodePage, // a character code page 1251 cannot hold
        Control,       // a control character (U+0000..U+001F, U+007F..U+009F)
        MixedLetters,  // Russian and Latin letters in one word (кoт with a Latin o)
    };
    std::size_t line = 0;   // from 1
    char32_t character = 0; // the first such character of the line; for MixedLetters the
                            // first letter of the script that comes second
    Kind kind = Kind::NotInCodePage;
    std::string word; // for MixedLetters: the word, in code page 1251
};

struct ListEntry {
    std::string word;     // code page 1251 bytes, trimmed, as written in the list
    std::size_t line = 0; // from 1
};

struct WordListText {
    bool utf8 = false; // how the bytes were read
    std::vector<ListEntry> words;
    std::vector<ListLineProblem> problems;
    std::size_t wordLike = 0; // of `words`, those LooksLikeAWord takes
};

// A word list: one word a line, lines ended by LF, CR LF or CR. The bytes are read as UTF-8
// when they are valid UTF-8 (a byte order mark at the start is skipped), else as code page
// 1251. Each line is trimmed of blanks, tabs and no-break spaces at both ends; a line left
// empty is no word and no problem. A line holding a control character, or a character the
// code page cannot hold, is a problem and gives no word; so is a line that mixes Russian
// and Latin letters, which is almost always a Russian word typed with a Latin look-alike
// (о, а, е, с, р, х) and would never be found by its Russian spelling.
WordListText ReadWordList(std::string_view bytes);

// Whether the word (code page 1251) looks like a word of a word list: letters, Russian or
// Latin, and digits, at least one letter, with at most a hyphen, an apostrophe or a blank
// between two of them («кот», «иван-чай», «о'кей», «New York», «Ту-154», «ёж2»).
bool LooksLikeAWord(std::string_view word);

// Whether the list is mostly not words: fewer than half of its non-empty lines look like
// words (the lines with problems count as lines that do not). A binary file, or a
// text that is no word list, read as one, is; importing it would fill the dictionary with
// junk.
bool IsMostlyNotWords(const WordListText &list);

struct AddWordsResult {
    std::vector<bool> added; // per word given: whether it went into the dictionary
    std::size_t addedCount = 0;
    std::size_t duplicates = 0; // words skipped as already there, or given before
};

// Adds the words, upper-cased, to the list and its files in one step. A word that equals an
// entry of the list under the locale comparison (case ignored), or a word given before it,
// is skipped; an empty word is ignored. Each other word goes where AddWordToDictionary would
// put it, before the first entry that compares greater, and the words that meet at one
// place stand in their own order; the empty spare slot at the end goes first, as there.
// Then the dictionary file is rewritten once and the added words are appended to the file
// of added words in the order given. When no word is added nothing is written.
//
// Like AddWordToDictionary, one change of the DictionaryStore: every word goes into both
// files, or, when the lock, a read or a write fails, none does (and the list is as it was).
AddWordsResult AddWordsToDictionary(Dictionary &dict, const std::vector<std::string> &words);

// The same change for a writer that keeps no list (pelorin-cli's add): under the store's
// lock the dictionary file is read once and walked line by line, and the new file is its
// bytes with the new lines put in where AddWordsToDictionary would put them, so that no word
// list is built. A file that a rewrite would change beyond those lines (a line not ended by
// CR LF) is added to through AddWordsToDictionary instead. Same result, same files.
AddWordsResult AddWordsToDictionaryFile(const std::filesystem::path &wordsFile,
                                        const std::filesystem::path &sendFile,
                                        const std::vector<std::string> &words);

} // namespace pelorin
