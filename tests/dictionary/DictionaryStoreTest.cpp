// The one store of the dictionary's two files: every change reaches both files or neither,
// whatever step fails and wherever the writer is killed, and a failed change never comes
// back with a later one.
#include "dictionary/Dictionary.h"
#include "dictionary/WordImport.h"
#include "platform/InOutError.h"
#include "platform/TextFile.h"
#include "tests/support/Faults.h"
#include "tests/support/Files.h"
#include "tests/support/WordListSlots.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelorin;
using pelorin::test::cp;
using pelorin::test::Faults;
using pelorin::test::faultScript;
using pelorin::test::readFile;
using pelorin::test::slots;
using pelorin::test::Step;
using pelorin::test::stepsOf;
using pelorin::test::writeFile;
namespace fs = std::filesystem;

namespace {

using V = std::vector<std::string>;

Dictionary started(const std::string &words, const std::string &sent) {
    writeFile("Words.txt", words);
    writeFile("send.txt", sent);
    Dictionary d;
    OpenDictionary(d);
    return d;
}

// No temporary, kept old file or record is left in the folder.
void expectNoLeftovers() {
    for (const auto &entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "Words.txt" || name == "send.txt" || name == ".pelorin.lock")
            << name << " left behind";
    }
}

const std::string kWords = cp("аба\r\nкот\r\nяк\r\n");
const std::string kSent = cp("КОТ\r\n");
const std::string kNewWords = cp("аба\r\nкот\r\nЛЕС\r\nяк\r\n");
const std::string kNewSent = cp("КОТ\r\nЛЕС\r\n");

} // namespace

// Every write, flush, link and rename of a change fails in turn: the change fails, naming
// a file, both files and the list are as they were, and the next add does not bring the
// failed word back.
TEST(DictionaryStore, AFailureAtAnyStepLeavesBothFilesAsTheyWere) {
    const int steps = stepsOf([] {
        Dictionary d = started(kWords, kSent);
        AddWordToDictionary(d, cp("лес"));
    });
    ASSERT_GE(steps, 10);
    std::set<Step> seen;
    for (int at = 0; at < steps; ++at) {
        Dictionary d = started(kWords, kSent);
        bool failed = false;
        {
            const Faults fault(at);
            try {
                AddWordToDictionary(d, cp("лес"));
            } catch (const InOutError &e) {
                failed = true;
                EXPECT_FALSE(e.file().empty()) << at;
            }
        }
        seen.insert(faultScript().failedStep);
        // Only the last steps (the record's removal made durable, the old files' second
        // links dropped) come after the change is made.
        if (!failed) {
            EXPECT_EQ(readFile("Words.txt"), kNewWords) << at;
            EXPECT_EQ(readFile("send.txt"), kNewSent) << at;
            continue;
        }
        EXPECT_EQ(readFile("Words.txt"), kWords) << "step " << at;
        EXPECT_EQ(readFile("send.txt"), kSent) << "step " << at;
        EXPECT_EQ(slots(d.DictWords), (V{"", cp("аба"), cp("кот"), cp("як"), ""})) << at;
        AddWordToDictionary(d, cp("юг"));
        EXPECT_EQ(readFile("Words.txt"), cp("аба\r\nкот\r\nЮГ\r\nяк\r\n")) << at;
        EXPECT_EQ(readFile("send.txt"), cp("КОТ\r\nЮГ\r\n")) << at;
        expectNoLeftovers();
    }
    for (const Step s :
         {Step::Write, Step::Fsync, Step::Link, Step::Rename, Step::SyncFolder, Step::Unlink})
        EXPECT_TRUE(seen.count(s)) << "no fault was put into step " << static_cast<int>(s);
}

// The writer is killed before each step in turn (a child process ends there): once the
// next writer has taken the lock, the two files are the old pair or the new pair, never
// one of each, and nothing of the killed writer is left.
TEST(DictionaryStore, AKillAtAnyStepLeavesTheOldPairOrTheNewOne) {
    const int steps = stepsOf([] {
        Dictionary d = started(kWords, kSent);
        AddWordsToDictionary(d, {cp("лес")});
    });
    int old = 0, made = 0;
    for (int at = 0; at <= steps; ++at) {
        started(kWords, kSent);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const Faults kill(at, 0, true);
            Dictionary d;
            d.DictLineCount = 4;
            LoadDictionary(d);
            AddWordsToDictionary(d, {cp("лес")});
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        { const DictionaryStore::Change next(Dictionary{}.store()); }
        const std::string words = readFile("Words.txt"), sent = readFile("send.txt");
        if (words == kWords) {
            EXPECT_EQ(sent, kSent) << "killed at step " << at;
            ++old;
        } else {
            EXPECT_EQ(words, kNewWords) << "killed at step " << at;
            EXPECT_EQ(sent, kNewSent) << "killed at step " << at;
            ++made;
        }
        // The next writer's own scan takes what the kill left.
        Dictionary d = started(readFile("Words.txt"), readFile("send.txt"));
        AddWordToDictionary(d, cp("юг"));
        expectNoLeftovers();
    }
    EXPECT_GT(old, 0);
    EXPECT_GT(made, 0);
}

// The causes the issue met in the field, each with the file it is about: nothing changes.
TEST(DictionaryStore, SendTxtThatCannotBeWrittenChangesNeitherFile) {
    struct Case {
        const char *what;
        std::function<void()> setUp;
        std::string error;
    } cases[] = {
        {"a folder", [] { fs::remove("send.txt"), fs::create_directory("send.txt"); },
         "В доступе к файлу отказано"},
        {"missing", [] { fs::remove("send.txt"); }, "Файл не найден"},
        {"read-only", [] { ::chmod("send.txt", 0444); }, "В доступе к файлу отказано"},
        {"unreadable", [] { ::chmod("send.txt", 0); }, "В доступе к файлу отказано"},
    };
    for (const Case &c : cases) {
        if (::geteuid() == 0 && c.error == "В доступе к файлу отказано" &&
            std::string(c.what) != "a folder")
            continue; // root reads and writes whatever the mode says
        Dictionary d = started(kWords, kSent);
        c.setUp();
        try {
            AddWordsToDictionary(d, {cp("лес"), cp("юг")});
            ADD_FAILURE() << c.what;
        } catch (const InOutError &e) {
            EXPECT_EQ(e.what(), c.error) << c.what;
            EXPECT_EQ(e.file(), "send.txt") << c.what;
        }
        EXPECT_EQ(readFile("Words.txt"), kWords) << c.what;
        fs::remove_all("send.txt");
    }
    // A full disk while send.txt's new file is written.
    Dictionary d = started(kWords, kSent);
    {
        const Faults restoresNoHook(-1);
        textfile::faults::setHook([](Step step, const fs::path &file) {
            return step == Step::Write && file.filename().string().starts_with(".send.txt.")
                       ? ENOSPC
                       : 0;
        });
        try {
            AddWordsToDictionary(d, {cp("лес"), cp("юг")});
            ADD_FAILURE() << "wrote on a full disk";
        } catch (const InOutError &e) {
            EXPECT_STREQ(e.what(), "Диск заполнен");
            EXPECT_EQ(e.file(), "send.txt");
        }
    }
    EXPECT_EQ(readFile("Words.txt"), kWords);
    EXPECT_EQ(readFile("send.txt"), kSent);
    expectNoLeftovers();
}

// A record that is not this user's, or not a record, makes no writer rename anything.
TEST(DictionaryStore, OnlyARecordOfOursIsFollowed) {
    started(kWords, kSent);
    writeFile(".Words.txt.AAAAAA", "forged");
    std::string record("pelorin journal 1", 17);
    record += '\0';
    for (const std::string &field :
         {fs::absolute("Words.txt").string(), fs::absolute(".Words.txt.BBBBBB").string(),
          fs::absolute("../.Words.txt.AAAAAA").string(), std::string("0"), std::string("0")}) {
        record += field;
        record += '\0';
    }
    record += "end";
    record += '\0';
    writeFile(".pelorin.journal", record); // its old file is no hidden name beside the file
    { const DictionaryStore::Change next(Dictionary{}.store()); }
    EXPECT_EQ(readFile("Words.txt"), kWords);
    EXPECT_TRUE(fs::exists(".pelorin.journal"));
}
