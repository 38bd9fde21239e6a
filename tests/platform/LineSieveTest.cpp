// The line sieve against the plain line reader: on random texts it hands out real lines, in
// order, never drops one that passes its test and, where it works, keeps no other.
#include "platform/LineSieve.h"
#include "platform/DictionaryLines.h"
#include "tests/crossword/RandomText.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace pelorin;

namespace {

bool passes(std::string_view line, const textfile::LineSieve &s) {
    if (line.empty())
        return false;
    if (s.inner) {
        for (char c : line)
            if (!(*s.inner)[static_cast<unsigned char>(c)])
                return false;
        return true;
    }
    for (const auto &p : s.head)
        if (p.at >= line.size() || !p.set[static_cast<unsigned char>(line[p.at])])
            return false;
    return true;
}

textfile::ByteSet setOf(std::string_view bytes) {
    textfile::ByteSet s{};
    for (char c : bytes)
        s[static_cast<unsigned char>(c)] = true;
    return s;
}

} // namespace

TEST(LineSieve, KeepsEveryPassingLineAndOnlyRealOnes) {
    // Few letters, many line ends of every kind, and byte 26, so that lines of every length
    // meet the 64-byte boundaries.
    test::RandomText r(std::string("abcab\r\r\n\n ", 10) + "\xe0\xc0", 5);
    for (int round = 0; round < 3000; ++round) {
        std::string text = r.word(round % 10 == 0 ? 700 : 150);
        if (r.pick(20) == 0)
            text.insert(r.pick(text.size() + 1), 1, '\x1a');
        textfile::LineSieve sieve;
        if (round % 2 == 0) {
            sieve.inner = setOf(r.pick(2) ? "ab \n" : std::string("a\xe0", 2));
        } else {
            const std::size_t places = 1 + r.pick(textfile::LineSieve::kMaxPlaces);
            for (std::size_t k = 0; k < places; ++k)
                sieve.head.push_back(
                    {r.pick(k == 0 ? 3 : 70), setOf(r.pick(2) ? "a" : "b\xe0\xc0")});
        }
        std::vector<std::string_view> all, kept;
        textfile::forEachLine(text, [&](std::string_view l) { all.push_back(l); });
        textfile::sieveLines(text, sieve, kept);
        std::size_t longestPlace = 0;
        for (const auto &p : sieve.head)
            longestPlace = std::max(longestPlace, p.at + 1);
        std::size_t k = 0;
        for (std::string_view line : all) {
            const bool isKept =
                k < kept.size() && kept[k].data() == line.data() && kept[k].size() == line.size();
            const bool mayKeep =
                !line.empty() && (!textfile::sieveSkipsLines() || line.size() < longestPlace);
            ASSERT_EQ(isKept, passes(line, sieve) || (isKept && mayKeep))
                << testing::PrintToString(text) << " line at " << line.data() - text.data();
            k += isKept;
        }
        ASSERT_EQ(k, kept.size()) << "a kept line that is no line: "
                                  << testing::PrintToString(text);
    }
}
