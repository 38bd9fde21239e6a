#pragma once

#include "dictionary/WordList.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace pelorin {

// The in-memory dictionary and the two files behind it. Line k of the dictionary file is
// in slot k of DictWords; DictLineCount is always DictWords' highest slot index.
struct Dictionary {
    WordList DictWords;
    std::int32_t DictLineCount = 0;

    // Relative names are looked up in the process's current directory at each access.
    std::filesystem::path wordsFile{"Words.txt"};
    std::filesystem::path sendFile{"send.txt"};

    // The dictionary file as it was when DictWords was last read from it or written to it.
    textfile::FileStamp wordsStamp;
};

// The number of lines of the dictionary file plus one (the spare slot).
std::int32_t CountDictionaryLines(const Dictionary &dict);

// Refills DictWords from the dictionary file, sized to DictLineCount + 1 slots; slots after
// the last line are emptied. A file with more lines than DictLineCount grows the list and
// DictLineCount so that every line is read. On a read error the list is left unchanged.
void LoadDictionary(Dictionary &dict);

// Inserts the upper-cased word before the first entry that compares greater, rewrites the
// dictionary file and appends the word to the file of added words (which must exist).
//
// Other writers may have changed the files since DictWords was read: the whole change runs
// under the folder's textfile::WriteLock, and a dictionary file that is no longer the one
// DictWords was read from is read again first (every line, then the spare slot, as at
// start-up), so the rewrite keeps every word another writer put there, and DictWords and
// the file agree afterwards (a file that is gone is written anew from DictWords). The file
// of added words is appended to as it is now. Refuses
// a word with a control character (InOutError::notAWord) and fails with InOutError::busy()
// when another writer keeps the lock; either way nothing has changed.
void AddWordToDictionary(Dictionary &dict, std::string_view word);

// The two steps every writer of the files takes under the writers' lock
// (textfile::WriteLock on wordsFile). The first reads the dictionary file again, as the
// start-up reads it, when it changed since DictWords was read (size, times or identity), so
// that the writer's change applies to the file as it is now. The second rewrites the
// dictionary file from DictWords and appends addedLines to the file of added words, after
// removing what a killed writer left behind.
void RefreshDictionaryIfChanged(Dictionary &dict);
void WriteDictionaryFiles(Dictionary &dict, const textfile::WriteLock &lock,
                          std::string_view addedLines);

// Creates the file of added words, empty, when it cannot be opened for reading because it
// is not there (checked again under the folder's lock, so a file that another writer has
// just created stays). A file that is there but cannot be read is left as it is.
void EnsureSendFile(const Dictionary &dict);

// Reads the dictionary file as the start-up reads it: counts its lines, then loads it, so that
// DictWords holds every line and the spare slot after them. What the program, pelorin-cli and
// the benchmarks read a dictionary with.
void ReadDictionary(Dictionary &dict);

// The start-up's sequence: ReadDictionary, then EnsureSendFile.
void OpenDictionary(Dictionary &dict);

} // namespace pelorin
