#include "platform/TextFile.h"
#include "platform/DictionaryLines.h"
#include "platform/InOutError.h"
#include "platform/ListFile.h"
#include "tests/crossword/RandomText.h"
#include "tests/reference/Literal.h"
#include "tests/support/Deadline.h"
#include "tests/support/Faults.h"
#include "tests/support/Files.h"

#include <chrono>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>

using namespace pelorin;
using pelorin::test::readFile;
using pelorin::test::Step;
using pelorin::test::writeFile;
namespace fs = std::filesystem;

namespace {
std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    textfile::forEachLine(text, [&](std::string_view l) { out.emplace_back(l); });
    return out;
}
using V = std::vector<std::string>;
} // namespace

TEST(DictionaryLines, LineRules) {
    struct Case {
        std::string text;
        V expected;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\nc\n", {"a\nb\nc\n"}}, // LF alone is an ordinary character
        {"\r\n", {""}},
        {"a\r\n\nb", {"a", "\nb"}},
        {"a\r\nb\x1a\r\nc\r\n", {"a", "b"}}, // byte 26 ends the text
        {"\x1a"
         "a",
         {}},
        {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(lines(c.text), c.expected) << testing::PrintToString(c.text);
        EXPECT_EQ(textfile::countLines(c.text), c.expected.size());
        EXPECT_EQ(literal::ReadLines(c.text), c.expected);
    }
}

TEST(DictionaryLines, AgreeWithTheByteByByteReaderOnRandomText) {
    std::mt19937 rng(3);
    const char alphabet[] = {'a', 'b', '\r', '\n', '\x1a', ' ', '\0'};
    for (int round = 0; round < 2000; ++round) {
        std::string t;
        // Mostly short texts; every tenth long enough to cross several 64-byte blocks.
        const int len = static_cast<int>(rng() % (round % 10 == 0 ? 300 : 12));
        for (int k = 0; k < len; ++k)
            t += alphabet[rng() % (round % 3 == 0 ? 7 : 6)];
        ASSERT_EQ(textfile::countLines(t), literal::ReadLines(t).size())
            << testing::PrintToString(t);
        ASSERT_EQ(lines(t), literal::ReadLines(t)) << testing::PrintToString(t);
    }
}

TEST(ListFiles, SplitRules) {
    struct Case {
        std::string text;
        V expected;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r\n\r\n", {"a", "b", ""}},
        {"\n\r", {"", ""}},
        {std::string("a\r\nb\0c\r\n", 8), {"a", "b"}}, // byte 0 ends the text
    };
    for (const auto &c : cases)
        EXPECT_EQ(textfile::splitList(c.text), c.expected) << testing::PrintToString(c.text);
}

TEST(TextFiles, WritesEndEveryLineWithCrLfAndReplaceWhole) {
    textfile::writeList("out.txt", {"один", "", "три"});
    EXPECT_EQ(readFile("out.txt"), "один\r\n\r\nтри\r\n");
    textfile::writeList("out.txt", {});
    EXPECT_EQ(readFile("out.txt"), "");
    EXPECT_EQ(textfile::readList("out.txt"), V{});
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST(TextFiles, NamesMatchWithoutRegardToCaseAndRewritesKeepTheName) {
    writeFile("words.txt", "a\r\n");
    EXPECT_EQ(textfile::readBytes("Words.txt"), "a\r\n");
    textfile::replaceBytes("WORDS.TXT", "b\r\n");
    EXPECT_TRUE(fs::exists("words.txt"));
    EXPECT_EQ(readFile("words.txt"), "b\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    textfile::replaceBytes("New.txt", "");
    EXPECT_TRUE(fs::exists("New.txt")); // a new file takes the name as given
}

TEST(TextFiles, ErrorsCarryTheRunTimeTexts) {
    fs::create_directory("dir");
    struct Case {
        std::function<void()> op;
        std::string text;
    } cases[] = {
        {[] { textfile::readBytes("missing.txt"); }, "Файл не найден"},
        {[] { textfile::readBytes("dir"); }, "В доступе к файлу отказано"},
        {[] { textfile::replaceBytes("dir", "x"); }, "В доступе к файлу отказано"},
        {[] { textfile::replaceBytes("nofolder/x.txt", "x"); }, "Файл не найден"},
        {[] { textfile::readList("missing.txt"); }, "Не могу открыть файл missing.txt"},
        {[] { textfile::writeList("nofolder/x.txt", {"a"}); },
         "Не могу создать файл nofolder/x.txt"},
    };
    for (const auto &c : cases) {
        try {
            c.op();
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const InOutError &e) {
            EXPECT_EQ(e.what(), c.text);
        }
    }
}

// Each cause reads as its own: the run-time's texts where it has them, else the number of
// the same cause, never a system number that means something else to the run-time (EIO is
// 5, "access denied"; ENXIO 6, "invalid handle").
TEST(TextFiles, EachCauseHasItsOwnTextOrNumber) {
    struct Case {
        int err;
        int code;
        std::string text;
    } cases[] = {
        {ENOENT, 2, "Файл не найден"},
        {EACCES, 5, "В доступе к файлу отказано"},
        {EISDIR, 5, "В доступе к файлу отказано"},
        {ENOSPC, 101, "Диск заполнен"},
        {EDQUOT, 101, "Диск заполнен"},
        {EFBIG, 223, "Файл слишком велик"},
        {EIO, 1117, "Ошибка ввода/вывода 1117"},
        {EROFS, 19, "Ошибка ввода/вывода 19"},
        {ENXIO, 55, "Ошибка ввода/вывода 55"},
        {ELOOP, 1921, "Ошибка ввода/вывода 1921"},
        {ECONNRESET, InOutError::kSystemErrorBase + ECONNRESET,
         "Ошибка ввода/вывода " + std::to_string(InOutError::kSystemErrorBase + ECONNRESET)},
    };
    for (const auto &c : cases) {
        const InOutError e = InOutError::fromErrno(c.err, "send.txt");
        EXPECT_EQ(e.code(), c.code) << c.err;
        EXPECT_EQ(e.what(), c.text) << c.err;
        EXPECT_EQ(e.file(), "send.txt");
        EXPECT_EQ(e.cause(), c.err);
    }
    EXPECT_EQ(InOutError::fromErrno(EIO).causeInWords(),
              "Ошибка ввода/вывода 1117 (ошибка ввода-вывода устройства)");
    EXPECT_EQ(InOutError::fromErrno(ENOSPC).causeInWords(), "Диск заполнен");
    // A socket is no text file, like a folder.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, "sock.txt");
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    try {
        textfile::readBytes("sock.txt");
        ADD_FAILURE() << "a socket read as a file";
    } catch (const InOutError &e) {
        EXPECT_STREQ(e.what(), "В доступе к файлу отказано");
        EXPECT_EQ(e.file(), "sock.txt");
    }
    ::close(s);
}

// What a folder that refuses new files, a read-only disk, a full disk or a failing flush
// give a normal user, put into the step that reports it (root, whom modes do not stop,
// meets them so as well): the replacement fails with the cause, the old file stays, and no
// temporary is left.
TEST(TextFiles, AFailedReplaceLeavesTheOldFile) {
    struct Case {
        Step step;
        int error;
        const char *text;
    } cases[] = {
        {Step::Create, EACCES, "В доступе к файлу отказано"},
        {Step::Create, EROFS, "Ошибка ввода/вывода 19"},
        {Step::Write, ENOSPC, "Диск заполнен"},
        {Step::Fsync, EIO, "Ошибка ввода/вывода 1117"},
        {Step::Mode, EIO, "Ошибка ввода/вывода 1117"},
        {Step::Rename, EACCES, "В доступе к файлу отказано"},
    };
    for (const Case &c : cases) {
        writeFile("keep.txt", "old\r\n");
        static Case now;
        now = c;
        {
            const test::Faults restoresNoHook(-1);
            textfile::faults::setHook(
                [](Step step, const fs::path &) { return step == now.step ? now.error : 0; });
            try {
                textfile::replaceBytes("keep.txt", "new\r\n");
                ADD_FAILURE() << "replaced in spite of " << c.text;
            } catch (const InOutError &e) {
                EXPECT_STREQ(e.what(), c.text);
                EXPECT_EQ(e.file(), "keep.txt");
            }
        }
        EXPECT_EQ(readFile("keep.txt"), "old\r\n") << c.text;
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1)
            << "a temporary left after " << c.text;
    }
}

// A new file gets the mode 0666 less the process's mask, which the writer reads without
// changing it.
TEST(TextFiles, ANewFileGetsTheModeTheMaskLeaves) {
    const mode_t before = ::umask(027);
    textfile::replaceBytes("new.txt", "x\r\n");
    struct stat st {};
    ASSERT_EQ(::stat("new.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(::umask(before), 027u);
}

// Every spelling of a name finds the same file, also when the folder holds two names that
// differ only in case: the first of them in byte order ("Words.txt" before "words.txt").
TEST(TextFiles, EverySpellingOfANameFindsOneFile) {
    writeFile("words.txt", "small\r\n");
    writeFile("Words.txt", "capital\r\n");
    for (const char *name : {"words.txt", "Words.txt", "WORDS.TXT"})
        EXPECT_EQ(textfile::readBytes(name), "capital\r\n") << name;
    textfile::replaceBytes("words.txt", "written\r\n");
    EXPECT_EQ(readFile("Words.txt"), "written\r\n");
    EXPECT_EQ(readFile("words.txt"), "small\r\n");
    EXPECT_EQ(textfile::realFile("wORDS.txt"), "Words.txt");
}

TEST(DictionaryLines, CountingAFileAgreesWithCountingItsText) {
    // Pieces of 256 KiB: put line ends and byte 26 on and around the seams.
    const std::size_t piece = 1 << 18;
    std::mt19937 rng(5);
    std::vector<std::string> texts = {"", "a", "\r", "\r\n", "a\nb", "\x1a"};
    for (std::size_t at : {piece - 1, piece, piece + 1}) {
        for (const char *seam : {"\r\n", "\r", "\n", "\r\x1a", "\x1a", "\r\r\n"}) {
            std::string t(at, 'a');
            t += seam;
            t += rng() % 2 ? "tail" : "";
            texts.push_back(t);
        }
    }
    for (const auto &t : texts) {
        writeFile("lines.txt", t);
        EXPECT_EQ(textfile::countLinesOfFile("lines.txt"), textfile::countLines(t)) << t.size();
        EXPECT_EQ(textfile::countLines(t), literal::ReadLines(t).size()) << t.size();
    }
    EXPECT_THROW(textfile::countLinesOfFile("missing.txt"), InOutError);
}

// Two writers of the same folder exclude each other, within one process as between two:
// the second waits for the first, and gives up with the busy error after the wait limit.
TEST(WriteLock, TheSecondWriterWaitsAndGivesUpAfterTheLimit) {
    const auto limit = textfile::WriteLock::waitLimit();
    textfile::WriteLock::setWaitLimit(std::chrono::milliseconds(150));
    {
        const textfile::WriteLock first("Words.txt");
        const auto start = std::chrono::steady_clock::now();
        try {
            const textfile::WriteLock second("send.txt");
            ADD_FAILURE() << "two writers held the lock at once";
        } catch (const InOutError &e) {
            EXPECT_EQ(e.code(), InOutError::kLockViolation);
            EXPECT_STREQ(e.what(), "Файлы словаря сейчас записывает другая программа; ничего не "
                                   "изменено, попробуйте ещё раз");
        }
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    }
    // Released: the next writer gets it; one that waits gets it as soon as it is released.
    textfile::WriteLock::setWaitLimit(std::chrono::seconds(10));
    std::optional<textfile::WriteLock> first;
    first.emplace("Words.txt");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        first.reset();
    });
    const auto start = std::chrono::steady_clock::now();
    { const textfile::WriteLock second("Words.txt"); }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    release.join();
    textfile::WriteLock::setWaitLimit(limit);
    EXPECT_TRUE(fs::exists(".pelorin.lock"));
}

// Only what a killed writer of that very file leaves: ".<name>." and the six characters that
// mkstemp puts in; every other file, and anything that is not a plain file, stays.
TEST(WriteLock, RemovesOnlyTheStaleTemporariesOfTheFileNamed) {
    writeFile("Words.txt", "a\r\n");
    const V gone = {".Words.txt.Ab12Zz", ".Words.txt.000000"};
    const V kept = {".Words.txt.Ab12Z", ".Words.txt.Ab12Zz9", ".Words.txt.Ab-2Zz",
                    "Words.txt.Ab12Zz", ".send.txt.Ab12Zz",   ".words.txt.Ab12Zz",
                    ".Words.txt.bak",   "Words.txt"};
    for (const auto &f : gone)
        writeFile(f, "half a file");
    for (const auto &f : kept)
        if (f != "Words.txt")
            writeFile(f, "someone else's");
    fs::create_directory(".Words.txt.Dir123");
    {
        const textfile::WriteLock lock("Words.txt");
        lock.removeStaleTemporaries("words.txt"); // the file's name without regard to case
    }
    for (const auto &f : gone)
        EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto &f : kept)
        EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::is_directory(".Words.txt.Dir123"));
}

TEST(TextFiles, StampsTellAChangedOrReplacedFileFromTheSameOne) {
    EXPECT_FALSE(textfile::stampOf("Words.txt").exists());
    writeFile("Words.txt", "a\r\n");
    const textfile::FileStamp first = textfile::stampOf("words.txt");
    EXPECT_TRUE(first.exists());
    EXPECT_EQ(textfile::stampOf("Words.txt"), first);
    textfile::replaceBytes("Words.txt", "b\r\n"); // same size, another file
    EXPECT_NE(textfile::stampOf("Words.txt"), first);
    fs::remove("Words.txt");
    fs::create_directory("Words.txt");
    EXPECT_FALSE(textfile::stampOf("Words.txt").exists()); // a folder holds no words
}

TEST(TextFiles, ControlCharactersAreBytes0To31And127) {
    for (int b = 0; b < 256; ++b) {
        const std::string word = "a" + std::string(1, static_cast<char>(b)) + "b";
        EXPECT_EQ(textfile::holdsControlCharacter(word), b < 32 || b == 127) << b;
    }
    EXPECT_FALSE(textfile::holdsControlCharacter(""));
}

TEST(DictionaryLines, BlocksOfWholeLinesGiveTheLinesOfTheWholeText) {
    test::RandomText r(std::string("ab\r\n\r\x1a ", 7), 9);
    for (int round = 0; round < 400; ++round) {
        std::string text = r.word(round % 20 == 0 ? 3000 : 60);
        if (round % 3 != 0)
            text.erase(std::remove(text.begin(), text.end(), '\x1a'), text.end());
        writeFile("lines.txt", text);
        const std::size_t blockBytes = 1 + r.pick(round % 2 ? 40 : 1000);
        textfile::LineBlockReader reader("lines.txt", blockBytes);
        std::vector<std::string> got;
        std::string_view block;
        while (reader.next(block))
            textfile::forEachLine(block, [&](std::string_view l) { got.emplace_back(l); });
        ASSERT_EQ(got, lines(text))
            << testing::PrintToString(text) << " in blocks of " << blockBytes;
    }
}

// Lines that start with "x" are long, and the reader is told it can do without them: they
// are dropped, with their line end, wherever the blocks cut them, and every other line
// comes as forEachLine gives it; short lines and long lines of other starts included. (The
// "x" lines are longer than the block ever grows for a "y" line, so that each outgrows it.)
TEST(DictionaryLines, LongLinesTheReaderMayDropAreNeverHeld) {
    test::RandomText r(std::string("ab\r\n\r ", 6), 21);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        for (std::size_t n = 1 + r.pick(6); n > 0; --n) {
            const std::size_t kind = r.pick(4);
            std::string line = kind == 0   ? "x" + std::string(2000 + r.pick(300), 'x')
                               : kind == 1 ? "y" + std::string(300, 'b')
                                           : r.word(8);
            line.erase(std::remove(line.begin() + 1, line.end(), '\r'), line.end());
            if (kind == 0 && r.pick(5) == 0)
                line.insert(line.begin() + 1 + r.pick(line.size() - 1), '\n'); // an LF inside
            text += line + (r.pick(3) == 0 ? "\r" : "\r\n");
        }
        if (round % 4 == 0)
            text.pop_back(); // CR LF or CR at the end cut
        if (const std::size_t cr = text.find('\r', r.pick(text.size()));
            round % 7 == 0 && cr != std::string::npos)
            text.insert(cr + 1, 1, '\x1a'); // the text ends after a line end
        writeFile("lines.txt", text);
        std::vector<std::string> expected;
        for (const std::string &l : lines(text))
            if (l.empty() || l[0] != 'x')
                expected.push_back(l);
        const std::size_t blockBytes = 1 + r.pick(64);
        std::size_t largestBlock = 0;
        textfile::LineBlockReader reader("lines.txt", blockBytes,
                                         [](std::string_view start) { return start[0] != 'x'; });
        std::vector<std::string> got;
        std::string_view block;
        while (reader.next(block)) {
            largestBlock = std::max(largestBlock, block.size());
            textfile::forEachLine(block, [&](std::string_view l) { got.emplace_back(l); });
        }
        ASSERT_EQ(got, expected) << testing::PrintToString(text) << " in blocks of " << blockBytes;
        EXPECT_EQ(reader.droppedLines(), lines(text).size() - expected.size());
        EXPECT_LT(largestBlock, 1500u); // the "y" lines are held, the "x" lines never
    }
}

namespace {

// Every reader of the module, each expected to refuse with `text` ("%s" is the file's name).
struct Reader {
    const char *name;
    std::function<void(const std::string &)> read;
    bool listReader; // fails with "Не могу открыть файл %s"
};

const Reader kReaders[] = {
    {"readBytes", [](const std::string &f) { textfile::readBytes(f); }, false},
    {"checkReadable", [](const std::string &f) { textfile::checkReadable(f); }, false},
    {"countLinesOfFile", [](const std::string &f) { textfile::countLinesOfFile(f); }, false},
    {"LineBlockReader",
     [](const std::string &f) {
         textfile::LineBlockReader r(f);
         std::string_view b;
         while (r.next(b)) {
         }
     },
     false},
    {"readList", [](const std::string &f) { textfile::readList(f); }, true},
};

// Runs each reader on the file in a child process: it must fail within a few seconds with
// the expected text.
void expectRefused(const std::string &file, const std::string &text) {
    for (const Reader &r : kReaders) {
        const std::string expected = r.listReader ? "Не могу открыть файл " + file : text;
        const int status = test::exitStatusWithin(10, [&] {
            try {
                r.read(file);
            } catch (const InOutError &e) {
                return e.what() == expected ? 0 : 2;
            }
            return 1;
        });
        EXPECT_EQ(status, 0) << r.name << " on " << file
                             << (status < 0    ? ": still running after 10 s"
                                 : status == 1 ? ": read it"
                                               : ": another error");
    }
}

} // namespace

TEST(TextFiles, OnlyRegularFilesAreReadAndNoneBlocks) {
    ASSERT_EQ(::mkfifo("fifo.txt", 0644), 0);
    fs::create_symlink("/dev/zero", "zero.txt");
    fs::create_directory("folder.txt");
    for (const char *f : {"fifo.txt", "zero.txt", "folder.txt"})
        expectRefused(f, "В доступе к файлу отказано");
}

TEST(TextFiles, FilesLargerThanTheWordListCanAddressAreRefused) {
    // A sparse file: no disk space, and the refusal must come before any reading.
    const int fd = ::open("big.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(textfile::kMaxFileBytes) + 1), 0);
    ::close(fd);
    expectRefused("big.txt", "Файл слишком велик");
}

// Writers that reach one file by two names, one of them a link, take the same lock: the lock
// is kept beside the real file.
TEST(WriteLock, TwoNamesOfOneFileTakeOneLock) {
    fs::create_directory("real");
    fs::create_directory("other");
    writeFile("real/Words.txt", "a\r\n");
    fs::create_symlink("../real/Words.txt", "other/Words.txt");
    const auto limit = textfile::WriteLock::waitLimit();
    textfile::WriteLock::setWaitLimit(std::chrono::milliseconds(100));
    {
        const textfile::WriteLock viaLink("other/Words.txt");
        EXPECT_THROW(textfile::WriteLock("real/Words.txt"), InOutError);
        EXPECT_TRUE(fs::exists("real/.pelorin.lock"));
    }
    textfile::WriteLock::setWaitLimit(limit);
    EXPECT_NO_THROW(textfile::WriteLock("real/send.txt"));
}

// A lock file is never opened or created through a link: a link in its place is refused,
// naming the lock file, and the file it names is not made.
TEST(WriteLock, ALinkInPlaceOfTheLockFileIsRefused) {
    fs::create_symlink("made.txt", ".pelorin.lock");
    try {
        const textfile::WriteLock lock("Words.txt");
        ADD_FAILURE() << "locked through a link";
    } catch (const InOutError &e) {
        EXPECT_STREQ(e.what(), "Не могу открыть файл .pelorin.lock");
        EXPECT_EQ(e.causeInWords(), "В доступе к файлу отказано");
        EXPECT_EQ(e.file(), ".pelorin.lock");
    }
    EXPECT_FALSE(fs::exists("made.txt"));
}

// A folder that refuses a new lock file says so: the cause is the refused access, not the
// lock file that is not there. Root, whom modes do not stop, tries it as another user in a
// child process.
TEST(WriteLock, AFolderThatRefusesTheLockFileNamesTheRefusal) {
    char made[] = "/tmp/pelorin-closed-XXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const fs::path folder = made;
    writeFile(folder / "Words.txt", "a\r\n");
    ::chmod(folder.c_str(), 0555);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(out[0]);
        std::string said = "locked";
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            said = "no other user";
        else
            try {
                const textfile::WriteLock lock(folder / "Words.txt");
            } catch (const InOutError &e) {
                said = e.causeInWords();
            }
        (void)!::write(out[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string said;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        said.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    ::chmod(folder.c_str(), 0755);
    EXPECT_FALSE(fs::exists(folder / ".pelorin.lock"));
    fs::remove_all(folder);
    EXPECT_EQ(said, "В доступе к файлу отказано");
}

// In a folder that everybody may write and only owners may delete from (as /tmp), a link
// that another user owns is not followed, for reading or writing; this user's own links are.
// Needs root, to give a link to another user.
TEST(TextFiles, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    writeFile("victim.txt", "private\r\n");
    ASSERT_TRUE(test::foreignLinkInSharedFolder("victim.txt", "shared", "Words.txt"));
    fs::create_symlink(fs::absolute("victim.txt"), "shared/mine.txt");
    for (const auto &op : std::vector<std::function<void()>>{
             [] { textfile::readBytes("shared/Words.txt"); },
             [] { textfile::replaceBytes("shared/Words.txt", "x\r\n"); },
             [] { const textfile::WriteLock lock("shared/Words.txt"); }}) {
        try {
            op();
            ADD_FAILURE() << "followed another user's link";
        } catch (const InOutError &e) {
            EXPECT_EQ(e.causeInWords(), "В доступе к файлу отказано");
        }
    }
    EXPECT_EQ(readFile("victim.txt"), "private\r\n");
    EXPECT_FALSE(textfile::stampOf("shared/Words.txt").exists());
    // The same link in a folder of one's own, and one's own link in the shared folder.
    EXPECT_EQ(textfile::readBytes("shared/mine.txt"), "private\r\n");
    ::chmod("shared", 0755);
    EXPECT_EQ(textfile::readBytes("shared/Words.txt"), "private\r\n");
}

// The rule holds for a link anywhere in the path: another user's link to one of this
// user's folders, standing in a shared folder, leads no read or write into that folder,
// whether the system's own rule is on or not; the same link of one's own does.
TEST(TextFiles, AnotherUsersLinkToAFolderIsNotFollowedEither) {
    ASSERT_EQ(::geteuid(), 0u) << "giving a link to another user needs root";
    fs::create_directory("pd");
    writeFile("pd/Words.txt", "private\r\n");
    writeFile("pd/send.txt", "");
    ASSERT_TRUE(test::foreignLinkInSharedFolder("pd", "shared", "dirlink"));
    fs::create_symlink(fs::absolute("pd"), "shared/mylink");
    fs::create_symlink("dirlink/Words.txt", "shared/hop");
    for (const char *name :
         {"shared/dirlink/Words.txt", "shared/dirlink/../pd/Words.txt", "shared/hop"}) {
        for (const auto &op : std::vector<std::function<void()>>{
                 [&] { textfile::realFile(name); }, [&] { textfile::readBytes(name); },
                 [&] { textfile::replaceBytes(name, "x\r\n"); },
                 [&] { const textfile::WriteLock lock(name); }}) {
            try {
                op();
                ADD_FAILURE() << "followed another user's link in " << name;
            } catch (const InOutError &e) {
                EXPECT_EQ(e.causeInWords(), "В доступе к файлу отказано") << name;
            }
        }
    }
    EXPECT_EQ(readFile("pd/Words.txt"), "private\r\n");
    EXPECT_FALSE(fs::exists("pd/.pelorin.lock"));
    EXPECT_EQ(textfile::readBytes("shared/mylink/Words.txt"), "private\r\n");
    EXPECT_EQ(fs::absolute(textfile::realFile("shared/mylink/Words.txt")),
              fs::absolute("pd/Words.txt"));
}
