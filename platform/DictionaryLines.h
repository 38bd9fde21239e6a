#pragma once

#include "platform/TextFile.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define PELORIN_LINES_SSE2 1
#endif

// The dictionary's line rules: how Words.txt and send.txt split into lines, read whole or
// block by block, counted, and joined again; and which words their lines can hold.
namespace pelorin::textfile {

// Whether the text holds a control character (bytes 0 to 31 and 127). No word of the
// dictionary's files may: a CR or an LF would end its line, a byte 26 ends the dictionary
// for its reader, a byte 0 the editor's list, and the others have no letter to show.
bool holdsControlCharacter(std::string_view text) noexcept;

namespace detail {

// Bit k set exactly when p[k] is a CR, for the 64 bytes from p.
inline std::uint64_t crMask64(const char *p) noexcept {
#ifdef PELORIN_LINES_SSE2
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
//
// A reader that only looks for some lines may say which long lines it can do without: a
// line that outgrows the block is shown to `keepLong` by its first bytes (at the block's
// size, and again each time the block has doubled for it); once that says no, the rest of
// the line is read past and dropped, never held, and the blocks go on after its line end as
// if it had not been there. A one-line file of gigabytes then costs one block of memory.
class LineBlockReader {
public:
    // Whether a line that starts with these bytes, and goes on, may still be wanted.
    using KeepLongLine = std::function<bool(std::string_view lineStart)>;

    // Blocks of about blockBytes (larger where a line is longer).
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 19;
    explicit LineBlockReader(const std::filesystem::path &name,
                             std::size_t blockBytes = kBlockBytes, KeepLongLine keepLong = {});
    ~LineBlockReader();
    LineBlockReader(const LineBlockReader &) = delete;
    LineBlockReader &operator=(const LineBlockReader &) = delete;

    // The next block, valid until the next call; false once the text has ended.
    bool next(std::string_view &block);

    // How many lines were dropped so far.
    std::size_t droppedLines() const noexcept { return m_droppedLines; }

private:
    void dropUntilLineEnd();

    ReadableFile m_file;
    std::unique_ptr<char[]> m_buf;
    std::size_t m_capacity = 0;
    std::size_t m_filled = 0;    // bytes of text in m_buf
    std::size_t m_handedOut = 0; // the front of m_buf that the last block covered
    bool m_ended = false;        // end of the file or a byte 26 reached
    KeepLongLine m_keepLong;
    bool m_dropping = false; // the front of m_buf belongs to a line being dropped
    std::size_t m_droppedLines = 0;
};

// The number of lines under the rules of forEachLine.
std::size_t countLines(std::string_view text);
// The same for a file, counted block by block (LineBlockReader), so that counting costs the
// memory of one block and its longest line, not of the file; fails with
// InOutError::fromErrno.
std::size_t countLinesOfFile(const std::filesystem::path &name);

// True when the text (a file's first bytes will do) breaks lines with LF alone: it holds an
// LF and no CR, so the line rules read it as one line and a search finds nothing in it.
bool breaksLinesWithLfOnly(std::string_view head) noexcept;

// A guess at the encoding of a dictionary from its first bytes: UTF-16 when it starts with
// a byte order mark or every other byte is zero, UTF-8 when it starts with a byte order
// mark or holds multi-byte UTF-8 sequences and nothing that is not UTF-8; otherwise it
// is taken for what it should be, Windows-1251 (so is plain ASCII).
enum class Encoding { Cp1251, Utf8, Utf16 };
Encoding GuessEncoding(std::string_view head);

// Every line followed by CR LF.
std::string joinLines(const std::vector<std::string_view> &lines);

} // namespace pelorin::textfile
