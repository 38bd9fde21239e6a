#include "dictionary/WordImport.h"
#include "platform/InOutError.h"
#include "platform/LocaleCompare.h"
#include "tests/crossword/RandomText.h"
#include "tests/support/Files.h"
#include "tests/support/LocaleOrder.h"
#include "tests/support/WordListSlots.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace pelorin;
using pelorin::test::cp;
using pelorin::test::readFile;
using pelorin::test::slots;
using pelorin::test::writeFile;
namespace fs = std::filesystem;

namespace {

using V = std::vector<std::string>;
using Kind = ListLineProblem::Kind;

// Words.txt must be written before OpenDictionary, which loads it. A send.txt that is already
// there keeps its contents, so a test that compares it across two openings has to remove it in
// between.
Dictionary opened(std::string_view words) {
    writeFile("Words.txt", words);
    Dictionary d;
    OpenDictionary(d);
    return d;
}

// "word@line" for each word, "!line:U+XXXX:kind" for each problem.
V described(const WordListText &list) {
    V out;
    for (const ListEntry &w : list.words)
        out.push_back(w.word + "@" + std::to_string(w.line));
    for (const ListLineProblem &p : list.problems) {
        char cpText[16];
        // Four digits are the minimum, not the limit: U+0009 is padded, U+1F600 keeps its five.
        // Even eight digits fit the buffer.
        std::snprintf(cpText, sizeof cpText, "U+%04X", static_cast<unsigned>(p.character));
        out.push_back("!" + std::to_string(p.line) + ":" + cpText +
                      (p.kind == Kind::Control        ? ":control"
                       : p.kind == Kind::MixedLetters ? ":mixed " + p.word
                                                      : ":code page"));
    }
    return out;
}

} // namespace

TEST(ReadWordList, LinesTrimmedInEitherEncoding) {
    struct Case {
        const char *name;
        std::string bytes;
        bool utf8;
        V expected;
    } cases[] = {
        {"UTF-8, every line end, blanks, tabs and no-break spaces trimmed",
         "\xEF\xBB\xBF"
         "кот\r\n  ёж\t\nдва слова \rпёс\xC2\xA0\n\n \t\nконец",
         true,
         {cp("кот") + "@1", cp("ёж") + "@2", cp("два слова") + "@3", cp("пёс") + "@4",
          cp("конец") + "@7"}},
        {"code page 1251, detected",
         cp("кот\r\nёж\r\n"),
         false,
         {cp("кот") + "@1", cp("ёж") + "@2"}},
        {"code page 1251 with its undefined byte, a control character",
         cp("кот\r\n") + "\x98\r\n",
         false,
         {cp("кот") + "@1", "!2:U+0098:control"}},
        {"characters the code page cannot hold, control characters inside",
         "caf\xC3\xA9\n\xE6\x97\xA5\nа\tб\nя\x1A\nok\n\xF0\x9F\x98\x80",
         true,
         {"ok@5", "!1:U+00E9:code page", "!2:U+65E5:code page", "!3:U+0009:control",
          "!4:U+001A:control", "!6:U+1F600:code page"}},
        {"Russian and Latin letters in one word, either first; digits and signs mix freely",
         "к\x6Fт\nok\xD0\xBA\nТ-34\niPhone\nя-x\n",
         true,
         {cp("Т-34") + "@3", "iPhone@4", "!1:U+006F:mixed " + cp("кoт"),
          "!2:U+043A:mixed " + cp("okк"), "!5:U+0078:mixed " + cp("я-x")}},
        {"empty", "", true, {}},
        {"ASCII only", "one\ntwo\n", true, {"one@1", "two@2"}},
        {"a byte order mark only at the start is skipped",
         "\xEF\xBB\xBF\n\xEF\xBB\xBFx",
         true,
         {"!2:U+FEFF:code page"}},
    };
    for (const Case &c : cases) {
        const WordListText list = ReadWordList(c.bytes);
        // Empty and plain ASCII input counts as UTF-8; the lists in code page 1251 are not valid
        // UTF-8 and fall back to it.
        EXPECT_EQ(list.utf8, c.utf8) << c.name;
        EXPECT_EQ(described(list), c.expected) << c.name;
    }
}

TEST(ReadWordList, AListOfWhatIsNotWordsIsToldFromAWordList) {
    // A hyphen, apostrophe or blank is accepted singly between letters or digits, but not doubled,
    // and a hyphen not at either end. Digits need letters beside them: "ёж2" passes, "12" does
    // not.
    const struct {
        const char *word;
        bool letters;
    } words[] = {{"кот", true},         {"иван-чай", true}, {"о'кей", true}, {"New York", true},
                 {"Ёж", true},          {"Ту-154", true},   {"ёж2", true},   {"-кот", false},
                 {"кот-", false},       {"ко--т", false},   {"12", false},   {"№", false},
                 {"два  слова", false}, {"кот!", false},    {"", false}};
    for (const auto &w : words)
        EXPECT_EQ(LooksLikeAWord(cp(w.word)), w.letters) << w.word;

    // Half the lines words of letters is still a word list; fewer is not. Lines with
    // problems count as lines that are not words.
    EXPECT_FALSE(IsMostlyNotWords(ReadWordList(cp("кот\n№1\n"))));
    // One word in three lines is below half, where one in two above was not. In the next check the
    // two other lines are problems instead of words, with the same outcome.
    EXPECT_TRUE(IsMostlyNotWords(ReadWordList(cp("кот\n№1\n12\n"))));
    EXPECT_TRUE(IsMostlyNotWords(ReadWordList(cp("кот\nк\x01т\nк\x02т\n"))));
    EXPECT_FALSE(IsMostlyNotWords(ReadWordList("")));
    // A program read as a list: this one.
    const WordListText junk = ReadWordList(readFile("/proc/self/exe"));
    // Makes sure the verdict below also weighs many lines that were read without a problem, not
    // just rejected ones.
    EXPECT_GT(junk.words.size(), 100u);
    EXPECT_TRUE(IsMostlyNotWords(junk));
}

TEST(AddWordsToDictionary, OneRewriteWithEveryWordInItsPlace) {
    Dictionary d = opened(cp("арбуз\r\n\r\nбанан\r\nЯблоко"));
    const AddWordsResult r = AddWordsToDictionary(
        d, {cp("яшма"), cp("Банан"), cp("ёж"), cp("еж"), cp("ЁЖ"), "", cp("аист"), cp("яблоко")});
    // One flag for each word given, in the order given. The empty string is neither added nor a
    // duplicate, so 4 and 3 make 7 of the 8 words.
    EXPECT_EQ(r.added, (std::vector<bool>{true, false, true, true, false, false, true, false}));
    EXPECT_EQ(r.addedCount, 4u);
    EXPECT_EQ(r.duplicates, 3u); // БАНАН and ЯБЛОКО are there, ЁЖ was given before; Е and Ё differ
    const V expected{"",       cp("АИСТ"), cp("арбуз"),  "",        cp("банан"),
                     cp("ЕЖ"), cp("ЁЖ"),   cp("Яблоко"), cp("ЯШМА")};
    EXPECT_EQ(slots(d.DictWords), expected);
    // Four lines were loaded as a count of 5, spare slot included; the batch takes the place of
    // the spare slot, so 5 - 1 + 4 = 8.
    EXPECT_EQ(d.DictLineCount, 8);
    EXPECT_EQ(readFile("Words.txt"),
              cp("АИСТ\r\nарбуз\r\n\r\nбанан\r\nЕЖ\r\nЁЖ\r\nЯблоко\r\nЯШМА\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("ЯШМА\r\nЁЖ\r\nЕЖ\r\nАИСТ\r\n")); // in the order given
}

TEST(AddWordsToDictionary, NothingNewWritesNothing) {
    // The last line has no line end on purpose: a rewrite would give it one, so the file check
    // below can tell that none took place.
    Dictionary d = opened(cp("кот\r\nток"));
    const V before = slots(d.DictWords);
    const AddWordsResult r = AddWordsToDictionary(d, {cp("КОТ"), cp("Ток"), ""});
    EXPECT_EQ(r.addedCount, 0u);
    EXPECT_EQ(r.duplicates, 2u);
    EXPECT_EQ(slots(d.DictWords), before);              // the spare slot too
    EXPECT_EQ(readFile("Words.txt"), cp("кот\r\nток")); // not rewritten
    // An empty batch has nothing to append, so a missing send.txt does not make it fail, unlike a
    // batch with a new word.
    fs::remove("send.txt");
    EXPECT_NO_THROW(AddWordsToDictionary(d, {}));
}

// A blank line at the end of the file is an entry like any other: only the spare slot after
// it gives way.
TEST(AddWordsToDictionary, KeepsBlankLinesAtTheEnd) {
    Dictionary d = opened(cp("кот\r\n\r\n"));
    AddWordsToDictionary(d, {cp("як"), cp("юла")});
    EXPECT_EQ(readFile("Words.txt"), cp("кот\r\n\r\nЮЛА\r\nЯК\r\n"));
    // The count was 3 for two lines and the spare slot; two words replace the spare, giving 4.
    EXPECT_EQ(d.DictLineCount, 4);
}

TEST(AddWordsToDictionary, AFailedChangeLeavesBothFilesAndTheList) {
    Dictionary d = opened("b\r\n");
    fs::remove("send.txt");
    // The two words belong on either side of "b", so a partial change would show in Words.txt.
    EXPECT_THROW(AddWordsToDictionary(d, {"a", "c"}), InOutError);
    EXPECT_EQ(readFile("Words.txt"), "b\r\n");
    EXPECT_FALSE(fs::exists("send.txt"));
    EXPECT_EQ(d.DictLineCount, 2);
}

// Against one insertion after another, on sorted and unsorted lists with blank lines,
// duplicates and words in any case: the words that are not duplicates by the locale
// comparison, added one by one in the order given, leave the same files.
TEST(AddWordsToDictionary, AgreesWithOneInsertionAfterAnother) {
    test::RandomText random(cp("абвгеёжАБВЕЁ") + "aB -'", 1251);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> entries;
        for (std::size_t n = random.pick(30); n > 0; --n)
            entries.push_back(random.pick(8) == 0 ? std::string() : random.word(4));
        if (round % 2 == 0)
            std::stable_sort(entries.begin(), entries.end(), test::localeLess);
        while (!entries.empty() && entries.back().empty())
            entries.pop_back(); // blank lines at the end: KeepsBlankLinesAtTheEnd
        std::string file;
        for (const std::string &e : entries)
            file += e + "\r\n";
        std::vector<std::string> words;
        for (std::size_t n = random.pick(12); n > 0; --n)
            words.push_back(random.pick(4) == 0 && !entries.empty()
                                ? entries[random.pick(entries.size())]
                                : random.word(4));

        fs::remove("send.txt");
        Dictionary one = opened(file);
        std::vector<bool> expectedAdded;
        for (const std::string &w : words) {
            bool known = w.empty();
            for (std::size_t i = 1; i < one.DictWords.size() && !known; ++i)
                known =
                    !one.DictWords.isEmpty(i) && locale::CompareStringA(one.DictWords[i], w) == 0;
            expectedAdded.push_back(!known);
            if (!known)
                AddWordToDictionary(one, w);
        }
        const std::string expectedWords = readFile("Words.txt"),
                          expectedSend = readFile("send.txt");

        fs::remove("send.txt");
        Dictionary all = opened(file);
        const AddWordsResult r = AddWordsToDictionary(all, words);
        const std::string context = "round " + std::to_string(round);
        ASSERT_EQ(r.added, expectedAdded) << context;
        ASSERT_EQ(slots(all.DictWords), slots(one.DictWords)) << context;
        ASSERT_EQ(all.DictLineCount, one.DictLineCount) << context;
        if (r.addedCount > 0) {
            ASSERT_EQ(readFile("Words.txt"), expectedWords) << context;
            ASSERT_EQ(readFile("send.txt"), expectedSend) << context;
        }
    }
}

// The add that keeps no list writes what the add through the list writes, on every kind of
// file: sorted and not, blank lines, lines not ended by CR LF (a lone CR, a last line without
// its end, which the rewrite changes), what follows a byte 26, a word already there, and a
// list of several blocks, walked by several threads, with the place in any of them.
TEST(AddWordsToDictionaryFile, WritesWhatTheAddThroughTheListWrites) {
    test::RandomText random(cp("абвгеёжАБВЕЁ") + "aB -'", 77);
    for (int round = 0; round < 160; ++round) {
        std::vector<std::string> entries;
        const bool big = round == 0 || round == 2;
        for (std::size_t n = big ? 110000 : random.pick(30); n > 0; --n)
            entries.push_back(random.pick(8) == 0 ? std::string() : random.word(big ? 8 : 4));
        if (round % 2 == 0)
            std::stable_sort(entries.begin(), entries.end(), test::localeLess);
        std::string file;
        for (const std::string &e : entries)
            file += e + (round % 7 == 3 && random.pick(4) == 0 ? "\r" : "\r\n");
        if (round % 5 == 1 && !file.empty())
            file.resize(file.size() - 2); // the last line without its end
        if (round % 6 == 2)
            file += "\x1a" + cp("после конца\r\n");
        std::vector<std::string> words;
        for (std::size_t n = 1 + random.pick(3); n > 0; --n)
            words.push_back(random.pick(4) == 0 && !entries.empty()
                                ? entries[random.pick(entries.size())]
                                : random.word(5));
        if (big) // a word that goes into the last block: an entry near the end less its end
            for (std::size_t i = entries.size() - 50; i < entries.size(); ++i)
                if (entries[i].size() >= 4) {
                    words.push_back(entries[i].substr(0, entries[i].size() - 1));
                    break;
                }
        const std::string context = "round " + std::to_string(round);

        fs::remove("send.txt");
        Dictionary d = opened(file);
        const AddWordsResult expected = AddWordsToDictionary(d, words);
        const std::string expectedWords = readFile("Words.txt"),
                          expectedSend = readFile("send.txt");

        fs::remove("send.txt");
        opened(file);
        const AddWordsResult r = AddWordsToDictionaryFile("Words.txt", "send.txt", words);
        ASSERT_EQ(r.added, expected.added) << context;
        ASSERT_EQ(r.duplicates, expected.duplicates) << context;
        ASSERT_EQ(readFile("Words.txt"), expectedWords) << context;
        ASSERT_EQ(readFile("send.txt"), expectedSend) << context;
    }
}
