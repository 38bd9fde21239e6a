#pragma once

// The program's algorithms written out step by step, slow and plain, as the yardstick
// that the fast engine must agree with exactly (differential tests) and beat (benchmarks).
#include "crossword/CrosswordSearch.h"
#include "dictionary/WordList.h"
#include "wordmaking/ComposeWords.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelorin::literal {

// Builds each word letter by letter from a fresh working copy of the upper-cased source,
// blanking each used letter and rescanning the copy from its start for every letter. Two
// characters are equal when they are equal under `rules`.
void ComposeWords(std::string_view source, const WordList &words, ComposeResult &result,
                  LetterRules rules = {});

// The recursive matcher: a run wildcard tries the shortest run first and retries the rest
// of the pattern once per run length. An ordinary character of the pattern and one of the
// text are equal when they are equal under `rules`.
bool Matches(std::string text, std::string pattern, const WildMatchSettings &settings = {},
             LetterRules rules = {});

// The same matcher on a pattern with sets: a set takes one character equal to a member
// (or, negated, to none of them).
bool Matches(std::string text, std::vector<PatternUnit> pattern,
             const WildMatchSettings &settings = {}, LetterRules rules = {});

// Keeps the upper-cased words that fit the pattern, have a length within the conditions
// and hold each letter asked for as often as asked and none of the letters refused.
WordList CrosswordSearch(const WordList &words, std::int32_t lineCount,
                         const std::vector<PatternUnit> &pattern, const WordConditions &conditions,
                         const WildMatchSettings &settings = {}, LetterRules rules = {});

// Upper-cases the pattern and each non-empty word of slots 1..lineCount and keeps the
// upper-cased words that Matches accepts.
WordList CrosswordSearch(const WordList &words, std::int32_t lineCount, std::string_view pattern,
                         const WildMatchSettings &settings = {}, LetterRules rules = {});

// Every set of 1 to maxWords words of the list (each word upper-cased, a word the list names
// twice once), tried one by one: those whose letters, blanks of the source aside, are the
// source's letters, each word at least minLength long; each set's words sorted by their first
// slot, the sets sorted.
std::vector<std::vector<std::string>> AnagramSets(std::string_view source,
                                                  const std::vector<std::string> &words,
                                                  std::size_t maxWords, std::size_t minLength);

// The insertion walk of AddWordToDictionary as written: the first slot from 1 on whose entry
// is not empty and compares greater than the word under CompareStringA; list.size() if none.
std::size_t InsertionSlot(const WordList &list, std::string_view word);

// Reads a text byte by byte as the line reader does: CR ends a line, an LF right after it
// belongs to the line end, byte 26 ends the text.
std::vector<std::string> ReadLines(std::string_view bytes);

// Reads a text byte by byte as the whole-file list reader does: a line ends at CR, at LF or
// at CR LF, a byte 0 ends the text, and a line end at the very end adds no line.
std::vector<std::string> ReadList(std::string_view bytes);

} // namespace pelorin::literal
