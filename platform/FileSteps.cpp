#include "platform/FileSteps.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

// The rule the system applies to links in shared folders where it is switched on
// (protected_symlinks), applied here whether it is on or not: in a folder that everybody
// may write and where only owners may delete (the sticky bit), a link is followed only
// when its owner is the user following it or the folder's owner.
fs::path followLinks(const fs::path &name, int &err) {
    fs::path p = resolve(name);
    for (int hops = 0;; ++hops) {
        struct stat link {};
        if (::lstat(p.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return p; // not a link, or nothing there yet: the name itself
        if (hops == 40) {
            err = ELOOP;
            return {};
        }
        const fs::path dir = folderOf(p);
        struct stat folder {};
        if (::stat(dir.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
            (folder.st_mode & S_IWOTH) && link.st_uid != ::geteuid() &&
            link.st_uid != folder.st_uid) {
            err = EACCES;
            return {};
        }
        std::error_code ec;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) {
            err = ec.value();
            return {};
        }
        p = target.is_absolute() ? target : dir / target;
    }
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
    return 0;
}

namespace {

int writeAll(int fd, std::string_view bytes, const fs::path &file) {
    if (const int err = injected(faults::Step::Write, file))
        return err;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Gives the temporary `fd` the mode of the file it replaces (`replaced`), or the mode a new
// file gets; returns 0 or an errno value. A file system that keeps no modes of its own (FAT,
// say) refuses the change; that loses nothing when the temporary has the mode already or
// when no old file's mode is to be kept, and fails the write otherwise, so that a
// replacement never takes away what the old file allowed.
int setMode(int fd, const struct stat *replaced) {
    const mode_t mode = replaced ? (replaced->st_mode & 07777) : [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    if (::fchmod(fd, mode) == 0)
        return 0;
    const int err = errno;
    struct stat now {};
    if (!replaced || (::fstat(fd, &now) == 0 && (now.st_mode & 07777) == mode))
        return 0;
    return err;
}

} // namespace

int writeTemporary(const fs::path &target, std::string_view bytes, const struct stat *replaced,
                   std::string &path, struct stat &made) {
    path = (folderOf(target) / (temporaryPrefix(target) + "XXXXXX")).string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return errno;
    int err = writeAll(fd, bytes, path);
    if (!err && !(err = injected(faults::Step::Fsync, path)) && ::fsync(fd) != 0)
        err = errno;
    if (!err)
        err = setMode(fd, replaced);
    if (!err && ::fstat(fd, &made) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (err)
        ::unlink(path.c_str());
    return err;
}

} // namespace detail
} // namespace pelorin::textfile
