#include "game/WordGame.h"
#include "platform/Cp1251.h"
#include "platform/InOutError.h"
#include "tests/support/Files.h"
#include "tests/support/WordListSlots.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

using namespace pelorin;
using pelorin::test::cp;
using pelorin::test::readFile;
using pelorin::test::slotsUtf8;
using pelorin::test::writeFile;

namespace {

using V = std::vector<std::string>;

// From the source КОТ the dictionary builds КОТ (the source itself), КТО, ОК, ТО and ТОК:
// 5 found, and the computer's candidates are КТО, ОК, ТО, ТОК in this order. ОТ, О and Т
// can be built but are not in the dictionary; КИТ and КОК cannot be built.
const char *const kWords = "ЁЖ\r\nКИТ\r\nКОТ\r\nкто\r\nОК\r\nТО\r\nТОК\r\n";

// A game over the dictionary file as the program opens it at start-up.
class WordGameTest : public testing::Test {
protected:
    void SetUp() override {
        writeFile("Words.txt", cp(kWords));
        OpenDictionary(dict);
    }

    std::optional<std::int32_t> start(const char *source) { return game.start(cp(source)); }
    PlayerTurn play(const char *typed) { return game.playerWord(cp(typed)); }
    std::string answer(GameLevel level) {
        const std::optional<std::string> a = game.computerAnswer(level);
        return a ? cp1251::toUtf8(*a) : "(none)";
    }
    std::string score() const {
        return std::to_string(game.ComputerScore) + ":" + std::to_string(game.PlayerScore);
    }

    Dictionary dict;
    ComposeResult found;
    WordGame game{dict, found};
};

} // namespace

TEST_F(WordGameTest, StartMakesEveryWordFoundButTheSourceACandidate) {
    EXPECT_EQ(start("кот"), 5); // the source word counts among the found
    EXPECT_EQ(cp1251::toUtf8(game.GameSourceWord), "КОТ");
    EXPECT_EQ(slotsUtf8(game.ComputerWords), (V{"", "", "КТО", "ОК", "ТО", "ТОК"}));
    EXPECT_EQ(slotsUtf8(game.UsedWords), (V{"", "КОТ", ""}));
    EXPECT_EQ(found.FoundCount, 5);
    EXPECT_EQ(score(), "0:0");
}

TEST_F(WordGameTest, StartEmptiesEveryCandidateEqualToTheSource) {
    writeFile("Words.txt", cp("ОК\r\nток\r\nТОК\r\n"));
    EXPECT_EQ(start("ТОК"), 3);
    EXPECT_EQ(slotsUtf8(game.ComputerWords), (V{"", "ОК", "", ""}));
}

TEST_F(WordGameTest, StartWithoutBuildableWordsLeavesNoCandidate) {
    EXPECT_EQ(start("яя"), 0);
    EXPECT_EQ(slotsUtf8(game.ComputerWords), (V{""}));
    // The first accepted word ends the game at once, won by the player.
    EXPECT_EQ(play("я").outcome, TurnOutcome::Unknown);
    game.confirmUnknownWord();
    EXPECT_EQ(answer(GameLevel::Medium), "(none)");
    EXPECT_EQ(score(), "0:1");
    EXPECT_EQ(game.outcome(), GameOutcome::PlayerWins);
}

TEST_F(WordGameTest, AnEmptySourceStartsNothing) {
    ASSERT_EQ(start("кот"), 5);
    std::filesystem::remove("Words.txt"); // not read either
    EXPECT_EQ(start(""), std::nullopt);
    EXPECT_EQ(game.GameSourceWord, "");
    EXPECT_EQ(slotsUtf8(game.ComputerWords), (V{"", "", "КТО", "ОК", "ТО", "ТОК"}));
    EXPECT_EQ(slotsUtf8(game.UsedWords), (V{"", "КОТ", ""}));
}

TEST_F(WordGameTest, AnUnreadableDictionaryStopsTheStartWithOnlyTheSourceTaken) {
    ASSERT_EQ(start("кот"), 5);
    std::filesystem::remove("Words.txt");
    EXPECT_THROW(start("ток"), InOutError);
    EXPECT_EQ(cp1251::toUtf8(game.GameSourceWord), "ТОК");
    EXPECT_EQ(slotsUtf8(game.ComputerWords), (V{"", "", "КТО", "ОК", "ТО", "ТОК"}));
    EXPECT_EQ(slotsUtf8(game.UsedWords), (V{"", "КОТ", ""}));
}

// One game on КОТ, turn by turn. An answer is asked for after every recorded word; "+"
// confirms an unknown word.
TEST_F(WordGameTest, TurnsAndWhatEachComesTo) {
    struct Turn {
        const char *typed;
        TurnOutcome outcome;
        const char *word;   // as tested
        const char *answer; // the computer's, when the word was recorded
        const char *score;  // computer's : player's, after the turn
    };
    using enum TurnOutcome;
    const Turn turns[] = {
        {"кок", NotBuildable, "КОК", nullptr, "0:0"}, // a second К
        {"кит", NotBuildable, "КИТ", nullptr, "0:0"}, // a letter not in the source
        {"", NotBuildable, "", nullptr, "0:0"},
        {"котт", NotBuildable, "КОТТ", nullptr, "0:0"}, // longer than the source
        {"кот", Used, "КОТ", nullptr, "0:0"},           // the source word
        {"от", Unknown, "ОТ", nullptr, "0:0"},          // declined: nothing changes
        {"тОк", Accepted, "ТОК", "ОК", "2:3"},          // the first shortest candidate
        {"ток", Used, "ТОК", nullptr, "2:3"},           // the player's earlier word
        {"ок", Used, "ОК", nullptr, "2:3"},             // the computer's earlier word
        {"ток ", Unknown, "ТОК ", nullptr, "2:3"},      // not trimmed: a blank is built too
        {"кто", Accepted, "КТО", "ТО", "4:6"},          // the computer's last candidate
        {"+от", Unknown, "ОТ", "(none)", "4:8"},        // scored before the game ends
    };
    ASSERT_EQ(start("кот"), 5);
    for (const Turn &t : turns) {
        SCOPED_TRACE(std::string("typed \"") + t.typed + "\"");
        const bool confirm = t.typed[0] == '+';
        const PlayerTurn turn = play(confirm ? t.typed + 1 : t.typed);
        EXPECT_EQ(turn.outcome, t.outcome);
        EXPECT_EQ(cp1251::toUtf8(turn.word), t.word);
        if (confirm)
            game.confirmUnknownWord();
        if (t.answer) {
            EXPECT_EQ(answer(GameLevel::Easy), t.answer);
        }
        EXPECT_EQ(score(), t.score);
    }
    EXPECT_EQ(slotsUtf8(game.UsedWords), (V{"", "КОТ", "", "ТОК", "ОК", "КТО", "ТО", "ОТ"}));
    EXPECT_EQ(slotsUtf8(game.ComputerWords), (V{"", "", "", "", "", ""}));
    EXPECT_EQ(game.outcome(), GameOutcome::PlayerWins);
}

TEST_F(WordGameTest, ATurnLeavesItsOneWordResultInTheSharedResults) {
    ASSERT_EQ(start("кот"), 5);
    play("ток");
    EXPECT_EQ(found.FoundCount, 1);
    EXPECT_EQ(slotsUtf8(found.FoundWords), (V{"", "ТОК"}));
    play("кит");
    EXPECT_EQ(found.FoundCount, 0);
    EXPECT_EQ(slotsUtf8(found.FoundWords), (V{""}));
}

TEST_F(WordGameTest, AConfirmedWordGoesIntoTheDictionaryAndCountsAtTheNextStart) {
    ASSERT_EQ(start("кот"), 5);
    ASSERT_EQ(play("от").outcome, TurnOutcome::Unknown);
    game.confirmUnknownWord();
    EXPECT_EQ(readFile("Words.txt"), cp("ЁЖ\r\nКИТ\r\nКОТ\r\nкто\r\nОК\r\nОТ\r\nТО\r\nТОК\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("ОТ\r\n"));
    EXPECT_EQ(score(), "0:2");
    EXPECT_EQ(slotsUtf8(game.UsedWords), (V{"", "КОТ", "", "ОТ"}));
    // Confirmed once only: a second confirmation adds nothing.
    game.confirmUnknownWord();
    EXPECT_EQ(readFile("send.txt"), cp("ОТ\r\n"));
    EXPECT_EQ(score(), "0:2");

    EXPECT_EQ(start("кот"), 6);
    EXPECT_EQ(slotsUtf8(game.ComputerWords), (V{"", "", "КТО", "ОК", "ОТ", "ТО", "ТОК"}));
}

TEST_F(WordGameTest, OnlyTheLastTurnsUnknownWordCanBeConfirmed) {
    ASSERT_EQ(start("кот"), 5);
    ASSERT_EQ(play("от").outcome, TurnOutcome::Unknown);
    ASSERT_EQ(play("кит").outcome, TurnOutcome::NotBuildable);
    game.confirmUnknownWord();
    ASSERT_EQ(play("о").outcome, TurnOutcome::Unknown);
    ASSERT_EQ(start("кот"), 5); // a new game drops it too
    game.confirmUnknownWord();
    EXPECT_EQ(readFile("send.txt"), "");
    EXPECT_EQ(score(), "0:0");
    EXPECT_EQ(slotsUtf8(game.UsedWords), (V{"", "КОТ", ""}));
}

TEST_F(WordGameTest, AWordThatCannotBeAddedIsNeitherRecordedNorScored) {
    ASSERT_EQ(start("кот"), 5);
    std::filesystem::remove("send.txt");
    ASSERT_EQ(play("от").outcome, TurnOutcome::Unknown);
    EXPECT_THROW(game.confirmUnknownWord(), InOutError);
    EXPECT_EQ(score(), "0:0");
    EXPECT_EQ(slotsUtf8(game.UsedWords), (V{"", "КОТ", ""}));
}

// Another writer (pelorin-cli, the editor) adds the word during the game. Before the turn
// it is a known word, accepted without a question; between the question and the
// confirmation it counts as known too, and the files hold it once.
TEST_F(WordGameTest, AWordAnotherWriterAddedDuringTheGameIsKnown) {
    ASSERT_EQ(start("кот"), 5);
    Dictionary other;
    OpenDictionary(other);
    ASSERT_TRUE(AddWordToDictionary(other, cp("от")));
    EXPECT_EQ(play("от").outcome, TurnOutcome::Accepted);
    EXPECT_EQ(score(), "0:2");

    ASSERT_EQ(play("о").outcome, TurnOutcome::Unknown);
    ASSERT_TRUE(AddWordToDictionary(other, cp("о")));
    EXPECT_FALSE(game.confirmUnknownWord());
    EXPECT_EQ(score(), "0:3");
    EXPECT_EQ(slotsUtf8(game.UsedWords), (V{"", "КОТ", "", "ОТ", "О"}));
    EXPECT_EQ(readFile("Words.txt"),
              cp("ЁЖ\r\nКИТ\r\nКОТ\r\nкто\r\nО\r\nОК\r\nОТ\r\nТО\r\nТОК\r\n"));
    EXPECT_EQ(readFile("send.txt"), cp("ОТ\r\nО\r\n"));
}

TEST_F(WordGameTest, TheLevelOfEachAnswerPicksTheWord) {
    struct Row {
        GameLevel level;
        const char *answer;
    };
    const Row rows[] = {
        {GameLevel::Easy, "ОК"},                // the first of the shortest
        {GameLevel::Hard, "КТО"},               // the first of the longest
        {static_cast<GameLevel>(-1), "(none)"}, // no level: no word, and the game ends
        {static_cast<GameLevel>(3), "(none)"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(static_cast<int>(r.level));
        ASSERT_EQ(start("кот"), 5);
        ASSERT_EQ(play("ток").outcome, TurnOutcome::Accepted);
        EXPECT_EQ(answer(r.level), r.answer);
        game.resetScores();
    }
    // The middle level draws; with one candidate left it has that one.
    writeFile("Words.txt", cp("КТО\r\nТОК\r\n"));
    ASSERT_EQ(start("кот"), 2);
    ASSERT_EQ(play("ток").outcome, TurnOutcome::Accepted);
    EXPECT_EQ(answer(GameLevel::Medium), "КТО");
    EXPECT_EQ(score(), "3:3");
}

TEST_F(WordGameTest, TheScoresDecideTheOutcomeAndAStartLeavesThem) {
    struct Row {
        std::int32_t player, computer;
        GameOutcome outcome;
    };
    const Row rows[] = {
        {8, 4, GameOutcome::PlayerWins},
        {6, 6, GameOutcome::Draw},
        {0, 0, GameOutcome::Draw},
        {5, 6, GameOutcome::ComputerWins},
    };
    for (const Row &r : rows) {
        game.PlayerScore = r.player;
        game.ComputerScore = r.computer;
        EXPECT_EQ(game.outcome(), r.outcome) << r.player << ":" << r.computer;
    }
    ASSERT_EQ(start("кот"), 5);
    EXPECT_EQ(score(), "6:5");
    game.resetScores();
    EXPECT_EQ(score(), "0:0");
}

// The same turns on ЁЛКА with the letter rules off and on. Off, Е is no letter of the source;
// on, ЕЛКА is the source word in another spelling and the player's ЛЁК is the dictionary's
// ЛЕК, so it is accepted, not offered for adding.
TEST_F(WordGameTest, WithYoAsYeAWordCountsInEitherSpelling) {
    struct Turn {
        const char *typed;
        TurnOutcome outcome;
        const char *answer; // the computer's, when the word was recorded
    };
    using enum TurnOutcome;
    struct Game {
        bool yoAsE;
        std::int32_t found;
        V candidates;
        std::vector<Turn> turns;
        const char *score;
    } games[] = {
        {false,
         2,
         {"", "", "ЛАК"},
         {{"елка", NotBuildable, nullptr},
          {"лёк", Unknown, nullptr},
          {"лек", NotBuildable, nullptr},
          {"лак", Accepted, "(none)"}},
         "0:3"},
        {true,
         4,
         {"", "", "", "ЛАК", "ЛЕК"},
         {{"елка", Used, nullptr},
          {"лёк", Accepted, "ЛАК"},
          {"лек", Used, nullptr},
          {"ЛАК", Used, nullptr},
          {"лка", Unknown, nullptr}},
         "3:3"},
    };
    writeFile("Words.txt", cp("ЁЖ\r\nЕЛКА\r\nЁЛКА\r\nЛАК\r\nЛЕК\r\n"));
    for (const Game &g : games) {
        SCOPED_TRACE(g.yoAsE ? "on" : "off");
        game.resetScores();
        ASSERT_EQ(game.start(cp("ёлка"), LetterRules{g.yoAsE}), g.found);
        EXPECT_EQ(slotsUtf8(game.ComputerWords), g.candidates);
        for (const Turn &t : g.turns) {
            SCOPED_TRACE(std::string("typed \"") + t.typed + "\"");
            EXPECT_EQ(play(t.typed).outcome, t.outcome);
            if (t.answer) {
                EXPECT_EQ(answer(GameLevel::Easy), t.answer);
            }
        }
        EXPECT_EQ(score(), g.score);
    }
    EXPECT_EQ(readFile("send.txt"), ""); // nothing was added
}

// The lists spell a word with ё also with е. Whatever the letter rules, the two spellings are
// one word once played: after the player's ОРЁЛ the computer does not answer ОРЕЛ (the
// first of the shortest at the easy level), and the player's ОРЕЛ is a word used already.
TEST_F(WordGameTest, OnceAWordIsPlayedItsOtherSpellingInYoIsUsedToo) {
    writeFile("Words.txt", cp("ОРЕЛ\r\nОРЁЛ\r\nСТРОЕНИЕ\r\n"));
    for (const bool yoAsE : {false, true}) {
        SCOPED_TRACE(yoAsE ? "on" : "off");
        game.resetScores();
        ASSERT_TRUE(game.start(cp("самолётостроение"), LetterRules{yoAsE}));
        EXPECT_EQ(slotsUtf8(game.ComputerWords), (V{"", "ОРЕЛ", "ОРЁЛ", "СТРОЕНИЕ"}));
        ASSERT_EQ(play("орёл").outcome, TurnOutcome::Accepted);
        EXPECT_EQ(slotsUtf8(game.ComputerWords), (V{"", "", "", "СТРОЕНИЕ"}));
        EXPECT_EQ(answer(GameLevel::Easy), "СТРОЕНИЕ");
        const PlayerTurn again = play("орел");
        EXPECT_EQ(again.outcome, TurnOutcome::Used);
        EXPECT_EQ(cp1251::toUtf8(again.word), "ОРЕЛ"); // the message names the word typed
        EXPECT_EQ(score(), "8:4");
    }
}

// With the rules on, a word played by either side takes every spelling of it out of the
// candidates; off, the source ЁЖИК builds no spelling with Е.
TEST_F(WordGameTest, WithYoAsYeTheComputerPlaysOneSpellingOfAWord) {
    writeFile("Words.txt", cp("ЕЖ\r\nЁЖ\r\nЁЖИК\r\nИК\r\n"));
    struct Row {
        bool yoAsE;
        V before, afterPlayer, afterAnswer;
    } rows[] = {
        {false, {"", "ЁЖ", "", "ИК"}, {"", "", "", "ИК"}, {"", "", "", ""}},
        {true, {"", "ЕЖ", "ЁЖ", "", "ИК"}, {"", "ЕЖ", "ЁЖ", "", ""}, {"", "", "", "", ""}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.yoAsE ? "on" : "off");
        ASSERT_TRUE(game.start(cp("ёжик"), LetterRules{r.yoAsE}));
        EXPECT_EQ(slotsUtf8(game.ComputerWords), r.before);
        ASSERT_EQ(play(r.yoAsE ? "ик" : "ёж").outcome, TurnOutcome::Accepted);
        EXPECT_EQ(slotsUtf8(game.ComputerWords), r.afterPlayer);
        // Easy: the first of the shortest; on, ЕЖ, which takes ЁЖ with it.
        EXPECT_EQ(answer(GameLevel::Easy), r.yoAsE ? "ЕЖ" : "ИК");
        EXPECT_EQ(slotsUtf8(game.ComputerWords), r.afterAnswer);
        game.resetScores();
    }
    ASSERT_TRUE(game.start(cp("ёжик"), LetterRules{true}));
    ASSERT_EQ(play("еж").outcome, TurnOutcome::Accepted); // takes ЕЖ and ЁЖ
    EXPECT_EQ(slotsUtf8(game.ComputerWords), (V{"", "", "", "", "ИК"}));
    EXPECT_EQ(play("ёж").outcome, TurnOutcome::Used);
}

// An accepted word is listed and recorded as the dictionary spells it; where the dictionary
// holds both spellings, the one typed.
TEST_F(WordGameTest, AnAcceptedWordIsTheDictionarysSpelling) {
    struct Row {
        const char *dictionary;
        bool yoAsE;
        const char *typed;
        const char *listed;
    } rows[] = {
        {"ЁЖ\r\nЁЖИК\r\n", true, "еж", "ЁЖ"},       {"ЕЖ\r\nЁЖИК\r\n", true, "ёж", "ЕЖ"},
        {"ЕЖ\r\nЁЖ\r\nЁЖИК\r\n", true, "ёж", "ЁЖ"}, {"ЕЖ\r\nЁЖ\r\nЁЖИК\r\n", true, "еж", "ЕЖ"},
        {"ЁЖ\r\nЁЖИК\r\n", false, "ёж", "ЁЖ"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.typed) + (r.yoAsE ? ", on" : ", off"));
        writeFile("Words.txt", cp(r.dictionary));
        ASSERT_TRUE(game.start(cp("ёжик"), LetterRules{r.yoAsE}));
        const PlayerTurn turn = play(r.typed);
        ASSERT_EQ(turn.outcome, TurnOutcome::Accepted);
        EXPECT_EQ(cp1251::toUtf8(turn.word), r.listed);
        EXPECT_EQ(cp1251::toUtf8(game.UsedWords[game.UsedWords.size() - 1]), r.listed);
        game.resetScores();
    }
}

// Hints show one more letter of the first word not yet named, a point each, and move on to
// the next word once either side names the hinted one.
TEST_F(WordGameTest, HintsShowALetterAtATimeForAPointEach) {
    ASSERT_EQ(start("кот"), 5);
    auto hint = [this] {
        const std::optional<GameHint> h = game.hint();
        return h ? cp1251::toUtf8(h->word.substr(0, h->shown)) + "/" +
                       std::to_string(h->word.size())
                 : std::string("(none)");
    };
    EXPECT_EQ(hint(), "К/3");
    EXPECT_EQ(hint(), "КТ/3");
    EXPECT_EQ(hint(), "КТО/3");
    EXPECT_EQ(hint(), "КТО/3"); // shown whole: no further cost
    EXPECT_EQ(score(), "0:-3");
    EXPECT_EQ(game.HintCount, 3);

    // The computer takes ОК, the player КТО: the next hint is about ТО, the first left.
    EXPECT_EQ(play("кто").outcome, TurnOutcome::Accepted);
    EXPECT_EQ(answer(GameLevel::Easy), "ОК");
    EXPECT_EQ(hint(), "Т/2");
    EXPECT_EQ(score(), "2:-1");
    EXPECT_EQ(play("то").outcome, TurnOutcome::Accepted);
    EXPECT_EQ(answer(GameLevel::Easy), "ТОК");
    EXPECT_EQ(hint(), "(none)"); // every word named: no hint and no cost
    EXPECT_EQ(score(), "5:1");
    EXPECT_EQ(game.HintCount, 4);

    // A new game starts without hints, and its review without the last game's words.
    game.resetScores();
    ASSERT_EQ(start("кот"), 5);
    EXPECT_EQ(game.HintCount, 0);
    EXPECT_EQ(game.review().found, 0);
    EXPECT_EQ(game.review().computerWords, 0);
    EXPECT_EQ(hint(), "К/3");
    // A hint still open when a game starts is not carried on into it.
    game.resetScores();
    ASSERT_EQ(start("кот"), 5);
    EXPECT_EQ(hint(), "К/3");
}

TEST_F(WordGameTest, TheReviewCountsTheSourcesWordsAndListsTheMissedLongestFirst) {
    writeFile("Words.txt", cp("КОТ\r\nКТО\r\nОК\r\nТО\r\nТОК\r\n"));
    ASSERT_EQ(start("кот"), 5);
    EXPECT_EQ(play("то").outcome, TurnOutcome::Accepted);
    EXPECT_EQ(answer(GameLevel::Easy), "ОК");
    EXPECT_EQ(play("от").outcome, TurnOutcome::Unknown); // no word of the source
    game.confirmUnknownWord();
    game.hint();

    const GameReview r = game.review();
    EXPECT_EQ(cp1251::toUtf8(r.source), "КОТ");
    EXPECT_EQ(r.possible, 4); // КТО, ОК, ТО, ТОК: the source aside
    EXPECT_EQ(r.found, 1);    // ТО; ОТ was added, it is no word of the source's
    EXPECT_EQ(r.computerWords, 1);
    EXPECT_EQ(r.hints, 1);
    V missed;
    for (const std::string &w : r.missed)
        missed.push_back(cp1251::toUtf8(w));
    EXPECT_EQ(missed, (V{"КТО", "ТОК"})); // dictionary order within a length
    EXPECT_EQ(cp1251::toUtf8(r.longestWord), "КТО");
    EXPECT_EQ(cp1251::toUtf8(r.longestFound), "ТО");
}

TEST_F(WordGameTest, TheReviewCountsBothSpellingsOfAWordOnce) {
    // Without the Е/Ё switch ЁЖЕ builds both ЁЖ and ЕЖ: one word of the source, named once.
    writeFile("Words.txt", cp("ЕЖ\r\nЁЖ\r\n"));
    ASSERT_EQ(start("ёже"), 2);
    EXPECT_EQ(game.review().possible, 1);
    EXPECT_EQ(play("ёж").outcome, TurnOutcome::Accepted);
    const GameReview r = game.review();
    EXPECT_EQ(r.found, 1);
    EXPECT_TRUE(r.missed.empty());
}
