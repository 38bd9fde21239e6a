#pragma once

#include "dictionary/DictionaryStore.h"
#include "dictionary/WordList.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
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
    // The list is only read: a list other than Words.txt in the current directory (the
    // installed wider list, a file of the user's), to which no word is added.
    bool readOnly = false;

    // The dictionary file as it was when DictWords was last read from it or written to it.
    textfile::FileStamp wordsStamp;
    // What the dictionary's reader did not read of the file (from its first byte 26 on;
    // dictionaryText): every rewrite puts it back after the lines.
    std::string wordsRest;

    DictionaryStore store() const { return DictionaryStore(wordsFile, sendFile); }
};

// The number of lines of the dictionary file plus one (the spare slot).
std::int32_t CountDictionaryLines(const Dictionary &dict);

// Refills DictWords from the dictionary file, sized to DictLineCount + 1 slots; slots after
// the last line are emptied. A file with more lines than DictLineCount grows the list and
// DictLineCount so that every line is read. On a read error the list is left unchanged.
void LoadDictionary(Dictionary &dict);

// Inserts the upper-cased word before the first entry that compares greater, rewrites the
// dictionary file and appends the word to the file of added words (which must exist), as
// one change of the DictionaryStore: both files or neither, and DictWords only once both
// hold the word. Returns whether the word went in.
//
// Other writers may have changed the files since DictWords was read: under the store's
// lock a dictionary file that is no longer the one DictWords was read from is read again
// first (every line, then the spare slot, as at start-up), so the rewrite keeps every word
// another writer put there, and DictWords and the file agree afterwards (a file that is
// gone is written anew from DictWords). A word that the file then holds already (an entry
// that compares equal, case ignored) is not inserted again: nothing is written and the
// result is false. Refuses a word with a control character (InOutError::notAWord), and
// fails with InOutError::busy() when another writer keeps the lock, or with the error of
// the file that could not be read or written; nothing has then changed.
bool AddWordToDictionary(Dictionary &dict, std::string_view word);

// Whether the dictionary file holds an entry that compares equal to `word` (case ignored):
// DictWords, read again first when the file changed since it was read. A file that cannot
// be read holds nothing here (the add that follows reports its error).
bool DictionaryHoldsWord(Dictionary &dict, std::string_view word);

// The dictionary file read again, under a change's lock, when it differs from the one
// DictWords was read from: every line, then the spare slot, as at start-up; nothing when
// DictWords is still the file, or when there is no file (the list then takes its place).
std::optional<Dictionary> ReadAgainIfChanged(const Dictionary &dict);

// Where `word` goes among the slots 1 to end - 1 (the insertion walk: before the first entry
// that compares greater; `end` when none does) and whether an entry compares equal to it
// (case ignored), in one walk with the comparison to the word.
struct WordPlace {
    std::size_t slot = 0;
    bool present = false;
};
WordPlace PlaceOfWord(const WordList &list, std::size_t end, std::string_view word);

// The end of the list without its empty spare slot at the end, which an insertion fills.
std::size_t EndWithoutSpare(const WordList &list);

// One change of the dictionary's files by an add, starting from the files as they are now:
// holds the store's lock for its lifetime, with the dictionary file read again when it
// differs from the one DictWords was read from (ReadAgainIfChanged).
class DictionaryChange {
public:
    explicit DictionaryChange(const Dictionary &dict);

    // The dictionary as the file holds it now: the one read again, or the caller's.
    const Dictionary &now() const noexcept { return m_fresh ? *m_fresh : m_dict; }
    const DictionaryStore::Change &files() const noexcept { return m_change; }
    // Gives `dict` the list read again, if one was: after the write, or when nothing is to
    // be written (the list is then what the file holds).
    void adoptInto(Dictionary &dict);

private:
    const Dictionary &m_dict;
    DictionaryStore m_store;
    DictionaryStore::Change m_change;
    std::optional<Dictionary> m_fresh;
};

// The bytes of the dictionary file for the slots 1 to end - 1 of `list`, each line ended by
// CR LF, with the line `insert` before slot `at` when it is not empty, then `rest`.
std::string DictionaryFileBytes(const WordList &list, std::size_t end, std::size_t at,
                                std::string_view insert, std::string_view rest);

// Creates the file of added words, empty, when it cannot be opened for reading because it
// is not there (checked again under the folder's lock, so a file that another writer has
// just created stays). A file that is there but cannot be read is left as it is.
void EnsureSendFile(const Dictionary &dict);

// Reads the dictionary file as the start-up reads it: counts its lines, then loads it, so that
// DictWords holds every line and the spare slot after them. What the program, pelorin-cli and
// the benchmarks read a dictionary with.
void ReadDictionary(Dictionary &dict);

// ReadDictionary, then EnsureSendFile: a dictionary ready for adds in one call, for the
// tests. The start-up (TForm1::FormCreate) and pelorin-cli's adding commands run the two steps
// themselves, each with its own handling of a failed read between them.
void OpenDictionary(Dictionary &dict);

} // namespace pelorin
