/*
 * Checks the search that lists the dictionary words which can be built from a source's letters.
 * The first tests compare results with lists written by hand: letter counts, blanks, the filters
 * and the rule for Ё and Е. The last two run the search with and without the list's index and
 * compare both with a literal walk, over random lists and over an installed Russian dictionary.
 * Slot 0 of a list holds no word, so words are appended to a list of size 1 and results are read
 * from slot 1.
 */
#include "dictionary/Dictionary.h"
#include "platform/Cp1251.h"
#include "tests/reference/Literal.h"
#include "tests/support/Files.h"
#include "wordmaking/ComposeWords.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

using namespace pelorin;
using pelorin::test::cp;

namespace {

WordList listOf(std::initializer_list<const char *> words) {
    WordList l(1);
    for (auto w : words)
        l.append(cp(w));
    return l;
}

// Skips slot 0 and converts to UTF-8, so that a failed expectation prints readable words.
std::vector<std::string> found(const ComposeResult &r) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i < r.FoundWords.size(); ++i)
        out.push_back(cp1251::toUtf8(r.FoundWords[i]));
    return out;
}

void expectSame(const ComposeResult &a, const ComposeResult &b, const std::string &context) {
    ASSERT_EQ(a.FoundCount, b.FoundCount) << context;
    ASSERT_EQ(a.SourceLength, b.SourceLength) << context;
    // A failed ASSERT leaves this function, so the loop below never reads past the end of the
    // shorter list.
    ASSERT_EQ(a.FoundWords.size(), b.FoundWords.size()) << context;
    for (std::size_t i = 0; i < a.FoundWords.size(); ++i)
        ASSERT_EQ(a.FoundWords[i], b.FoundWords[i]) << context << " slot " << i;
}

// Both engine paths (one-off scan, and with the list's index) against the literal walk.
void expectAgrees(std::string_view source, const WordList &words, LetterRules rules = {}) {
    ComposeResult ref, direct, indexed;
    literal::ComposeWords(source, words, ref, rules);
    WordList copy = words; // without an index
    // The order matters: this search must come before index() is called on `copy`, or both
    // searches would take the indexed path.
    ComposeWords(source, copy, direct, rules);
    copy.index();
    ComposeWords(source, copy, indexed, rules);
    const std::string context =
        testing::PrintToString(cp1251::toUtf8(source)) + (rules.yoAsE ? " yoAsE" : "");
    expectSame(direct, ref, context);
    expectSame(indexed, ref, context);
}

using V = std::vector<std::string>;

} // namespace

TEST(ComposeWords, BuildsEachLetterOfTheSourceAtMostOnce) {
    // The source бАа gives one Б and two А, whatever their case. АБА fits, and is listed twice
    // because the dictionary holds it twice; БАБ, АБАБ and БАБА need a second Б and ААА a third А.
    // The empty entry is not listed.
    const WordList dict = listOf({"", "аба", "баб", "ба", "а", "абаб", "Баба", "аба", "ааа", "кот"});
    ComposeResult r;
    ComposeWords(cp("бАа"), dict, r);
    EXPECT_EQ(found(r), (V{"АБА", "БА", "А", "АБА"}));
    EXPECT_EQ(r.FoundCount, 4);
    EXPECT_EQ(r.SourceLength, 3);
    // Four words and slot 0.
    EXPECT_EQ(r.FoundWords.size(), 5u);
    ComposeWords("", dict, r); // an empty source finds nothing, also after a search that did
    EXPECT_EQ(r.FoundCount, 0);
    EXPECT_EQ(r.FoundWords.size(), 1u);
    EXPECT_EQ(r.SourceLength, 0);
}

TEST(ComposeWords, BlanksInWordsAndSource) {
    const WordList dict = listOf({"кот ", " кот", "к о т", "  "});
    ComposeResult r;
    ComposeWords(cp("ток"), dict, r);
    EXPECT_EQ(found(r), (V{"КОТ ", "К О Т"})); // a leading blank needs a blank in the source
    ComposeWords(cp("ток "), dict, r);
    // One blank in the source is enough for the entry of two blanks: only a word's first
    // character, when blank, has to be matched by a blank.
    EXPECT_EQ(found(r), (V{"КОТ ", " КОТ", "К О Т", "  "}));
    EXPECT_EQ(r.SourceLength, 4);
}

TEST(ComposeWords, FiltersChooseWhatIsListedAndWhatTheCountShows) {
    const WordList dict = listOf({"а", "ар", "раб", "барс", "брас", "арбуз", "бар"});
    ComposeResult r;
    ComposeWords(cp("сабр"), dict, r);
    // The slots expected below are positions in this found list, not in the dictionary: АРБУЗ
    // cannot be built, so БАР, seventh in the dictionary, is slot 6 here. The check is an ASSERT
    // because those numbers mean nothing if it fails.
    ASSERT_EQ(found(r), (V{"А", "АР", "РАБ", "БАРС", "БРАС", "БАР"}));
    struct Case {
        WordFilter filter;
        int n;
        std::vector<std::int32_t> slots;
        int count;
    } cases[] = {
        {WordFilter::AllWords, 3, {1, 2, 3, 4, 5, 6}, 6}, {WordFilter::Anagram, 3, {4, 5}, 2},
        {WordFilter::NotLess, 3, {3, 4, 5, 6}, 4},        {WordFilter::NotMore, 3, {1, 2, 3, 6}, 4},
        {WordFilter::AmountTo, 3, {3, 6}, 2},             {WordFilter::AmountTo, 15, {}, 0},
    };
    // The number matters only to some filters: Anagram ignores the 3 and lists the words as long
    // as the source, slots 4 and 5, while AmountTo with 3 lists the words of exactly three
    // letters, slots 3 and 6.
    for (const auto &c : cases) {
        const FilteredWords f = FilterFoundWords(r, c.filter, c.n);
        EXPECT_EQ(f.listed, c.slots) << int(c.filter);
        EXPECT_EQ(f.statusCount, c.count) << int(c.filter);
    }
}

// Off, Ё and Е are letters of their own; on, a source letter of either spelling builds
// either, once.
TEST(ComposeWords, YoAndYeAreOneLetterOnlyWhenTheRulesSaySo) {
    const WordList dict = listOf({"ёж", "еж", "ель", "ёлка", "елка", "её", "ее", "жёлоб"});
    struct Case {
        const char *source;
        V off, on;
    } cases[] = {
        {"ёж", {"ЁЖ"}, {"ЁЖ", "ЕЖ"}},
        {"ЕЖ", {"ЕЖ"}, {"ЁЖ", "ЕЖ"}},
        {"ёлка", {"ЁЛКА"}, {"ЁЛКА", "ЕЛКА"}},
        {"её", {"ЕЁ"}, {"ЕЁ", "ЕЕ"}},
        {"ежё", {"ЁЖ", "ЕЖ", "ЕЁ"}, {"ЁЖ", "ЕЖ", "ЕЁ", "ЕЕ"}},
        {"бложе", {"ЕЖ"}, {"ЁЖ", "ЕЖ", "ЖЁЛОБ"}},
        {"е", {}, {}}, // one letter is used once either way: neither ЕЁ nor ЕЕ
        {"ль", {}, {}},
    };
    // For example, ежё holds one Е and one Ё. With the rule off that builds ЕЁ but not ЕЕ, which
    // needs two Е; with it on they count as two of the same letter, and ЕЕ is found as well.
    for (const auto &c : cases) {
        for (const bool on : {false, true}) {
            ComposeResult r;
            ComposeWords(cp(c.source), dict, r, LetterRules{on});
            EXPECT_EQ(found(r), on ? c.on : c.off) << c.source << (on ? " on" : " off");
            expectAgrees(cp(c.source), dict, LetterRules{on});
        }
    }
}

TEST(ComposeWords, AgreesWithTheLiteralWalkOnRandomLists) {
    const char *alphabet[] = {"а", "б", "е", "ё", "Е", "Ё", "к", "К", "о", " ", "a", "A", "z", "1", "*", "?", "я"};
    // A fixed seed makes every run draw the same lists and sources, so a failure can be repeated.
    std::mt19937 rng(11);
    auto randomWord = [&](int maxLen) {
        std::string w;
        // The length runs from 0 to maxLen inclusive, so empty words and empty sources occur too.
        const int len = static_cast<int>(rng() % (maxLen + 1));
        for (int k = 0; k < len; ++k)
            w += cp(alphabet[rng() % std::size(alphabet)]);
        return w;
    };
    for (int round = 0; round < 300; ++round) {
        WordList dict(1);
        const int size = static_cast<int>(rng() % 40);
        // About one entry in six repeats the entry before it, which puts duplicates side by side;
        // the size test keeps slot 0 from being repeated.
        for (int i = 0; i < size; ++i)
            dict.append(rng() % 6 == 0 && dict.size() > 1 ? std::string(dict[dict.size() - 1]) : randomWord(6));
        for (int s = 0; s < 5; ++s) {
            const std::string source = randomWord(8);
            expectAgrees(source, dict);
            expectAgrees(source, dict, LetterRules{true});
        }
    }
}

TEST(ComposeWords, AgreesWithTheLiteralWalkOnTheRealWordForms) {
    const std::filesystem::path dic = "/usr/share/hunspell/ru_RU.dic";
    if (!std::filesystem::exists(dic))
        GTEST_SKIP() << "hunspell-ru not installed";
    std::ifstream in(dic);
    std::string line;
    std::getline(in, line); // the count
    WordList dict(1);
    while (std::getline(in, line)) {
        // An entry is a word, optionally followed by a slash and flags. Without a slash find()
        // returns npos and substr() keeps the whole line.
        const std::string lemma = line.substr(0, line.find('/'));
        // Words that code page 1251 cannot hold are left out of the list.
        if (auto bytes = cp1251::fromUtf8(lemma))
            dict.append(*bytes);
    }
    for (const char *source :
         {"электростанция", "Колесо", "абракадабра", "перепрограммирование", "ёж е", "о"}) {
        expectAgrees(cp(source), dict);
        expectAgrees(cp(source), dict, LetterRules{true});
    }
}
