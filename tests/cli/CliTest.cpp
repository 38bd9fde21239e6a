// pelorin-cli as a script sees it: arguments in, UTF-8 lines and an exit status out.
#include "tests/support/Files.h"

#include "history/GameHistory.h"
#include "tests/history/SampleGame.h"

#include "platform/CharCase.h"
#include "platform/Cp1251.h"
#include "platform/DictionaryLines.h"
#include "platform/TextFile.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using pelorin::test::cp;
using pelorin::test::readFile;
using pelorin::test::writeFile;

namespace {

struct CliRun {
    int status = -1;
    std::string out, err;
};

std::string quote(const std::string &arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs `program` with a deadline (a run that hangs is killed and reads as status 124),
// standard output to `out` unless it is read here. The user's data folder is that of a home
// in the test's folder, which holds no dictionary unless a test puts one there.
CliRun runProgram(const std::string &program, const std::vector<std::string> &args,
                  int seconds = 30, const std::string &out = "", const std::string &env = "") {
    std::string cmd = "env -u XDG_DATA_HOME HOME=\"$PWD/home\" " + env + " timeout -s KILL " +
                      std::to_string(seconds) + " " + quote(program);
    for (const auto &a : args)
        cmd += " " + quote(a);
    cmd += " 2>stderr.txt </dev/null";
    if (!out.empty())
        cmd += " >" + out;
    CliRun r;
    FILE *p = ::popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    if (r.status == 137)
        r.status = 124; // killed by the deadline
    r.err = readFile("stderr.txt");
    return r;
}

CliRun cli(const std::vector<std::string> &args, int seconds = 30, const std::string &out = "") {
    return runProgram(PELORIN_CLI, args, seconds, out);
}

// A usage error is one line saying what is wrong and one pointing at --help.
void expectUsageError(const CliRun &r, const std::string &what) {
    EXPECT_EQ(r.status, 2) << r.err;
    const std::string hint = "\nПодробнее: pelorin-cli --help\n";
    ASSERT_GT(r.err.size(), hint.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - hint.size()), hint) << r.err;
    const std::string first = r.err.substr(0, r.err.size() - hint.size());
    EXPECT_EQ(first.find('\n'), std::string::npos) << r.err;
    EXPECT_EQ(first.rfind("pelorin-cli: ", 0), 0u) << r.err;
    EXPECT_NE(first.find(what), std::string::npos) << r.err;
}

void dictionary() {
    writeFile("Words.txt",
              cp("аба\r\nбаба\r\n\r\nбар\r\nбарс\r\nколесо\r\nкот\r\nКот\r\nраб\r\nток\r\n"));
}

} // namespace

TEST(Cli, MakeListsWhatTheWordMakingPanelWouldShow) {
    dictionary();
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"make", "сабр"}, "БАР\nБАРС\nРАБ\n"},
        {{"make", "--anagram", "сабр"}, "БАРС\n"},
        {{"make", "--min", "4", "сабра"}, "БАРС\n"},
        {{"make", "--max", "3", "абабрс"}, "АБА\nБАР\nРАБ\n"},
        {{"make", "--exact", "3", "--dict", "Words.txt", "ток"}, "КОТ\nКОТ\nТОК\n"},
        {{"make", "кот "}, "КОТ\nКОТ\nТОК\n"},
        {{"make", ""}, ""},
        {{"make", "--", "-кот"}, "КОТ\nКОТ\nТОК\n"},
    };
    for (const auto &c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, 0) << c.args.back() << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
    }
}

TEST(Cli, CrossListsEveryFittingWordInUpperCase) {
    dictionary();
    EXPECT_EQ(cli({"cross", "к*"}).out, "КОЛЕСО\nКОТ\nКОТ\n");
    EXPECT_EQ(cli({"cross", "?а?"}).out, "БАР\nРАБ\n");
    EXPECT_EQ(cli({"cross", ""}).out, "");
    EXPECT_EQ(cli({"cross", "ь"}).status, 0);
}

TEST(Cli, AddInsertsInOrderAndLogsToSendTxt) {
    dictionary();
    const CliRun r = cli({"add", "бак", "яшма"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile("Words.txt"), cp("аба\r\nбаба\r\n\r\nБАК\r\nбар\r\nбарс\r\nколесо\r\nкот\r\n"
                                        "Кот\r\nраб\r\nток\r\nЯШМА\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("БАК\r\nЯШМА\r\n"));
}

TEST(Cli, BadArgumentsAndUnreadableDictionary) {
    dictionary();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errPart;
    } cases[] = {
        {{}, 2, "не указана команда"},
        {{"find", "кот"}, 2, "find"},
        {{"make", "--min", "2", "кот"}, 2, "от 3 до 15"},
        {{"make", "--exact", "16", "кот"}, 2, "от 3 до 15"},
        {{"make", "--anagram", "--min", "3", "кот"}, 2, "только один"},
        {{"make", "-x", "кот"}, 2, "-x"},
        {{"make", "кот", "пёс"}, 2, "ровно одно"},
        {{"cross", "кäт"}, 2, "U+00E4"},
        {{"add"}, 2, "хотя бы одно"},
        {{"make", "--dict", "nowhere.txt", "кот"}, 1, "Файл не найден"},
    };
    for (const auto &c : cases) {
        const CliRun r = cli(c.args);
        if (c.status == 2) {
            expectUsageError(r, c.errPart);
        } else {
            EXPECT_EQ(r.status, c.status) << r.err;
            EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
        }
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(
        readFile("Words.txt").size(),
        cp("аба\r\nбаба\r\n\r\nбар\r\nбарс\r\nколесо\r\nкот\r\nКот\r\nраб\r\nток\r\n").size());
}

// -h and --help anywhere before "--" print the usage and succeed, whatever else the line
// holds and whether or not a dictionary is there.
TEST(Cli, HelpIsGivenWhateverTheFolderAndTheOtherArguments) {
    for (const bool withDictionary : {false, true}) {
        if (withDictionary)
            dictionary();
        for (const auto &args :
             std::vector<std::vector<std::string>>{{"-h"},
                                                   {"--help"},
                                                   {"make", "кот", "-h"},
                                                   {"add", "-h"},
                                                   {"cross", "--min", "2", "--help"},
                                                   {"find", "-h"},
                                                   {"import", "--dict", "x", "-h"}}) {
            const CliRun r = cli(args);
            EXPECT_EQ(r.status, 0) << args.back() << r.err;
            EXPECT_EQ(r.out.rfind("Использование:\n", 0), 0u) << args.back() << r.out;
            EXPECT_NE(r.out.find("$XDG_DATA_HOME/pelorin/Words.txt"), std::string::npos);
            EXPECT_EQ(r.err, "");
        }
    }
    // After "--" it is a word like any other.
    const CliRun word = cli({"cross", "--", "-h"});
    EXPECT_EQ(word.status, 0) << word.err;
    EXPECT_EQ(word.out, "");
}

TEST(Cli, OptionValuesMayFollowAnEqualsSign) {
    dictionary();
    writeFile("other.txt", cp("кот\r\nток\r\nтокарь\r\n"));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, errPart;
    } cases[] = {
        {{"make", "--exact=3", "ток"}, 0, "КОТ\nКОТ\nТОК\n", ""},
        {{"make", "--min=4", "сабра"}, 0, "БАРС\n", ""},
        {{"make", "--max=3", "--dict=other.txt", "токарь"}, 0, "КОТ\nТОК\n", ""},
        {{"cross", "--dict=other.txt", "ток*"}, 0, "ТОК\nТОКАРЬ\n", ""},
        // A word after "--" that looks like an option stays a word.
        {{"make", "--", "--exact=3"}, 0, "", ""},
        {{"make", "--exact=", "ток"}, 2, "", "а не «»"},
        {{"make", "--exact=3x", "ток"}, 2, "", "а не «3x»"},
        {{"make", "--anagram=yes", "ток"}, 2, "", "--anagram пишется без значения"},
        {{"make", "--help=1"}, 2, "", "--help пишется без значения"},
        {{"make", "--exact"}, 2, "", "после --exact нужно число"},
        {{"cross", "--min=4", "к*"}, 0, "КОЛЕСО\n", ""},
        {{"cross", "--exact=3", "к*"}, 2, "", "--exact не для команды cross"},
        {{"make", "--dic=other.txt", "--ana", "ток"}, 0, "КОТ\nТОК\n", ""},
        {{"cross", "--dict=", "к*"}, 1, "", "pelorin-cli: «»: Файл не найден"},
    };
    for (const auto &c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[1] << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[1];
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << c.args[1] << r.err;
    }
}

TEST(Cli, VersionNamesTheProgram) {
    for (const auto &args : {std::vector<std::string>{"--version"}, {"make", "--version"}}) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "pelorin-cli (Pelorin) " PELORIN_VERSION "\n");
        EXPECT_EQ(r.err, "");
    }
}

// Several copies started together, each adding a word of its own: every word ends up in both
// files, each once, round after round. A dictionary of some size keeps each write long enough for
// the copies to overlap.
TEST(Cli, AddsStartedTogetherKeepEveryWord) {
    std::string words;
    for (int i = 0; i < 50000; ++i)
        words += cp("слово") + std::to_string(100000 + i) + "\r\n";
    writeFile("Words.txt", words);
    writeFile("send.txt", "");
    constexpr int kCopies = 6;
    const auto word = [](int round, int i) { return std::to_string(round) + std::to_string(i); };
    for (int round = 0; round < 3; ++round) {
        std::string cmd;
        for (int i = 0; i < kCopies; ++i)
            cmd += quote(PELORIN_CLI) + " add " + quote("ёж" + word(round, i)) + " & ";
        cmd += "wait";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // A line end before the first line, so that every line stands between two.
        const std::string after = "\r\n" + readFile("Words.txt");
        const std::string sent = "\r\n" + readFile("send.txt");
        const auto count = [](const std::string &text, const std::string &line) {
            std::size_t n = 0;
            for (std::size_t at = text.find(line); at != std::string::npos;
                 at = text.find(line, at + 1))
                ++n;
            return n;
        };
        for (int r = 0; r <= round; ++r)
            for (int i = 0; i < kCopies; ++i) {
                const std::string line = "\r\n" + cp("ЁЖ") + word(r, i) + "\r\n";
                EXPECT_EQ(count(after, line), 1u) << "round " << round << ", word " << i;
                EXPECT_EQ(count(sent, line), 1u) << "round " << round << ", word " << i;
            }
        EXPECT_EQ(after.size(), 2 + words.size() + std::size_t(kCopies) * (round + 1) * 6);
    }
}

// A word that the files cannot hold changes nothing, not even the words before it.
TEST(Cli, AddRefusesAWordWithAControlCharacter) {
    dictionary();
    const std::string before = readFile("Words.txt");
    writeFile("send.txt", "");
    for (const std::string &bad :
         {std::string("ко\x1aт"), std::string("ко\tт"), std::string("кот\r")}) {
        const CliRun r = cli({"add", "бак", bad});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("управляющий символ"), std::string::npos) << r.err;
    }
    EXPECT_EQ(readFile("Words.txt"), before);
    EXPECT_EQ(readFile("send.txt"), "");
}

// After the rename the folder is flushed too, so a power loss after a reported success keeps
// the new file. Seen through strace, where it can trace.
TEST(Cli, AddFlushesTheFolderAfterEachRename) {
    dictionary();
    writeFile("send.txt", "");
    if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not available or cannot trace here";
    // The leak checker of a sanitized build cannot run under a tracer.
    const std::string cmd = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                            "strace -f -y -o trace.txt -e trace=fsync,rename,renameat,renameat2 " +
                            quote(PELORIN_CLI) + " add бак >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string trace = readFile("trace.txt");
    const std::string folder = std::filesystem::current_path().string();
    for (const char *file : {"Words.txt", "send.txt"}) {
        const std::size_t rename = trace.find(std::string("\"") + file + "\")");
        ASSERT_NE(rename, std::string::npos) << trace;
        const std::size_t sync = trace.find("fsync(", rename);
        ASSERT_NE(sync, std::string::npos) << trace;
        const std::size_t lineEnd = trace.find('\n', sync);
        EXPECT_NE(trace.substr(sync, lineEnd - sync).find("<" + folder + ">"), std::string::npos)
            << file << ":\n"
            << trace;
    }
}

// Two lists, one in UTF-8 and one in Windows-1251: the lines that cannot be words are named
// with their file and line, the words already there or given twice are skipped, the rest go
// in at their places in one rewrite and to send.txt, and a summary ends the run.
TEST(Cli, ImportAddsTheNewWordsOfWordLists) {
    dictionary();
    writeFile("send.txt", cp("КОТ\r\n"));
    writeFile("utf8.txt", "\xEF\xBB\xBF  бак\nКОТ\r\ncaf\xC3\xA9\n\nяшма \nк\x6Fт\n");
    writeFile("ansi.txt", cp("аист\r\nЯшма\r\nа") + "\x01" + cp("б\r\n"));
    const CliRun r = cli({"import", "utf8.txt", "--dict", "Words.txt", "ansi.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "pelorin-cli: utf8.txt:3: слово пропущено: символ \"é\" (U+00E9) нельзя "
                     "записать в кодировке Windows-1251\n"
                     "pelorin-cli: utf8.txt:6: слово пропущено: «к\x6Fт» смешивает русские и "
                     "латинские буквы: \"o\" (U+006F)\n"
                     "pelorin-cli: ansi.txt:3: слово пропущено: управляющий символ U+0001\n"
                     "pelorin-cli: добавлено слов: 3, уже были в словаре или повторялись: 2, "
                     "пропущено строк с ошибками: 3\n");
    EXPECT_EQ(readFile("Words.txt"),
              cp("аба\r\nАИСТ\r\nбаба\r\n\r\nБАК\r\nбар\r\nбарс\r\nколесо\r\n"
                 "кот\r\nКот\r\nраб\r\nток\r\nЯШМА\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("КОТ\r\nБАК\r\nЯШМА\r\nАИСТ\r\n"));

    // Again: nothing new, nothing written.
    const CliRun again = cli({"import", "utf8.txt", "ansi.txt"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("добавлено слов: 0, уже были в словаре или повторялись: 5"),
              std::string::npos)
        << again.err;
    EXPECT_EQ(readFile("send.txt"), cp("КОТ\r\nБАК\r\nЯШМА\r\nАИСТ\r\n"));
}

TEST(Cli, ImportChangesNothingWhenAListOrTheDictionaryCannotBeRead) {
    dictionary();
    const std::string words = readFile("Words.txt");
    writeFile("list.txt", "бак\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errPart;
    } cases[] = {
        {{"import"}, 2, "хотя бы один файл"},
        {{"import", "list.txt", "missing.txt"}, 1, "missing.txt: Файл не найден"},
        {{"import", "--dict", "nowhere.txt", "list.txt"}, 1, "nowhere.txt: Файл не найден"},
        // A program is no word list: refused before anything is written, no line named.
        {{"import", "list.txt", PELORIN_CLI}, 1, "не похоже на список слов: словами выглядят"},
    };
    for (const auto &c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("слово пропущено"), std::string::npos) << r.err;
    }
    EXPECT_EQ(readFile("Words.txt"), words);
    EXPECT_FALSE(std::filesystem::exists("send.txt"));
}

TEST(Cli, AFailedWriteOfTheResultsIsAnError) {
    dictionary();
    for (const auto &args :
         std::vector<std::vector<std::string>>{{"cross", "*"}, {"make", "сабр"}, {"--help"}}) {
        const CliRun r = cli(args, 30, "/dev/full");
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.err, "pelorin-cli: не удалось записать результат в стандартный вывод: Диск "
                         "заполнен\n")
            << args[0];
    }
}

// A reader that stops early (`| head -1`) ends the run quietly: killed by the signal as
// other tools are, or, where the signal is ignored, with the same status and no message.
TEST(Cli, AClosedPipeEndsTheRunQuietly) {
    std::string words;
    for (int i = 0; i < 100000; ++i)
        words += cp("слово") + std::to_string(i) + "\r\n";
    writeFile("Words.txt", words);
    for (const char *trap : {"", "trap '' PIPE; "}) {
        const std::string cmd =
            std::string("bash -c ") + quote(std::string(trap) + quote(PELORIN_CLI) +
                                            " cross '*' 2>stderr.txt | head -1 >/dev/null; "
                                            "exit ${PIPESTATUS[0]}");
        const int st = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(st));
        EXPECT_EQ(WEXITSTATUS(st), 141) << trap;
        EXPECT_EQ(readFile("stderr.txt"), "") << trap;
    }
}

TEST(Cli, DictionariesThatAreNoFilesAreRefusedAtOnce) {
    ASSERT_EQ(::mkfifo("fifo.txt", 0644), 0);
    std::filesystem::create_symlink("/dev/zero", "zero.txt");
    // A sparse file just past what the word list can address, refused before it is read.
    const int fd = ::open("big.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(pelorin::textfile::kMaxFileBytes) + 1), 0);
    ::close(fd);
    struct Case {
        const char *file, *error;
    } cases[] = {{"fifo.txt", "В доступе к файлу отказано"},
                 {"zero.txt", "В доступе к файлу отказано"},
                 {"big.txt", "Файл слишком велик"}};
    for (const auto &c : cases) {
        for (const auto &args :
             std::vector<std::vector<std::string>>{{"cross", "--dict", c.file, "???"},
                                                   {"make", "--dict", c.file, "кот"},
                                                   {"add", "--dict", c.file, "кот"}}) {
            const CliRun r = cli(args, 10);
            EXPECT_EQ(r.status, 1) << args[0] << " " << c.file
                                   << (r.status == 124 ? ": still running after 10 s" : "");
            EXPECT_NE(r.err.find(c.error), std::string::npos)
                << args[0] << " " << c.file << ": " << r.err;
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST(Cli, ForeignEncodingsAreNamedOnStandardErrorAndChangeNoResult) {
    const std::string utf8 = "кот\r\nёж\r\n";
    std::string utf16;
    for (char16_t c : std::u16string(u"кот\r\nёж\r\n")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    struct Case {
        std::string bytes;
        const char *named; // nullptr: no warning
    } cases[] = {{utf8, "UTF-8"}, {utf16, "UTF-16"}, {cp(utf8), nullptr}};
    for (const auto &c : cases) {
        writeFile("Words.txt", c.bytes);
        // What the program lists for "*": every line as read in code page 1251, upper-cased.
        std::string expected;
        pelorin::textfile::forEachLine(c.bytes, [&](std::string_view l) {
            if (!l.empty())
                expected += pelorin::cp1251::toUtf8(pelorin::charcase::toUpper(l)) + "\n";
        });
        const CliRun r = cli({"cross", "*"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, expected);
        if (c.named)
            EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        else
            EXPECT_EQ(r.err, "");
    }
    writeFile("Words.txt", utf8);
    writeFile("send.txt", "");
    const CliRun added = cli({"add", "кит"});
    EXPECT_EQ(added.status, 0);
    EXPECT_NE(added.err.find("UTF-8"), std::string::npos) << added.err;
}

TEST(Cli, HugeArgumentsTakeNoLongerThanTheirLength) {
    // A dictionary of 300,000 words, so that a walk that costs the word's length for every
    // entry shows. Each command gets 5 seconds: it takes a tenth of that here, while the
    // same commands took several seconds each (a 100,000-character pattern) and 18 seconds
    // (a 60,000-character word) before.
    const std::string stem = cp("слово"), letters = cp("абвгдеж");
    std::string words;
    for (int i = 0; i < 300000; ++i) {
        words += stem;
        for (int k = i; k > 0; k /= 7)
            words += letters[static_cast<std::size_t>(k % 7)];
        words += "\r\n";
    }
    words += cp("колесо\r\nкот\r\n");
    writeFile("Words.txt", words);
    writeFile("send.txt", "");
    // Runs of stars count as one; the rest of a long pattern no word is long enough for.
    const std::string stars(99998, '*');
    const CliRun longStars = cli({"cross", "к" + stars + "о"}, 5);
    EXPECT_EQ(longStars.status, 0)
        << (longStars.status == 124 ? "still running after 5 s" : longStars.err);
    EXPECT_EQ(longStars.out, "КОЛЕСО\n");
    std::string mixed;
    for (int i = 0; i < 50000; ++i)
        mixed += i % 3 ? "?*" : "о*";
    const CliRun longMixed = cli({"cross", mixed}, 5);
    EXPECT_EQ(longMixed.status, 0)
        << (longMixed.status == 124 ? "still running after 5 s" : longMixed.err);
    EXPECT_EQ(longMixed.out, "");

    const std::string longWord(60000, cp("я")[0]);
    const CliRun add = cli({"add", pelorin::cp1251::toUtf8(longWord)}, 5);
    EXPECT_EQ(add.status, 0) << (add.status == 124 ? "still running after 5 s" : add.err);
    const std::string after = readFile("Words.txt");
    const std::string upper = pelorin::charcase::toUpper(longWord);
    EXPECT_EQ(after.substr(after.size() - upper.size() - 2), upper + "\r\n");
}

namespace {

// An installation in prefix/ of the test's folder: a copy of pelorin-cli in games/ and the
// default dictionary where that copy looks for it, holding `words`.
struct Installed {
    std::filesystem::path program, dictionary;
};
Installed installedCopy(const std::string &words) {
    namespace fs = std::filesystem;
    const fs::path program = fs::absolute("prefix/games/pelorin-cli");
    const fs::path dictionary =
        (program.parent_path() / PELORIN_CLI_DEFAULT_WORDS).lexically_normal();
    fs::create_directories(program.parent_path());
    fs::copy_file(PELORIN_CLI, program);
    fs::create_directories(dictionary.parent_path());
    writeFile(dictionary.string(), words);
    return {program, dictionary};
}

} // namespace

// Without --dict the dictionary is the first that exists of: Words.txt in the current
// folder (any case of the name), the menu entry's data folder ($XDG_DATA_HOME/pelorin when
// XDG_DATA_HOME is absolute, else ~/.local/share/pelorin), the default installed beside the
// program. Each place here holds a word of its own.
TEST(Cli, FindsTheDictionaryInTheUsualPlacesInOrder) {
    namespace fs = std::filesystem;
    const auto [program, installed] = installedCopy(cp("сом\r\n"));
    const fs::path xdg = fs::absolute("xdg/pelorin/Words.txt");
    const fs::path home = fs::absolute("home/.local/share/pelorin/Words.txt");
    struct Case {
        const char *here; // the name of the current folder's dictionary, if any
        bool inXdg, inHome;
        std::string env;
        std::string out;
    } cases[] = {
        {"Words.txt", true, true, "XDG_DATA_HOME=$PWD/../xdg", "КОТ\n"},
        {"wORDS.TXT", true, true, "XDG_DATA_HOME=$PWD/../xdg", "КОТ\n"},
        {nullptr, true, true, "XDG_DATA_HOME=$PWD/../xdg", "ПЁС\n"},
        {nullptr, true, true, "XDG_DATA_HOME=relative", "ЁЖ\n"},
        {nullptr, false, true, "", "ЁЖ\n"},
        {nullptr, true, false, "", "СОМ\n"},
    };
    fs::create_directory("work");
    for (const auto &c : cases) {
        fs::remove_all("work");
        fs::create_directory("work");
        fs::remove_all("xdg");
        fs::remove_all("home");
        if (c.here)
            writeFile(std::string("work/") + c.here, cp("кот\r\n"));
        if (c.inXdg) {
            fs::create_directories(xdg.parent_path());
            writeFile(xdg.string(), cp("пёс\r\n"));
        }
        if (c.inHome) {
            fs::create_directories(home.parent_path());
            writeFile(home.string(), cp("ёж\r\n"));
        }
        const fs::path top = fs::current_path();
        fs::current_path("work");
        // HOME is the test folder's home/ (runProgram), seen from work/ as ../home.
        const CliRun r =
            runProgram(program.string(), {"cross", "*"}, 30, "", "HOME=\"$PWD/../home\" " + c.env);
        const CliRun named =
            runProgram(program.string(), {"cross", "--dict", installed.string(), "*"}, 30, "",
                       "HOME=\"$PWD/../home\" " + c.env);
        fs::current_path(top);
        EXPECT_EQ(r.status, 0) << c.env << r.err;
        EXPECT_EQ(r.out, c.out) << (c.here ? c.here : "-") << " " << c.env;
        EXPECT_EQ(named.out, "СОМ\n") << "--dict comes first";
    }

    // Nowhere: the error names every place looked at.
    fs::remove_all("home");
    fs::remove(installed);
    fs::remove_all("work");
    fs::create_directory("work");
    fs::current_path("work");
    const CliRun none =
        runProgram(program.string(), {"make", "кот"}, 30, "", "HOME=\"$PWD/../home\"");
    fs::current_path("..");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    for (const std::string &place :
         {std::string("./Words.txt"), std::string("/home/.local/share/pelorin/Words.txt"),
          installed.string()})
        EXPECT_NE(none.err.find(place), std::string::npos) << place << "\n" << none.err;
    EXPECT_NE(none.err.find("--dict"), std::string::npos) << none.err;
}

// The installed default belongs to every user: add and import leave it as it is and say
// what to do instead, whether the lookup reached it or --dict named it.
TEST(Cli, AddAndImportLeaveTheInstalledDictionaryAlone) {
    namespace fs = std::filesystem;
    const std::string words = cp("кот\r\nсом\r\n");
    const auto [program, installed] = installedCopy(words);
    writeFile("list.txt", "ёж\n");
    fs::create_directory("work");
    const fs::path top = fs::current_path();
    fs::current_path("work");
    for (const auto &args : std::vector<std::vector<std::string>>{
             {"add", "ёж"},
             {"import", "../list.txt"},
             {"add", "--dict", installed.string(), "ёж"},
             {"add", "--dict", "../prefix/share/../share/pelorin/words.txt", "ёж"}}) {
        const CliRun r = runProgram(program.string(), args);
        EXPECT_EQ(r.status, 1) << args.back() << r.err;
        EXPECT_NE(r.err.find("только для чтения"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--dict"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("/home/.local/share/pelorin"), std::string::npos) << r.err;
    }
    fs::current_path(top);
    EXPECT_EQ(readFile(installed.string()), words);
    EXPECT_FALSE(fs::exists(installed.parent_path() / "send.txt"));
}

// A word the dictionary holds (in any case) is skipped with a line on standard error; an
// empty or blank word is refused before anything is written.
TEST(Cli, AddSkipsAWordThereAlreadyAndRefusesABlankOne) {
    dictionary();
    const std::string before = readFile("Words.txt");
    writeFile("send.txt", "");
    const CliRun r = cli({"add", "КОТ", "ток"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("«КОТ» уже есть в словаре"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("«ток» уже есть в словаре"), std::string::npos) << r.err;
    EXPECT_EQ(readFile("Words.txt"), before);
    EXPECT_EQ(readFile("send.txt"), "");
    for (const std::string &blank : {std::string(), std::string(" "), std::string("  ")}) {
        const CliRun b = cli({"add", "бак", blank});
        EXPECT_EQ(b.status, 2) << b.err;
        EXPECT_NE(b.err.find("нельзя добавить"), std::string::npos) << b.err;
    }
    EXPECT_EQ(readFile("Words.txt"), before);
    EXPECT_EQ(readFile("send.txt"), "");
}

// A command's words are one change: with the lock kept by another writer, neither of two
// words goes in, and the message says nothing changed.
TEST(Cli, AnAddOfSeveralWordsIsOneChange) {
    dictionary();
    const std::string before = readFile("Words.txt");
    writeFile("send.txt", "");
    {
        const pelorin::textfile::WriteLock other("Words.txt");
        const CliRun r = cli({"add", "бак", "яшма"});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("ничего не изменено"), std::string::npos) << r.err;
    }
    EXPECT_EQ(readFile("Words.txt"), before);
    EXPECT_EQ(readFile("send.txt"), "");
}

// A send.txt that cannot take the words: the command fails naming it and the cause, and
// Words.txt has not changed either, so a retry adds the words to both.
TEST(Cli, ASendTxtThatCannotBeWrittenChangesNeitherFile) {
    dictionary();
    const std::string before = readFile("Words.txt");
    writeFile("list.txt", cp("бак\nяшма\n"));
    std::filesystem::create_directory("send.txt");
    for (const auto &args :
         std::vector<std::vector<std::string>>{{"import", "list.txt"}, {"add", "бак", "яшма"}}) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("pelorin-cli: send.txt: В доступе к файлу отказано"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("ни одно слово не добавлено"), std::string::npos) << r.err;
        EXPECT_EQ(readFile("Words.txt"), before);
    }
    std::filesystem::remove("send.txt");
    writeFile("send.txt", "");
    EXPECT_EQ(cli({"import", "list.txt"}).status, 0);
    EXPECT_EQ(readFile("send.txt"), cp("БАК\r\nЯШМА\r\n"));
}

// The lock file is never made through a link: a dangling .pelorin.lock makes the command
// fail, naming the lock file, and the file it points to is not created.
TEST(Cli, ADanglingLinkInPlaceOfTheLockFileIsRefused) {
    dictionary();
    writeFile("send.txt", "");
    std::filesystem::create_symlink("planted.txt", ".pelorin.lock");
    const CliRun r = cli({"add", "бак"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(".pelorin.lock: В доступе к файлу отказано"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists("planted.txt"));
    EXPECT_EQ(readFile("send.txt"), "");
}

// Writers that reach Words.txt through a link and by its own name exclude each other: an
// import through other/Words.txt -> ../real/Words.txt and adds in real/ at the same time
// keep every word.
TEST(Cli, WritersOfOneFileByTwoPathsKeepEveryWord) {
    namespace fs = std::filesystem;
    fs::create_directory("real");
    fs::create_directory("other");
    std::string words, list;
    for (int i = 0; i < 50000; ++i)
        words += cp("слово") + std::to_string(100000 + i) + "\r\n";
    writeFile("real/Words.txt", words);
    writeFile("real/send.txt", "");
    writeFile("other/send.txt", "");
    fs::create_symlink("../real/Words.txt", "other/Words.txt");
    for (int i = 0; i < 20; ++i)
        list += "ёж" + std::to_string(i) + "\n";
    writeFile("other/list.txt", list);
    const std::string cli = quote(PELORIN_CLI);
    std::string cmd = "(cd other && " + cli + " import list.txt) & ";
    for (int i = 0; i < 3; ++i)
        cmd += "(cd real && " + cli + " add " + quote("юг" + std::to_string(i)) + ") & ";
    cmd += "wait";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // A line end before the first line, so that every line stands between two.
    const std::string after = "\r\n" + readFile("real/Words.txt");
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(after.find("\r\n" + cp("ЁЖ") + std::to_string(i) + "\r\n"), std::string::npos)
            << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(after.find("\r\n" + cp("ЮГ") + std::to_string(i) + "\r\n"), std::string::npos)
            << i;
    EXPECT_EQ(after.size(), 2 + words.size() + 10 * 5 + 10 * 6 + 3 * 5);
    EXPECT_TRUE(fs::is_symlink("other/Words.txt"));
}

// A line of a gigabyte (a sparse file: no disk is used) that no word can match is read past,
// never held: the searches find the words around it in the memory of a few blocks, where
// they took the line's size before.
TEST(Cli, ALineLongerThanAnyMatchIsNotHeld) {
    const std::string head = cp("осел\r\n");
    writeFile("Words.txt", head);
    ASSERT_EQ(::truncate("Words.txt", static_cast<off_t>(head.size() + (std::size_t{1} << 30))), 0);
    {
        const int fd = ::open("Words.txt", O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        const std::string tail = cp("\r\nколесо\r\n");
        ASSERT_EQ(::write(fd, tail.data(), tail.size()), static_cast<ssize_t>(tail.size()));
        ::close(fd);
    }
    writeFile("send.txt", "");
    const CliRun make = cli({"make", "колесо"}, 60);
    EXPECT_EQ(make.status, 0) << make.err;
    EXPECT_EQ(make.out, "ОСЕЛ\nКОЛЕСО\n");
    const CliRun cross = cli({"cross", "к*со"}, 60);
    EXPECT_EQ(cross.status, 0) << cross.err;
    EXPECT_EQ(cross.out, "КОЛЕСО\n");
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss, 256 * 1024) << "kB at most, of the largest child";
}

// The crossword's letter sets and classes, its length range and the letters a word must and
// must not hold; a malformed pattern names its place and changes nothing.
TEST(Cli, CrossTakesSetsClassesRangesAndLetters) {
    writeFile("Words.txt", cp("кат\r\nкит\r\nкот\r\nкрот\r\nкто\r\nколесо\r\nокно\r\n"));
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"cross", "к[оа]т"}, "КАТ\nКОТ\n"},
        {{"cross", "к[^оа]т"}, "КИТ\n"},
        {{"cross", "кα*"}, "КАТ\nКИТ\nКОТ\nКОЛЕСО\n"},
        {{"cross", "кβ*"}, "КРОТ\nКТО\n"},
        {{"cross", "--min", "4", "--max=4", "*"}, "КРОТ\nОКНО\n"},
        {{"cross", "--with", "оо", "*"}, "КОЛЕСО\nОКНО\n"},
        {{"cross", "*", "--without=т", "--with", "к"}, "КОЛЕСО\nОКНО\n"},
        {{"cross", "к?т"}, "КАТ\nКИТ\nКОТ\n"},
    };
    for (const auto &c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, 0) << c.args[1] << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[1];
    }
    struct Bad {
        std::vector<std::string> args;
        const char *what;
    } bad[] = {
        {{"cross", "к[оа"}, "шаблон «к[оа», знак 2: «[» не закрыта"},
        {{"cross", "[]"}, "знак 1: в наборе «[]» нет ни одной буквы"},
        {{"cross", "к]"}, "знак 2: «]» без «[»"},
        {{"cross", "--with", "ä", "к*"}, "U+00E4"},
        {{"cross", "--min", "5", "--max", "4", "*"}, "--min 5 больше, чем --max 4"},
        {{"cross", "--min", "0", "*"}, "от 1 до 255"},
        {{"cross", "--sort", "size", "*"}, "alpha, length или freq"},
        {{"cross", "--", "-h", "extra"}, "ровно один шаблон"},
    };
    for (const auto &b : bad) {
        const CliRun r = cli(b.args);
        expectUsageError(r, b.what);
        EXPECT_EQ(r.out, "");
    }
}

TEST(Cli, MakeTakesALengthRange) {
    dictionary();
    EXPECT_EQ(cli({"make", "--min", "3", "--max", "3", "сабр"}).out, "БАР\nРАБ\n");
    EXPECT_EQ(cli({"make", "--max=4", "--min=4", "сабра"}).out, "БАРС\n");
    expectUsageError(cli({"make", "--min", "4", "--max", "3", "сабр"}), "больше");
    expectUsageError(cli({"make", "--exact", "3", "--max", "4", "сабр"}), "только один");
    expectUsageError(cli({"make", "--with", "а", "сабр"}), "--with не для команды make");
}

TEST(Cli, AnagramPrintsEachSetOfWordsOnce) {
    writeFile("Words.txt", cp("ас\r\nко\r\nкот\r\nКот\r\nкто\r\nсок\r\nток\r\nкс\r\nсак\r\nо\r\n"));
    EXPECT_EQ(cli({"anagram", "оксток"}).out,
              "КОТ СОК\nКОТ КС О\nКТО СОК\nКТО КС О\nСОК ТОК\nТОК КС О\n");
    EXPECT_EQ(cli({"anagram", "--words", "2", "оксток"}).out, "КОТ СОК\nКТО СОК\nСОК ТОК\n");
    EXPECT_EQ(cli({"anagram", "--min=3", "ток сок"}).out, "КОТ СОК\nКТО СОК\nСОК ТОК\n");
    EXPECT_EQ(cli({"anagram", "--words=1", "кот"}).out, "КОТ\nКТО\nТОК\n");
    EXPECT_EQ(cli({"anagram", ""}).out, "");
    expectUsageError(cli({"anagram", "--words", "0", "кот"}), "от 1 до 16");
    expectUsageError(cli({"anagram", "--max", "3", "кот"}), "--max не для команды anagram");
}

// A dictionary with LF alone reads as one line and finds nothing: the run says so, names the
// file and the fix, and the fix works.
TEST(Cli, ADictionaryWithLfLineEndsIsNamed) {
    writeFile("lf.txt", cp("кот\nкит\n"));
    const CliRun r = cli({"cross", "--dict", "lf.txt", "к?т"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("lf.txt"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("LF"), std::string::npos) << r.err;
    ASSERT_EQ(std::system("sed -i 's/$/\\r/' lf.txt"), 0);
    const CliRun fixed = cli({"cross", "--dict", "lf.txt", "к?т"});
    EXPECT_EQ(fixed.out, "КОТ\nКИТ\n");
    EXPECT_EQ(fixed.err, "");
}

// --full, --sort freq and --common read the files installed beside the default list.
TEST(Cli, TheInstalledListsGiveTheWiderListAndHowCommonWordsAre) {
    namespace fs = std::filesystem;
    const auto [program, installed] = installedCopy(cp("кит\r\nкот\r\n"));
    writeFile((installed.parent_path() / "Words-full.txt").string(), cp("кат\r\nкит\r\nкот\r\n"));
    const std::string cliCopy = program.string();
    auto run = [&](const std::vector<std::string> &args) { return runProgram(cliCopy, args); };
    EXPECT_EQ(run({"cross", "--full", "к?т"}).out, "КАТ\nКИТ\nКОТ\n");
    const CliRun sorted = run({"cross", "--full", "--sort", "freq", "к?т"});
    EXPECT_EQ(sorted.status, 1) << "no commonness installed yet";
    EXPECT_NE(sorted.err.find("Commonness.txt"), std::string::npos) << sorted.err;

    writeFile((installed.parent_path() / "Commonness.txt").string(), cp("кит\t12\r\nкот\t907\r\n"));
    EXPECT_EQ(run({"cross", "--full", "--sort=freq", "к?т"}).out, "КОТ\nКИТ\nКАТ\n");
    EXPECT_EQ(run({"cross", "--full", "--common", "к?т"}).out, "КИТ\nКОТ\n");
    writeFile("Words.txt", cp("ток\r\nКОТ\r\nкто\r\n"));
    EXPECT_EQ(run({"make", "--sort", "freq", "--dict", "Words.txt", "кот"}).out, "КОТ\nТОК\nКТО\n");
    EXPECT_EQ(run({"make", "--sort", "length", "--dict", "Words.txt", "кот"}).out,
              "ТОК\nКОТ\nКТО\n");

    const CliRun add = run({"add", "--full", "кет"});
    EXPECT_EQ(add.status, 1);
    EXPECT_NE(add.err.find("только для чтения"), std::string::npos) << add.err;
    expectUsageError(run({"cross", "--full", "--dict", "Words.txt", "*"}), "--dict и --full");
}

TEST(Cli, SynonymsComeFromTheSystemThesaurus) {
    if (!std::filesystem::exists("/usr/share/mythes/th_ru_RU_v2.idx"))
        GTEST_SKIP() << "mythes-ru is not installed";
    const CliRun r = cli({"synonyms", "Собака"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("дворняжка"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("собака,"), std::string::npos) << "the word itself is no synonym";
    const CliRun none = cli({"synonyms", "ыбырг"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("в тезаурусе нет слова «ыбырг»"), std::string::npos) << none.err;
}

TEST(Cli, HistoryListsTheGamesAsATableOrCsv) {
    using pelorin::history::GameEnd;
    // Nothing yet: no output, a line on standard error, success.
    CliRun none = cli({"history"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err,
              "pelorin-cli: история игр пуста: сыгранных игр нет (искали: ./Pelorin.db, " +
                  std::filesystem::current_path().string() +
                  "/home/.local/share/pelorin/Pelorin.db)\n");

    // The menu entry's data folder holds the history when the current folder has none.
    std::filesystem::create_directories("home/.local/share/pelorin");
    pelorin::history::AppendGame(
        "home/.local/share/pelorin/Pelorin.db",
        pelorin::test::sampleGame("2027-01-01T10:00:00Z", "КОЛЕСО", GameEnd::Lost));
    pelorin::history::AppendGame(
        "home/.local/share/pelorin/Pelorin.db",
        pelorin::test::sampleGame("2027-01-03T09:30:00Z", "ДОМ, \"ДВА\"", GameEnd::GaveUp));
    // The score reads as the game's score label does: the computer's first.
    const CliRun table = cli({"history"});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out,
              "Начало (UTC)      Слово       Уровень  Счёт  Подсказки  Найдено  Исход\n"
              "2027-01-01 10:00  КОЛЕСО      Сложно   12:7  1          2 из 9   поражение\n"
              "2027-01-03 09:30  ДОМ, \"ДВА\"  Сложно   12:7  1          2 из 9   сдался\n");
    const CliRun csv = cli({"history", "--csv", "--since=2027-01-02"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "started_at,ended_at,source,level,player_score,computer_score,hints,found,"
              "possible,outcome,longest_found\n"
              "2027-01-03T09:30:00Z,2027-01-03T23:00:00Z,\"ДОМ, \"\"ДВА\"\"\",2,7,12,1,2,9,"
              "gave_up,ЛЕС\n");
    const CliRun later = cli({"history", "--since", "2027-02-01"});
    EXPECT_EQ(later.status, 0);
    EXPECT_EQ(later.out, "");
    EXPECT_NE(later.err.find("с 2027-02-01 сыгранных игр нет"), std::string::npos) << later.err;

    // The current folder's history comes first; --db names another.
    pelorin::history::AppendGame(
        "Pelorin.db", pelorin::test::sampleGame("2027-01-05T10:00:00Z", "ТОК", GameEnd::Won));
    const CliRun here = cli({"history", "--csv"});
    EXPECT_EQ(here.out.substr(here.out.find('\n') + 1),
              "2027-01-05T10:00:00Z,2027-01-05T23:00:00Z,ТОК,2,7,12,1,2,9,won,ЛЕС\n");
    const CliRun named = cli({"history", "--csv", "--db", "home/.local/share/pelorin/Pelorin.db"});
    EXPECT_EQ(std::count(named.out.begin(), named.out.end(), '\n'), 3);

    expectUsageError(cli({"history", "--since", "2027-02-30"}), "ГГГГ-ММ-ДД");
    expectUsageError(cli({"history", "--since"}), "--since");
    expectUsageError(cli({"history", "--csv=1"}), "--csv");
    expectUsageError(cli({"history", "слово"}), "слово");

    // A damaged history: status 1, the file and the cause.
    writeFile("Pelorin.db", std::string(1024, 'x'));
    const CliRun damaged = cli({"history"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "pelorin-cli: Pelorin.db: файл повреждён или это не база данных\n");
}
