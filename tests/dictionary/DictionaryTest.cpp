#include "dictionary/Dictionary.h"
#include "dictionary/WordImport.h"
#include "platform/InOutError.h"
#include "platform/TextFile.h"
#include "tests/support/Files.h"
#include "tests/support/WordListSlots.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pelorin;
using pelorin::test::cp;
using pelorin::test::readFile;
using pelorin::test::slots;
using pelorin::test::writeFile;
namespace fs = std::filesystem;

namespace {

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
    EXPECT_TRUE(AddWordToDictionary(d, cp("ёж"))); // Ё sorts after Е, before Ж
    EXPECT_EQ(d.DictLineCount, 6);
    // Equal to an entry without regard to case: the dictionary holds it already, and
    // nothing is written.
    const std::string words = readFile("Words.txt");
    EXPECT_FALSE(AddWordToDictionary(d, cp("Банан")));
    EXPECT_EQ(readFile("Words.txt"), words);
    const V expected{"", cp("арбуз"), "", cp("банан"), cp("ЁЖ"), cp("Яблоко"), cp("ЯШМА")};
    EXPECT_EQ(slots(d.DictWords), expected);
    EXPECT_EQ(readFile("Words.txt"), cp("арбуз\r\n\r\nбанан\r\nЁЖ\r\nЯблоко\r\nЯШМА\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("ЯШМА\r\nЁЖ\r\n"));
    // The file and the list agree line for line.
    Dictionary again = started();
    again.DictLineCount = d.DictLineCount;
    LoadDictionary(again);
    EXPECT_EQ(slots(again.DictWords), expected);
}

TEST(Dictionary, LineRulesOfTheFile) {
    writeFile("Words.txt", "a\nb\nc\n");
    EXPECT_EQ(slots(started().DictWords), (V{"", "a\nb\nc\n", ""}));
    writeFile("Words.txt", "a\r\nb\r\n\x1a"
                           "c\r\nd\r\n");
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

    // send.txt deleted since start-up: the append fails, naming it, and neither the file
    // nor the list has the word (nor will a later add bring it back).
    writeFile("Words.txt", "b\r\n");
    d = started();
    fs::remove("send.txt");
    try {
        AddWordToDictionary(d, "a");
        FAIL();
    } catch (const InOutError &e) {
        EXPECT_STREQ(e.what(), "Файл не найден");
        EXPECT_EQ(e.file(), "send.txt");
    }
    EXPECT_EQ(readFile("Words.txt"), "b\r\n");
    EXPECT_FALSE(fs::exists("send.txt"));
    EXPECT_EQ(slots(d.DictWords), (V{"", "b", ""}));
    writeFile("send.txt", "");
    EXPECT_TRUE(AddWordToDictionary(d, "c"));
    EXPECT_EQ(readFile("Words.txt"), "b\r\nC\r\n");
    EXPECT_EQ(readFile("send.txt"), "C\r\n");
}

TEST(Dictionary, EnsureSendFileKeepsAnExistingFile) {
    writeFile("SEND.TXT", "X\r\n");
    EnsureSendFile(Dictionary{});
    EXPECT_EQ(readFile("SEND.TXT"), "X\r\n");
    EXPECT_FALSE(fs::exists("send.txt") && !fs::equivalent("send.txt", "SEND.TXT"));
}

// A send.txt that is there but cannot be read is not replaced by an empty file: what it
// holds stays (here a FIFO, which no reader opens; also a dangling link stays a link).
TEST(Dictionary, EnsureSendFileReplacesNoFileItCannotRead) {
    ASSERT_EQ(::mkfifo("send.txt", 0644), 0);
    EnsureSendFile(Dictionary{});
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status("send.txt")));
    fs::remove("send.txt");
    fs::create_symlink("nowhere/send.txt", "send.txt");
    EXPECT_NO_THROW(EnsureSendFile(Dictionary{}));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("send.txt")));
}

// Two writers that read the same file (two copies of the program, the program and
// pelorin-cli): the second add starts from the file as the first left it, so both words stay
// in both files, and the second writer's list is the file again, with its spare slot filled.
TEST(Dictionary, TheSecondOfTwoWritersKeepsTheFirstOnesWord) {
    writeFile("Words.txt", cp("аба\r\n\r\nяк\r\n"));
    Dictionary first = started();
    Dictionary second = started();
    AddWordToDictionary(first, cp("кот"));
    AddWordToDictionary(second, cp("лес"));
    EXPECT_EQ(readFile("Words.txt"), cp("аба\r\n\r\nКОТ\r\nЛЕС\r\nяк\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("КОТ\r\nЛЕС\r\n"));
    EXPECT_EQ(slots(second.DictWords), (V{"", cp("аба"), "", cp("КОТ"), cp("ЛЕС"), cp("як")}));
    EXPECT_EQ(second.DictLineCount, 5);
    // The second writer's list, unchanged since its own write, is used as it is; the
    // first one's starts from the file again.
    AddWordToDictionary(second, cp("ёж"));
    AddWordToDictionary(first, cp("юг"));
    EXPECT_EQ(readFile("Words.txt"), cp("аба\r\n\r\nЁЖ\r\nКОТ\r\nЛЕС\r\nЮГ\r\nяк\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("КОТ\r\nЛЕС\r\nЁЖ\r\nЮГ\r\n"));
}

// A list read before another writer shortened the file: the add works on the file as it is.
TEST(Dictionary, AnAddAfterAnotherWriterDeletedWordsKeepsTheDeletion) {
    writeFile("Words.txt", cp("аба\r\nкот\r\nяк\r\n"));
    Dictionary d = started();
    writeFile("Words.txt", cp("аба\r\nяк\r\n"));
    AddWordToDictionary(d, cp("лес"));
    EXPECT_EQ(readFile("Words.txt"), cp("аба\r\nЛЕС\r\nяк\r\n"));
    EXPECT_EQ(slots(d.DictWords), (V{"", cp("аба"), cp("ЛЕС"), cp("як")}));
}

TEST(Dictionary, AWordWithAControlCharacterIsRefusedAndNothingChanges) {
    writeFile("Words.txt", cp("аба\r\n"));
    Dictionary d = started();
    for (const std::string &w : {cp("ко") + "\x1a" + cp("т"), cp("кот") + "\r\n" + cp("лес"),
                                 std::string(1, '\0'), cp("кот") + "\t", cp("кот") + "\x7f"}) {
        try {
            AddWordToDictionary(d, w);
            ADD_FAILURE() << "added a word with a control character";
        } catch (const InOutError &e) {
            EXPECT_STREQ(e.what(),
                         "В слове есть управляющий символ; такое слово нельзя записать в словарь");
        }
    }
    EXPECT_EQ(slots(d.DictWords), (V{"", cp("аба"), ""}));
    EXPECT_EQ(readFile("Words.txt"), cp("аба\r\n"));
    EXPECT_EQ(readFile("send.txt"), "");
}

// Another writer keeps the lock past the wait limit: the add fails and has changed nothing.
TEST(Dictionary, AnAddThatCannotGetTheLockChangesNothing) {
    writeFile("Words.txt", cp("аба\r\n"));
    Dictionary d = started();
    const auto limit = textfile::WriteLock::waitLimit();
    textfile::WriteLock::setWaitLimit(std::chrono::milliseconds(100));
    {
        const textfile::WriteLock other("send.txt");
        try {
            AddWordToDictionary(d, cp("кот"));
            ADD_FAILURE() << "added while another writer held the lock";
        } catch (const InOutError &e) {
            EXPECT_EQ(e.code(), InOutError::kLockViolation);
        }
    }
    textfile::WriteLock::setWaitLimit(limit);
    EXPECT_EQ(slots(d.DictWords), (V{"", cp("аба"), ""}));
    EXPECT_EQ(readFile("Words.txt"), cp("аба\r\n"));
    EXPECT_EQ(readFile("send.txt"), "");
    AddWordToDictionary(d, cp("кот"));
    EXPECT_EQ(readFile("Words.txt"), cp("аба\r\nКОТ\r\n"));
}

// A writer killed during its write left its temporaries: the next add removes them.
TEST(Dictionary, AnAddRemovesTheTemporariesOfAKilledWriter) {
    writeFile("Words.txt", cp("аба\r\n"));
    Dictionary d = started();
    writeFile(".Words.txt.k1LLed", std::string(1000, 'x'));
    writeFile(".send.txt.k1LLed", "x");
    writeFile("Words.txt.mine", "x");
    AddWordToDictionary(d, cp("кот"));
    EXPECT_FALSE(fs::exists(".Words.txt.k1LLed"));
    EXPECT_FALSE(fs::exists(".send.txt.k1LLed"));
    EXPECT_TRUE(fs::exists("Words.txt.mine"));
}

// What the reader stops before (a byte 26 and all after it) stays after the lines through
// every rewrite, so that the next read sees what this one saw and nothing is lost.
TEST(Dictionary, ARewriteKeepsWhatFollowsAByte26) {
    const std::string rest = cp("\x1aяк\r\nюг\r\n");
    writeFile("Words.txt", cp("аба\r\nкот") + rest);
    Dictionary d = started();
    EXPECT_EQ(slots(d.DictWords), (V{"", cp("аба"), cp("кот"), ""}));
    EXPECT_TRUE(AddWordToDictionary(d, cp("лес")));
    EXPECT_EQ(readFile("Words.txt"), cp("аба\r\nкот\r\nЛЕС\r\n") + rest);
    AddWordsToDictionary(d, {cp("ива")});
    EXPECT_EQ(readFile("Words.txt"), cp("аба\r\nИВА\r\nкот\r\nЛЕС\r\n") + rest);
    // Read again after another writer: the rest of the file as it is now.
    writeFile("Words.txt", cp("аба\r\n\x1a") + "end");
    EXPECT_TRUE(AddWordToDictionary(d, cp("ёж")));
    EXPECT_EQ(readFile("Words.txt"), cp("аба\r\nЁЖ\r\n\x1a") + "end");
    EXPECT_EQ(slots(d.DictWords), (V{"", cp("аба"), cp("ЁЖ")}));
}

// The added words are lines the editor reads from send.txt: a last line without its line end
// gets one, and what the editor stops at (a byte 26 or 0, and all after it) stays after them.
TEST(Dictionary, AddedWordsAreLinesTheEditorSeesInSendTxt) {
    const struct {
        std::string before, after;
    } cases[] = {
        {"", cp("ЛЕС\r\nИВА\r\n")},
        {cp("ток"), cp("ток\r\nЛЕС\r\nИВА\r\n")},
        {cp("ток\n"), cp("ток\nЛЕС\r\nИВА\r\n")},
        {cp("ток\r\n\x1a"), cp("ток\r\nЛЕС\r\nИВА\r\n\x1a")},
        {cp("ток\x1aюг\r\n"), cp("ток\r\nЛЕС\r\nИВА\r\n\x1aюг\r\n")},
        {cp("ток") + std::string("\0x", 2), cp("ток\r\nЛЕС\r\nИВА\r\n") + std::string("\0x", 2)},
    };
    for (const auto &c : cases) {
        writeFile("Words.txt", cp("аба\r\n"));
        writeFile("send.txt", c.before);
        Dictionary d = started();
        EXPECT_TRUE(AddWordToDictionary(d, cp("лес")));
        AddWordsToDictionary(d, {cp("ива")});
        EXPECT_EQ(readFile("send.txt"), c.after) << testing::PrintToString(c.before);
    }
}

// A word another writer put into the file is not inserted a second time: the add reads the
// file again under the lock and finds it there, in any case.
TEST(Dictionary, AWordTheFileHoldsAlreadyIsNotAddedAgain) {
    writeFile("Words.txt", cp("аба\r\nяк\r\n"));
    Dictionary game = started();
    Dictionary other = started();
    EXPECT_TRUE(AddWordToDictionary(other, cp("ывап")));
    Dictionary fresh = started();
    EXPECT_FALSE(DictionaryHoldsWord(fresh, cp("кот")));
    EXPECT_TRUE(DictionaryHoldsWord(game, cp("ЫВАП")));
    EXPECT_FALSE(AddWordToDictionary(game, cp("Ывап")));
    EXPECT_EQ(readFile("Words.txt"), cp("аба\r\nЫВАП\r\nяк\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("ЫВАП\r\n"));
    EXPECT_EQ(slots(game.DictWords), (V{"", cp("аба"), cp("ЫВАП"), cp("як"), ""}));
}

// The list's limits hold for every way into it: a span outside the bytes is refused and the
// list stays as it was, and an offset or a length past the 4 GiB of 32-bit offsets is
// refused instead of being cut short.
TEST(WordList, SpansOutsideTheBytesOrThe4GiBAreRefused) {
    WordList list(2);
    list.set(1, "abc");
    EXPECT_THROW(list.assign("abc", {{}, {1, 3}}), std::out_of_range);
    EXPECT_THROW(list.assign("abc", {{}, {4, 0}}), std::out_of_range);
    EXPECT_EQ(list[1], "abc");
    list.assign("abc", {{}, {1, 2}, {3, 0}});
    EXPECT_EQ(list[1], "bc");
    EXPECT_THROW(WordList::spanOf(std::size_t{UINT32_MAX} + 1, 0), std::length_error);
    EXPECT_THROW(WordList::spanOf(UINT32_MAX - 2, 3), std::length_error);
    EXPECT_EQ(WordList::spanOf(UINT32_MAX - 3, 3).offset, UINT32_MAX - 3);
}

// A list only read (another list than Words.txt in use) takes no word, and its file and
// send.txt stay as they are.
TEST(Dictionary, AListOnlyReadTakesNoWord) {
    writeFile("Words.txt", cp("кот\r\n"));
    writeFile("send.txt", "");
    Dictionary d;
    d.readOnly = true;
    OpenDictionary(d);
    EXPECT_THROW(AddWordToDictionary(d, cp("ток")), InOutError);
    EXPECT_EQ(readFile("Words.txt"), cp("кот\r\n"));
    EXPECT_EQ(readFile("send.txt"), "");
    EXPECT_EQ(d.DictWords.highestIndex(), 2);
}
