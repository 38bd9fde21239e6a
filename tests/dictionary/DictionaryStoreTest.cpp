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
#include <utility>
#include <vector>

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

const char *nameOf(Step s) {
    static const char *const names[] = {"write",  "fsync",   "rename", "folder sync", "link",
                                        "unlink", "mkstemp", "fchmod", "flock",       "open"};
    return names[static_cast<int>(s)];
}

// Every step of a change (each mkstemp, write, flush, fchmod, link, rename, unlink, the
// lock and the reads under it) fails in turn. Up to the removal of the record, where the
// change is made, the failure must reach the writer, naming a file; both files and the list
// are then as they were, and the next add does not bring the failed word back. Only the
// tidying after that may fail unseen, and the change then holds.
TEST(DictionaryStore, AFailureAtAnyStepBeforeTheChangeIsMadeFailsIt) {
    std::vector<test::TracedStep> trace;
    {
        Dictionary d = started(kWords, kSent);
        trace = test::traceOf([&] { AddWordToDictionary(d, cp("лес")); });
    }
    const int commit = test::commitStep(trace);
    ASSERT_GE(commit, 10);
    std::set<Step> seen;
    for (int at = 0; at < static_cast<int>(trace.size()); ++at) {
        const std::string step = std::string(nameOf(trace[at].first)) + " of " +
                                 trace[at].second.string() + " (step " + std::to_string(at) + ")";
        Dictionary d = started(kWords, kSent);
        bool failed = false;
        {
            const Faults fault(at);
            try {
                AddWordToDictionary(d, cp("лес"));
            } catch (const InOutError &e) {
                failed = true;
                EXPECT_FALSE(e.file().empty()) << step;
            }
        }
        seen.insert(trace[at].first);
        if (at > commit) {
            EXPECT_FALSE(failed) << step;
            EXPECT_EQ(readFile("Words.txt"), kNewWords) << step;
            EXPECT_EQ(readFile("send.txt"), kNewSent) << step;
            continue;
        }
        EXPECT_TRUE(failed) << "a failure of the " << step << " was swallowed";
        EXPECT_EQ(readFile("Words.txt"), kWords) << step;
        EXPECT_EQ(readFile("send.txt"), kSent) << step;
        EXPECT_EQ(slots(d.DictWords), (V{"", cp("аба"), cp("кот"), cp("як"), ""})) << step;
        AddWordToDictionary(d, cp("юг"));
        EXPECT_EQ(readFile("Words.txt"), cp("аба\r\nкот\r\nЮГ\r\nяк\r\n")) << step;
        EXPECT_EQ(readFile("send.txt"), cp("КОТ\r\nЮГ\r\n")) << step;
        expectNoLeftovers();
    }
    for (const Step s : {Step::Write, Step::Fsync, Step::Link, Step::Rename, Step::SyncFolder,
                         Step::Unlink, Step::Create, Step::Mode, Step::Lock, Step::Open})
        EXPECT_TRUE(seen.count(s)) << "no fault was put into the " << nameOf(s);
}

// A change that fails, and whose undo fails too (the removal of the new file that had no
// old one, or the putting back of an old one): the record stays, readers read the old
// pair, and the next writer finishes the undo.
TEST(DictionaryStore, AnUndoThatFailsIsFinishedByTheNextWriter) {
    for (const bool wordsExisted : {false, true}) {
        SCOPED_TRACE(wordsExisted ? "Words.txt there before" : "Words.txt made by the change");
        auto prepared = [&] {
            Dictionary d = started(kWords, kSent);
            if (!wordsExisted)
                fs::remove("Words.txt"); // the add writes it anew from its list
            return d;
        };
        Dictionary d = prepared();
        const std::vector<test::TracedStep> trace =
            test::traceOf([&] { AddWordToDictionary(d, cp("лес")); });
        d = prepared();
        // The rename of send.txt fails; then the first step of the undo.
        int sendRename = -1;
        for (int i = 0; i < static_cast<int>(trace.size()); ++i)
            if (trace[i].first == Step::Rename && trace[i].second.filename() == "send.txt")
                sendRename = i;
        ASSERT_GE(sendRename, 0);
        {
            const Faults fault(sendRename, EIO, false, sendRename + 1);
            EXPECT_THROW(AddWordToDictionary(d, cp("лес")), InOutError);
            EXPECT_EQ(faultScript().trace.back().first, wordsExisted ? Step::Rename : Step::Unlink);
        }
        ASSERT_TRUE(fs::exists(".pelorin.journal"));
        ASSERT_TRUE(fs::exists("Words.txt")); // the new one, which the undo takes away
        std::string read = "gone";
        try {
            read = textfile::readBytes("Words.txt");
        } catch (const InOutError &e) {
            EXPECT_STREQ(e.what(), "Файл не найден");
        }
        EXPECT_EQ(read, wordsExisted ? kWords : "gone");
        EXPECT_EQ(textfile::readBytes("send.txt"), kSent);
        { const DictionaryStore::Change next(Dictionary{}.store()); }
        EXPECT_EQ(fs::exists("Words.txt") ? readFile("Words.txt") : "gone",
                  wordsExisted ? kWords : "gone");
        EXPECT_EQ(readFile("send.txt"), kSent);
        EXPECT_FALSE(fs::exists(".pelorin.journal"));
    }
}

namespace {

Dictionary in(const fs::path &folder) {
    Dictionary d;
    d.wordsFile = folder / "Words.txt";
    d.sendFile = folder / "send.txt";
    return d;
}

// Both files of `folder` as every reader reads them.
std::pair<std::string, std::string> readPair(const fs::path &folder) {
    return {textfile::readBytes(folder / "Words.txt"), textfile::readBytes(folder / "send.txt")};
}

// A folder of the old pair that user root and kOtherUser (through the group) may both
// write, as a folder of mode 2775 with files of mode 664 is.
void sharedFolder(const fs::path &folder, mode_t mode = 02775) {
    ::chmod(".", 0755); // the test's own folder, for the other user to pass through
    fs::remove_all(folder);
    fs::create_directories(folder);
    writeFile(folder / "Words.txt", kWords);
    writeFile(folder / "send.txt", kSent);
    for (const fs::path &p : {folder, folder / "Words.txt", folder / "send.txt"})
        ASSERT_EQ(::chown(p.c_str(), 0, test::kSharedGroup), 0);
    ::chmod(folder.c_str(), mode);
    ::chmod((folder / "Words.txt").c_str(), 0664);
    ::chmod((folder / "send.txt").c_str(), 0664);
}

// Adds ЛЕС in `folder` in a child process that is killed before step `at`.
void killedAdd(const fs::path &folder, int at) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::umask(002);
        Dictionary d = in(folder);
        d.DictLineCount = 4;
        LoadDictionary(d);
        const Faults kill(at, 0, true);
        AddWordsToDictionary(d, {cp("лес")});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}

// No temporary, kept old file or record is left in the folder.
void expectNoLeftoversIn(const fs::path &folder) {
    for (const auto &entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "Words.txt" || name == "send.txt" || name == ".pelorin.lock")
            << name << " left behind in " << folder;
    }
}

} // namespace

// The writer is killed before each step in turn (a child process ends there). Before any
// other writer runs, every reader reads the old pair or the new pair, never one of each;
// the next writer takes up what the kill left, and leaves exactly the pair that the readers
// read, and nothing of the killed writer. So it is when that next writer is another user
// (one who may write the files through their group), and when the folder was copied or
// moved between the kill and the next writer: the copy is mended by its own writer, and
// the original, which that writer leaves alone, by its own.
TEST(DictionaryStore, AKillAtAnyStepLeavesTheOldPairOrTheNewOneForEveryReaderAndWriter) {
    ASSERT_EQ(::geteuid(), 0u) << "runs as root, to be two users";
    int steps = 0;
    {
        sharedFolder("f");
        Dictionary d = in("f");
        d.DictLineCount = 4;
        LoadDictionary(d);
        steps = stepsOf([&] { AddWordsToDictionary(d, {cp("лес")}); });
    }
    const std::pair<std::string, std::string> oldPair{kWords, kSent}, newPair{kNewWords, kNewSent};
    enum Next { SameUser, OtherUser, Copied, Moved };
    for (const Next next : {SameUser, OtherUser, Copied, Moved}) {
        const char *const what[] = {"the same user", "another user", "a copy", "a moved folder"};
        SCOPED_TRACE(what[next]);
        int old = 0, made = 0;
        for (int at = 0; at <= steps; ++at) {
            fs::remove_all("g");
            sharedFolder("f");
            killedAdd("f", at);
            fs::path here = "f";
            if (next == Copied) {
                fs::copy("f", "g", fs::copy_options::recursive);
                here = "g";
            } else if (next == Moved) {
                fs::rename("f", "g");
                here = "g";
            }
            const auto read = readPair(here);
            EXPECT_TRUE(read == oldPair || read == newPair) << "read after a kill at step " << at;
            if (next == OtherUser) {
                EXPECT_EQ(test::asUser(test::kOtherUser, test::kSharedGroup,
                                       [&] {
                                           const DictionaryStore::Change change(in(here).store());
                                           return 0;
                                       }),
                          0)
                    << "killed at step " << at;
            } else {
                const DictionaryStore::Change change(in(here).store());
            }
            const std::pair<std::string, std::string> after{readFile(here / "Words.txt"),
                                                            readFile(here / "send.txt")};
            EXPECT_EQ(after, read) << "killed at step " << at;
            (after == oldPair ? old : made) += 1;
            if (next == Copied) {
                const auto original = readPair("f");
                EXPECT_TRUE(original == oldPair || original == newPair) << at;
                { const DictionaryStore::Change change(in("f").store()); }
                EXPECT_EQ(readPair("f"), original) << at;
            }
            // The killed writer's user writes again: a word goes in, nothing is left.
            Dictionary d = in(here);
            ReadDictionary(d);
            EXPECT_TRUE(AddWordToDictionary(d, cp("юг"))) << at;
            expectNoLeftoversIn(here);
        }
        EXPECT_GT(old, 0);
        EXPECT_GT(made, 0);
    }
}

// Killed while its new files are in place: another user's writer finds the record, puts
// the old files back and adds its own word; then the first user's next add goes in too.
// A word the other user finds there already changes nothing, and deletes nothing the
// record still needs.
TEST(DictionaryStore, AnotherUsersCutShortChangeIsUndoneNotMadePermanent) {
    ASSERT_EQ(::geteuid(), 0u);
    for (const char *word : {"мухослон", "кот"}) {
        SCOPED_TRACE(word);
        const bool known = std::string_view(word) == "кот";
        sharedFolder("f");
        const std::vector<test::TracedStep> trace = [] {
            Dictionary d = in("f");
            ReadDictionary(d);
            return test::traceOf([&] { AddWordsToDictionary(d, {cp("лес")}); });
        }();
        sharedFolder("f");
        killedAdd("f", test::commitStep(trace)); // both files new, the record still there
        ASSERT_EQ(readFile("f/Words.txt"), kNewWords);
        const int status = test::asUser(test::kOtherUser, test::kSharedGroup, [&] {
            Dictionary d = in("f");
            ReadDictionary(d);
            return AddWordsToDictionary(d, {cp(word)}).addedCount == (known ? 0u : 1u) ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readFile("f/Words.txt").find(cp("ЛЕС")), std::string::npos);
        Dictionary d = in("f");
        ReadDictionary(d);
        EXPECT_TRUE(AddWordToDictionary(d, cp("юг")));
        EXPECT_EQ(readFile("f/send.txt"), kSent + (known ? "" : cp("МУХОСЛОН\r\n")) + cp("ЮГ\r\n"));
        expectNoLeftoversIn("f");
    }
}

// In a sticky folder (as /tmp) another user may neither undo a cut-short change of the
// files' owner nor replace the owner's files: the writer says so and leaves nothing behind
// (no temporary, no second link it could not remove); the owner's next writer mends it.
TEST(DictionaryStore, InAStickyFolderOnlyTheOwnerMendsOrReplacesTheFiles) {
    ASSERT_EQ(::geteuid(), 0u);
    sharedFolder("t", 01777);
    const std::vector<test::TracedStep> trace = [] {
        Dictionary d = in("t");
        ReadDictionary(d);
        return test::traceOf([&] { AddWordsToDictionary(d, {cp("лес")}); });
    }();
    auto otherUsersAdd = [] {
        return test::asUser(test::kOtherUser, test::kSharedGroup, [] {
            Dictionary d = in("t");
            ReadDictionary(d);
            try {
                AddWordsToDictionary(d, {cp("юг")});
            } catch (const InOutError &e) {
                return e.code() == InOutError::kOthersChange              ? 10
                       : e.causeInWords() == "В доступе к файлу отказано" ? 11
                                                                          : 12;
            }
            return 0;
        });
    };
    auto names = [] { // the lock file, left for the next writer, apart
        std::set<std::string> n;
        for (const auto &e : fs::directory_iterator("t"))
            if (e.path().filename() != ".pelorin.lock")
                n.insert(e.path().filename().string());
        return n;
    };
    for (const int at : {-1, test::commitStep(trace)}) {
        sharedFolder("t", 01777);
        if (at >= 0)
            killedAdd("t", at);
        const std::set<std::string> before = names();
        EXPECT_EQ(otherUsersAdd(), at >= 0 ? 10 : 11) << at;
        EXPECT_EQ(names(), before) << at;
        Dictionary d = in("t");
        ReadDictionary(d);
        EXPECT_TRUE(AddWordToDictionary(d, cp("юг"))) << at;
        EXPECT_EQ(readFile("t/Words.txt"), cp("аба\r\nкот\r\nЮГ\r\nяк\r\n")) << at;
        expectNoLeftoversIn("t");
    }
}

// In a sticky folder another user's record that names this user's files describes nothing
// its owner could have done: it is not followed, by readers or writers, and holds up
// nobody. (Followed, it would put the other user's "old file" in place of Words.txt.)
TEST(DictionaryStore, AnotherUsersRecordOfOurFilesInAStickyFolderIsLeftAlone) {
    ASSERT_EQ(::geteuid(), 0u);
    sharedFolder("t", 01777);
    struct stat words {
    }, folder{};
    ASSERT_EQ(::stat("t/Words.txt", &words), 0);
    ASSERT_EQ(::stat("t", &folder), 0);
    std::string record("pelorin journal 2", 17);
    record += '\0';
    for (const std::string &field :
         {std::to_string(folder.st_dev), std::to_string(folder.st_ino), std::string("Words.txt"),
          std::string(".Words.txt.BBBBBB"), std::string(".Words.txt.AAAAAA"),
          std::to_string(words.st_dev), std::to_string(words.st_ino), std::to_string(words.st_size),
          std::to_string(folder.st_dev), std::to_string(folder.st_ino), std::string("end")}) {
        record += field;
        record += '\0';
    }
    ASSERT_EQ(test::asUser(test::kOtherUser, test::kSharedGroup,
                           [&] {
                               writeFile("t/.Words.txt.AAAAAA", "planted\r\n");
                               writeFile("t/.pelorin.journal", record);
                               return 0;
                           }),
              0);
    EXPECT_EQ(textfile::readBytes("t/Words.txt"), kWords);
    Dictionary d = in("t");
    ReadDictionary(d);
    EXPECT_TRUE(AddWordToDictionary(d, cp("юг")));
    EXPECT_EQ(readFile("t/Words.txt"), cp("аба\r\nкот\r\nЮГ\r\nяк\r\n"));
}

// Killed with the new dictionary in place and the new send.txt still a temporary: when the
// old dictionary kept for the undo is gone, the change cannot be undone, so the readers
// read, and the next writer makes, the new pair; that writer says so once, naming the file
// that is gone, and the one after it writes as usual.
TEST(DictionaryStore, AKeptOldFileThatIsGoneIsReportedOnceAndTheChangeCompleted) {
    started(kWords, kSent);
    const std::vector<test::TracedStep> trace = [] {
        Dictionary d;
        ReadDictionary(d);
        return test::traceOf([&] { AddWordsToDictionary(d, {cp("лес")}); });
    }();
    int sendRename = -1;
    for (int i = 0; i < static_cast<int>(trace.size()); ++i)
        if (trace[i].first == Step::Rename && trace[i].second.filename() == "send.txt")
            sendRename = i;
    started(kWords, kSent);
    killedAdd(".", sendRename);
    ASSERT_EQ(readFile("Words.txt"), kNewWords);
    ASSERT_EQ(readFile("send.txt"), kSent);
    std::string kept;
    for (const auto &e : fs::directory_iterator("."))
        if (e.path().filename().string().starts_with(".Words.txt.") &&
            textfile::readBytes(e.path()) == kWords)
            kept = e.path().filename().string();
    ASSERT_FALSE(kept.empty());
    fs::remove(kept);
    EXPECT_EQ(readPair("."), std::pair(kNewWords, kNewSent));
    try {
        const DictionaryStore::Change next(Dictionary{}.store());
        ADD_FAILURE() << "the completed change went unreported";
    } catch (const InOutError &e) {
        EXPECT_EQ(e.code(), InOutError::kChangeCompleted);
        EXPECT_EQ(e.file().filename(), kept);
        EXPECT_NE(std::string(e.what()).find(kept + ", сохранённого для отмены (Файл не найден)"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(readFile("Words.txt"), kNewWords);
    EXPECT_EQ(readFile("send.txt"), kNewSent);
    Dictionary d;
    ReadDictionary(d);
    EXPECT_TRUE(AddWordToDictionary(d, cp("юг")));
    expectNoLeftovers();
}

// Killed with the new dictionary in place and the new send.txt still a temporary; then a
// program that takes no lock replaces the dictionary. The next writer undoes the change but
// leaves that file as it is, in the folder (the file is another than the change's) and in a
// copy of the folder (the file is not the change's size).
TEST(DictionaryStore, AFileReplacedSinceACutShortChangeStaysWhenTheChangeIsUndone) {
    const std::string other = cp("аба\r\nкот\r\nнос\r\nрот\r\nяк\r\n");
    for (const bool copied : {false, true}) {
        SCOPED_TRACE(copied ? "in a copy of the folder" : "in the folder");
        fs::remove_all("f");
        fs::remove_all("g");
        fs::create_directory("f");
        writeFile("f/Words.txt", kWords);
        writeFile("f/send.txt", kSent);
        const std::vector<test::TracedStep> trace = [] {
            Dictionary d = in("f");
            d.DictLineCount = 4;
            LoadDictionary(d);
            return test::traceOf([&] { AddWordsToDictionary(d, {cp("лес")}); });
        }();
        int sendRename = -1;
        for (int i = 0; i < static_cast<int>(trace.size()); ++i)
            if (trace[i].first == Step::Rename && trace[i].second.filename() == "send.txt")
                sendRename = i;
        ASSERT_GE(sendRename, 0);
        writeFile("f/Words.txt", kWords);
        writeFile("f/send.txt", kSent);
        killedAdd("f", sendRename);
        ASSERT_EQ(readFile("f/Words.txt"), kNewWords);
        ASSERT_EQ(readFile("f/send.txt"), kSent);
        const fs::path here = copied ? "g" : "f";
        if (copied)
            fs::copy("f", "g", fs::copy_options::recursive);
        textfile::replaceBytes(here / "Words.txt", other);
        { const DictionaryStore::Change next(in(here).store()); }
        EXPECT_EQ(readFile(here / "Words.txt"), other);
        EXPECT_EQ(readFile(here / "send.txt"), kSent);
        expectNoLeftoversIn(here);
    }
}

// The causes the issue met in the field, each with the file it is about: nothing changes.
// Those that the file modes give a normal user (a read-only or unreadable send.txt, a
// read-only disk, a full one) are put into the step where the system reports them, so that
// root, whom modes do not stop, meets them as well.
TEST(DictionaryStore, SendTxtThatCannotBeWrittenChangesNeitherFile) {
    struct Case {
        const char *what;
        std::function<void()> setUp;
        Step step;
        int error;
        std::string text;
    } cases[] = {
        {"a folder", [] { fs::remove("send.txt"), fs::create_directory("send.txt"); }, Step::Open,
         0, "В доступе к файлу отказано"},
        {"missing", [] { fs::remove("send.txt"); }, Step::Open, 0, "Файл не найден"},
        {"unreadable", [] {}, Step::Open, EACCES, "В доступе к файлу отказано"},
        {"in a read-only folder", [] {}, Step::Create, EACCES, "В доступе к файлу отказано"},
        {"on a read-only disk", [] {}, Step::Create, EROFS, "Ошибка ввода/вывода 19"},
        {"on a full disk", [] {}, Step::Write, ENOSPC, "Диск заполнен"},
        {"on a disk that cannot flush", [] {}, Step::Fsync, EIO, "Ошибка ввода/вывода 1117"},
    };
    for (const Case &c : cases) {
        Dictionary d = started(kWords, kSent);
        c.setUp();
        static Step step;
        static int error;
        step = c.step;
        error = c.error;
        {
            const Faults restoresNoHook(-1);
            textfile::faults::setHook([](Step s, const fs::path &file) {
                const std::string name = file.filename().string();
                return s == step && (name == "send.txt" || name.starts_with(".send.txt.")) ? error
                                                                                           : 0;
            });
            try {
                AddWordsToDictionary(d, {cp("лес"), cp("юг")});
                ADD_FAILURE() << c.what;
            } catch (const InOutError &e) {
                EXPECT_EQ(e.what(), c.text) << c.what;
                EXPECT_EQ(e.file(), "send.txt") << c.what;
            }
        }
        EXPECT_EQ(readFile("Words.txt"), kWords) << c.what;
        if (fs::is_regular_file("send.txt")) {
            EXPECT_EQ(readFile("send.txt"), kSent) << c.what;
        }
        fs::remove_all("send.txt");
        writeFile("send.txt", kSent);
        expectNoLeftovers();
    }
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
