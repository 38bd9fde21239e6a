#include "platform/TextFile.h"

#include "platform/InOutError.h"
#include "platform/Memory.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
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

// Reads the whole file; returns 0 or an errno value.
int readFile(const fs::path &path, std::string &out) {
    int err = 0;
    std::uint64_t size = 0;
    const int fd = openRegular(path, err, size);
    if (fd < 0)
        return err;
    out.clear();
    if (size > 0) {
        out.reserve(static_cast<std::size_t>(size));
        memory::prepareForWriting(out.data(), out.capacity());
    }
    char chunk[1 << 16];
    for (;;) {
        const std::size_t room = out.capacity() - out.size();
        ssize_t n = 0;
        int readErr = 0;
        if (room > sizeof chunk) {
            // Read straight into the reserved space.
            const std::size_t old = out.size();
            out.resize(out.capacity());
            n = ::read(fd, out.data() + old, room);
            readErr = errno;
            out.resize(old + static_cast<std::size_t>(n < 0 ? 0 : n));
        } else {
            n = ::read(fd, chunk, sizeof chunk);
            readErr = errno;
            if (n > 0)
                out.append(chunk, static_cast<std::size_t>(n));
        }
        if (n < 0 && readErr == EINTR)
            continue;
        if (n < 0 || out.size() > kMaxFileBytes) {
            // A file that grew past the limit while it was read is refused like a large one.
            const int e = n < 0 ? readErr : EFBIG;
            ::close(fd);
            return e;
        }
        if (n == 0)
            break;
    }
    ::close(fd);
    return 0;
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
    if (!err) {
        const mode_t mode = exists ? (st.st_mode & 07777) : [] {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return static_cast<mode_t>(0666 & ~mask);
        }();
        ::fchmod(fd, mode);
    }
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

std::string readBytes(const fs::path &name) {
    std::string out;
    if (const int err = readFile(resolve(name), out))
        throw InOutError::fromErrno(err);
    return out;
}

void checkReadable(const fs::path &name) {
    int err = 0;
    std::uint64_t size = 0;
    const int fd = openRegular(resolve(name), err, size);
    if (fd < 0)
        throw InOutError::fromErrno(err);
    ::close(fd);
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

bool holdsControlCharacter(std::string_view text) noexcept {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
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
    const fs::path target = writeTarget(name);
    const std::string prefix = temporaryPrefix(target);
    std::error_code ec;
    fs::directory_iterator it(folderOf(target), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() == prefix.size() + 6 && file.compare(0, prefix.size(), prefix) == 0 &&
            isTemporarySuffix(std::string_view(file).substr(prefix.size()))) {
            std::error_code ignored;
            if (it->symlink_status(ignored).type() == fs::file_type::regular)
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

namespace {

// std::popcount without a popcount instruction in the target becomes a library call.
inline unsigned bitCount(std::uint64_t x) noexcept {
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<unsigned>((x * 0x0101010101010101u) >> 56);
}

} // namespace

// One line per CR before the end of the text, and one more when text follows the last line
// end; counted 64 bytes at a time.
std::size_t countLines(std::string_view text) {
    std::size_t end = text.find('\x1a');
    if (end == std::string_view::npos)
        end = text.size();
    const char *p = text.data();
    std::size_t crs = 0;
    std::size_t next = 0; // where the text after the last line end starts
    std::size_t i = 0;
    for (; i + 64 <= end; i += 64) {
        if (const std::uint64_t m = detail::crMask64(p + i); m != 0) {
            crs += bitCount(m);
            next = i + 64 - static_cast<std::size_t>(std::countl_zero(m));
        }
    }
    for (; i < end; ++i)
        if (p[i] == '\r') {
            ++crs;
            next = i + 1;
        }
    if (crs != 0 && next < end && p[next] == '\n')
        ++next;
    return crs + (next < end ? 1 : 0);
}

std::size_t countLinesOfFile(const fs::path &name) {
    int err = 0;
    std::uint64_t size = 0;
    const int fd = openRegular(resolve(name), err, size);
    if (fd < 0)
        throw InOutError::fromErrno(err);
    constexpr std::size_t kPiece = 1 << 18;
    std::unique_ptr<char[]> buf(new char[kPiece]);
    std::size_t crs = 0;
    std::uint64_t pos = 0;         // bytes of text seen so far
    std::uint64_t lineEndEnd = 0;  // where the text after the last line end starts
    bool crAtPieceEnd = false;     // the last byte seen was a CR
    for (;;) {
        const ssize_t got = ::read(fd, buf.get(), kPiece);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            throw InOutError::fromErrno(e);
        }
        if (got == 0)
            break;
        std::size_t n = static_cast<std::size_t>(got);
        if (pos + n > kMaxFileBytes) {
            ::close(fd);
            throw InOutError::fromErrno(EFBIG);
        }
        const char *p = buf.get();
        const void *eof = std::memchr(p, '\x1a', n);
        if (eof)
            n = static_cast<std::size_t>(static_cast<const char *>(eof) - p);
        if (crAtPieceEnd && n > 0 && p[0] == '\n')
            lineEndEnd = pos + 1;
        crAtPieceEnd = false;
        detail::forEachCr(p, n, [&](std::size_t cr) {
            ++crs;
            lineEndEnd = pos + cr + 1;
            if (cr + 1 < n)
                lineEndEnd += p[cr + 1] == '\n';
            else
                crAtPieceEnd = true;
        });
        pos += n;
        if (eof)
            break;
    }
    ::close(fd);
    return crs + (pos > lineEndEnd ? 1 : 0);
}

// The default block is large enough that the system calls cost nothing and small enough to
// stay in the processor's cache while its lines are searched.
LineBlockReader::LineBlockReader(const fs::path &name, std::size_t blockBytes) {
    int err = 0;
    std::uint64_t size = 0;
    m_fd = openRegular(resolve(name), err, size);
    if (m_fd < 0)
        throw InOutError::fromErrno(err);
    m_capacity = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max<std::size_t>(blockBytes, 1), size + 1));
    m_buf.reset(new char[m_capacity]);
}

LineBlockReader::~LineBlockReader() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool LineBlockReader::next(std::string_view &block) {
    // What the last block did not cover (a line not yet ended) moves to the front.
    if (m_handedOut > 0) {
        std::memmove(m_buf.get(), m_buf.get() + m_handedOut, m_filled - m_handedOut);
        m_filled -= m_handedOut;
        m_handedOut = 0;
    }
    for (;;) {
        if (!m_ended) {
            if (m_filled == m_capacity) {
                // A line longer than the block: the block grows to hold it.
                const std::size_t grown = m_capacity * 2;
                std::unique_ptr<char[]> bigger(new char[grown]);
                std::memcpy(bigger.get(), m_buf.get(), m_filled);
                m_buf = std::move(bigger);
                m_capacity = grown;
            }
            const ssize_t got = ::read(m_fd, m_buf.get() + m_filled, m_capacity - m_filled);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                throw InOutError::fromErrno(errno);
            }
            m_total += static_cast<std::uint64_t>(got);
            if (m_total > kMaxFileBytes)
                throw InOutError::fromErrno(EFBIG);
            const auto n = static_cast<std::size_t>(got);
            if (n == 0) {
                m_ended = true;
            } else if (const void *eof = std::memchr(m_buf.get() + m_filled, '\x1a', n)) {
                m_filled = static_cast<std::size_t>(static_cast<const char *>(eof) - m_buf.get());
                m_ended = true;
            } else {
                m_filled += n;
            }
        }
        if (m_ended) {
            if (m_filled == 0)
                return false;
            block = std::string_view(m_buf.get(), m_filled);
            m_handedOut = m_filled;
            return true;
        }
        // The last CR whose next byte is known, so that its LF goes with it.
        if (m_filled >= 2) {
            const std::size_t cr =
                std::string_view(m_buf.get(), m_filled).rfind('\r', m_filled - 2);
            if (cr != std::string_view::npos) {
                std::size_t end = cr + 1;
                end += m_buf[end] == '\n';
                block = std::string_view(m_buf.get(), end);
                m_handedOut = end;
                return true;
            }
        }
    }
}

std::string joinLines(const std::vector<std::string_view> &lines) {
    std::size_t total = 0;
    for (auto l : lines)
        total += l.size() + 2;
    std::string out;
    out.reserve(total);
    for (auto l : lines) {
        out.append(l);
        out.append("\r\n");
    }
    return out;
}

std::vector<std::string> splitList(std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t stop = text.find_first_of("\r\n", pos);
        if (stop == std::string_view::npos)
            stop = text.size();
        lines.emplace_back(text.substr(pos, stop - pos));
        pos = stop;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return lines;
}

std::vector<std::string> readList(const fs::path &name) {
    std::string bytes;
    if (readFile(resolve(name), bytes) != 0)
        throw InOutError::cannotOpen(name);
    return splitList(bytes);
}

void writeListBytes(const fs::path &name, std::string_view bytes) {
    if (replaceFile(name, bytes) != 0)
        throw InOutError::cannotCreate(name);
}

void writeList(const fs::path &name, const std::vector<std::string> &lines) {
    std::vector<std::string_view> views(lines.begin(), lines.end());
    writeListBytes(name, joinLines(views));
}

} // namespace pelorin::textfile
