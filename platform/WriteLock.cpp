#include "platform/FileSteps.h"
#include "platform/InOutError.h"
#include "platform/LockWait.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace pelorin::textfile {
namespace {

using detail::folderOf;
using detail::injected;
using faults::Step;

std::atomic<std::int64_t> lockWaitMs{5000};

constexpr const char *kLockName = ".pelorin.lock";
constexpr const char *kJournalName = ".pelorin.journal";
constexpr std::string_view kJournalHead = "pelorin journal 1";

// The lock file of `folder`, named as a message would name it.
fs::path lockPath(const fs::path &folder) {
    return folder == "." ? fs::path(kLockName) : folder / kLockName;
}

// Opens (or creates) the lock file of `folder` without following a link: a link in its
// place, dangling or not, is refused, so that nobody can make a writer create or open a
// file elsewhere. A lock file that exists but that this user may only read still locks.
int openLockFile(const fs::path &folder, int &err) {
    const fs::path lockFile = lockPath(folder);
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && errno == EACCES) {
        fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        // No lock file, and the folder refuses a new one: the cause is the refusal.
        if (fd < 0 && errno == ENOENT)
            errno = EACCES;
    }
    if (fd < 0)
        err = errno == ELOOP ? EACCES : errno;
    return fd;
}

// One entry of the record of a change of several files: the file, the new file's
// temporary and its identity, and the second link to the old file (empty when there was
// none).
struct JournalEntry {
    std::string target;
    std::string temporary;
    std::string backup;
    dev_t device = 0;
    ino_t inode = 0;
};

std::string journalText(const std::vector<JournalEntry> &entries) {
    std::string text(kJournalHead);
    text += '\0';
    for (const JournalEntry &e : entries) {
        for (const std::string &field :
             {e.target, e.temporary, e.backup, std::to_string(e.device), std::to_string(e.inode)}) {
            text += field;
            text += '\0';
        }
    }
    text += "end";
    text += '\0';
    return text;
}

// The entries of a record, or nothing when it is no record of ours: every temporary and
// backup must be one of the hidden names beside its file.
std::optional<std::vector<JournalEntry>> parseJournal(std::string_view text) {
    std::vector<std::string> fields;
    while (!text.empty()) {
        const std::size_t nul = text.find('\0');
        if (nul == std::string_view::npos)
            return std::nullopt;
        fields.emplace_back(text.substr(0, nul));
        text.remove_prefix(nul + 1);
    }
    if (fields.size() < 2 || fields.front() != kJournalHead || fields.back() != "end" ||
        (fields.size() - 2) % 5 != 0)
        return std::nullopt;
    auto besideTarget = [](const std::string &target, const std::string &hidden) {
        const fs::path t = fs::path(target).lexically_normal();
        const fs::path h = fs::path(hidden).lexically_normal();
        const std::string name = h.filename().string();
        const std::string prefix = detail::temporaryPrefix(t);
        return h.parent_path() == t.parent_path() && name.size() == prefix.size() + 6 &&
               name.compare(0, prefix.size(), prefix) == 0;
    };
    std::vector<JournalEntry> entries;
    for (std::size_t i = 1; i + 1 < fields.size(); i += 5) {
        JournalEntry e{fields[i], fields[i + 1], fields[i + 2]};
        try {
            e.device = static_cast<dev_t>(std::stoull(fields[i + 3]));
            e.inode = static_cast<ino_t>(std::stoull(fields[i + 4]));
        } catch (const std::exception &) {
            return std::nullopt;
        }
        if (!besideTarget(e.target, e.temporary) ||
            (!e.backup.empty() && !besideTarget(e.target, e.backup)))
            return std::nullopt;
        entries.push_back(std::move(e));
    }
    return entries;
}

bool isFile(const std::string &path, dev_t device, ino_t inode) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == device &&
           st.st_ino == inode;
}

// Puts the old files of a change back: a file that is the change's new one gets its old
// file again (or goes, when it had none); a new file not yet in place goes. A file that
// is neither has been replaced by someone else since and stays. Returns 0 or an errno value.
int undo(const std::vector<JournalEntry> &entries) {
    int err = 0;
    for (const JournalEntry &e : entries) {
        if (isFile(e.target, e.device, e.inode)) {
            if (!e.backup.empty()) {
                if ((err = injected(Step::Rename, e.target)) ||
                    (::rename(e.backup.c_str(), e.target.c_str()) != 0 && (err = errno)))
                    return err;
            } else if (::unlink(e.target.c_str()) != 0) {
                return errno;
            }
        } else {
            if (isFile(e.temporary, e.device, e.inode))
                ::unlink(e.temporary.c_str());
            if (!e.backup.empty())
                ::unlink(e.backup.c_str());
        }
    }
    for (const JournalEntry &e : entries)
        if ((err = detail::syncFolder(folderOf(e.target))))
            return err;
    return 0;
}

// Reads the record in `folder`, if there is one of ours: a regular file of this user's,
// never a link.
std::optional<std::vector<JournalEntry>> readJournal(const fs::path &folder) {
    const fs::path path = folder / kJournalName;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        st.st_size < (1 << 20)) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return parseJournal(text);
}

int removeJournal(const fs::path &folder) {
    const fs::path path = folder / kJournalName;
    if (const int err = injected(Step::Unlink, path))
        return err;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

// Undoes the change that the record in `folder` describes and removes the record; a record
// that is not ours (another user's, or not a record) is left alone.
int undoRecordedChange(const fs::path &folder) {
    const std::optional<std::vector<JournalEntry>> entries = readJournal(folder);
    if (!entries)
        return 0;
    if (const int err = undo(*entries))
        return err;
    if (const int err = removeJournal(folder))
        return err;
    return detail::syncFolder(folder);
}

// A second link to `target` under a new hidden name beside it, or, on a file system without
// links, a flushed copy. Returns 0 or an errno value; `path` receives the name.
int keepOldFile(const fs::path &target, const struct stat &old, std::string &path) {
    path = (folderOf(target) / (detail::temporaryPrefix(target) + "XXXXXX")).string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(path.c_str());
    int err = injected(Step::Link, path);
    if (!err && ::link(target.c_str(), path.c_str()) == 0)
        return 0;
    if (!err)
        err = errno;
    if (err != EPERM && err != ENOTSUP && err != EMLINK && err != ENOSYS)
        return err;
    std::string bytes;
    try {
        bytes = readBytes(target);
    } catch (const InOutError &e) {
        return e.cause() ? e.cause() : EIO;
    }
    struct stat made {};
    return detail::writeTemporary(target, bytes, &old, path, made);
}

// A file of a change of several files on its way into place: its real target, the old
// file's identity, the flushed temporary with the new bytes and the second link to the old
// file.
struct StagedFile {
    const WriteLock::Replacement *file = nullptr;
    fs::path target;
    struct stat old {};
    bool existed = false;
    std::string temporary, backup;
    struct stat made {};
};

void discardStaged(const std::vector<StagedFile> &staged) {
    for (const StagedFile &s : staged) {
        if (!s.temporary.empty())
            ::unlink(s.temporary.c_str());
        if (!s.backup.empty())
            ::unlink(s.backup.c_str());
    }
}

// Writes each new file to a flushed temporary beside its target and keeps a second link to
// each old one. A failure removes what was made, leaves every old file as it was and
// throws, naming the file.
std::vector<StagedFile> stageFiles(std::initializer_list<WriteLock::Replacement> files) {
    std::vector<StagedFile> staged;
    for (const WriteLock::Replacement &f : files) {
        StagedFile s;
        s.file = &f;
        s.target = realFile(f.name);
        staged.push_back(std::move(s));
    }
    for (StagedFile &s : staged) {
        if (int err = detail::checkReplaceable(s.target, s.old, s.existed)) {
            discardStaged(staged);
            throw InOutError::fromErrno(err, s.file->name);
        }
    }
    for (StagedFile &s : staged) {
        int err = detail::writeTemporary(s.target, s.file->bytes, s.existed ? &s.old : nullptr,
                                         s.temporary, s.made);
        if (!err && s.existed)
            err = keepOldFile(s.target, s.old, s.backup);
        if (err) {
            discardStaged(staged);
            throw InOutError::fromErrno(err, s.file->name);
        }
    }
    return staged;
}

std::vector<JournalEntry> journalEntries(const std::vector<StagedFile> &staged) {
    std::vector<JournalEntry> entries;
    for (const StagedFile &s : staged)
        entries.push_back({fs::absolute(s.target).string(), fs::absolute(s.temporary).string(),
                           s.backup.empty() ? std::string() : fs::absolute(s.backup).string(),
                           s.made.st_dev, s.made.st_ino});
    return entries;
}

// Makes the staged files durable, then writes and flushes the record of the change into
// `folder`. Returns 0, or the errno of the step that failed, with no record left behind.
int writeRecord(const std::vector<StagedFile> &staged, const std::vector<JournalEntry> &entries,
                const fs::path &folder) {
    int err = 0;
    for (const StagedFile &s : staged)
        if (!err)
            err = detail::syncFolder(folderOf(s.target));
    const fs::path journal = folder / kJournalName;
    std::string recordTemporary;
    struct stat made {};
    if (!err)
        err = detail::writeTemporary(journal, journalText(entries), nullptr, recordTemporary, made);
    if (!err && ((err = injected(Step::Rename, journal)) ||
                 (::rename(recordTemporary.c_str(), journal.c_str()) != 0 && (err = errno))))
        ::unlink(recordTemporary.c_str());
    if (!err && (err = detail::syncFolder(folder)))
        ::unlink(journal.c_str());
    return err;
}

// Renames the staged files into place under the record in `folder`, then removes the
// record. A failure puts the old files back, or leaves that to the next writer's lock, and
// throws, naming the file.
void placeStaged(const std::vector<StagedFile> &staged, const std::vector<JournalEntry> &entries,
                 const fs::path &folder) {
    auto rollBack = [&](int err, const fs::path &name) {
        if (undo(entries) == 0 && removeJournal(folder) == 0)
            detail::syncFolder(folder);
        throw InOutError::fromErrno(err, name);
    };
    for (const StagedFile &s : staged) {
        int err = injected(Step::Rename, s.target);
        if (!err && ::rename(s.temporary.c_str(), s.target.c_str()) != 0)
            err = errno;
        if (err)
            rollBack(err, s.file->name);
    }
    for (const StagedFile &s : staged)
        if (const int err = detail::syncFolder(folderOf(s.target)))
            rollBack(err, s.file->name);
    if (const int err = removeJournal(folder))
        rollBack(err, folder / kJournalName);
    // The change is made. A failure to make the record's removal durable cannot be mended
    // here, and the old files' second links are only kept until the next writer's scan.
    detail::syncFolder(folder);
    for (const StagedFile &s : staged)
        if (!s.backup.empty())
            ::unlink(s.backup.c_str());
}

} // namespace

WriteLock::WriteLock(const fs::path &name) {
    lockFolders({name});
}

WriteLock::WriteLock(std::initializer_list<fs::path> names) {
    lockFolders(names);
}

void WriteLock::lockFolders(std::initializer_list<fs::path> names) {
    // The folders of the real files, each once, in the order of their identity, so that
    // two writers of overlapping folders never wait for each other in a circle.
    struct Folder {
        fs::path path;
        dev_t device;
        ino_t inode;
    };
    std::vector<Folder> folders;
    for (const fs::path &name : names) {
        const fs::path folder = folderOf(realFile(name));
        if (m_journalFolder.empty())
            m_journalFolder = folder;
        // A folder that is not there has nothing to lock: no write can reach it either.
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0) {
            if (errno == ENOENT)
                continue;
            throw InOutError::cannotOpen(lockPath(folder), errno);
        }
        if (std::none_of(folders.begin(), folders.end(), [&](const Folder &f) {
                return f.device == st.st_dev && f.inode == st.st_ino;
            }))
            folders.push_back({folder, st.st_dev, st.st_ino});
    }
    std::sort(folders.begin(), folders.end(), [](const Folder &a, const Folder &b) {
        return std::pair(a.device, a.inode) < std::pair(b.device, b.inode);
    });

    auto releaseAll = [this] {
        for (const int fd : m_fds)
            ::close(fd);
        m_fds.clear();
    };
    const auto deadline = std::chrono::steady_clock::now() + waitLimit();
    for (const Folder &folder : folders) {
        int err = 0;
        const int fd = openLockFile(folder.path, err);
        if (fd < 0) {
            releaseAll();
            throw InOutError::cannotOpen(lockPath(folder.path), err);
        }
        detail::LockWait wait(lockPath(folder.path)); // tells the observer while it waits
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                break;
            const int e = errno;
            if (e == EINTR)
                continue;
            if (e != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
                ::close(fd);
                releaseAll();
                if (e == EWOULDBLOCK)
                    throw InOutError::busy().about(lockPath(folder.path));
                throw InOutError::cannotOpen(lockPath(folder.path), e);
            }
            wait.waiting();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_fds.push_back(fd);
    }
    if (const int err = undoRecordedChange(m_journalFolder)) {
        releaseAll();
        throw InOutError::fromErrno(err, m_journalFolder / kJournalName);
    }
}

WriteLock::~WriteLock() {
    // Closing the only descriptor of a lock file releases its lock.
    for (const int fd : m_fds)
        ::close(fd);
}

void WriteLock::replaceTogether(std::initializer_list<Replacement> files) const {
    const std::vector<StagedFile> staged = stageFiles(files);
    const std::vector<JournalEntry> entries = journalEntries(staged);
    const fs::path journal = m_journalFolder / kJournalName;
    if (const int err = writeRecord(staged, entries, m_journalFolder)) {
        discardStaged(staged);
        throw InOutError::fromErrno(err, journal);
    }
    placeStaged(staged, entries, m_journalFolder);
}

void WriteLock::removeStaleTemporaries(const fs::path &name) const {
    removeStaleTemporaries(std::initializer_list<fs::path>{name});
}

void WriteLock::removeStaleTemporaries(std::initializer_list<fs::path> names) const {
    // One scan of each folder, however many of the files are in it.
    std::vector<std::pair<fs::path, std::string>> wanted; // folder, prefix
    for (const fs::path &name : names) {
        int err = 0;
        const fs::path target = detail::followLinks(name, err);
        if (!err)
            wanted.emplace_back(folderOf(target), detail::temporaryPrefix(target));
    }
    if (!m_journalFolder.empty())
        wanted.emplace_back(m_journalFolder, detail::temporaryPrefix(kJournalName));
    for (std::size_t w = 0; w < wanted.size(); ++w) {
        const fs::path &folder = wanted[w].first;
        if (std::any_of(wanted.begin(), wanted.begin() + static_cast<std::ptrdiff_t>(w),
                        [&](const auto &seen) { return seen.first == folder; }))
            continue; // scanned already
        std::error_code ec;
        fs::directory_iterator it(folder, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            const std::string file = it->path().filename().string();
            const bool stale = std::any_of(wanted.begin(), wanted.end(), [&](const auto &t) {
                const std::string &prefix = t.second;
                return t.first == folder && file.size() == prefix.size() + 6 &&
                       file.compare(0, prefix.size(), prefix) == 0 &&
                       detail::isTemporarySuffix(std::string_view(file).substr(prefix.size()));
            });
            std::error_code ignored;
            if (stale && it->symlink_status(ignored).type() == fs::file_type::regular)
                fs::remove(it->path(), ignored);
        }
    }
}

std::chrono::milliseconds WriteLock::waitLimit() {
    return std::chrono::milliseconds(lockWaitMs.load());
}

void WriteLock::setWaitLimit(std::chrono::milliseconds limit) {
    lockWaitMs.store(limit.count());
}

} // namespace pelorin::textfile
