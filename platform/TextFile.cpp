#include "platform/TextFile.h"

#include "platform/InOutError.h"
#include "platform/Memory.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unicode/unistr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace pelorin::textfile {
namespace {

icu::UnicodeString folded(const std::string &utf8) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(utf8);
    s.foldCase();
    return s;
}

// Opens a file for reading as every reader here does: without blocking (a FIFO would wait
// in open() for a writer), and only a regular file no larger than kMaxFileBytes. Returns
// the descriptor, or -1 with `err` set to an errno value; `size` receives the file's size.
int openRegular(const fs::path &path, int &err, std::uint64_t &size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        err = errno;
    } else if (!S_ISREG(st.st_mode)) {
        err = EACCES; // a folder, a FIFO, a device, a socket: not a text file
    } else if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
        err = EFBIG;
    } else {
        // O_NONBLOCK changes nothing for a regular file's reads, so it may stay set.
        size = static_cast<std::uint64_t>(st.st_size);
        return fd;
    }
    ::close(fd);
    return -1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file that a write of `requested` replaces: the existing file of that name (without
// regard to case), or the file a symbolic link of that name points to.
fs::path writeTarget(const fs::path &requested) {
    fs::path target = resolve(requested);
    std::error_code ec;
    if (fs::is_symlink(target, ec))
        target = fs::weakly_canonical(target, ec);
    return target;
}

fs::path folderOf(const fs::path &file) {
    fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// The hidden name of the temporaries of `file`, without the six characters mkstemp adds.
std::string temporaryPrefix(const fs::path &file) {
    // Built step by step: GCC 12 at -O3 misreads `"." + std::string` as an overlapping copy
    // (-Wrestrict).
    std::string hidden = ".";
    hidden += file.filename().string();
    hidden += ".";
    return hidden;
}

// Makes a rename in `dir` durable; returns 0 or an errno value. A folder that cannot be
// opened for reading, or a file system that cannot flush folders, is left as it is: the
// rename has happened, and there is nothing more a writer can do.
int syncFolder(const fs::path &dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int err = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        err = errno;
    ::close(fd);
    return err;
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

// Atomic replacement; returns 0 or an errno value. An existing file that its owner may
// not write is refused, as an in-place rewrite would be.
int replaceFile(const fs::path &requested, std::string_view bytes) {
    const fs::path target = writeTarget(requested);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (::access(target.c_str(), W_OK) != 0)
            return errno;
    }
    const fs::path dir = folderOf(target);
    std::string tmpl = (dir / (temporaryPrefix(target) + "XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return errno;
    int err = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        err = errno;
    if (!err)
        err = setMode(fd, exists ? &st : nullptr);
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(tmpl.c_str(), target.c_str()) != 0)
        err = errno;
    if (err) {
        ::unlink(tmpl.c_str());
        return err;
    }
    return syncFolder(dir);
}

} // namespace

fs::path resolve(const fs::path &name) {
    std::error_code ec;
    if (fs::symlink_status(name, ec).type() != fs::file_type::not_found && !ec)
        return name;
    const fs::path dir = name.has_parent_path() ? name.parent_path() : fs::path(".");
    const icu::UnicodeString wanted = folded(name.filename().string());
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path candidate = it->path().filename();
        if (folded(candidate.string()) == wanted)
            return name.has_parent_path() ? name.parent_path() / candidate : candidate;
    }
    return name;
}

ReadableFile::ReadableFile(const fs::path &name) {
    int err = 0;
    m_fd = openRegular(resolve(name), err, m_size);
    if (m_fd < 0)
        throw InOutError::fromErrno(err);
}

ReadableFile::~ReadableFile() {
    ::close(m_fd);
}

std::size_t ReadableFile::read(char *into, std::size_t room) {
    for (;;) {
        const ssize_t got = ::read(m_fd, into, room);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw InOutError::fromErrno(errno);
        }
        m_total += static_cast<std::uint64_t>(got);
        if (m_total > kMaxFileBytes)
            throw InOutError::fromErrno(EFBIG);
        return static_cast<std::size_t>(got);
    }
}

std::string readBytes(const fs::path &name) {
    ReadableFile file(name);
    std::string out;
    if (file.size() > 0) {
        out.reserve(static_cast<std::size_t>(file.size()));
        memory::prepareForWriting(out.data(), out.capacity());
    }
    char chunk[1 << 16];
    for (;;) {
        const std::size_t room = out.capacity() - out.size();
        std::size_t n = 0;
        if (room > sizeof chunk) {
            // Read straight into the reserved space.
            const std::size_t old = out.size();
            out.resize(out.capacity());
            n = file.read(out.data() + old, room);
            out.resize(old + n);
        } else {
            n = file.read(chunk, sizeof chunk);
            out.append(chunk, n);
        }
        if (n == 0)
            return out;
    }
}

void checkReadable(const fs::path &name) {
    const ReadableFile file(name);
}

void replaceBytes(const fs::path &name, std::string_view bytes) {
    if (const int err = replaceFile(name, bytes))
        throw InOutError::fromErrno(err);
}

void appendBytes(const fs::path &name, std::string_view bytes) {
    std::string content = readBytes(name);
    content.append(bytes);
    replaceBytes(name, content);
}

FileStamp stampOf(const fs::path &name) {
    struct stat st {};
    if (::stat(resolve(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    constexpr std::int64_t kNs = 1'000'000'000;
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec,
                     static_cast<std::int64_t>(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec};
}

namespace {

std::atomic<std::int64_t> lockWaitMs{5000};

// The characters mkstemp puts in place of XXXXXX.
bool isTemporarySuffix(std::string_view s) {
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

} // namespace

WriteLock::WriteLock(const fs::path &name) {
    const fs::path lockFile = folderOf(name) / ".pelorin.lock";
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw InOutError::fromErrno(errno);
    const auto deadline = std::chrono::steady_clock::now() + waitLimit();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            break;
        const int e = errno;
        if (e == EINTR)
            continue;
        if (e != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            if (e == EWOULDBLOCK)
                throw InOutError::busy();
            throw InOutError::fromErrno(e);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_fd = fd;
}

WriteLock::~WriteLock() {
    // Closing the only descriptor of the lock file releases the lock.
    ::close(m_fd);
}

void WriteLock::removeStaleTemporaries(const fs::path &name) const {
    removeStaleTemporaries(std::initializer_list<fs::path>{name});
}

void WriteLock::removeStaleTemporaries(std::initializer_list<fs::path> names) const {
    // One scan of each folder, however many of the files are in it.
    std::vector<std::pair<fs::path, std::string>> wanted; // folder, prefix
    for (const fs::path &name : names) {
        const fs::path target = writeTarget(name);
        wanted.emplace_back(folderOf(target), temporaryPrefix(target));
    }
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
                       isTemporarySuffix(std::string_view(file).substr(prefix.size()));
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
