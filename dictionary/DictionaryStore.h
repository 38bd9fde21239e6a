#pragma once

#include "platform/TextFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// The dictionary's two files, the dictionary (Words.txt) and the file of added words
// (send.txt), as every writer changes them: the game's add, pelorin-cli's add and import,
// the editor's save. One change at a time, each whole:
//
// - A Change holds the writers' lock of both files (textfile::WriteLock, on the folders of
//   the real files, so also writers that reach them through links exclude each other); on
//   taking it, a change that a failed or killed writer left half made is undone.
// - The writer reads what it needs of the files as they are now (stamps tell whether its
//   own copy is still the file), works out its change, and writes both files with one
//   write(): both get their new bytes or neither does, also when the writer is killed.
// - The writer changes what it holds in memory only after write() returned, so that a
//   change that failed is in neither file nor memory, and no later change brings it back.
class DictionaryStore {
public:
    DictionaryStore(std::filesystem::path wordsFile, std::filesystem::path sendFile)
        : m_words(std::move(wordsFile)), m_send(std::move(sendFile)) {}

    const std::filesystem::path &wordsFile() const noexcept { return m_words; }
    const std::filesystem::path &sendFile() const noexcept { return m_send; }

    class Change {
    public:
        // Takes the lock (InOutError::busy() after the wait, or the lock file's error) and
        // removes the temporaries that killed writers left.
        explicit Change(const DictionaryStore &store);
        Change(const Change &) = delete;
        Change &operator=(const Change &) = delete;

        textfile::FileStamp wordsStamp() const { return textfile::stampOf(m_store.m_words); }
        textfile::FileStamp sendStamp() const { return textfile::stampOf(m_store.m_send); }
        // Every byte of each file; InOutError::fromErrno naming the file.
        std::string readWords() const { return textfile::readBytes(m_store.m_words); }
        std::string readSend() const { return textfile::readBytes(m_store.m_send); }

        // Replaces both files (textfile::WriteLock::replaceTogether): both or neither.
        void write(std::string_view words, std::string_view send) const;
        // The same with the new dictionary file in parts, written one after the other.
        void write(const std::vector<std::string_view> &words, std::string_view send) const;

    private:
        const DictionaryStore &m_store;
        textfile::WriteLock m_lock;
    };

private:
    std::filesystem::path m_words;
    std::filesystem::path m_send;
};

// Where a reader of the files stops, and what it never sees: the dictionary's reader ends
// the text at the first byte 26, the editor's at the first byte 0 or 26. A rewrite writes
// its lines and then `rest` unchanged, so that no byte is lost and the next read sees the
// lines it saw before: a byte 26 at the end of a file (the end-of-text mark of old
// editors) stays, and so does whatever stands after one.
struct ReadableText {
    std::string_view text;
    std::string_view rest; // from the byte that ends the text; empty when none does
};
ReadableText dictionaryText(std::string_view bytes) noexcept;
ReadableText listText(std::string_view bytes) noexcept;

// The file of added words (`sendBytes`, as read) with `lines` (each ended by CR LF) as the
// last lines its reader, the editor's, sees: after its last line, which gets a line end when
// it has none, so that no two words run together, and before what that reader stops at.
std::string withAddedLines(std::string_view sendBytes, std::string_view lines);

} // namespace pelorin
