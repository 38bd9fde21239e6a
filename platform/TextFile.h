#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The program's text files as stored: code page 1251 bytes, read and written whole. What the
// bytes mean, line by line, is the business of the line rules: the dictionary's
// (platform/DictionaryLines.h) and the list files' (platform/ListFile.h).
//
// File names compare without regard to case, as on the file system the program was made
// for: opening a name finds the existing file whose name matches it in that folder, a
// rewrite keeps the existing file's name, and only a new file takes the name as given.
//
// Every write replaces its file atomically (a temporary file in the same folder, flushed,
// then renamed over the old one, and the folder flushed after the rename), so a crash, a
// power loss or a full disk leaves either the old file or the new one, never half of one.
namespace pelorin::textfile {

// The existing file in name's folder whose name equals name's without regard to case; the
// name itself when it exists as given or nothing matches.
std::filesystem::path resolve(const std::filesystem::path &name);

// Every reader opens its file without blocking and takes only a regular file: a FIFO would
// block the open for ever and a device such as /dev/zero never ends. Anything else fails as
// access denied ("В доступе к файлу отказано"), like a folder. A file larger than
// kMaxFileBytes fails with EFBIG ("Файл слишком велик"): the word list addresses its bytes
// with 32-bit offsets, and every reader keeps to the one limit so that all of them agree on
// which dictionaries exist.
inline constexpr std::uint64_t kMaxFileBytes = 0xFFFFFFFFu;

// A file open for reading as every reader opens it (above), read front to back; closed with
// the object. Fails with InOutError::fromErrno.
class ReadableFile {
public:
    // Opens the file that resolve(name) finds.
    explicit ReadableFile(const std::filesystem::path &name);
    ~ReadableFile();
    ReadableFile(const ReadableFile &) = delete;
    ReadableFile &operator=(const ReadableFile &) = delete;

    // The size the file had when it was opened.
    std::uint64_t size() const noexcept { return m_size; }

    // Reads up to `room` bytes into `into` and returns how many; 0 at the end of the file. A
    // read interrupted by a signal is retried; a file that grows past kMaxFileBytes while it
    // is read fails as a larger one does.
    std::size_t read(char *into, std::size_t room);
    // Reads `room` bytes from `offset` (fewer only at the end of the file), without moving
    // the place that read() reads from; several threads may read so at once.
    std::size_t readAt(std::uint64_t offset, char *into, std::size_t room) const;

private:
    std::filesystem::path m_name;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::uint64_t m_total = 0; // bytes read so far
};

// A file open for reading as every reader opens it, with its bytes mapped into memory, for a
// writer that copies them into a new file (a part of WriteLock::Replacement) without a copy
// of its own. The bytes are for the system's writes only: a program that read them itself
// would end at once if another program cut the file short meanwhile, where a write fails
// with an error. Fails with InOutError::fromErrno.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path &name);
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    std::string_view bytes() const noexcept { return {m_data, m_size}; }

private:
    const char *m_data = nullptr;
    std::size_t m_size = 0;
};

// --- Whole files; they fail with InOutError::fromErrno. ---

// All bytes of the file.
std::string readBytes(const std::filesystem::path &name);

// Checks that the file can be opened for reading.
void checkReadable(const std::filesystem::path &name);

// Replaces (or creates) the file with exactly these bytes.
void replaceBytes(const std::filesystem::path &name, std::string_view bytes);

// --- Writers of the dictionary's files, which several writers change: the game, the editor,
// another copy of the program, pelorin-cli. Each such read-modify-write holds the WriteLock
// of the files, starts from the files as they are now (re-read when a stamp differs from the
// one taken when it was read) and applies only its own change. ---

// What identifies the state of a file: which file it is (device, inode), its size and its
// modification and change times. Every replacement gives a new file, and every change in
// place a new size or time, so an equal stamp means the file is as it was.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;    // -1: no such file
    std::int64_t modified = 0; // nanoseconds
    std::int64_t changed = 0;  // nanoseconds
    bool operator==(const FileStamp &) const = default;
    bool exists() const noexcept { return size >= 0; }
};

// The stamp of the file now. Anything but a regular file (a folder, say) holds no words to
// keep and gives the stamp of no file, as does a file that cannot be examined.
FileStamp stampOf(const std::filesystem::path &name);

// The file that name stands for: the existing file of that name without regard to case
// (resolve), and, when that is a symbolic link, the file it leads to, link by link. A link
// is followed only where the system's rule for shared folders lets it be: in a folder that
// others may write and that only owners may delete from (sticky, such as /tmp), a link
// owned neither by this user nor by the folder's owner is refused with EACCES, so that
// nobody can lead another user's writes and reads to a file of their choosing. Fails with
// InOutError::fromErrno (EACCES, ELOOP for a loop) naming `name`.
std::filesystem::path realFile(const std::filesystem::path &name);

// The advisory lock that every writer of the dictionary's files holds for a whole
// read-modify-write: an flock on the hidden file ".pelorin.lock" in the folder of each file
// named, that is of the real file (realFile), so that writers that reach a file by
// different names, through a link or not, exclude each other. The lock files are taken in
// one order, created when missing (never through a link: a link in their place is refused)
// and never removed. Within one process two WriteLocks exclude each other as two processes
// do, so a writer must not take a second one while it holds one.
//
// The lock also keeps a change of several files whole (replaceTogether): taking it first
// undoes what a writer that failed or was killed during such a change left half made.
class WriteLock {
public:
    // Waits up to waitLimit() for the locks. A lock that another writer keeps longer fails
    // with InOutError::busy(); a lock file that cannot be opened fails with
    // InOutError::cannotOpen naming the lock file ("Не могу открыть файл .pelorin.lock").
    // Then undoes the half-made change of several files that the first file's folder
    // records, if any (see replaceTogether).
    explicit WriteLock(const std::filesystem::path &name);
    explicit WriteLock(std::initializer_list<std::filesystem::path> names);
    ~WriteLock();
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

    // Removes what a writer that was killed during a write of `name` left behind: the hidden
    // temporaries ".<name>.XXXXXX" beside it. Safe only under the lock, since no other writer
    // is then writing `name`; errors are ignored (the write itself will report them).
    void removeStaleTemporaries(const std::filesystem::path &name) const;
    // The same for several files at once, with one scan of each folder they are in.
    void removeStaleTemporaries(std::initializer_list<std::filesystem::path> names) const;

    // Replaces several files, each with its bytes, so that all of them change or none does,
    // also when the writer is killed or the machine stops in the middle: each new file is
    // written to a temporary beside it and flushed, the old file is kept under a hidden
    // name (a second link to it), and a record of the change (".pelorin.journal" in the
    // first file's folder) is written and flushed before the first file is renamed into
    // place. Once every file is in place the record goes; a writer that finds a record
    // when it takes the lock (a change cut short) puts the old files back. A failure before
    // the last file is in place leaves the old files (put back at once, or by the next
    // writer when even that fails) and throws InOutError::fromErrno naming the file that
    // failed. The first file named must be one the lock was taken with.
    struct Replacement {
        std::filesystem::path name;
        std::string_view bytes;
        // When not empty, the new bytes in parts (written one after the other) in place of
        // `bytes`: a file made of pieces of another needs no copy of them in memory.
        std::vector<std::string_view> parts = {};
    };
    void replaceTogether(std::initializer_list<Replacement> files) const;

    // How long a writer waits for another writer's lock: 5 seconds unless changed (tests).
    static std::chrono::milliseconds waitLimit();
    static void setWaitLimit(std::chrono::milliseconds limit);

private:
    void lockFolders(std::initializer_list<std::filesystem::path> names);

    std::vector<int> m_fds;
    std::filesystem::path m_journalFolder;
};

// --- For tests: a fault put into the steps of a replacement. ---
namespace faults {
// Create: mkstemp of a temporary; Mode: its fchmod; Lock: the flock of a lock file; Open:
// the open of a file for reading (every reader's).
enum class Step { Write, Fsync, Rename, SyncFolder, Link, Unlink, Create, Mode, Lock, Open };
// Called before each such step of the readers, replaceBytes, WriteLock and its
// replaceTogether and undo, with the file the step is about (a temporary, a folder, the
// record, the lock file, the file read); a non-zero result fails the step with that errno.
// A hook may also end the process there, as a kill would. nullptr: none.
using Hook = int (*)(Step step, const std::filesystem::path &file);
void setHook(Hook hook);
} // namespace faults

} // namespace pelorin::textfile
