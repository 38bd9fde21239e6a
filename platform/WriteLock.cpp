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
constexpr std::string_view kJournalHead = "pelorin journal 2";
constexpr std::string_view kFirstJournalHead = "pelorin journal 1"; // absolute names

// `name` in `folder`, named as a message would name it.
fs::path inFolder(const fs::path &folder, const fs::path &name) {
    return folder == "." ? name : folder / name;
}

fs::path lockPath(const fs::path &folder) {
    return inFolder(folder, kLockName);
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

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity &) const = default;
};

std::optional<Identity> identityOf(const fs::path &path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return Identity{st.st_dev, st.st_ino};
}

// One file of the record of a change of several files. The record names its files relative
// to the folder it lies in, so that it means the same files wherever the folder is moved or
// copied: `target` is a file name in that folder, or, for a file of another folder, its
// absolute name; the new file's temporary and the second link to the old file (empty when
// there was none) are names beside the target. The record also holds the identity of each
// file's folder as it was, so that a copy of the folder (whose files are copies, with
// identities of their own) is told from the folder itself, and the new file's identity and
// size, which tell whether the new file is in place.
struct JournalEntry {
    std::string target;
    std::string temporary;
    std::string backup;
    Identity made;
    std::int64_t size = -1;
    Identity folder;
};

struct Journal {
    Identity folder; // the identity of the folder the record was written in
    std::vector<JournalEntry> entries;
};

std::string journalText(const Journal &journal) {
    std::string text(kJournalHead);
    text += '\0';
    auto put = [&](const std::string &field) {
        text += field;
        text += '\0';
    };
    put(std::to_string(journal.folder.device));
    put(std::to_string(journal.folder.inode));
    for (const JournalEntry &e : journal.entries)
        for (const std::string &field :
             {e.target, e.temporary, e.backup, std::to_string(e.made.device),
              std::to_string(e.made.inode), std::to_string(e.size), std::to_string(e.folder.device),
              std::to_string(e.folder.inode)})
            put(field);
    put("end");
    return text;
}

// Whether `name` is one of the hidden names beside `target` (".<target>.XXXXXX").
bool isHiddenNameOf(const fs::path &target, const std::string &name) {
    const std::string prefix = detail::temporaryPrefix(target);
    return name.find('/') == std::string::npos && name.size() == prefix.size() + 6 &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           detail::isTemporarySuffix(std::string_view(name).substr(prefix.size()));
}

// A file name of the record's folder, or an absolute name without "." and "..".
bool isTargetName(const std::string &target) {
    if (target.empty() || target == "." || target == "..")
        return false;
    if (target.find('/') == std::string::npos)
        return true;
    const fs::path p(target);
    if (!p.is_absolute() || p.lexically_normal() != p || !p.has_filename())
        return false;
    return std::none_of(p.begin(), p.end(), [](const fs::path &part) { return part == ".."; });
}

// The absolute name of a folder, without "." and ".." and without a slash at its end.
fs::path absoluteName(const fs::path &folder) {
    fs::path p = fs::absolute(folder).lexically_normal();
    return p.has_filename() || p == p.root_path() ? p : p.parent_path();
}

std::optional<std::uint64_t> number(const std::string &field) {
    if (field.empty() || field.size() > 20 ||
        !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    try {
        return std::stoull(field);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The record, or nothing when it is no record of ours: every temporary and kept file must
// be one of the hidden names beside its file. A record of the first form (absolute names,
// no folder identities) is taken when its files are in `folder`, or in folders that are
// there, and read as one of the second.
std::optional<Journal> parseJournal(std::string_view text, const fs::path &folder) {
    std::vector<std::string> fields;
    while (!text.empty()) {
        const std::size_t nul = text.find('\0');
        if (nul == std::string_view::npos)
            return std::nullopt;
        fields.emplace_back(text.substr(0, nul));
        text.remove_prefix(nul + 1);
    }
    if (fields.size() < 2 || fields.back() != "end")
        return std::nullopt;
    Journal journal;
    if (fields.front() == kFirstJournalHead) {
        if ((fields.size() - 2) % 5 != 0)
            return std::nullopt;
        const std::optional<Identity> here = identityOf(folder);
        if (!here)
            return std::nullopt;
        journal.folder = *here;
        const fs::path absoluteFolder = absoluteName(folder);
        for (std::size_t i = 1; i + 1 < fields.size(); i += 5) {
            const fs::path target = fs::path(fields[i]).lexically_normal();
            const std::optional<std::uint64_t> dev = number(fields[i + 3]);
            const std::optional<std::uint64_t> ino = number(fields[i + 4]);
            const std::optional<Identity> dir = identityOf(target.parent_path());
            if (!target.is_absolute() || !dev || !ino || !dir)
                return std::nullopt;
            JournalEntry e;
            e.target = target.parent_path() == absoluteFolder ? target.filename().string()
                                                              : target.string();
            e.temporary = fs::path(fields[i + 1]).filename().string();
            e.backup =
                fields[i + 2].empty() ? std::string() : fs::path(fields[i + 2]).filename().string();
            if (fs::path(fields[i + 1]).lexically_normal().parent_path() != target.parent_path() ||
                (!e.backup.empty() &&
                 fs::path(fields[i + 2]).lexically_normal().parent_path() != target.parent_path()))
                return std::nullopt;
            e.made = {static_cast<dev_t>(*dev), static_cast<ino_t>(*ino)};
            e.folder = *dir;
            journal.entries.push_back(std::move(e));
        }
    } else if (fields.front() == kJournalHead) {
        if (fields.size() < 4 || (fields.size() - 4) % 8 != 0)
            return std::nullopt;
        const std::optional<std::uint64_t> dev = number(fields[1]), ino = number(fields[2]);
        if (!dev || !ino)
            return std::nullopt;
        journal.folder = {static_cast<dev_t>(*dev), static_cast<ino_t>(*ino)};
        for (std::size_t i = 3; i + 1 < fields.size(); i += 8) {
            JournalEntry e;
            e.target = fields[i];
            e.temporary = fields[i + 1];
            e.backup = fields[i + 2];
            const std::optional<std::uint64_t> n[] = {number(fields[i + 3]), number(fields[i + 4]),
                                                      number(fields[i + 5]), number(fields[i + 6]),
                                                      number(fields[i + 7])};
            if (std::any_of(std::begin(n), std::end(n), [](const auto &v) { return !v; }))
                return std::nullopt;
            e.made = {static_cast<dev_t>(*n[0]), static_cast<ino_t>(*n[1])};
            e.size = static_cast<std::int64_t>(*n[2]);
            e.folder = {static_cast<dev_t>(*n[3]), static_cast<ino_t>(*n[4])};
            journal.entries.push_back(std::move(e));
        }
    } else {
        return std::nullopt;
    }
    for (const JournalEntry &e : journal.entries)
        if (!isTargetName(e.target) || !isHiddenNameOf(e.target, e.temporary) ||
            (!e.backup.empty() && !isHiddenNameOf(e.target, e.backup)))
            return std::nullopt;
    return journal;
}

bool isFile(const fs::path &path, const Identity &id) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == id.device &&
           st.st_ino == id.inode;
}

bool isRegular(const fs::path &path, struct stat *st = nullptr) {
    struct stat own {};
    struct stat &s = st ? *st : own;
    return ::lstat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// Where a file of the record is now, and how it stands.
enum class State {
    Placed,  // the new file is in place
    Pending, // the new file is still the temporary; the old file is in place
    Other,   // neither: replaced by someone else since, or not to be found
};

struct Located {
    fs::path target, temporary, backup;
    bool copy = false; // a copy of the folder the record was written in
    State state = State::Other;
};

// The files of the record found in `folder`, each with its state. In the folder itself the
// identities say which file is the new one; in a copy of it (other identities, same names)
// the temporary does: it is there until it is renamed into place, and a copy holds it when
// the folder held it.
std::vector<Located> locate(const fs::path &folder, const Journal &journal) {
    const std::optional<Identity> here = identityOf(folder);
    std::vector<Located> located;
    for (const JournalEntry &e : journal.entries) {
        Located l;
        const bool local = e.target.find('/') == std::string::npos;
        l.target = local ? inFolder(folder, e.target) : fs::path(e.target);
        const fs::path dir = detail::folderOf(l.target);
        l.temporary = inFolder(dir, e.temporary);
        if (!e.backup.empty())
            l.backup = inFolder(dir, e.backup);
        if (local) {
            l.copy = !here || !(*here == journal.folder);
        } else if (const std::optional<Identity> id = identityOf(dir); !id || !(*id == e.folder)) {
            located.push_back(std::move(l)); // that folder is gone or another: left alone
            continue;
        }
        struct stat st {};
        if (!l.copy) {
            l.state = isFile(l.target, e.made)      ? State::Placed
                      : isFile(l.temporary, e.made) ? State::Pending
                                                    : State::Other;
        } else {
            l.state = isRegular(l.temporary)                             ? State::Pending
                      : isRegular(l.target, &st) && st.st_size == e.size ? State::Placed
                                                                         : State::Other;
        }
        located.push_back(std::move(l));
    }
    return located;
}

// How the change is repaired: undone where every new file in place has its old file kept
// (the writer that failed has told its user so, and undoing keeps that true), completed
// where one of them is gone (its old file can no longer be had, so the pair that can be
// had whole is the new one). `missing` names the kept file that is gone.
struct Plan {
    bool undo = true;
    fs::path missing;
};

Plan planOf(const Journal &journal, const std::vector<Located> &located) {
    Plan plan;
    for (std::size_t i = 0; i < located.size(); ++i)
        if (located[i].state == State::Placed && !journal.entries[i].backup.empty() &&
            !isRegular(located[i].backup)) {
            plan.undo = false;
            plan.missing = located[i].backup;
            break;
        }
    return plan;
}

// The record in `folder`, as far as this user can read it.
struct RecordFound {
    enum Kind { None, NotOurs, Unreadable, Found } kind = None;
    Journal journal;
    uid_t owner = 0;
};

RecordFound readJournal(const fs::path &folder) {
    RecordFound found;
    const fs::path path = inFolder(folder, kJournalName);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        struct stat st {};
        if (errno != ENOENT && ::lstat(path.c_str(), &st) == 0)
            found.kind = S_ISREG(st.st_mode) ? RecordFound::Unreadable : RecordFound::NotOurs;
        return found;
    }
    struct stat st {};
    std::string text;
    bool readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (1 << 20);
    if (readable) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            text.append(buf, static_cast<std::size_t>(n));
        readable = n == 0;
    }
    ::close(fd);
    if (!readable) {
        found.kind = RecordFound::NotOurs;
        return found;
    }
    std::optional<Journal> journal = parseJournal(text, folder);
    found.kind = journal ? RecordFound::Found : RecordFound::NotOurs;
    if (journal)
        found.journal = std::move(*journal);
    found.owner = st.st_uid;
    return found;
}

bool isSticky(const fs::path &dir) {
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && (st.st_mode & S_ISVTX);
}

// Whether a record of `owner` describes only what its owner could do: always for one's own;
// in a folder without the sticky bit, whoever could write the record could as well rename
// the files themselves; in a sticky folder only when every file it names is the owner's.
bool trusted(const RecordFound &record, const std::vector<Located> &located) {
    if (record.owner == ::geteuid())
        return true;
    for (const Located &l : located) {
        if (!isSticky(detail::folderOf(l.target)))
            continue;
        for (const fs::path *p : {&l.target, &l.temporary, &l.backup}) {
            struct stat st {};
            if (!p->empty() && ::lstat(p->c_str(), &st) == 0 && st.st_uid != record.owner)
                return false;
        }
    }
    return true;
}

// Whether this user may carry out the repair: write every folder the record names files
// in, and rename and remove each of those files there.
bool mayRepair(const std::vector<Located> &located, const fs::path &folder) {
    if (::access(folder.c_str(), W_OK) != 0)
        return false;
    for (const Located &l : located) {
        const fs::path dir = detail::folderOf(l.target);
        if (::access(dir.c_str(), W_OK) != 0)
            return false;
        for (const fs::path *p : {&l.target, &l.temporary, &l.backup}) {
            struct stat st {};
            if (!p->empty() && ::lstat(p->c_str(), &st) == 0 && !detail::mayReplaceIn(dir, st))
                return false;
        }
    }
    struct stat record {};
    return ::lstat(inFolder(folder, kJournalName).c_str(), &record) != 0 ||
           detail::mayReplaceIn(folder, record);
}

int unlinkStep(const fs::path &path) {
    if (const int err = injected(Step::Unlink, path))
        return err;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

int renameStep(const fs::path &from, const fs::path &to) {
    if (const int err = injected(Step::Rename, to))
        return err;
    return ::rename(from.c_str(), to.c_str()) != 0 ? errno : 0;
}

// Carries out the plan: undoing puts each old file back (a file that the change created
// goes) and drops the new files not yet in place; completing renames them into place. A
// file in neither state has been replaced by someone else since and stays. What the plan no
// longer needs (kept old files, temporaries) goes once the record is gone. Returns 0 or an
// errno value; a repair cut short is taken up again by the next one, from the same record.
int carryOut(const fs::path &folder, const Journal &journal, const std::vector<Located> &located,
             const Plan &plan) {
    int err = 0;
    for (std::size_t i = 0; i < located.size(); ++i) {
        const Located &l = located[i];
        if (plan.undo && l.state == State::Placed)
            err = journal.entries[i].backup.empty() ? unlinkStep(l.target)
                                                    : renameStep(l.backup, l.target);
        else if (!plan.undo && l.state == State::Pending)
            err = renameStep(l.temporary, l.target);
        if (err)
            return err;
    }
    for (const Located &l : located)
        if ((err = detail::syncFolder(detail::folderOf(l.target))))
            return err;
    if ((err = unlinkStep(inFolder(folder, kJournalName))) || (err = detail::syncFolder(folder)))
        return err;
    // Left over now: the temporaries not renamed, the old files not put back.
    for (const Located &l : located) {
        if (l.state != State::Other || l.copy ||
            isFile(l.temporary, journal.entries[&l - located.data()].made))
            ::unlink(l.temporary.c_str());
        if (!l.backup.empty())
            ::unlink(l.backup.c_str());
    }
    return 0;
}

// Repairs the change cut short that the record in `folder` describes, if there is one that
// this user can follow, and removes the record. A record that is not one (not ours, no
// record, not one its owner could have made) is left alone. Another user's that this user
// may not carry out fails with InOutError::othersChange, changing nothing; a change that had to be
// completed because an old file is gone fails, once, with InOutError::changeCompleted.
void repairRecordedChange(const fs::path &folder) {
    const RecordFound record = readJournal(folder);
    const fs::path path = inFolder(folder, kJournalName);
    // A record that describes what its owner could not have done (in a sticky folder, one
    // naming another user's files, or one nobody else may read) is no record of a change of
    // ours and is left alone, so that nobody can hold up another user's writes with one.
    if (record.kind == RecordFound::Unreadable && !isSticky(folder))
        throw InOutError::othersChange(path);
    if (record.kind != RecordFound::Found)
        return;
    const std::vector<Located> located = locate(folder, record.journal);
    if (!trusted(record, located))
        return;
    if (!mayRepair(located, folder))
        throw InOutError::othersChange(path);
    const Plan plan = planOf(record.journal, located);
    if (const int err = carryOut(folder, record.journal, located, plan))
        throw InOutError::fromErrno(err, path);
    if (!plan.undo)
        throw InOutError::changeCompleted(plan.missing);
}

// A second link to `target` under a new hidden name beside it, or, on a file system without
// links, a flushed copy. Returns 0 or an errno value; `path` receives the name.
int keepOldFile(const fs::path &target, const struct stat &old, std::string &path) {
    path = (folderOf(target) / (detail::temporaryPrefix(target) + "XXXXXX")).string();
    if (const int err = injected(Step::Create, path))
        return err;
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
        const std::vector<std::string_view> parts =
            s.file->parts.empty() ? std::vector<std::string_view>{s.file->bytes} : s.file->parts;
        int err = detail::writeTemporary(s.target, parts, s.existed ? &s.old : nullptr, s.temporary,
                                         s.made);
        if (!err && s.existed)
            err = keepOldFile(s.target, s.old, s.backup);
        if (err) {
            discardStaged(staged);
            throw InOutError::fromErrno(err, s.file->name);
        }
    }
    return staged;
}

// The record of the staged change, written into `folder` (the first file's): the files of
// that folder by their names, those of other folders by their absolute names.
Journal journalOf(const std::vector<StagedFile> &staged, const fs::path &folder) {
    Journal journal;
    if (const std::optional<Identity> id = identityOf(folder))
        journal.folder = *id;
    for (const StagedFile &s : staged) {
        const fs::path dir = folderOf(s.target);
        const std::optional<Identity> dirId = identityOf(dir);
        JournalEntry e;
        e.target = dirId && *dirId == journal.folder
                       ? s.target.filename().string()
                       : (absoluteName(dir) / s.target.filename()).string();
        e.temporary = fs::path(s.temporary).filename().string();
        e.backup = s.backup.empty() ? std::string() : fs::path(s.backup).filename().string();
        e.made = {s.made.st_dev, s.made.st_ino};
        e.size = static_cast<std::int64_t>(s.made.st_size);
        e.folder = dirId.value_or(Identity{});
        journal.entries.push_back(std::move(e));
    }
    return journal;
}

// The folders of the staged files, each once.
std::vector<fs::path> foldersOf(const std::vector<StagedFile> &staged) {
    std::vector<fs::path> folders;
    for (const StagedFile &s : staged)
        if (std::find(folders.begin(), folders.end(), folderOf(s.target)) == folders.end())
            folders.push_back(folderOf(s.target));
    return folders;
}

// Writes and flushes the record of the change into `folder`, readable by whoever may read
// the first file (it has that file's mode), so that every reader and writer of the files can
// follow it. The staged files need not be durable before it: a record whose temporaries or
// kept files a power loss took names no file in place, and undoes nothing, since no file is
// renamed before the record is. Returns 0, or the errno of the step that failed, with no
// record left behind.
int writeRecord(const std::vector<StagedFile> &staged, const Journal &journal,
                const fs::path &folder) {
    const fs::path path = inFolder(folder, kJournalName);
    std::string recordTemporary;
    struct stat made {};
    const struct stat *mode = staged.front().existed ? &staged.front().old : nullptr;
    int err = detail::writeTemporary(path, journalText(journal), mode, recordTemporary, made);
    if (!err && (err = renameStep(recordTemporary, path)))
        ::unlink(recordTemporary.c_str());
    if (!err && (err = detail::syncFolder(folder)))
        ::unlink(path.c_str());
    return err;
}

// Renames the staged files into place under the record in `folder`, then removes the
// record: its removal is the moment the change is made. A failure before that puts the old
// files back, or leaves that to the next writer's lock, and throws, naming the file.
void placeStaged(const std::vector<StagedFile> &staged, const Journal &journal,
                 const fs::path &folder) {
    auto rollBack = [&](int err, const fs::path &name) {
        const std::vector<Located> located = locate(folder, journal);
        carryOut(folder, journal, located, Plan{});
        throw InOutError::fromErrno(err, name);
    };
    for (const StagedFile &s : staged)
        if (const int err = renameStep(s.temporary, s.target))
            rollBack(err, s.file->name);
    for (const fs::path &dir : foldersOf(staged))
        if (const int err = detail::syncFolder(dir))
            rollBack(err, std::find_if(staged.begin(), staged.end(), [&](const StagedFile &s) {
                              return folderOf(s.target) == dir;
                          })->file->name);
    if (const int err = unlinkStep(inFolder(folder, kJournalName)))
        rollBack(err, inFolder(folder, kJournalName));
    // The change is made. A failure to make the record's removal durable cannot be mended
    // here, and the old files' second links are only kept until the next writer's scan.
    detail::syncFolder(folder);
    for (const StagedFile &s : staged)
        if (!s.backup.empty())
            ::unlink(s.backup.c_str());
}

} // namespace

namespace detail {

std::optional<fs::path> settledFile(const fs::path &real) {
    const fs::path folder = folderOf(real);
    const RecordFound record = readJournal(folder);
    if (record.kind != RecordFound::Found)
        return real;
    const std::vector<Located> located = locate(folder, record.journal);
    if (!trusted(record, located))
        return real;
    const Plan plan = planOf(record.journal, located);
    const fs::path wanted = absoluteName(folder) / real.filename();
    for (std::size_t i = 0; i < located.size(); ++i) {
        const Located &l = located[i];
        if (absoluteName(folderOf(l.target)) / l.target.filename() != wanted)
            continue;
        if (plan.undo && l.state == State::Placed)
            return l.backup.empty() ? std::nullopt : std::optional<fs::path>(l.backup);
        if (!plan.undo && l.state == State::Pending)
            return l.temporary;
        return real;
    }
    return real;
}

} // namespace detail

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
            int e = injected(Step::Lock, lockPath(folder.path));
            if (!e && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                break;
            if (!e)
                e = errno;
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
    try {
        repairRecordedChange(m_journalFolder);
    } catch (const InOutError &) {
        releaseAll();
        throw;
    }
}

WriteLock::~WriteLock() {
    // Closing the only descriptor of a lock file releases its lock.
    for (const int fd : m_fds)
        ::close(fd);
}

void WriteLock::replaceTogether(std::initializer_list<Replacement> files) const {
    const std::vector<StagedFile> staged = stageFiles(files);
    const Journal journal = journalOf(staged, m_journalFolder);
    if (const int err = writeRecord(staged, journal, m_journalFolder)) {
        discardStaged(staged);
        throw InOutError::fromErrno(err, inFolder(m_journalFolder, kJournalName));
    }
    placeStaged(staged, journal, m_journalFolder);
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
