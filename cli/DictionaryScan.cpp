#include "cli/DictionaryScan.h"

#include "platform/CharCase.h"
#include "platform/Cp1251.h"
#include "platform/DictionaryLines.h"
#include "platform/LineSieve.h"

#include <array>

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
