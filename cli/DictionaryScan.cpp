#include "cli/DictionaryScan.h"

#include "platform/CharCase.h"
#include "platform/Cp1251.h"
#include "platform/DictionaryLines.h"
#include "platform/LineSieve.h"

#include <array>
#include <unicode/utf8.h>

namespace pelorin::cli {
namespace {

constexpr std::size_t kHeadBytes = 1 << 16;

// Calls test(line) for the lines of the file that pass the sieve and sink(line) for those the
// test accepts. A line too long for a block is dropped unread once `keepLong` says that no
// line starting as it does can be found.
template <typename Test>
ScanInfo scanFile(const std::filesystem::path &dict, const textfile::LineSieve &sieve, Test &&test,
                  textfile::LineBlockReader::KeepLongLine keepLong, const WordSink &sink) {
    ScanInfo info;
    textfile::LineBlockReader reader(dict, textfile::LineBlockReader::kBlockBytes,
                                     std::move(keepLong));
    std::string_view block;
    std::vector<std::string_view> lines;
    while (reader.next(block)) {
        if (info.head.size() < kHeadBytes)
            info.head.append(block.substr(0, kHeadBytes - info.head.size()));
        lines.clear();
        textfile::sieveLines(block, sieve, lines);
        for (std::string_view line : lines)
            if (test(line))
                sink(line);
    }
    return info;
}

} // namespace

ScanInfo MakeWordsFromFile(const std::filesystem::path &dict, std::string_view source,
                           WordFilter filter, std::int32_t n, const WordSink &sink) {
    return MakeWordsFromFile(
        dict, source, LengthsOfFilter(filter, n, static_cast<std::int32_t>(source.size())), sink);
}

ScanInfo MakeWordsFromFile(const std::filesystem::path &dict, std::string_view source,
                           FilterLengths lengths, const WordSink &sink) {
    SourceLetters letters(source);
    // The filters look at the length alone, which upper-casing keeps: they go first.
    const unsigned char *up = charcase::upperTable();
    // A word can be built only if every byte of it is a letter of the source or a blank.
    textfile::LineSieve sieve;
    sieve.inner.emplace();
    for (int b = 0; b < 256; ++b)
        (*sieve.inner)[b] = up[b] == ' ' || letters.has(up[b]);
    return scanFile(
        dict, sieve,
        [&](std::string_view line) {
            return lengths.holds(line.size()) &&
                   letters.builds(reinterpret_cast<const unsigned char *>(line.data()), line.size(),
                                  up);
        },
        // A line can be built only when its start can: no more of each letter than the
        // source has (blanks aside), and no longer than the filter lets through.
        [&](std::string_view start) {
            return start.size() <= lengths.most &&
                   letters.builds(reinterpret_cast<const unsigned char *>(start.data()),
                                  start.size(), up);
        },
        sink);
}

ScanInfo CrossWordsFromFile(const std::filesystem::path &dict, std::string_view pattern,
                            const WordSink &sink) {
    return CrossWordsFromFile(dict, PlainPattern(pattern), WordConditions{}, sink);
}

ScanInfo OfferWordsFromFile(const std::filesystem::path &dict, AnagramSearch &search) {
    // A word can be used only if every byte of it is a letter of the source.
    const unsigned char *up = charcase::upperTable();
    textfile::LineSieve sieve;
    sieve.inner.emplace();
    for (int b = 0; b < 256; ++b)
        (*sieve.inner)[b] = search.hasLetter(up[b]);
    return scanFile(
        dict, sieve, [&](std::string_view line) { return search.mayUse(line); },
        // A line can be used only when its start can: no longer than the source, of its letters.
        [&](std::string_view start) { return search.mayStart(start); },
        [&](std::string_view word) { search.offer(word); });
}

ScanInfo CrossWordsFromFile(const std::filesystem::path &dict,
                            const std::vector<PatternUnit> &pattern,
                            const WordConditions &conditions, const WordSink &sink) {
    CrosswordWordTest test(pattern, conditions);
    // The characters at fixed places from the start, when the pattern has them.
    textfile::LineSieve sieve;
    const unsigned char *up = charcase::upperTable();
    for (const auto &[at, bytes] : test.headPlaces()) {
        if (sieve.head.size() == textfile::LineSieve::kMaxPlaces ||
            at > textfile::LineSieve::kMaxAt)
            break;
        textfile::LineSieve::Place place{at, {}};
        for (int b = 0; b < 256; ++b)
            place.set[b] = bytes.test(up[b]);
        sieve.head.push_back(place);
    }
    return scanFile(
        dict, sieve, [&](std::string_view line) { return test.fits(line); },
        [&](std::string_view start) {
            return test.mayFitLengthFrom(start.size()) && textfile::lineStartMayPass(sieve, start);
        },
        sink);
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

void AppendUpperUtf8(std::string &out, std::string_view word) {
    // Per byte: the UTF-8 form of its upper-cased character, and its length.
    struct Utf8 {
        char bytes[3];
        std::uint8_t length;
    };
    static const std::array<Utf8, 256> table = [] {
        std::array<Utf8, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const std::string s = cp1251::toUtf8(
                std::string(1, static_cast<char>(charcase::upper(static_cast<unsigned char>(b)))));
            for (std::size_t k = 0; k < s.size(); ++k)
                t[b].bytes[k] = s[k];
            t[b].length = static_cast<std::uint8_t>(s.size());
        }
        return t;
    }();
    std::size_t at = out.size();
    out.resize(at + 3 * word.size());
    char *p = out.data();
    for (char c : word) {
        const Utf8 &u = table[static_cast<unsigned char>(c)];
        p[at] = u.bytes[0];
        p[at + 1] = u.bytes[1];
        p[at + 2] = u.bytes[2];
        at += u.length;
    }
    out.resize(at);
}

} // namespace pelorin::cli
