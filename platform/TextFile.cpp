#include "platform/TextFile.h"

#include "platform/InOutError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

// Reads the whole file; returns 0 or an errno value.
int readFile(const fs::path &path, std::string &out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return e;
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EACCES;
    }
    out.clear();
    if (st.st_size > 0)
        out.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[1 << 16];
    for (;;) {
        const std::size_t room = out.capacity() - out.size();
        if (room > sizeof chunk) {
            // Read straight into the reserved space.
            const std::size_t old = out.size();
            out.resize(out.capacity());
            const ssize_t n = ::read(fd, out.data() + old, room);
            if (n < 0) {
                const int e = errno;
                ::close(fd);
                return e;
            }
            out.resize(old + static_cast<std::size_t>(n));
            if (n == 0)
                break;
            continue;
        }
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return e;
        }
        if (n == 0)
            break;
        out.append(chunk, static_cast<std::size_t>(n));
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

// Atomic replacement; returns 0 or an errno value. An existing file that its owner may
// not write is refused, as an in-place rewrite would be.
int replaceFile(const fs::path &requested, std::string_view bytes) {
    fs::path target = resolve(requested);
    std::error_code ec;
    if (fs::is_symlink(target, ec))
        target = fs::weakly_canonical(target, ec);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (::access(target.c_str(), W_OK) != 0)
            return errno;
    }
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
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
    if (err)
        ::unlink(tmpl.c_str());
    return err;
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
    const int fd = ::open(resolve(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw InOutError::fromErrno(errno);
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

std::size_t countLines(std::string_view text) {
    std::size_t n = 0;
    forEachLine(text, [&n](std::string_view) { ++n; });
    return n;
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
