#include "platform/DictionaryLines.h"

#include "platform/InOutError.h"

#include <algorithm>
#include <cstring>
#include <unicode/utf8.h>

namespace fs = std::filesystem;

namespace pelorin::textfile {

bool holdsControlCharacter(std::string_view text) noexcept {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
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
    // Each block ends after a line end, so its lines are the file's lines.
    LineBlockReader reader(name);
    std::size_t lines = 0;
    std::string_view block;
    while (reader.next(block))
        lines += countLines(block);
    return lines;
}

// The default block is large enough that the system calls cost nothing and small enough to
// stay in the processor's cache while its lines are searched.
LineBlockReader::LineBlockReader(const fs::path &name, std::size_t blockBytes,
                                 KeepLongLine keepLong)
    : m_file(name), m_keepLong(std::move(keepLong)) {
    m_capacity = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max<std::size_t>(blockBytes, 1), m_file.size() + 1));
    m_buf.reset(new char[m_capacity]);
}

LineBlockReader::~LineBlockReader() = default;

bool LineBlockReader::next(std::string_view &block) {
    // What the last block did not cover (a line not yet ended) moves to the front.
    if (m_handedOut > 0) {
        std::memmove(m_buf.get(), m_buf.get() + m_handedOut, m_filled - m_handedOut);
        m_filled -= m_handedOut;
        m_handedOut = 0;
    }
    for (;;) {
        if (!m_ended) {
            if (m_filled == m_capacity && !m_dropping && m_keepLong &&
                !m_keepLong(std::string_view(m_buf.get(), m_filled))) {
                m_dropping = true;
                ++m_droppedLines;
                dropUntilLineEnd();
            }
            if (m_filled == m_capacity) {
                // A line longer than the block: the block grows to hold it.
                const std::size_t grown = m_capacity * 2;
                std::unique_ptr<char[]> bigger(new char[grown]);
                std::memcpy(bigger.get(), m_buf.get(), m_filled);
                m_buf = std::move(bigger);
                m_capacity = grown;
            }
            const std::size_t n = m_file.read(m_buf.get() + m_filled, m_capacity - m_filled);
            if (n == 0) {
                m_ended = true;
            } else if (const void *eof = std::memchr(m_buf.get() + m_filled, '\x1a', n)) {
                m_filled = static_cast<std::size_t>(static_cast<const char *>(eof) - m_buf.get());
                m_ended = true;
            } else {
                m_filled += n;
            }
        }
        if (m_dropping) {
            dropUntilLineEnd();
            if (m_dropping)
                continue; // its end is not read yet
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

// The line being dropped runs from the front of the buffer to its CR, with the LF after
// that CR. What comes before that end goes; what comes after it moves to the front. A CR
// that is the last byte read stays until the next byte shows whether an LF follows it.
void LineBlockReader::dropUntilLineEnd() {
    char *p = m_buf.get();
    const void *cr = std::memchr(p, '\r', m_filled);
    if (!cr) {
        m_filled = 0;
        m_dropping = !m_ended;
        return;
    }
    std::size_t end = static_cast<std::size_t>(static_cast<const char *>(cr) - p) + 1;
    if (end == m_filled && !m_ended) {
        p[0] = '\r';
        m_filled = 1;
        return;
    }
    end += end < m_filled && p[end] == '\n';
    std::memmove(p, p + end, m_filled - end);
    m_filled -= end;
    m_dropping = false;
}

bool breaksLinesWithLfOnly(std::string_view head) noexcept {
    // Up to a byte 26, where the line reader stops.
    head = head.substr(0, head.find('\x1a'));
    return head.find('\n') != std::string_view::npos && head.find('\r') == std::string_view::npos;
}

// ICU's detector (ucsdet) is not used here: on the first 64 KiB of Words.txt it takes
// 3.3 ms (1.9 ms on the same list in UTF-8, 0.65 ms even on 4 KiB), about as long as a whole
// `pelorin-cli make` on the big list, against 0.05 ms for these rules; and on a few lines
// its best match for Russian text in the code page is IBM420, for ASCII text in UTF-16
// without a byte order mark ISO-8859-9.
Encoding GuessEncoding(std::string_view head) {
    const auto *b = reinterpret_cast<const unsigned char *>(head.data());
    const std::size_t n = head.size();
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
        return Encoding::Utf16;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return Encoding::Utf8;
    // In UTF-16 the high byte of every ASCII character is 0 and that of every Cyrillic one
    // 4, so one parity of the bytes holds almost nothing else; in the code page both are
    // control characters that a word list does not hold.
    std::size_t high[2] = {0, 0}, zeros = 0;
    for (std::size_t i = 0; i < n; ++i) {
        high[i & 1] += b[i] == 0 || b[i] == 4;
        zeros += b[i] == 0;
    }
    if (n >= 4 && zeros > 0 && (high[0] * 10 >= (n + 1) / 2 * 9 || high[1] * 10 >= n / 2 * 9))
        return Encoding::Utf16;
    // Code page 1251 letters follow one another; in UTF-8 a lead byte must be followed by
    // continuation bytes (0x80..0xBF), which Russian text in the code page almost never is.
    std::size_t sequences = 0;
    for (std::size_t i = 0; i < n;) {
        const std::size_t start = i;
        if (U8_IS_LEAD(b[i]) && i + 1 + U8_COUNT_TRAIL_BYTES(b[i]) > n)
            break; // cut off by the end of the head
        UChar32 c = 0;
        U8_NEXT(b, i, n, c);
        if (c < 0)
            return Encoding::Cp1251;
        sequences += i - start > 1;
    }
    return sequences > 0 ? Encoding::Utf8 : Encoding::Cp1251;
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

} // namespace pelorin::textfile
