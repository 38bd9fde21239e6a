#pragma once

#include "dictionary/Dictionary.h"
#include "dictionary/LetterRules.h"
#include "dictionary/WordList.h"
#include "game/ChooseComputerWord.h"
#include "platform/Random.h"
#include "wordmaking/ComposeWords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// What a player's word comes to, in the order the word is tested.
enum class TurnOutcome {
    NotBuildable, // cannot be built from the letters of the source word
    Used,         // named earlier in this game by either side, or the source word itself
    Accepted,     // one of the computer's candidates: taken out, recorded and scored
    Unknown,      // can be built but is no candidate: recorded only once confirmed
};

struct PlayerTurn {
    TurnOutcome outcome = TurnOutcome::NotBuildable;
    // The player's word as tested: upper-cased, not trimmed; once accepted, the candidate
    // it matched, upper-cased (with yoAsE the dictionary's spelling of it).
    std::string word;
};

enum class GameOutcome { PlayerWins, Draw, ComputerWins };

// A hint: a word that neither side has named yet and the number of its letters shown, from
// the left.
struct GameHint {
    std::string word;
    std::size_t shown = 0;
};

// What a game came to, for the review after it and the history.
struct GameReview {
    std::string source;
    std::int32_t found = 0;    // the source's words the player named
    std::int32_t possible = 0; // the words the source gives, the source itself aside
    std::int32_t computerWords = 0;
    std::int32_t hints = 0;
    // The source's words that neither side named: longest first, in dictionary order within
    // a length.
    std::vector<std::string> missed;
    std::string longestWord;  // the first of the source's longest words; empty when none
    std::string longestFound; // the first of the player's longest words; empty when none
};

// The rules of the word game and the state of the current game. The game starts on a
// source word, whose buildable dictionary words become the computer's candidates; then the
// player names words and the computer answers each accepted one, until it has no word
// left. Each word scores its length for the side that named it.
//
// Every composition runs through ComposeWords into the shared `found` results, so that
// those always describe the latest call, a game's included. The dictionary is read again
// at every start and grows by the unknown words the player confirms.
//
// The state is open, like the program's other shared values: the window shows it, and
// tests set it up. The rules keep ComputerWords' number of slots for the whole game and
// UsedWords' first three slots (empty, the source word, empty).
class WordGame {
public:
    WordGame(Dictionary &dict, ComposeResult &found) : m_dict(dict), m_found(found) {}
    WordGame(const WordGame &) = delete;
    WordGame &operator=(const WordGame &) = delete;

    // Takes `sourceWord`, upper-cased, as GameSourceWord. Nothing else happens when it is
    // empty (the result is then empty). Otherwise reads the dictionary again, composes the
    // source word over it and makes every word found, except the source word itself, a
    // candidate; UsedWords then holds the source word alone. Returns the number of words
    // found, the source word counted when it is a dictionary word. The scores are left as
    // they are: every way of ending a game resets them.
    //
    // The letter rules hold for the whole game. With yoAsE a player's word matches the
    // candidate of either spelling of Е and Ё. Whatever the rules, two words that differ
    // only there are one word once played: when a word is played (or is the source word)
    // every spelling of it leaves the candidates, and the other spelling counts as used.
    //
    // A dictionary that cannot be read throws InOutError, and only GameSourceWord changed.
    std::optional<std::int32_t> start(std::string_view sourceWord, LetterRules rules = {});

    // Tests the player's word, upper-cased: can it be built from the source word, has it
    // been used, is it a candidate. Only an accepted word changes the state: its lowest
    // candidate slot is emptied, it is appended to UsedWords and its length goes to
    // PlayerScore. A word that is no candidate but that the dictionary file holds by now
    // (DictionaryHoldsWord: another writer added it during the game) is accepted too. An
    // unknown word waits for confirmUnknownWord.
    PlayerTurn playerWord(std::string_view typed);

    // The player confirms the unknown word of the last turn: AddWordToDictionary adds it to
    // the dictionary and its files, then the word is recorded and scored as an accepted
    // word. Returns whether the files gained it: false when they held it already by then
    // (the word still counts, as a known word), or when the last turn's outcome was not
    // Unknown (nothing happens then). A file that cannot be written throws InOutError, and
    // the word is neither recorded nor scored.
    bool confirmUnknownWord();
    // True when the list in use takes no words (Dictionary::readOnly): an unknown word is
    // then refused, not offered for adding.
    bool dictionaryIsReadOnly() const noexcept { return m_dict.readOnly; }

    // The computer's answer to the word just recorded, at `level` (ChooseComputerWord): the
    // word, appended to UsedWords and scored; or no word when none is left at that level,
    // and the game is over (outcome() tells who won).
    std::optional<std::string> computerAnswer(GameLevel level);

    GameOutcome outcome() const;

    // Shows one more letter of a word not yet named: the same word while it stays unnamed,
    // else the first candidate left. Each letter shown costs the player one point, at once
    // (HintCount counts them); a word shown whole costs nothing more. No hint, and no cost,
    // when no candidate is left.
    std::optional<GameHint> hint();

    // Whether the word of the last hint is still unnamed (false when there was none).
    bool hintIsOpen() const {
        return m_hintSlot != 0 && m_hintSlot < ComputerWords.size() &&
               !ComputerWords.isEmpty(m_hintSlot);
    }

    // The game so far as the review shows it. The spellings of a word with Е and with Ё count
    // once, as they are one word in play.
    GameReview review() const;

    void resetScores() {
        ComputerScore = 0;
        PlayerScore = 0;
    }

    // The draws of the middle level; the clock-seeded generator unless another is put in
    // (not owned; nullptr restores the clock-seeded one).
    void setRandom(RandomSource *random) { m_random = random ? random : &m_clockRandom; }

    // --- the state of the current game ---
    std::string GameSourceWord;
    WordList ComputerWords; // slot 0 empty; a candidate played is emptied in place
    WordList UsedWords;     // empty, the source word, empty, then every word in order of play
    std::int32_t ComputerScore = 0;
    std::int32_t PlayerScore = 0;
    std::int32_t HintCount = 0; // letters shown by hints in this game

private:
    void record(const std::string &word);
    // The lowest candidate slot that holds `word`: in the spelling typed where one does,
    // else (with yoAsE) in the other spelling; 0 when none does.
    std::size_t candidateSlot(std::string_view word) const;
    // Empties the other spellings of `word` (in Е and Ё) among the candidates.
    void dropOtherSpellings(std::string_view word);

    Dictionary &m_dict;
    ComposeResult &m_found;
    std::string m_unknownWord; // the last turn's word while it waits for confirmation
    LetterRules m_rules;       // those of the current game
    ClockRandom m_clockRandom;
    RandomSource *m_random = &m_clockRandom;
    WordList m_sourceWords;                 // the candidates as the game started
    std::vector<std::string> m_playerWords; // the player's recorded words, in order
    GameHint m_hint;
    std::size_t m_hintSlot = 0; // the hint's candidate slot, 0 for none
};

} // namespace pelorin
