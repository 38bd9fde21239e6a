#pragma once

#include "platform/TextFile.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The dictionary editor's document: the two lists it edits, EditorWords and EditorNewWords,
// their rules and their files. Plain C++; the editor window shows it through a grid model.
namespace pelorin::editor {

// The names the editor gives its files. The file layer finds the existing file whose name
// matches without regard to case ("Words.txt") and keeps that name when it rewrites it; the
// errors quote the names as given here.
inline constexpr std::string_view kWordsFileName = "words.txt";
inline constexpr std::string_view kNewWordsFileName = "send.txt";

// --- Lists in the locale order (locale::CompareStringA, case ignored, the empty entry first) ---

// Whether every entry compares not greater than the one after it.
bool isInLocaleOrder(const std::vector<std::string> &list);

// Sorts once in the locale order. Entries that compare equal keep the order they had, so a
// list already in order stays exactly as it is. One sort key per entry, not a comparison
// per step, so a million words sort in about a second.
void sortInLocaleOrder(std::vector<std::string> &list);

// The list in sorted mode without duplicates, as if every line had been added in turn: each
// goes to its sorted place, and a line that compares equal to an entry already present is
// dropped (the first of several equal lines stays).
std::vector<std::string> sortedWithoutDuplicates(std::vector<std::string> lines);

// Halving searches of a list in the locale order: the first entry that does not compare
// less than `word`, and the first entry that compares greater.
std::size_t lowerBound(const std::vector<std::string> &list, std::string_view word);
std::size_t upperBound(const std::vector<std::string> &list, std::string_view word);

// The lines of "words.txt" as another writer left them (`current`, in any order) with one
// editor's own changes applied: a word that lost entries loses as many entries exactly equal
// to it (fewer when the other writer deleted some too), and a word that gained an entry goes
// to its sorted place unless an entry that compares equal is there already. The result is
// in the locale order.
std::vector<std::string> mergedWords(std::vector<std::string> current,
                                     const std::map<std::string, int> &changes);

// --- The document ---

class EditorDocument {
public:
    // Told before and after each change of EditorWords, so that a view can follow it.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void wordsAboutToBeReset() = 0;
        virtual void wordsReset() = 0;
        virtual void wordAboutToBeInserted(std::size_t index) = 0;
        virtual void wordInserted(std::size_t index) = 0;
        virtual void wordAboutToBeRemoved(std::size_t index) = 0;
        virtual void wordRemoved(std::size_t index) = 0;
    };

    enum class AddStatus {
        NotOpen,          // no lists exist; nothing changes
        Empty,            // the empty word is never added
        AlreadyPresent,   // EditorWords holds an entry that compares equal
        ControlCharacter, // holds a byte 0 to 31 or 127, which the files cannot hold in a word
        Added,
    };
    struct AddResult {
        AddStatus status;
        std::size_t index = 0; // where the word now stands in EditorWords, when added
    };

    EditorDocument() = default;
    EditorDocument(const EditorDocument &) = delete;
    EditorDocument &operator=(const EditorDocument &) = delete;

    void setObserver(Observer *observer) { m_observer = observer; }

    // Creates both lists from the two files in the current directory: EditorWords holds
    // every line of "words.txt" (blank and duplicate lines included), sorted in the locale
    // order; EditorNewWords the lines of "send.txt", sorted, each once. A file's lines end
    // at its first byte 0 or 26 (the dictionary's reader stops at a byte 26 too, so the
    // editor never sorts what that reader does not see in among the words). No unsaved
    // changes afterwards. Fails with InOutError ("Не могу открыть файл %s") when a file cannot be
    // read; the document is then closed.
    void open();
    // Frees both lists; whatever was not saved is lost.
    void close();
    bool isOpen() const noexcept { return m_open; }

    // EditorWords and EditorNewWords; empty while the document is closed.
    const std::vector<std::string> &words() const noexcept { return m_words; }
    const std::vector<std::string> &newWords() const noexcept { return m_newWords; }
    std::size_t count() const noexcept { return m_words.size(); }
    // Entry `index` of EditorWords; empty when there is no such entry.
    std::string_view word(std::size_t index) const noexcept;
    // The same, lower-cased as the editor shows its current word (CharLowerBuffA).
    std::string lowerCasedWord(std::size_t index) const;

    // Adds `word` (as typed; the editor's field upper-cases it) to EditorWords at its sorted
    // place and to EditorNewWords unless an equal entry is there already. Refused when empty
    // or when EditorWords holds an entry that compares equal (case ignored). Also refused:
    // a word with a control character (textfile::holdsControlCharacter); saved, a CR or an
    // LF would bring it back as other words, and a byte 26 or 0 end the file there for its
    // readers. Any other text is taken as it is, blanks and digits included.
    AddResult add(std::string_view word);

    // A word that another writer of the program (the game) has just put into both files:
    // it goes into EditorWords after the entries that compare equal to it, as the
    // dictionary's insertion places it in the file, and into EditorNewWords unless an equal
    // entry is there already. It is not an unsaved change of the editor's. A word that
    // EditorWords holds already (an entry that compares equal, such as the editor's own
    // unsaved add of it) is not inserted again: its first equal entry's index is returned.
    // Returns its index in EditorWords; nothing while the document is closed or for a word
    // the files cannot hold.
    std::optional<std::size_t> takeAddedWord(std::string_view word);

    // Deletes entry `index` of EditorWords; EditorNewWords does not change, so a word added
    // and deleted again before saving still goes to "send.txt". False, with nothing changed,
    // when there is no such entry.
    bool remove(std::size_t index);

    // The first entry from the top that compares equal to `text` (case ignored); the empty
    // text finds the first empty entry. Nothing when there is none or the document is closed.
    std::optional<std::size_t> find(std::string_view text) const;

    // Writes EditorWords to "words.txt" and EditorNewWords to "send.txt", every line ended by
    // CR LF, as one change of the DictionaryStore: both files or neither. What the editor's
    // reader stopped before (a byte 0 or 26 and all after it) follows the lines unchanged.
    // Fails with InOutError ("Не могу создать файл %s", naming the file that failed) and
    // then still has unsaved changes, and neither file has changed. Does nothing while the
    // document is closed, so no file is ever emptied by a document that was not read.
    //
    // Other writers may have changed the files since they were read. The save holds the
    // store's lock, and a file that is no longer the one read is read again:
    // "words.txt" then gets what another writer left in it with the editor's own adds and
    // deletes since it was read applied (mergedWords), "send.txt" what stands in it now with
    // the words added in the editor; both lists then hold the result (the observer hears of
    // a reset), once both files hold them. Fails with InOutError::busy() when another writer
    // keeps the lock; a file that cannot be read again fails with "Не могу открыть файл %s".
    void save();

    // An add or a delete since the last open or save.
    bool hasUnsavedChanges() const noexcept { return m_unsaved; }

private:
    void insertWord(std::size_t at, std::string_view word);
    void resetWords(std::vector<std::string> words);

    std::vector<std::string> m_words;
    std::vector<std::string> m_newWords;
    // What the editor's reader did not read of each file (from its first byte 0 or 26 on,
    // listText): a save writes it back after the lines.
    std::string m_wordsRest;
    std::string m_newWordsRest;
    // The two files as they were when read or last written.
    textfile::FileStamp m_wordsStamp;
    textfile::FileStamp m_newWordsStamp;
    // The editor's own changes of EditorWords since "words.txt" was read or last written:
    // per word (its exact bytes), how many entries it gained (adds) or lost (deletes).
    std::map<std::string, int> m_wordChanges;
    // The words added in the editor since "send.txt" was read or last written.
    std::vector<std::string> m_addedWords;
    bool m_open = false;
    bool m_unsaved = false;
    Observer *m_observer = nullptr;
};

} // namespace pelorin::editor
