#include "dictionary/Dictionary.h"
#include "platform/InOutError.h"
#include "tests/support/Files.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace pelorin;
using pelorin::test::cp;
using pelorin::test::readFile;
using pelorin::test::writeFile;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> slots(const WordList &l) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < l.size(); ++i)
        out.emplace_back(l[i]);
    return out;
}

Dictionary started() {
    Dictionary d;
    OpenDictionary(d);
    return d;
}

using V = std::vector<std::string>;

} // namespace

TEST(Dictionary, StartUpGivesNPlusTwoSlotsWithTheSpareLast) {
    for (std::string text : {cp("арбуз\r\n\r\nбанан\r\n"), cp("арбуз\r\n\r\nбанан")}) {
        writeFile("Words.txt", text);
        Dictionary d = started();
        EXPECT_EQ(d.DictLineCount, 4);
        EXPECT_EQ(slots(d.DictWords), (V{"", cp("арбуз"), "", cp("банан"), ""}));
    }
    EXPECT_TRUE(fs::exists("send.txt"));
    EXPECT_EQ(readFile("send.txt"), "");
}

TEST(Dictionary, EmptyFileThenFirstWordBecomesTheOnlyLine) {
    writeFile("Words.txt", "");
    Dictionary d = started();
    EXPECT_EQ(d.DictLineCount, 1);
    EXPECT_EQ(d.DictWords.size(), 2u);
    AddWordToDictionary(d, cp("кот"));
    EXPECT_EQ(d.DictLineCount, 1);
    EXPECT_EQ(slots(d.DictWords), (V{"", cp("КОТ")}));
    EXPECT_EQ(readFile("Words.txt"), cp("КОТ\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("КОТ\r\n"));
}

TEST(Dictionary, InsertionKeepsOrderBlanksCaseAndFillsTheSpareSlotFirst) {
    writeFile("Words.txt", cp("арбуз\r\n\r\nбанан\r\nЯблоко"));
    Dictionary d = started();
    ASSERT_EQ(d.DictLineCount, 5);
    AddWordToDictionary(d, cp("яшма")); // after every word: fills the spare slot
    EXPECT_EQ(d.DictLineCount, 5);
    EXPECT_EQ(d.DictWords.size(), 6u);
    AddWordToDictionary(d, cp("Банан")); // equal to an entry: goes after it
    AddWordToDictionary(d, cp("ёж"));    // Ё sorts after Е, before Ж
    EXPECT_EQ(d.DictLineCount, 7);
    const V expected{"", cp("арбуз"), "", cp("банан"), cp("БАНАН"), cp("ЁЖ"), cp("Яблоко"), cp("ЯШМА")};
    EXPECT_EQ(slots(d.DictWords), expected);
    EXPECT_EQ(readFile("Words.txt"), cp("арбуз\r\n\r\nбанан\r\nБАНАН\r\nЁЖ\r\nЯблоко\r\nЯШМА\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("ЯШМА\r\nБАНАН\r\nЁЖ\r\n"));
    // The file and the list agree line for line.
    Dictionary again = started();
    again.DictLineCount = d.DictLineCount;
    LoadDictionary(again);
    EXPECT_EQ(slots(again.DictWords), expected);
}

TEST(Dictionary, LineRulesOfTheFile) {
    writeFile("Words.txt", "a\nb\nc\n");
    EXPECT_EQ(slots(started().DictWords), (V{"", "a\nb\nc\n", ""}));
    writeFile("Words.txt", "a\r\nb\r\n\x1a" "c\r\nd\r\n");
    Dictionary d = started();
    EXPECT_EQ(d.DictLineCount, 3);
    EXPECT_EQ(slots(d.DictWords), (V{"", "a", "b", ""}));
}

TEST(Dictionary, ReloadEmptiesTrailingSlotsOrGrowsForALongerFile) {
    writeFile("Words.txt", "a\r\nb\r\nc\r\n");
    Dictionary d = started();
    writeFile("Words.txt", "x\r\n");
    LoadDictionary(d);
    EXPECT_EQ(d.DictLineCount, 4);
    EXPECT_EQ(slots(d.DictWords), (V{"", "x", "", "", ""}));
    writeFile("Words.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    LoadDictionary(d);
    EXPECT_EQ(d.DictLineCount, 6);
    EXPECT_EQ(slots(d.DictWords), (V{"", "1", "2", "3", "4", "5", "6"}));
}

TEST(Dictionary, FailuresAndWhatTheyLeave) {
    Dictionary d;
    EXPECT_THROW(CountDictionaryLines(d), InOutError);
    writeFile("Words.txt", "b\r\n");
    d = started();
    fs::remove("Words.txt");
    try {
        LoadDictionary(d);
        FAIL();
    } catch (const InOutError &e) {
        EXPECT_STREQ(e.what(), "Файл не найден");
    }
    EXPECT_EQ(slots(d.DictWords), (V{"", "b", ""}));
    EXPECT_EQ(d.DictLineCount, 2);

    // send.txt deleted since start-up: Words.txt is rewritten, then the append fails.
    fs::remove("send.txt");
    EXPECT_THROW(AddWordToDictionary(d, "a"), InOutError);
    EXPECT_EQ(readFile("Words.txt"), "A\r\nb\r\n");
    EXPECT_FALSE(fs::exists("send.txt"));
}

TEST(Dictionary, EnsureSendFileKeepsAnExistingFile) {
    writeFile("SEND.TXT", "X\r\n");
    EnsureSendFile(Dictionary{});
    EXPECT_EQ(readFile("SEND.TXT"), "X\r\n");
    EXPECT_FALSE(fs::exists("send.txt") && !fs::equivalent("send.txt", "SEND.TXT"));
}
