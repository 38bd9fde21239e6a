// pelorin-cli's one-pass searches against the program's: on random dictionaries (blanks,
// Ё and Е, Latin letters, wildcards inside words, every kind of line end, byte 26, long lines)
// the same words in the same order as start-up's load followed by ComposeWords and
// FilterFoundWords, or CrosswordSearch.
#include "cli/DictionaryScan.h"
#include "dictionary/Dictionary.h"
#include "platform/CharCase.h"
#include "platform/DictionaryLines.h"
#include "tests/crossword/RandomText.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

using namespace pelorin;
using pelorin::test::cp;
using pelorin::test::writeFile;

namespace {

// Runs one search with a sink and gathers what it hands over. Each word arrives as a view, so it
// is copied into a string of its own. It is raised to upper case here so that it can be compared
// with the loaded list's slots.
std::vector<std::string> scanned(const std::function<cli::ScanInfo(const cli::WordSink &)> &scan) {
    std::vector<std::string> out;
    scan([&](std::string_view w) { out.emplace_back(charcase::toUpper(w)); });
    return out;
}

// Turns a WordList into plain strings. Words begin at slot 1, so the full walk skips slot 0. With
// `only`, the given numbers are taken as slot numbers as they stand, in their own order.
std::vector<std::string> slotsOf(const WordList &l,
                                 const std::vector<std::int32_t> *only = nullptr) {
    std::vector<std::string> out;
    if (only) {
        for (auto i : *only)
            out.emplace_back(l[static_cast<std::size_t>(i)]);
    } else {
        for (std::size_t i = 1; i < l.size(); ++i)
            out.emplace_back(l[i]);
    }
    return out;
}

// A dictionary file of random lines, now and then one far longer than a read block.
std::string randomDictionary(test::RandomText &r, const std::string &letters) {
    // "\r\n" stands in three of the six places, so about half the lines end that way and the rest
    // share the odd ends.
    const char *ends[] = {"\r\n", "\r\n", "\r\n", "\r", "\n", "\r\r\n"};
    std::string text;
    const std::size_t lines = 200 + r.pick(3000);
    for (std::size_t i = 0; i < lines; ++i) {
        // About one line in 500 is a single character repeated 600000 to 600999 times. With 200 to
        // 3199 lines a file, a short file may have none.
        text += r.pick(500) == 0
                    ? std::string(600000 + r.pick(1000), letters[r.pick(letters.size())])
                    : r.word(9);
        text += ends[r.pick(std::size(ends))];
    }
    // About a third of the files get the byte, at any offset, even inside a word or between "\r"
    // and "\n". The text holds at least 200 line ends here, so pick is not given 0.
    if (r.pick(3) == 0)
        text.insert(r.pick(text.size()), 1, '\x1a');
    return text;
}

} // namespace

TEST(DictionaryScan, SameWordsAsTheProgramOnRandomDictionaries) {
    const std::string letters = cp("АБВЕЁКОТабвеёкот -") + "aZ*?";
    test::RandomText r(letters, 17);
    const std::vector<std::string> sources = {cp("кот"), cp("АБВЕЁ кот"), cp("абба"), "",
                                              cp(" ток")};
    const std::vector<std::string> patterns = {cp("к*"),   cp("?о?"), "*",      cp("*ё*"),
                                               "a?",       cp("к*т"), "??",     cp("б*б*б"),
                                               cp("АБ**"), "",        cp("*?*")};
    for (int round = 0; round < 6; ++round) {
        // The file must be written before OpenDictionary, which is given no path. The one-pass
        // searches below read the same file by name.
        writeFile("Words.txt", randomDictionary(r, letters));
        Dictionary d;
        OpenDictionary(d);
        for (const auto &s : sources) {
            ComposeResult result;
            // Composed once for each source. Each filter below then yields slot numbers into
            // result.FoundWords, while the one-pass search takes the source and the filter
            // together.
            ComposeWords(s, d.DictWords, result);
            const struct {
                WordFilter filter;
                std::int32_t n;
            } filters[] = {{WordFilter::AllWords, 0},
                           {WordFilter::Anagram, 0},
                           {WordFilter::NotLess, 3},
                           {WordFilter::NotMore, 3},
                           {WordFilter::AmountTo, 4}};
            for (const auto &f : filters) {
                const FilteredWords listed = FilterFoundWords(result, f.filter, f.n);
                // Whole vectors are compared, so a missing word, a repeated one or a changed order
                // fails alike.
                ASSERT_EQ(scanned([&](const cli::WordSink &sink) {
                              return cli::MakeWordsFromFile("Words.txt", s, f.filter, f.n, sink);
                          }),
                          slotsOf(result.FoundWords, &listed.listed))
                    << "source " << testing::PrintToString(s) << " round " << round;
            }
        }
        for (const auto &p : patterns)
            ASSERT_EQ(scanned([&](const cli::WordSink &sink) {
                          return cli::CrossWordsFromFile("Words.txt", p, sink);
                      }),
                      slotsOf(CrosswordSearch(d.DictWords, d.DictLineCount, p)))
                << "pattern " << testing::PrintToString(p) << " round " << round;
        // Sets and classes at fixed places feed the sieve; conditions narrow the rest.
        WordConditions narrow;
        // Lengths 2 to 6, with an О and without a Т: ОКО passes, КОТ falls on its Т.
        narrow.least = 2;
        narrow.most = 6;
        narrow.letters = {cp("о"), cp("т")};
        for (const char *utf8 : {"[кб]*", "?[^о]?", "αβ*", "[^α]*[ё]", "к[ео]*"}) {
            const ParsedPattern parsed = ParsePattern(utf8);
            ASSERT_FALSE(parsed.error) << utf8;
            for (const WordConditions &c : {WordConditions{}, narrow})
                ASSERT_EQ(scanned([&](const cli::WordSink &sink) {
                              return cli::CrossWordsFromFile("Words.txt", parsed.units, c, sink);
                          }),
                          slotsOf(CrosswordSearch(d.DictWords, d.DictLineCount, parsed.units, c)))
                    << "pattern " << utf8 << " round " << round;
        }
        // The anagram search keeps the words it may use, as its test picks them.
        AnagramSearch fromFile(cp("кот абв"), 2, 1), fromList(cp("кот абв"), 2, 1);
        // Both searches are built with the same arguments. One is offered words straight from the
        // file, the other each slot of the loaded list from 1 on.
        cli::OfferWordsFromFile("Words.txt", fromFile);
        for (std::size_t i = 1; i < d.DictWords.size(); ++i)
            fromList.offer(d.DictWords[i]);
        std::vector<std::string> a, b;
        // Each set is recorded by its first word, copied into a string, so a and b also show the
        // order in which the sets come.
        fromFile.run([&](const auto &set) { a.push_back(std::string(set.front())); });
        fromList.run([&](const auto &set) { b.push_back(std::string(set.front())); });
        ASSERT_EQ(a, b) << "round " << round;
    }
}

TEST(DictionaryScan, GuessesForeignEncodingsFromTheFirstBytes) {
    const std::string russian = "кот\r\nёж\r\n";
    std::u16string utf16 = u"кот\r\nёж\r\n";
    std::string le, be;
    // Splits each 16-bit unit both ways with no byte order mark in front: к, U+043A, becomes 3A 04
    // in le and 04 3A in be. The guess has to come from the text itself.
    for (char16_t c : utf16) {
        le += static_cast<char>(c & 0xFF);
        le += static_cast<char>(c >> 8);
        be += static_cast<char>(c >> 8);
        be += static_cast<char>(c & 0xFF);
    }
    // Plain ASCII and an empty head count as Cp1251. The cut sample keeps 9 of 14 bytes: eight for
    // the first line and one of the two bytes of ё. The literal after the EF BB BF mark is split
    // because "abc" would otherwise be read as more hex digits, and the last sample gives its
    // length because it holds zero bytes.
    struct Case {
        std::string head;
        textfile::Encoding expected;
    } cases[] = {
        {cp(russian), textfile::Encoding::Cp1251},
        {"plain ascii\r\n", textfile::Encoding::Cp1251},
        {"", textfile::Encoding::Cp1251},
        {russian, textfile::Encoding::Utf8},
        {"\xEF\xBB\xBF"
         "abc",
         textfile::Encoding::Utf8},
        {russian.substr(0, russian.size() - 5), textfile::Encoding::Utf8}, // cut inside a character
        {le, textfile::Encoding::Utf16},
        {be, textfile::Encoding::Utf16},
        {"\xFF\xFE", textfile::Encoding::Utf16},
        {std::string("a\0b\0\r\0\n\0", 8), textfile::Encoding::Utf16},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textfile::GuessEncoding(c.head), c.expected) << testing::PrintToString(c.head);
}
