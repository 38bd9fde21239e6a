#pragma once

#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define PELORIN_TEXTFILE_SSE2 1
#endif

// The program's text files: code page 1251 bytes, read and written whole.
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

// --- The line-by-line operations; they fail with InOutError::fromErrno. ---

// All bytes of the file.
std::string readBytes(const std::filesystem::path &name);

// Checks that the file can be opened for reading.
void checkReadable(const std::filesystem::path &name);

// Replaces (or creates) the file with exactly these bytes.
void replaceBytes(const std::filesystem::path &name, std::string_view bytes);

// Appends to an existing file; a missing file is an error ("Файл не найден").
void appendBytes(const std::filesystem::path &name, std::string_view bytes);

// --- Writers of the dictionary's files, which several writers change: the game, the editor,
// another copy of the program, pelorin-cli. Each such read-modify-write holds the folder's
// WriteLock, starts from the file as it is now (re-read when its stamp differs from the one
// taken when it was read) and applies only its own change. ---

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

// Whether the text holds a control character (bytes 0 to 31 and 127). No word of the
// dictionary's files may: a CR or an LF would end its line, a byte 26 ends the dictionary
// for its reader, a byte 0 the editor's list, and the others have no letter to show.
bool holdsControlCharacter(std::string_view text) noexcept;

// The advisory lock that every writer of the dictionary's files holds for a whole
// read-modify-write: an flock on the hidden file ".pelorin.lock" in the folder of the file
// named (created when missing, never removed). Within one process two WriteLocks exclude
// each other as two processes do, so a writer must not take a second one while it holds one.
class WriteLock {
public:
    // Waits up to waitLimit() for the lock. A lock that another writer keeps longer fails
    // with InOutError::busy(); a lock file that cannot be opened with InOutError::fromErrno.
    explicit WriteLock(const std::filesystem::path &name);
    ~WriteLock();
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

    // Removes what a writer that was killed during a write of `name` left behind: the hidden
    // temporaries ".<name>.XXXXXX" beside it. Safe only under the lock, since no other writer
    // is then writing `name`; errors are ignored (the write itself will report them).
    void removeStaleTemporaries(const std::filesystem::path &name) const;

    // How long a writer waits for another writer's lock: 5 seconds unless changed (tests).
    static std::chrono::milliseconds waitLimit();
    static void setWaitLimit(std::chrono::milliseconds limit);

private:
    int m_fd = -1;
};

namespace detail {

// Bit k set exactly when p[k] is a CR, for the 64 bytes from p.
inline std::uint64_t crMask64(const char *p) noexcept {
#ifdef PELORIN_TEXTFILE_SSE2
    const __m128i cr = _mm_set1_epi8('\r');
    std::uint64_t m = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * k));
        const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        m |= std::uint64_t{bits & 0xFFFFu} << (16 * k);
    }
    return m;
#else
    std::uint64_t m = 0;
    for (unsigned k = 0; k < 64; ++k)
        m |= std::uint64_t{p[k] == '\r'} << k;
    return m;
#endif
}

// Calls f(i) for every i below end where p[i] is a CR, in increasing order.
template <typename F> void forEachCr(const char *p, std::size_t end, F &&f) {
    std::size_t i = 0;
    for (; i + 64 <= end; i += 64)
        for (std::uint64_t m = crMask64(p + i); m != 0; m &= m - 1)
            f(i + static_cast<std::size_t>(std::countr_zero(m)));
    for (; i < end; ++i)
        if (p[i] == '\r')
            f(i);
}

} // namespace detail

// The dictionary's line rules: a line ends at CR, and an LF directly after that CR belongs
// to the line end; an LF anywhere else is an ordinary character; byte 26 ends the text; the
// end of the text ends the last line. Calls f(line) for each line, in order.
//
// Every CR before the end of the text ends exactly one line (the LF that a line end may
// swallow is never a CR), so the lines are found from the CRs alone, 64 bytes at a time.
template <typename F> void forEachLine(std::string_view text, F &&f) {
    std::size_t end = text.find('\x1a');
    if (end == std::string_view::npos)
        end = text.size();
    const char *p = text.data();
    std::size_t pos = 0;
    detail::forEachCr(p, end, [&](std::size_t cr) {
        f(std::string_view(p + pos, cr - pos));
        pos = cr + 1;
        pos += static_cast<std::size_t>(pos < end && p[pos] == '\n');
    });
    if (pos < end)
        f(std::string_view(p + pos, end - pos));
}

// Reads a file once, front to back, in large blocks that each hold whole lines only, so
// that a file of any size is read with the memory of one block (plus its longest line).
// forEachLine over the blocks in turn gives exactly forEachLine over the whole text: a block
// ends after a line end (a CR, with the LF that follows it), never between a CR and its LF,
// and the last block stops before a byte 26. Fails with InOutError::fromErrno.
class LineBlockReader {
public:
    // Blocks of about blockBytes (larger where a line is longer).
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 19;
    explicit LineBlockReader(const std::filesystem::path &name,
                             std::size_t blockBytes = kBlockBytes);
    ~LineBlockReader();
    LineBlockReader(const LineBlockReader &) = delete;
    LineBlockReader &operator=(const LineBlockReader &) = delete;

    // The next block, valid until the next call; false once the text has ended.
    bool next(std::string_view &block);

private:
    int m_fd = -1;
    std::unique_ptr<char[]> m_buf;
    std::size_t m_capacity = 0;
    std::size_t m_filled = 0;    // bytes of text in m_buf
    std::size_t m_handedOut = 0; // the front of m_buf that the last block covered
    std::uint64_t m_total = 0;   // bytes read so far
    bool m_ended = false;        // end of the file or a byte 26 reached
};

// The number of lines under the rules of forEachLine.
std::size_t countLines(std::string_view text);
// The same for a file, read in pieces so that counting a large file costs no memory;
// fails with InOutError::fromErrno.
std::size_t countLinesOfFile(const std::filesystem::path &name);

// Every line followed by CR LF.
std::string joinLines(const std::vector<std::string_view> &lines);

// --- The whole-file list reader and writer; they fail with "Не могу открыть файл %s" and
// "Не могу создать файл %s". ---

// Lines end at CR, LF or CR LF; a byte 0 ends the text; a final line end adds no line.
std::vector<std::string> splitList(std::string_view text);
std::vector<std::string> readList(const std::filesystem::path &name);

// Writes every line followed by CR LF; an empty list gives an empty file.
void writeList(const std::filesystem::path &name, const std::vector<std::string> &lines);
void writeListBytes(const std::filesystem::path &name, std::string_view bytes);

} // namespace pelorin::textfile
