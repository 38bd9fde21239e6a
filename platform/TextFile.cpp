#include "platform/TextFile.h"

#include "platform/FileSteps.h"
#include "platform/InOutError.h"
#include "platform/Memory.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unicode/unistr.h>
#include <unistd.h>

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
//
// The path is the real file (detail::followLinks), opened without following a link, so that
// a link put in its place since then is not followed either. A socket or a device without a
// driver (ENXIO) is no text file, like a folder.
//
// A file that a change cut short (a killed writer's) names is read as the next writer will
// leave it (detail::settledFile): the reader sees the pair of files that change will
// restore, never one of each. When that writer finishes meanwhile and takes the old file
// away, the file is looked up again.
int openRegular(const fs::path &name, int &err, std::uint64_t &size) {
    for (int attempt = 0;; ++attempt) {
        const fs::path path = detail::followLinks(name, err);
        if (err)
            return -1;
        if ((err = detail::injected(faults::Step::Open, path)))
            return -1;
        const std::optional<fs::path> settled = detail::settledFile(path);
        if (!settled) {
            err = ENOENT; // a file that the change made, and that its undo takes away
            return -1;
        }
        const int fd = ::open(settled->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            if (errno == ENOENT && *settled != path && attempt < 10)
                continue;
            err = errno == ENXIO || errno == ELOOP ? EACCES : errno;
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
}

// Atomic replacement; returns 0 or an errno value.
int replaceFile(const fs::path &requested, std::string_view bytes) {
    int err = 0;
    const fs::path target = detail::followLinks(requested, err);
    if (err)
        return err;
    struct stat st {};
    bool exists = false;
    if ((err = detail::checkReplaceable(target, st, exists)))
        return err;
    detail::removeAbandonedTemporaries(target);
    std::string tmp;
    struct stat made {};
    if ((err = detail::writeTemporary(target, bytes, exists ? &st : nullptr, tmp, made)))
        return err;
    if ((err = detail::injected(faults::Step::Rename, target)) ||
        (::rename(tmp.c_str(), target.c_str()) != 0 && (err = errno))) {
        ::unlink(tmp.c_str());
        return err;
    }
    return detail::syncFolder(detail::folderOf(target));
}

} // namespace

fs::path resolve(const fs::path &name) {
    // Every spelling of a name finds the same file: of the names in the folder that match
    // without regard to case, the first in byte order ("Words.txt" before "words.txt"), so
    // that the searches, the game, the editor and pelorin-cli all read and write one file
    // however each spells it.
    const fs::path dir = name.has_parent_path() ? name.parent_path() : fs::path(".");
    const std::string wanted = name.filename().string();
    const bool ascii = std::all_of(wanted.begin(), wanted.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::optional<icu::UnicodeString> folding;
    std::optional<std::string> best;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        bool same = false;
        if (ascii && candidate.size() == wanted.size()) {
            same = ::strncasecmp(candidate.c_str(), wanted.c_str(), wanted.size()) == 0;
        } else if (!ascii) {
            if (!folding)
                folding = folded(wanted);
            same = folded(candidate) == *folding;
        }
        if (same && (!best || candidate < *best))
            best = candidate;
    }
    if (!best)
        return name;
    return name.has_parent_path() ? name.parent_path() / *best : fs::path(*best);
}

ReadableFile::ReadableFile(const fs::path &name) : m_name(name) {
    int err = 0;
    m_fd = openRegular(name, err, m_size);
    if (m_fd < 0)
        throw InOutError::fromErrno(err, name);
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
            throw InOutError::fromErrno(errno, m_name);
        }
        m_total += static_cast<std::uint64_t>(got);
        if (m_total > kMaxFileBytes)
            throw InOutError::fromErrno(EFBIG, m_name);
        return static_cast<std::size_t>(got);
    }
}

MappedFile::MappedFile(const fs::path &name) {
    int err = 0;
    std::uint64_t size = 0;
    const int fd = openRegular(name, err, size);
    if (fd < 0)
        throw InOutError::fromErrno(err, name);
    if (size > 0) {
        void *p = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ,
                         MAP_SHARED | MAP_POPULATE, fd, 0);
        err = p == MAP_FAILED ? errno : 0;
        if (!err) {
            m_data = static_cast<const char *>(p);
            m_size = static_cast<std::size_t>(size);
        }
    }
    ::close(fd);
    if (err)
        throw InOutError::fromErrno(err, name);
}

MappedFile::~MappedFile() {
    if (m_data)
        ::munmap(const_cast<char *>(m_data), m_size);
}

std::size_t ReadableFile::readAt(std::uint64_t offset, char *into, std::size_t room) const {
    std::size_t got = 0;
    while (got < room) {
        const ssize_t n = ::pread(m_fd, into + got, room - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw InOutError::fromErrno(errno, m_name);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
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
        throw InOutError::fromErrno(err, name);
}

fs::path realFile(const fs::path &name) {
    int err = 0;
    fs::path real = detail::followLinks(name, err);
    if (err)
        throw InOutError::fromErrno(err, name);
    return real;
}

FileStamp stampOf(const fs::path &name) {
    int err = 0;
    const fs::path real = detail::followLinks(name, err);
    const std::optional<fs::path> settled = err ? std::nullopt : detail::settledFile(real);
    struct stat st {};
    if (!settled || ::stat(settled->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    constexpr std::int64_t kNs = 1'000'000'000;
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec,
                     static_cast<std::int64_t>(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec};
}

} // namespace pelorin::textfile
