#include "platform/FileSteps.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace pelorin::textfile {

namespace {
std::atomic<faults::Hook> faultHook{nullptr};
} // namespace

void faults::setHook(Hook hook) {
    faultHook.store(hook);
}

namespace detail {

int injected(faults::Step step, const fs::path &file) {
    const faults::Hook hook = faultHook.load();
    return hook ? hook(step, file) : 0;
}

fs::path folderOf(const fs::path &file) {
    fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

std::string temporaryPrefix(const fs::path &file) {
    // Built step by step: GCC 12 at -O3 misreads `"." + std::string` as an overlapping copy
    // (-Wrestrict).
    std::string hidden = ".";
    hidden += file.filename().string();
    hidden += ".";
    return hidden;
}

bool isTemporarySuffix(std::string_view s) {
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

namespace {

// The rule the system applies to links in shared folders where it is switched on
// (protected_symlinks), applied here whether it is on or not: in a folder that everybody
// may write and where only owners may delete (the sticky bit), a link is followed only
// when its owner is the user following it or the folder's owner.
bool mayFollow(const struct stat &link, const fs::path &folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) != 0 || !(st.st_mode & S_ISVTX) || !(st.st_mode & S_IWOTH) ||
           link.st_uid == ::geteuid() || link.st_uid == st.st_uid;
}

void pushParts(std::vector<std::string> &todo, const fs::path &p) {
    std::vector<std::string> parts;
    for (const fs::path &part : p.relative_path())
        parts.push_back(part.string());
    todo.insert(todo.end(), parts.rbegin(), parts.rend());
}

} // namespace

// Walks the name part by part, as the system does, and follows each link where it stands,
// under the rule above: a link anywhere in the path (a folder's name as much as the file's)
// is refused when the rule refuses it. The parts before a link are real folders, so a ".."
// after them is their parent, lexically. A relative name stays relative while no link leads
// to an absolute one.
fs::path followLinks(const fs::path &name, int &err) {
    if (name.empty())
        return name; // no file: the open says so
    const fs::path start = resolve(name);
    std::vector<std::string> todo; // the parts still to walk, the next one last
    pushParts(todo, start);
    fs::path walked = start.is_absolute() ? fs::path("/") : fs::path();
    int hops = 0;
    while (!todo.empty()) {
        const std::string part = std::move(todo.back());
        todo.pop_back();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (walked.empty() || walked.filename() == "..")
                walked /= "..";
            else if (walked != "/")
                walked = walked.parent_path();
            continue;
        }
        fs::path next = walked.empty() ? fs::path(part) : walked / part;
        struct stat link {};
        if (::lstat(next.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            walked = std::move(next); // not a link, or nothing there yet: the name itself
            continue;
        }
        if (++hops > 40) {
            err = ELOOP;
            return {};
        }
        if (!mayFollow(link, walked.empty() ? fs::path(".") : walked)) {
            err = EACCES;
            return {};
        }
        std::error_code ec;
        const fs::path target = fs::read_symlink(next, ec);
        if (ec) {
            err = ec.value();
            return {};
        }
        if (target.is_absolute())
            walked = "/";
        pushParts(todo, target);
    }
    return walked.empty() ? fs::path(".") : walked;
}

int syncFolder(const fs::path &dir) {
    if (const int err = injected(faults::Step::SyncFolder, dir))
        return err;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int err = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        err = errno;
    ::close(fd);
    return err;
}

int checkReplaceable(const fs::path &target, struct stat &old, bool &exists) {
    exists = ::stat(target.c_str(), &old) == 0;
    if (!exists)
        return 0;
    if (S_ISDIR(old.st_mode))
        return EISDIR;
    if (!S_ISREG(old.st_mode))
        return EACCES; // a FIFO, a device, a socket: no text file to replace
    if (::access(target.c_str(), W_OK) != 0)
        return errno;
    // In a sticky folder only the file's owner, the folder's owner (and root) may rename
    // over a file or remove a name of it: anybody else is refused here, before a temporary or
    // a second link is made that this user could then not remove again.
    if (!mayReplaceIn(folderOf(target), old))
        return EACCES;
    return 0;
}

bool mayReplaceIn(const fs::path &folder, const struct stat &file) {
    struct stat st {};
    const uid_t me = ::geteuid();
    return me == 0 || ::stat(folder.c_str(), &st) != 0 || !(st.st_mode & S_ISVTX) ||
           file.st_uid == me || st.st_uid == me;
}

namespace {

// The process's file mode mask, as the system keeps it (/proc/self/status), or as it was
// when the program started where the system does not say. Asking umask() itself would mean
// setting it for a moment, which another thread's new files would then get.
const mode_t startMask = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}();

mode_t currentMask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    return startMask;
}

} // namespace

mode_t newFileMode() {
    return static_cast<mode_t>(0666 & ~currentMask());
}

namespace {

int writeAll(int fd, const std::vector<std::string_view> &parts, const fs::path &file) {
    if (const int err = injected(faults::Step::Write, file))
        return err;
    for (std::string_view bytes : parts) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    return 0;
}

// Gives the temporary `fd` the mode of the file it replaces (`replaced`), or the mode a new
// file gets; returns 0 or an errno value. A file system that keeps no modes of its own (FAT,
// say) refuses the change; that loses nothing when the temporary has the mode already or
// when no old file's mode is to be kept, and fails the write otherwise, so that a
// replacement never takes away what the old file allowed.
int setMode(int fd, const struct stat *replaced, const fs::path &file) {
    const mode_t mode = replaced ? (replaced->st_mode & 07777) : newFileMode();
    int err = injected(faults::Step::Mode, file);
    if (!err && ::fchmod(fd, mode) == 0)
        return 0;
    if (!err)
        err = errno;
    struct stat now {};
    if (err != EPERM && err != ENOTSUP && err != EROFS)
        return err; // not a file system that keeps no modes: a fault of its own
    if (!replaced || (::fstat(fd, &now) == 0 && (now.st_mode & 07777) == mode))
        return 0;
    return err;
}

} // namespace

int writeTemporary(const fs::path &target, std::string_view bytes, const struct stat *replaced,
                   std::string &path, struct stat &made) {
    return writeTemporary(target, std::vector<std::string_view>{bytes}, replaced, path, made);
}

int writeTemporary(const fs::path &target, const std::vector<std::string_view> &parts,
                   const struct stat *replaced, std::string &path, struct stat &made) {
    path = (folderOf(target) / (temporaryPrefix(target) + "XXXXXX")).string();
    if (const int err = injected(faults::Step::Create, path))
        return err;
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return errno;
    // Held until the temporary is closed: a temporary that nobody holds so is a killed
    // writer's (removeAbandonedTemporaries).
    ::flock(fd, LOCK_EX | LOCK_NB);
    int err = writeAll(fd, parts, path);
    if (!err && !(err = injected(faults::Step::Fsync, path)) && ::fsync(fd) != 0)
        err = errno;
    if (!err)
        err = setMode(fd, replaced, path);
    if (!err && ::fstat(fd, &made) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (err)
        ::unlink(path.c_str());
    return err;
}

void removeAbandonedTemporaries(const fs::path &target) {
    const fs::path dir = folderOf(target);
    const std::string prefix = temporaryPrefix(target);
    const auto now = std::chrono::system_clock::now();
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
            !isTemporarySuffix(std::string_view(name).substr(prefix.size())))
            continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            now - std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec) < kAbandonedAfter)
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

} // namespace detail
} // namespace pelorin::textfile
