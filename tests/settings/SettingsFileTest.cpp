/*
 * Checks the settings file from the bottom up: colour numbers, integer parsing, reading and
 * writing single keys of an INI file, and then the appearance, letter rule and list order settings
 * stored through them. Most cases write exact bytes, call the reader or writer and compare the
 * values or the whole file, so spelling, line ends and key order all count. Disk errors come from
 * a hook that is asked at each step of file access and returns an error number, or 0 to go on.
 * File names are relative and some tests count directory entries, so a test must begin in an empty
 * current directory.
 */
#include "platform/InOutError.h"
#include "settings/AppearanceSettings.h"
#include "settings/ColorValue.h"
#include "settings/LetterSettings.h"
#include "settings/ListSettings.h"
#include "settings/ProfileFile.h"
#include "tests/settings/DefaultSettingsFile.h"
#include "tests/support/Faults.h"
#include "tests/support/Files.h"

#include <climits>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelorin;
using pelorin::test::cp;
using pelorin::test::readFile;
using pelorin::test::Step;
using pelorin::test::writeFile;
namespace fs = std::filesystem;

namespace {

const char *const kDefaultFile = pelorin::test::kDefaultSettingsFile;

// The marker default tells a missing key from one that is present but empty, which gives "". It
// has no trailing blanks, since a default would lose them.
std::string get(std::string_view section, std::string_view key, const char *file = "p.ini") {
    return profile::GetPrivateProfileStringA(section, key, "<default>", file);
}

} // namespace

// A plain colour keeps red in the lowest byte and blue in the third, so pure blue is 255 * 65536 =
// 16711680. A system colour is its number with the top bit set: 0x80000008 is number 8, or
// -2147483640 as a signed value.
TEST(ColorValues, Encoding) {
    EXPECT_EQ(colorvalue::kWindowText, -2147483640);
    EXPECT_TRUE(colorvalue::isSystemColor(colorvalue::kWindowText));
    EXPECT_EQ(colorvalue::systemColorNumber(colorvalue::kWindowText), 8);
    EXPECT_EQ(colorvalue::systemColor(8), colorvalue::kWindowText);
    EXPECT_EQ(colorvalue::rgb(255, 0, 0), 255);
    EXPECT_EQ(colorvalue::rgb(0, 0, 255), 16711680);
    EXPECT_EQ(colorvalue::rgb(255, 255, 255), colorvalue::kWhite);
    EXPECT_EQ(colorvalue::red(0x123456), 0x56);
    EXPECT_EQ(colorvalue::green(0x123456), 0x34);
    EXPECT_EQ(colorvalue::blue(0x123456), 0x12);
    for (std::int32_t rgbValue : {0, 255, 16777215}) {
        EXPECT_TRUE(colorvalue::isRgb(rgbValue));
        EXPECT_FALSE(colorvalue::isSystemColor(rgbValue));
    }
    EXPECT_TRUE(colorvalue::isSystemColor(INT_MIN)); // 0x80000000: system colour 0
    // The two predicates are not opposites, and these values satisfy neither: 16777216 is one past
    // 0xFFFFFF, and 0x81000008 has the top bit but also another bit set in its high byte.
    for (std::int32_t other : {-1, 16777216, INT_MAX, static_cast<std::int32_t>(0x81000008u)}) {
        EXPECT_FALSE(colorvalue::isRgb(other)) << other;
        EXPECT_FALSE(colorvalue::isSystemColor(other)) << other;
    }
}

// Blanks may lead but not trail, and a sign comes before the hexadecimal prefix, so "-$10" is -16
// while "$-1" is refused. Hexadecimal may fill all 32 bits and wraps to negative (0xFFFFFFFF is
// -1), but a decimal must fit the signed range. Leading zeros do not count towards overflow.
TEST(ProfileIntegers, WholeNumbersInDecimalOrHexadecimal) {
    const struct {
        const char *text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},
        {"255", 255},
        {"   255", 255},
        {"+7", 7},
        {"-5", -5},
        {"-0", 0},
        {"00012", 12},
        {"$FF", 255},
        {"0xFF", 255},
        {"0XfF", 255},
        {"xff", 255},
        {"Xff", 255},
        {"-$10", -16},
        {"-0x10", -16},
        {"$80000008", -2147483640},
        {"0xFFFFFFFF", -1},
        {"$000000000000FF", 255},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483640", -2147483640},
        {"$100000000", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"ff", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"12 ", std::nullopt},
        {"1e3", std::nullopt},
        {"--1", std::nullopt},
        {"$-1", std::nullopt},
        {"0x0x1", std::nullopt},
        {"red", std::nullopt},
    };
    // The quotes in the message make empty and blank inputs visible when a case fails.
    for (const auto &c : cases)
        EXPECT_EQ(profile::parseInteger(c.text), c.value) << '"' << c.text << '"';
}

// The first match wins at both levels: a repeated key gives its first value, and a second section
// of the same name is not searched, so "Later" is not found.
TEST(ProfileReading, NamesMatchWithoutCaseValuesWithoutBlanksAndQuotes) {
    writeFile("p.ini", cp("stray=before any section\r\n"
                          "[Other]\r\n"
                          "Key=other section\r\n"
                          "  [ options ]  \r\n"
                          "  rvFONT  =  12 \t\r\n"
                          "Quoted=\"  spaced  \"\r\n"
                          "Single='x'\r\n"
                          "Unpaired=\"x'\r\n"
                          "Lone=\"\r\n"
                          "Empty=\r\n"
                          "NoEquals\r\n"
                          "Eq=a=b\r\n"
                          "Dup=first\r\n"
                          "Dup=second\r\n"
                          "Имя=значение\r\n"
                          "[Options]\r\n"
                          "Later=second section of the same name\r\n"
                          "[Русский]\r\n"
                          "Ключ=ё\r\n"));
    // One pair of equal quotes is taken off and the blanks inside it stay. Mismatched quotes or a
    // single one are part of the value. Only the first "=" separates, so "Eq=a=b" gives "a=b", and
    // a line without "=" is no key. Case is ignored for Cyrillic names too.
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"Options", "RVFont", "12"},
        {"OPTIONS", "rvfont", "12"},
        {"Options", "Quoted", "  spaced  "},
        {"Options", "Single", "x"},
        {"Options", "Unpaired", "\"x'"},
        {"Options", "Lone", "\""},
        {"Options", "Empty", ""},
        {"Options", "NoEquals", "<default>"},
        {"Options", "Eq", "a=b"},
        {"Options", "Dup", "first"},
        {"Options", "ИМЯ", "значение"},
        {"Options", "Key", "<default>"},
        {"Options", "stray", "<default>"},
        {"Options", "Later", "<default>"},
        {"Other", "KEY", "other section"},
        {"русский", "КЛЮЧ", "ё"},
        {"Missing", "RVFont", "<default>"},
    };
    // Names and expected values pass through cp as the file's text did, so both sides compare byte
    // for byte; the failure message prints the unconverted names.
    for (const auto &c : cases)
        EXPECT_EQ(get(cp(c.section), cp(c.key)), cp(c.value)) << c.section << "/" << c.key;

    EXPECT_EQ(get("Options", "RVFont", "missing.ini"), "<default>");
    // A folder under the file's name reads like a missing file: the default comes back and no
    // error is raised.
    fs::create_directory("dir.ini");
    EXPECT_EQ(get("Options", "RVFont", "dir.ini"), "<default>");

    // A default loses its trailing blanks, wherever it comes from; a value found keeps
    // what the file's value keeps.
    for (const char *file : {"p.ini", "missing.ini", "dir.ini"})
        EXPECT_EQ(profile::GetPrivateProfileStringA("Options", "None", "  Arial \t ", file),
                  "  Arial")
            << file;
    EXPECT_EQ(profile::GetPrivateProfileStringA("Options", "Quoted", "x  ", "p.ini"), "  spaced  ");
}

TEST(ProfileReading, LineEndsOfEveryKindAndLongValues) {
    // One file mixes LF, CR and CRLF, and its last line has no line end at all.
    writeFile("p.ini", "[A]\nlf=1\n[B]\rcr=2\r[C]\r\ncrlf=3");
    EXPECT_EQ(get("A", "lf"), "1");
    EXPECT_EQ(get("B", "cr"), "2");
    EXPECT_EQ(get("C", "crlf"), "3");

    // A value that is too long is cut to its first kMaxValueLength characters, not refused.
    writeFile("p.ini", "[A]\r\nlong=" + std::string(5000, 'x') + "\r\n");
    EXPECT_EQ(get("A", "long"), std::string(profile::kMaxValueLength, 'x'));
}

TEST(ProfileWriting, CreatesTheFileAndTheSection) {
    ASSERT_TRUE(profile::WritePrivateProfileStringA("Options", "RVFont", "1", "p.ini"));
    EXPECT_EQ(readFile("p.ini"), "[Options]\r\nRVFont=1\r\n");

    writeFile("q.ini", "[Other]\r\nx=1"); // no line end after the last line
    ASSERT_TRUE(profile::WritePrivateProfileStringA("Options", "Key", "v", "q.ini"));
    // The unfinished last line gets its line end first; otherwise the new section header would run
    // on from "x=1".
    EXPECT_EQ(readFile("q.ini"), "[Other]\r\nx=1\r\n[Options]\r\nKey=v\r\n");
}

TEST(ProfileWriting, ChangesOnlyTheKeyAndKeepsEveryOtherByte) {
    const std::string before = cp("; заметка\n"
                                  "[Other]\n"
                                  "RVFont=keep me\n"
                                  "\n"
                                  "[options]\r\n"
                                  "  rvfont = 5  \r\n"
                                  "Tail=t\r"
                                  "\r\n"
                                  "[Third]\r\n"
                                  "z=9");
    writeFile("p.ini", before);
    ASSERT_TRUE(profile::WritePrivateProfileStringA("Options", "RVFont", "-2147483640", "p.ini"));
    std::string expected = before;
    // The 16 characters are the whole old line with its blanks and CRLF. The writer keeps the
    // file's spelling of the key, not the caller's "RVFont", and drops the blanks around it. The
    // line of the same key in [Other] must stay.
    expected.replace(expected.find("  rvfont = 5  \r\n"), 16, "rvfont=-2147483640\r\n");
    EXPECT_EQ(readFile("p.ini"), expected);

    // A new key goes after the last filled line of its section, before its blank lines.
    ASSERT_TRUE(profile::WritePrivateProfileStringA("OPTIONS", "FontName", "Arial", "p.ini"));
    // The new line ends in CRLF although the line before it ends in a lone CR: existing line ends
    // are not made uniform.
    expected.replace(expected.find("Tail=t\r"), 7, "Tail=t\rFontName=Arial\r\n");
    EXPECT_EQ(readFile("p.ini"), expected);

    // The last line of the file, without a line end, gets one when a key follows it.
    ASSERT_TRUE(profile::WritePrivateProfileStringA("Third", "new", "1", "p.ini"));
    EXPECT_EQ(readFile("p.ini"), expected + "\r\nnew=1\r\n");
    // Writing an empty value keeps the key, so reading it gives "" and not the default.
    ASSERT_TRUE(profile::WritePrivateProfileStringA("third", "Z", "", "p.ini"));
    EXPECT_EQ(get("Third", "z"), "");
    EXPECT_EQ(get("Other", "RVFont"), "keep me");
}

TEST(ProfileWriting, TheFileNameMatchesWithoutCase) {
    writeFile("pelorin.ini", "[Options]\r\nRVFont=1\r\n");
    ASSERT_TRUE(profile::WritePrivateProfileStringA("Options", "RVFont", "2", "Pelorin.ini"));
    EXPECT_EQ(readFile("pelorin.ini"), "[Options]\r\nRVFont=2\r\n");
    EXPECT_EQ(get("Options", "RVFont", "PELORIN.INI"), "2");
    // A single entry proves that the differently cased name reached the existing file and made no
    // second one. It also shows that no temporary remains.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator("."))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST(ProfileWriting, AnUnwritableTargetFailsAndLosesNothing) {
    fs::create_directory("Pelorin.ini");
    EXPECT_FALSE(profile::WritePrivateProfileStringA("Options", "RVFont", "1", "Pelorin.ini"));
    EXPECT_TRUE(fs::is_directory("Pelorin.ini"));

    // What a normal user's file modes and disks give, put into the step that reports it: a
    // file that cannot be read is left alone (its keys could not be kept), a folder or a
    // disk that refuses the new file, a full disk, a flush that fails.
    struct Case {
        Step step;
        int error;
    } cases[] = {{Step::Open, EACCES},  {Step::Create, EACCES}, {Step::Create, EROFS},
                 {Step::Write, ENOSPC}, {Step::Fsync, EIO},     {Step::Rename, EACCES}};
    // The file is written anew for each case, so every failure starts from the same bytes.
    for (const Case &c : cases) {
        writeFile("ro.ini", "[Options]\r\nRVFont=1\r\n");
        // The hook is a lambda without captures, so the current case reaches it through a static.
        static Case now;
        now = c;
        {
            // The guard lives only in this block, so it is gone before the file is checked below
            // and before the next case writes it.
            const test::Faults restoresNoHook(-1);
            textfile::faults::setHook(
                [](Step step, const fs::path &) { return step == now.step ? now.error : 0; });
            EXPECT_FALSE(profile::WritePrivateProfileStringA("Options", "RVFont", "2", "ro.ini"))
                << static_cast<int>(c.step) << " " << c.error;
            // The Open fault stops reads as well: while the hook is set the key seems absent,
            // though the file still holds 1.
            if (c.step == Step::Open) {
                EXPECT_EQ(get("Options", "RVFont", "ro.ini"), "<default>");
            }
        }
        EXPECT_EQ(readFile("ro.ini"), "[Options]\r\nRVFont=1\r\n");
        // The two entries are the folder Pelorin.ini made above and ro.ini.
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2)
            << "a temporary left behind";
    }
}

// A writer killed while it writes the file leaves its temporary: the next write removes it
// once nobody holds it and it is older than any write takes. One that a live writer holds
// (an flock on it), and a young one, stay.
TEST(ProfileWriting, TemporariesOfKilledWritersGoAtTheNextWrite) {
    writeFile("Pelorin.ini", "[Options]\r\nRVFont=1\r\n");
    const timespec old[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
    // A temporary is named by a dot, the target's name, another dot and six characters. "Ab12C" is
    // one character short and ".other.ini" belongs to another target, so both must survive
    // although they are old and unlocked.
    for (const char *name : {".Pelorin.ini.Ab12Cd", ".Pelorin.ini.held00", ".Pelorin.ini.young0",
                             ".Pelorin.ini.Ab12C", ".other.ini.Ab12Cd"}) {
        writeFile(name, "[Options]\r\nRVFont=");
        // The young file keeps its present time, so that age alone decides its case; the others
        // are set ten minutes back.
        if (std::string_view(name) != ".Pelorin.ini.young0")
            ::utimensat(AT_FDCWD, name, old, 0);
    }
    // An flock belongs to the open file description, which fork shares with the child. The lock
    // must therefore be taken before the fork, and it outlasts the parent's close.
    const int held = ::open(".Pelorin.ini.held00", O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const int pid = ::fork(); // the live writer is another process, as it is in use
    // The child only keeps the descriptor open. The sleep outlasts the write by far, yet ends the
    // child by itself if the parent never kills it.
    if (pid == 0) {
        ::sleep(30);
        ::_exit(0);
    }
    ::close(held); // the child's copy of the descriptor holds the lock
    ASSERT_TRUE(profile::WritePrivateProfileStringA("Options", "RVFont", "2", "Pelorin.ini"));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_FALSE(fs::exists(".Pelorin.ini.Ab12Cd"));
    for (const char *name :
         {".Pelorin.ini.held00", ".Pelorin.ini.young0", ".Pelorin.ini.Ab12C", ".other.ini.Ab12Cd"})
        EXPECT_TRUE(fs::exists(name)) << name;
}

// The start-up reads every key it needs (the appearance, the letter rules, the list order)
// from one read of the file, however big it is; a file changed since is read again.
TEST(ProfileReading, TheStartUpReadsTheFileOnce) {
    writeFile("Pelorin.ini",
              "[Options]\r\nRVColor=255\r\n[Pelorin]\r\nYoAsE=1\r\nOrder=Length\r\n");
    // A time one minute back makes sure that the write below gives the file a different
    // modification time.
    const timespec old[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    ::utimensat(AT_FDCWD, "Pelorin.ini", old, 0);
    // Static because the counting hook captures nothing; the reset below starts the count at zero
    // even if the test is repeated in the same process.
    static int opens;
    opens = 0;
    {
        const test::Faults restoresNoHook(-1);
        textfile::faults::setHook([](Step step, const fs::path &) {
            opens += step == Step::Open;
            return 0;
        });
        EXPECT_EQ(ReadAppearanceSettings("Pelorin.ini").RVColor, 255);
        EXPECT_TRUE(ReadLetterRules("Pelorin.ini").yoAsE);
        EXPECT_EQ(ReadListOrder("Pelorin.ini"), ListOrder::Length);
        // Counted before the write below, since a write passes the Open step too.
        EXPECT_EQ(opens, 1);
        ASSERT_TRUE(profile::WritePrivateProfileStringA("Options", "RVColor", "0", "Pelorin.ini"));
        EXPECT_EQ(ReadAppearanceSettings("Pelorin.ini").RVColor, 0);
    }
}

// In a shared sticky folder (as /tmp) a Pelorin.ini that is another user's link to one of
// this user's files is neither written nor read through. Needs root, to give a link away.
TEST(ProfileWriting, AnotherUsersLinkInASharedFolderIsNotWrittenThrough) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    writeFile("aliases", "alias ll='ls -l'\n");
    ASSERT_TRUE(test::foreignLinkInSharedFolder("aliases", "shared", "Pelorin.ini"));
    EXPECT_FALSE(
        profile::WritePrivateProfileStringA("Options", "RVFont", "1", "shared/Pelorin.ini"));
    EXPECT_EQ(readFile("aliases"), "alias ll='ls -l'\n");
    // The link must still be a link: a writer that renamed a new file over it would spare
    // "aliases" but replace the link.
    EXPECT_TRUE(fs::is_symlink("shared/Pelorin.ini"));
}

TEST(AppearanceFile, DefaultsWithoutAFileAndTheFileOfDefaults) {
    const AppearanceSettings s = ReadAppearanceSettings(settingsFilePath());
    EXPECT_EQ(s, AppearanceSettings{});
    EXPECT_EQ(s.RVFont, -2147483640);
    EXPECT_EQ(s.RVColor, 16777215);
    EXPECT_EQ(s.FontName, "Arial");
    // Reading must not create the file; only a write does.
    EXPECT_FALSE(fs::exists("Pelorin.ini"));

    WriteAppearanceSettings(settingsFilePath(), s);
    EXPECT_EQ(readFile("Pelorin.ini"), kDefaultFile);
    EXPECT_EQ(ReadAppearanceSettings(settingsFilePath()), s);
}

TEST(AppearanceFile, AHandEditedFile) {
    writeFile("Pelorin.ini", "[options]\n"
                             "rvcolor=0xFF\n"
                             "RESColor = $80000005\n"
                             "GameColor=white\n"
                             "RVFont=\n"
                             "FontName=\n");
    const AppearanceSettings s = ReadAppearanceSettings(settingsFilePath());
    EXPECT_EQ(s.RVColor, 255);
    EXPECT_EQ(s.RESColor, colorvalue::systemColor(5));
    EXPECT_EQ(s.GameColor, colorvalue::kWhite); // not a number: the default
    EXPECT_EQ(s.RVFont, colorvalue::kWindowText);
    // An empty number falls back to its default, as RVFont does above, but an empty font name is a
    // value in its own right.
    EXPECT_EQ(s.FontName, ""); // present but empty: not the default

    AppearanceSettings changed = s;
    changed.GameFont = colorvalue::rgb(1, 2, 3);
    changed.FontName = cp("Шрифт");
    WriteAppearanceSettings(settingsFilePath(), changed);
    // Keys already present keep their place and spelling, and each rewritten line now ends in
    // CRLF, while the untouched header keeps its LF. The missing RESFont and GameFont follow at
    // the end. GameFont is 1 + 2 * 256 + 3 * 65536 = 197121.
    EXPECT_EQ(readFile("Pelorin.ini"), cp("[options]\n"
                                          "rvcolor=255\r\n"
                                          "RESColor=-2147483643\r\n"
                                          "GameColor=16777215\r\n"
                                          "RVFont=-2147483640\r\n"
                                          "FontName=Шрифт\r\n"
                                          "RESFont=-2147483640\r\n"
                                          "GameFont=197121\r\n"));
    EXPECT_EQ(ReadAppearanceSettings(settingsFilePath()), changed);
}

TEST(AppearanceFile, TheFileOfTheCurrentDirectory) {
    fs::create_directory("elsewhere");
    const fs::path home = fs::current_path();
    fs::current_path("elsewhere");
    // The path is absolute and follows the current directory at the moment of the call, not the
    // one at program start.
    EXPECT_EQ(settingsFilePath(), home / "elsewhere" / "Pelorin.ini");
    WriteAppearanceSettings(settingsFilePath(), AppearanceSettings{});
    // Going back comes before the checks, whose relative names count from the first directory.
    fs::current_path(home);
    EXPECT_TRUE(fs::exists("elsewhere/Pelorin.ini"));
    EXPECT_FALSE(fs::exists("Pelorin.ini"));
}

TEST(AppearanceFile, AnUnwritableFileFailsWithItsFullPath) {
    fs::create_directory("Pelorin.ini");
    try {
        WriteAppearanceSettings(settingsFilePath(), AppearanceSettings{});
        // Without this a write that raised no error would pass the test unnoticed.
        FAIL() << "no error";
    } catch (const InOutError &e) {
        EXPECT_EQ(std::string(e.what()),
                  "Не могу записать в " + (fs::current_path() / "Pelorin.ini").string());
    }
}

// The letter rules live in a section of their own; the section "Options" keeps its bytes.
TEST(LetterRulesFile, OffUnlessYoAsEIsAWholeNumberOtherThanZero) {
    EXPECT_FALSE(ReadLetterRules("missing.ini").yoAsE);
    // Any whole number other than zero switches the rule on, so 2 does as well as 1. A word, an
    // empty value, the key in [Options] or a different key in [Pelorin] leaves it off.
    struct Case {
        const char *file;
        bool on;
    } cases[] = {
        {"[Pelorin]\r\nYoAsE=1\r\n", true},      {"[pelorin]\r\n yoase = 2\r\n", true},
        {"[Pelorin]\r\nYoAsE=0\r\n", false},     {"[Pelorin]\r\nYoAsE=да\r\n", false},
        {"[Pelorin]\r\nYoAsE=\r\n", false},      {"[Options]\r\nYoAsE=1\r\n", false},
        {"[Pelorin]\r\nListOrder=1\r\n", false},
    };
    for (const Case &c : cases) {
        writeFile("p.ini", cp(c.file));
        EXPECT_EQ(ReadLetterRules("p.ini").yoAsE, c.on) << c.file;
    }
}

TEST(LetterRulesFile, WritingAddsItsOwnSectionAndKeepsTheOptions) {
    writeFile("Pelorin.ini", kDefaultFile);
    WriteLetterRules("Pelorin.ini", LetterRules{true});
    EXPECT_EQ(readFile("Pelorin.ini"), std::string(kDefaultFile) + "[Pelorin]\r\nYoAsE=1\r\n");
    EXPECT_TRUE(ReadLetterRules("Pelorin.ini").yoAsE);
    EXPECT_EQ(ReadAppearanceSettings("Pelorin.ini"), AppearanceSettings{});
    WriteLetterRules("Pelorin.ini", LetterRules{false});
    // The second write changes the value in place: the section is not added twice, and off is
    // stored as 0 rather than by removing the key.
    EXPECT_EQ(readFile("Pelorin.ini"), std::string(kDefaultFile) + "[Pelorin]\r\nYoAsE=0\r\n");
    EXPECT_FALSE(ReadLetterRules("Pelorin.ini").yoAsE);
}
