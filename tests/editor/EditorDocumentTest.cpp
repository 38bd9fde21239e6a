#include "editor/EditorDocument.h"
#include "platform/InOutError.h"
#include "platform/LocaleCompare.h"
#include "platform/TextFile.h"
#include "tests/support/Faults.h"
#include "tests/support/Files.h"
#include "tests/support/LocaleOrder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

using namespace pelorin;
using namespace pelorin::editor;
using pelorin::test::cp;
using pelorin::test::readFile;
using pelorin::test::writeFile;
namespace fs = std::filesystem;

namespace {

using V = std::vector<std::string>;

V cps(std::initializer_list<const char *> utf8) {
    V out;
    for (const char *s : utf8)
        out.push_back(cp(s));
    return out;
}

std::string crlf(const V &lines) {
    std::string out;
    for (const auto &l : lines)
        out += l + "\r\n";
    return out;
}

// Sorted mode done literally: each line goes before the first entry that compares greater,
// and with `dropEqual` a line equal to an entry present is not added.
V insertOneByOne(const V &lines, bool dropEqual) {
    V list;
    for (const auto &line : lines) {
        if (dropEqual && std::any_of(list.begin(), list.end(), [&](const std::string &e) {
                return locale::CompareStringA(e, line) == 0;
            }))
            continue;
        auto at = std::find_if(list.begin(), list.end(), [&](const std::string &e) {
            return locale::CompareStringA(e, line) > 0;
        });
        list.insert(at, line);
    }
    return list;
}

// Words from a small alphabet, so that case twins, Ё/Е pairs, blanks, Latin letters,
// punctuation and empty lines come up often.
V randomWords(std::mt19937 &rng, std::size_t n) {
    const std::string alphabet = cp("аАбБеЕёЁжЖяЯьЪ") + "aAzZ0 -'*?\x98";
    V out;
    for (std::size_t i = 0; i < n; ++i) {
        std::string w;
        const std::size_t len = rng() % 5;
        for (std::size_t k = 0; k < len; ++k)
            w += alphabet[rng() % alphabet.size()];
        out.push_back(w);
    }
    return out;
}

std::string errorOf(const std::function<void()> &op) {
    try {
        op();
    } catch (const InOutError &e) {
        return e.what();
    }
    return "no error";
}

} // namespace

// EditorDocument is not movable; tests open in place.
#define OPEN(doc, words, newWords)                                                                 \
    writeFile("Words.txt", crlf(words));                                                           \
    writeFile("send.txt", crlf(newWords));                                                         \
    EditorDocument doc;                                                                            \
    doc.open()

TEST(LocaleOrder, SortingByKeysGivesTheComparisonsOrder) {
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        V words = randomWords(rng, 1 + rng() % 60);
        V expected = words;
        std::stable_sort(expected.begin(), expected.end(), test::localeLess);
        V sorted = words;
        sortInLocaleOrder(sorted);
        ASSERT_EQ(sorted, expected) << "round " << round;
        EXPECT_TRUE(isInLocaleOrder(sorted));
        // The one-by-one insertion of sorted mode puts each word after its equals: the same.
        EXPECT_EQ(sorted, insertOneByOne(words, false));
        EXPECT_EQ(sortedWithoutDuplicates(words), insertOneByOne(words, true)) << "round " << round;
    }
}

TEST(LocaleOrder, HalvingSearchesAgreeWithTheComparison) {
    std::mt19937 rng(12);
    V list = randomWords(rng, 200);
    sortInLocaleOrder(list);
    for (const std::string &w : randomWords(rng, 200)) {
        std::size_t lower = 0, upper = 0;
        for (const auto &e : list) {
            lower += locale::CompareStringA(e, w) < 0;
            upper += locale::CompareStringA(e, w) <= 0;
        }
        EXPECT_EQ(lowerBound(list, w), lower);
        EXPECT_EQ(upperBound(list, w), upper);
    }
}

TEST(EditorDocument, OpenReadsEveryLineAndSortsTheDictionary) {
    // Any line end ends a line; a blank line is an empty entry; duplicates stay; a byte 26
    // ends the text, as for the dictionary's reader, and so does a byte 0.
    writeFile("Words.txt",
              cp("кот\nАБА\r\rток\r\nкот\nё\x1a\n\nаб\r\n") + std::string("\0x\r\n", 4));
    writeFile("send.txt", cp("ТОК\r\nток\r\nАБ\r\n\r\n\r\n"));
    EditorDocument doc;
    doc.open();
    EXPECT_TRUE(doc.isOpen());
    EXPECT_FALSE(doc.hasUnsavedChanges());
    EXPECT_EQ(doc.words(), (V{"", cp("АБА"), cp("ё"), cp("кот"), cp("кот"), cp("ток")}));
    // Equal lines of "send.txt" become one entry, the first of them.
    EXPECT_EQ(doc.newWords(), (V{"", cp("АБ"), cp("ТОК")}));
}

// With both "Words.txt" and "words.txt" in the folder, the editor opens and saves the file
// that the searches, the game and pelorin-cli read, "Words.txt", and leaves the other alone.
TEST(EditorDocument, OpensAndSavesTheFileTheSearchesRead) {
    writeFile("words.txt", cp("ЁЖ\r\nКОТ\r\nЯК\r\n"));
    writeFile("Words.txt", cp("АБА\r\n"));
    writeFile("send.txt", "");
    EditorDocument doc;
    doc.open();
    EXPECT_EQ(doc.words(), (V{cp("АБА")}));
    doc.add(cp("ЮГ"));
    doc.save();
    EXPECT_EQ(readFile("Words.txt"), cp("АБА\r\nЮГ\r\n"));
    EXPECT_EQ(readFile("words.txt"), cp("ЁЖ\r\nКОТ\r\nЯК\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("ЮГ\r\n"));
}

// A writer that changes both files between the editor's two reads (here: as send.txt is
// opened) would leave the editor an old dictionary and a new send.txt: the editor sees the
// files change and reads both again.
TEST(EditorDocument, OpenReadsOnePairWhenAWriterChangesItMeanwhile) {
    writeFile("Words.txt", cp("КОТ\r\n"));
    writeFile("send.txt", "");
    static int opensOfSend;
    opensOfSend = 0;
    const test::Faults restoresNoHook(-1);
    textfile::faults::setHook([](test::Step step, const fs::path &file) {
        if (step == test::Step::Open && file.filename() == "send.txt" && opensOfSend++ == 0) {
            textfile::replaceBytes("Words.txt", cp("КОТ\r\nЮГ\r\n"));
            textfile::replaceBytes("send.txt", cp("ЮГ\r\n"));
        }
        return 0;
    });
    EditorDocument doc;
    doc.open();
    EXPECT_EQ(doc.words(), (V{cp("КОТ"), cp("ЮГ")}));
    EXPECT_EQ(doc.newWords(), (V{cp("ЮГ")}));
}

// What the readers stop before stays, after the lines, so that the next read of either
// reader sees what it saw: no save drops the words after a byte 26 or a byte 0.
TEST(EditorDocument, ASaveKeepsWhatFollowsTheEndOfTheText) {
    const std::string rest26 = cp("\x1aюг\r\nяк\r\n");
    const std::string rest0 = std::string("\0", 1) + cp("юг\r\nяк\r\n");
    for (const std::string &rest : {rest26, rest0}) {
        writeFile("Words.txt", cp("кот\r\nабак\r\n") + rest);
        writeFile("send.txt", cp("КОТ\r\n") + rest);
        EditorDocument doc;
        doc.open();
        doc.add(cp("ИВА"));
        doc.save();
        EXPECT_EQ(readFile("Words.txt"), cp("абак\r\nИВА\r\nкот\r\n") + rest);
        EXPECT_EQ(readFile("send.txt"), cp("ИВА\r\nКОТ\r\n") + rest);
        // Saved again after another writer: the rest of the file as it is now stays.
        writeFile("Words.txt", cp("абак\r\nИВА\r\nкот\r\nлес\r\n") + rest);
        doc.remove(0);
        doc.save();
        EXPECT_EQ(readFile("Words.txt"), cp("ИВА\r\nкот\r\nлес\r\n") + rest);
    }
}

TEST(EditorDocument, AFileAlreadyInOrderKeepsItsOrderAmongEqualWords) {
    // Case twins compare equal and stay as the file has them; Ё and Е are different letters.
    const V words = cps({"", "еж", "ЕЖ", "Еж", "ёж", "ЁЖ", "ёж"});
    ASSERT_TRUE(isInLocaleOrder(words));
    OPEN(doc, words, {});
    EXPECT_EQ(doc.words(), words);
}

TEST(EditorDocument, OpenFailsWithTheFileNameAndLeavesNoLists) {
    writeFile("Words.txt", cp("кот\r\n"));
    EditorDocument doc;
    EXPECT_EQ(errorOf([&] { doc.open(); }), "Не могу открыть файл send.txt");
    EXPECT_FALSE(doc.isOpen());
    EXPECT_EQ(doc.add(cp("ТОК")).status, EditorDocument::AddStatus::NotOpen);
    EXPECT_FALSE(doc.remove(0));
    EXPECT_FALSE(doc.find(cp("кот")));
    // Saving a document that was never read must not empty the files.
    doc.save();
    EXPECT_EQ(readFile("Words.txt"), cp("кот\r\n"));
    EXPECT_FALSE(fs::exists("send.txt"));

    fs::remove("Words.txt");
    writeFile("send.txt", "");
    EXPECT_EQ(errorOf([&] { doc.open(); }), "Не могу открыть файл words.txt");
}

TEST(EditorDocument, AddPutsTheWordAtItsPlaceInBothLists) {
    OPEN(doc, cps({"", "АБА", "КОТ", "ТОК"}), cps({"ТОК"}));
    const auto r = doc.add(cp("КИТ"));
    EXPECT_EQ(r.status, EditorDocument::AddStatus::Added);
    EXPECT_EQ(r.index, 2u);
    EXPECT_EQ(doc.words(), cps({"", "АБА", "КИТ", "КОТ", "ТОК"}));
    EXPECT_EQ(doc.newWords(), cps({"КИТ", "ТОК"}));
    EXPECT_TRUE(doc.hasUnsavedChanges());

    // Anything else goes in as it is: blanks, digits, Latin letters.
    EXPECT_EQ(doc.add(cp("Я 2 W")).index, 5u);
    EXPECT_EQ(doc.add(cp("Ё")).status, EditorDocument::AddStatus::Added);
}

TEST(EditorDocument, HyphenatedWordsStandWhereTheWordSortPutsThem) {
    // Both lists sorted as the dictionary file is; a word and its hyphenated twin are two
    // words, each refused only as itself.
    OPEN(doc, cps({"кто-то", "КТОЯ", "пол-литра", "ктор", "полк", "КТОТО"}),
         cps({"КО-ОП", "КООПЕРАТИВ", "КООП"}));
    EXPECT_EQ(doc.words(), cps({"ктор", "КТОТО", "кто-то", "КТОЯ", "полк", "пол-литра"}));
    EXPECT_EQ(doc.newWords(), cps({"КООП", "КО-ОП", "КООПЕРАТИВ"}));
    EXPECT_EQ(doc.add(cp("КТО-ТО")).status, EditorDocument::AddStatus::AlreadyPresent);
    EXPECT_EQ(doc.add(cp("ПОЛЛИТРА")).index, 5u);
    EXPECT_EQ(doc.add(cp("КТО'ТО")).index, 3u);
    EXPECT_EQ(doc.words(),
              cps({"ктор", "КТОТО", "кто-то", "КТО'ТО", "КТОЯ", "полк", "ПОЛЛИТРА", "пол-литра"}));
    EXPECT_EQ(doc.find(cp("ктото")), std::optional<std::size_t>(1));
}

TEST(EditorDocument, LinesThatDifferInAControlByteAreTwoWords) {
    OPEN(doc, {}, (V{"a\x01", "a\x02", "a\x01"}));
    EXPECT_EQ(doc.newWords(), (V{"a\x01", "a\x02"}));
}

TEST(EditorDocument, AddRefusesTheEmptyWordAndEqualWords) {
    struct Case {
        const char *word;
        EditorDocument::AddStatus status;
    } cases[] = {
        {"", EditorDocument::AddStatus::Empty},
        {"ток", EditorDocument::AddStatus::AlreadyPresent}, // case ignored
        {"ТоК", EditorDocument::AddStatus::AlreadyPresent},
        {"ЁЖ", EditorDocument::AddStatus::Added}, // Ё is not Е
    };
    for (const auto &c : cases) {
        OPEN(doc, cps({"ЕЖ", "ТОК"}), cps({"ЁЖ"}));
        EXPECT_EQ(doc.add(cp(c.word)).status, c.status) << c.word;
        if (c.status != EditorDocument::AddStatus::Added) {
            EXPECT_EQ(doc.words(), cps({"ЕЖ", "ТОК"}));
            EXPECT_FALSE(doc.hasUnsavedChanges());
        } else {
            EXPECT_EQ(doc.words(), cps({"ЕЖ", "ЁЖ", "ТОК"}));
            // Already in EditorNewWords: not added there twice.
            EXPECT_EQ(doc.newWords(), cps({"ЁЖ"}));
        }
    }
}

// A line end would bring the word back as two, a byte 26 or 0 ends the file there for its
// readers; no control character goes in.
TEST(EditorDocument, AddRefusesAWordWithAControlCharacter) {
    OPEN(doc, cps({"АБА"}), {});
    for (const std::string &w :
         {cp("КИ") + "\n" + cp("Т"), cp("КИТ") + "\r", std::string(1, '\0') + cp("КИТ"),
          cp("КИ") + "\x1a" + cp("Т"), cp("КИТ") + "\t", "\x1f" + cp("КИТ"), cp("КИТ") + "\x7f"})
        EXPECT_EQ(doc.add(w).status, EditorDocument::AddStatus::ControlCharacter);
    EXPECT_FALSE(doc.takeAddedWord(cp("КИ") + "\x1a" + cp("Т")));
    EXPECT_EQ(doc.words(), cps({"АБА"}));
    EXPECT_TRUE(doc.newWords().empty());
    EXPECT_FALSE(doc.hasUnsavedChanges());
}

TEST(EditorDocument, RemoveDeletesOneEntryAndNothingBeyondTheList) {
    OPEN(doc, cps({"АБА", "КОТ", "КОТ", "ТОК"}), {});
    EXPECT_FALSE(doc.remove(4));
    EXPECT_FALSE(doc.hasUnsavedChanges());
    EXPECT_TRUE(doc.remove(1));
    EXPECT_EQ(doc.words(), cps({"АБА", "КОТ", "ТОК"}));
    EXPECT_TRUE(doc.hasUnsavedChanges());
    while (doc.count() > 0)
        EXPECT_TRUE(doc.remove(doc.count() - 1));
    EXPECT_FALSE(doc.remove(0));
    EXPECT_EQ(doc.word(0), "");
    EXPECT_EQ(doc.lowerCasedWord(0), "");
}

TEST(EditorDocument, FindIgnoresCaseAndFindsTheFirstOfEqualEntries) {
    OPEN(doc, cps({"", "", "АБА", "кот", "КОТ", "ТОК"}), {});
    EXPECT_EQ(doc.find(cp("Кот")), 3u);
    EXPECT_EQ(doc.find(cp("аба")), 2u);
    EXPECT_EQ(doc.find(""), 0u); // the first empty entry
    EXPECT_EQ(doc.find(cp("КИТ")), std::nullopt);
    EXPECT_EQ(doc.find(cp("ТОК ")), std::nullopt);
    EXPECT_EQ(doc.lowerCasedWord(5), cp("ток"));

    OPEN(noBlanks, cps({"АБА"}), {});
    EXPECT_EQ(noBlanks.find(""), std::nullopt);
}

TEST(EditorDocument, SaveWritesBothListsInOrderWithCrLf) {
    // LF-only line ends in, CR LF out; blank lines together at the top; duplicates kept;
    // the file keeps its name "Words.txt".
    writeFile("Words.txt", cp("ток\nкот\n\nкот\n"));
    writeFile("send.txt", cp("ТОК\nток\n"));
    EditorDocument doc;
    doc.open();
    doc.add(cp("ЮГ"));
    doc.save();
    EXPECT_FALSE(doc.hasUnsavedChanges());
    EXPECT_EQ(readFile("Words.txt"), cp("\r\nкот\r\nкот\r\nток\r\nЮГ\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("ТОК\r\nЮГ\r\n"));
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator("."))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // No temporary stays; the lock file of the writers stays for the next one.
    EXPECT_EQ(names, (V{".pelorin.lock", "Words.txt", "send.txt"}));
}

TEST(EditorDocument, AWordAddedAndDeletedBeforeSavingStaysInSendTxt) {
    OPEN(doc, cps({"АБА", "ТОК"}), {});
    const auto r = doc.add(cp("КИТ"));
    doc.remove(r.index);
    doc.save();
    EXPECT_EQ(readFile("Words.txt"), cp("АБА\r\nТОК\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("КИТ\r\n"));
}

TEST(EditorDocument, DeletingEveryWordSavesEmptyFiles) {
    OPEN(doc, cps({"АБА"}), {});
    doc.remove(0);
    doc.save();
    EXPECT_EQ(readFile("Words.txt"), "");
    EXPECT_EQ(readFile("send.txt"), "");
}

TEST(EditorDocument, AFailedSaveKeepsTheChangesUnsaved) {
    // A folder where a file should be cannot be replaced, even by root.
    {
        OPEN(doc, cps({"АБА"}), cps({"АБА"}));
        doc.add(cp("КИТ"));
        fs::remove("send.txt");
        fs::create_directory("send.txt");
        EXPECT_EQ(errorOf([&] { doc.save(); }), "Не могу создать файл send.txt");
        EXPECT_TRUE(doc.hasUnsavedChanges());
        // Both files or neither: "words.txt" is as it was.
        EXPECT_EQ(readFile("Words.txt"), cp("АБА\r\n"));
        fs::remove("send.txt");
    }
    {
        OPEN(doc, cps({"АБА"}), cps({"АБА"}));
        doc.add(cp("КИТ"));
        fs::remove("Words.txt");
        fs::create_directory("words.txt");
        EXPECT_EQ(errorOf([&] { doc.save(); }), "Не могу создать файл words.txt");
        EXPECT_TRUE(doc.hasUnsavedChanges());
        EXPECT_EQ(readFile("send.txt"), cp("АБА\r\n"));
    }
}

TEST(EditorDocument, CloseFreesTheListsAndOpenReadsTheFilesAgain) {
    OPEN(doc, cps({"АБА"}), {});
    doc.add(cp("КИТ"));
    doc.close();
    EXPECT_FALSE(doc.isOpen());
    EXPECT_FALSE(doc.hasUnsavedChanges());
    EXPECT_EQ(doc.count(), 0u);
    doc.open();
    EXPECT_EQ(doc.words(), cps({"АБА"}));
    EXPECT_TRUE(doc.newWords().empty());
}

// The observer hears of every change with the index it concerns, before and after.
TEST(EditorDocument, TheObserverFollowsEveryChange) {
    struct Log : EditorDocument::Observer {
        std::vector<std::string> events;
        const EditorDocument *doc = nullptr;
        void note(const char *what, std::size_t i) {
            events.push_back(std::string(what) + std::to_string(i) + "/" +
                             std::to_string(doc->count()));
        }
        void wordsAboutToBeReset() override { note("reset?", 0); }
        void wordsReset() override { note("reset", 0); }
        void wordAboutToBeInserted(std::size_t i) override { note("ins?", i); }
        void wordInserted(std::size_t i) override { note("ins", i); }
        void wordAboutToBeRemoved(std::size_t i) override { note("rem?", i); }
        void wordRemoved(std::size_t i) override { note("rem", i); }
    } log;
    writeFile("Words.txt", crlf(cps({"АБА", "ТОК"})));
    writeFile("send.txt", "");
    EditorDocument doc;
    log.doc = &doc;
    doc.setObserver(&log);
    doc.open();
    doc.add(cp("КИТ"));
    doc.add(cp("кит"));
    doc.remove(0);
    doc.remove(7);
    doc.close();
    EXPECT_EQ(log.events, (V{"reset?0/0", "reset0/2", "ins?1/2", "ins1/3", "rem?0/3", "rem0/2",
                             "reset?0/2", "reset0/0"}));
}

// The files changed by another writer (the game, another copy of the program, pelorin-cli)
// while the editor held them: the save keeps what the other writer did and applies the
// editor's own adds and deletes to it; the lists then hold what the files hold.
TEST(EditorDocument, SaveKeepsWhatAnotherWriterDidMeanwhile) {
    // clang-format off
    struct Case {
        const char *name;
        V words, newWords;           // the files when the editor reads them
        V changes;                   // the editor's: "+" adds, "-" deletes a word
        V otherWords, otherNewWords; // the files when the editor saves
        V savedWords, savedNewWords;
    } cases[] = {
        {"the other writer added a word",
         cps({"АБА", "ЯК"}), {}, cps({"+ЮГ"}),
         cps({"АБА", "ОТ", "ЯК"}), cps({"ОТ"}),
         cps({"АБА", "ОТ", "ЮГ", "ЯК"}), cps({"ОТ", "ЮГ"})},
        {"the other writer deleted a word",
         cps({"АБА", "КОТ", "ЯК"}), {}, cps({"+ЮГ"}),
         cps({"АБА", "ЯК"}), {},
         cps({"АБА", "ЮГ", "ЯК"}), cps({"ЮГ"})},
        {"both deleted the same word",
         cps({"АБА", "КОТ", "ЯК"}), {}, cps({"-КОТ"}),
         cps({"АБА", "ЯК"}), {},
         cps({"АБА", "ЯК"}), {}},
        {"both added the same word",
         cps({"АБА"}), {}, cps({"+КОТ"}),
         cps({"АБА", "кот"}), cps({"КОТ"}),
         cps({"АБА", "кот"}), cps({"КОТ"})},
        {"one of two equal lines deleted",
         cps({"КОТ", "КОТ", "ЯК"}), {}, cps({"-КОТ"}),
         cps({"КОТ", "КОТ", "ОТ", "ЯК"}), {},
         cps({"КОТ", "ОТ", "ЯК"}), {}},
        {"a word deleted in another case and added anew",
         cps({"кот", "ЯК"}), {}, cps({"-кот", "+КОТ"}),
         cps({"кот", "ОТ", "ЯК"}), {},
         cps({"КОТ", "ОТ", "ЯК"}), cps({"КОТ"})},
        {"an added word deleted again",
         cps({"АБА"}), {}, cps({"+КИТ", "-КИТ"}),
         cps({"АБА", "ОТ"}), cps({"ОТ"}),
         cps({"АБА", "ОТ"}), cps({"КИТ", "ОТ"})},
        {"the other writer out of order",
         cps({"АБА"}), cps({"ЁЖ"}), cps({"+ЮГ"}),
         cps({"ЯК", "АБА"}), cps({"ЯК", "ЁЖ", "ЯК"}),
         cps({"АБА", "ЮГ", "ЯК"}), cps({"ЁЖ", "ЮГ", "ЯК"})},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OPEN(doc, c.words, c.newWords);
        for (const auto &change : c.changes) {
            const std::string w = change.substr(1);
            if (change[0] == '+')
                ASSERT_EQ(doc.add(w).status, EditorDocument::AddStatus::Added) << change;
            else
                ASSERT_TRUE(doc.remove(*doc.find(w))) << change;
        }
        writeFile("Words.txt", crlf(c.otherWords));
        writeFile("send.txt", crlf(c.otherNewWords));
        doc.save();
        EXPECT_EQ(readFile("Words.txt"), crlf(c.savedWords));
        EXPECT_EQ(readFile("send.txt"), crlf(c.savedNewWords));
        EXPECT_EQ(doc.words(), c.savedWords);
        EXPECT_EQ(doc.newWords(), c.savedNewWords);
        EXPECT_FALSE(doc.hasUnsavedChanges());
    }
}

// The merge applies the editor's changes once: a save that failed on "send.txt" wrote
// neither file, and repeated after yet another writer it deletes one entry, not two.
TEST(EditorDocument, ARepeatedSaveAppliesTheChangesOnce) {
    OPEN(doc, cps({"КОТ", "КОТ", "ЯК"}), {});
    doc.remove(0);
    doc.add(cp("ЮГ"));
    fs::remove("send.txt");
    fs::create_directory("send.txt");
    EXPECT_EQ(errorOf([&] { doc.save(); }), "Не могу создать файл send.txt");
    EXPECT_EQ(readFile("Words.txt"), crlf(cps({"КОТ", "КОТ", "ЯК"})));
    fs::remove("send.txt");
    writeFile("send.txt", crlf(cps({"ОТ"})));
    writeFile("Words.txt", crlf(cps({"КОТ", "КОТ", "ОТ", "ЯК"})));
    doc.save();
    EXPECT_EQ(readFile("Words.txt"), crlf(cps({"КОТ", "ОТ", "ЮГ", "ЯК"})));
    EXPECT_EQ(readFile("send.txt"), crlf(cps({"ОТ", "ЮГ"})));
}

// A word the game added shows in the lists without being an unsaved change of the editor,
// and once: a word the list holds already (in another case, or as the editor's own unsaved
// add) is not shown twice.
TEST(EditorDocument, AWordTheGameAddedJoinsTheListsUnsavedChangesApart) {
    OPEN(doc, cps({"АБА", "кот", "ЯК"}), cps({"ЁЖ"}));
    EXPECT_EQ(doc.takeAddedWord(cp("ОТ")), 2u);
    EXPECT_EQ(doc.takeAddedWord(cp("КОТ")), 1u);
    EXPECT_EQ(doc.words(), cps({"АБА", "кот", "ОТ", "ЯК"}));
    EXPECT_EQ(doc.newWords(), cps({"ЁЖ", "ОТ"}));
    EXPECT_FALSE(doc.hasUnsavedChanges());
    ASSERT_EQ(doc.add(cp("ЮГ")).status, EditorDocument::AddStatus::Added);
    EXPECT_EQ(doc.takeAddedWord(cp("ЮГ")), 3u);
    EXPECT_EQ(doc.words(), cps({"АБА", "кот", "ОТ", "ЮГ", "ЯК"}));
    EXPECT_EQ(doc.newWords(), cps({"ЁЖ", "ОТ", "ЮГ"}));
    EXPECT_EQ(doc.takeAddedWord(""), std::nullopt);
    doc.close();
    EXPECT_EQ(doc.takeAddedWord(cp("ОТ")), std::nullopt);
}

// A save that fails at any step up to the moment its change is made (each mkstemp, write,
// flush, link, rename, the lock, the reads under it) reports it, leaves both files as they
// were and the changes unsaved; the next save writes them. Only the tidying after that may
// fail unseen.
TEST(EditorDocument, ASaveThatFailsAtAnyStepChangesNeitherFile) {
    const std::string words = crlf(cps({"АБА", "КОТ"})), sent = crlf(cps({"КОТ"}));
    std::vector<test::TracedStep> trace;
    {
        OPEN(doc, cps({"АБА", "КОТ"}), cps({"КОТ"}));
        doc.add(cp("ЮГ"));
        trace = test::traceOf([&] { doc.save(); });
    }
    const int commit = test::commitStep(trace);
    ASSERT_GE(commit, 10);
    for (int at = 0; at < static_cast<int>(trace.size()); ++at) {
        OPEN(doc, cps({"АБА", "КОТ"}), cps({"КОТ"}));
        doc.add(cp("ЮГ"));
        bool failed = false;
        {
            const test::Faults fault(at);
            try {
                doc.save();
            } catch (const InOutError &e) {
                failed = true;
                EXPECT_TRUE(std::string(e.what()).starts_with("Не могу создать файл ")) << at;
            }
        }
        if (at > commit) {
            EXPECT_FALSE(failed) << at;
            continue;
        }
        EXPECT_TRUE(failed) << "a failure at step " << at << " of " << trace[at].second.string()
                            << " was swallowed";
        EXPECT_EQ(readFile("Words.txt"), words) << "step " << at;
        EXPECT_EQ(readFile("send.txt"), sent) << "step " << at;
        EXPECT_TRUE(doc.hasUnsavedChanges()) << at;
        doc.save();
        EXPECT_EQ(readFile("Words.txt"), crlf(cps({"АБА", "КОТ", "ЮГ"}))) << at;
        EXPECT_EQ(readFile("send.txt"), crlf(cps({"КОТ", "ЮГ"}))) << at;
    }
}

TEST(EditorDocument, ASaveThatCannotGetTheLockChangesNothing) {
    OPEN(doc, cps({"АБА"}), {});
    doc.add(cp("КОТ"));
    const auto limit = textfile::WriteLock::waitLimit();
    textfile::WriteLock::setWaitLimit(std::chrono::milliseconds(100));
    {
        const textfile::WriteLock other("Words.txt");
        EXPECT_EQ(errorOf([&] { doc.save(); }),
                  "Файлы словаря сейчас записывает другая программа; ничего не изменено, "
                  "попробуйте ещё раз");
    }
    textfile::WriteLock::setWaitLimit(limit);
    EXPECT_TRUE(doc.hasUnsavedChanges());
    EXPECT_EQ(readFile("Words.txt"), crlf(cps({"АБА"})));
    EXPECT_EQ(readFile("send.txt"), "");
    writeFile(".words.txt.k1LLed", "x"); // another name: not a temporary of the file's
    writeFile(".Words.txt.k1LLed", "x");
    doc.save();
    EXPECT_EQ(readFile("Words.txt"), crlf(cps({"АБА", "КОТ"})));
    EXPECT_FALSE(fs::exists(".Words.txt.k1LLed"));
    EXPECT_TRUE(fs::exists(".words.txt.k1LLed"));
}
