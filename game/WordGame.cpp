#include "game/WordGame.h"

#include "game/ChooseComputerWord.h"
#include "platform/CharCase.h"

#include <algorithm>
#include <unordered_set>

namespace pelorin {

namespace {

// Whether a word has been played compares Е and Ё as one letter whatever the game's letter
// rules: the lists spell a word with ё also with е, and ОРЁЛ and ОРЕЛ are one word.
constexpr LetterRules kSamePlayedWord{.yoAsE = true};

// The lowest slot from 1 on that holds `word` under the letter rules, or 0 when none does.
std::size_t findFromSlot1(const WordList &list, std::string_view word, LetterRules rules) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (sameWord(list[i], word, rules))
            return i;
    }
    return 0;
}

// Slot 0 empty, slot 1 `word`, slot 2 empty.
WordList threeSlots(std::string_view word) {
    WordList list(3);
    list.set(1, word);
    return list;
}

std::int32_t lengthOf(std::string_view word) {
    return static_cast<std::int32_t>(word.size());
}

} // namespace

std::optional<std::int32_t> WordGame::start(std::string_view sourceWord, LetterRules rules) {
    GameSourceWord = charcase::toUpper(sourceWord);
    if (GameSourceWord.empty())
        return std::nullopt;
    LoadDictionary(m_dict);
    m_rules = rules;
    ComposeWords(GameSourceWord, m_dict.DictWords, m_found, m_rules);

    // The computer never plays the source word itself, although it counts among the found.
    ComputerWords = m_found.FoundWords;
    for (std::size_t i = 1; i < ComputerWords.size(); ++i) {
        if (sameWord(ComputerWords[i], GameSourceWord, m_rules))
            ComputerWords.clearSlot(i);
    }
    UsedWords = threeSlots(GameSourceWord);
    m_unknownWord.clear();
    m_sourceWords = ComputerWords;
    m_playerWords.clear();
    m_hintSlot = 0; // hint() takes a new word
    HintCount = 0;
    return m_found.FoundCount;
}

PlayerTurn WordGame::playerWord(std::string_view typed) {
    m_unknownWord.clear();
    PlayerTurn turn{TurnOutcome::NotBuildable, charcase::toUpper(typed)};

    ComposeWords(GameSourceWord, threeSlots(turn.word), m_found, m_rules);
    if (m_found.FoundCount != 1 || m_found.FoundWords[1] != turn.word)
        return turn;
    if (findFromSlot1(UsedWords, turn.word, kSamePlayedWord) != 0) {
        turn.outcome = TurnOutcome::Used;
        return turn;
    }
    if (const std::size_t slot = candidateSlot(turn.word); slot != 0) {
        // Listed and recorded as the dictionary spells it (with yoAsE ЕЖ may be its ЁЖ).
        turn.word = charcase::toUpper(ComputerWords[slot]);
        ComputerWords.clearSlot(slot);
        dropOtherSpellings(turn.word);
        record(turn.word);
        turn.outcome = TurnOutcome::Accepted;
        return turn;
    }
    // No candidate, but the dictionary file may hold it since the game started (another
    // writer added it): then it is a known word, accepted without a question.
    if (DictionaryHoldsWord(m_dict, turn.word)) {
        dropOtherSpellings(turn.word);
        record(turn.word);
        turn.outcome = TurnOutcome::Accepted;
        return turn;
    }
    // A buildable word is never empty, so an empty m_unknownWord means none is waiting.
    m_unknownWord = turn.word;
    turn.outcome = TurnOutcome::Unknown;
    return turn;
}

bool WordGame::confirmUnknownWord() {
    if (m_unknownWord.empty())
        return false;
    const std::string word = std::move(m_unknownWord);
    m_unknownWord.clear();
    const bool added = AddWordToDictionary(m_dict, word);
    record(word);
    return added;
}

std::optional<std::string> WordGame::computerAnswer(GameLevel level) {
    std::string answer = ChooseComputerWord(ComputerWords, level, *m_random);
    if (answer == kCompLose)
        return std::nullopt;
    ComputerScore += lengthOf(answer);
    UsedWords.append(answer);
    dropOtherSpellings(answer);
    return answer;
}

GameOutcome WordGame::outcome() const {
    if (PlayerScore > ComputerScore)
        return GameOutcome::PlayerWins;
    if (PlayerScore == ComputerScore)
        return GameOutcome::Draw;
    return GameOutcome::ComputerWins;
}

std::size_t WordGame::candidateSlot(std::string_view word) const {
    // The spelling typed first, where the dictionary has both.
    if (const std::size_t exact = findFromSlot1(ComputerWords, word, LetterRules{}); exact != 0)
        return exact;
    return m_rules.yoAsE ? findFromSlot1(ComputerWords, word, m_rules) : 0;
}

void WordGame::dropOtherSpellings(std::string_view word) {
    for (std::size_t i = 1; i < ComputerWords.size(); ++i) {
        if (!ComputerWords.isEmpty(i) && sameWord(ComputerWords[i], word, kSamePlayedWord))
            ComputerWords.clearSlot(i);
    }
}

void WordGame::record(const std::string &word) {
    UsedWords.append(word);
    PlayerScore += lengthOf(word);
    m_playerWords.push_back(word);
}

std::optional<GameHint> WordGame::hint() {
    // The word of the last hint while its slot still holds it (neither side named it).
    if (!hintIsOpen()) {
        m_hint = {};
        m_hintSlot = 0;
        for (std::size_t i = 1; i < ComputerWords.size() && m_hintSlot == 0; ++i) {
            if (!ComputerWords.isEmpty(i)) {
                m_hintSlot = i;
                m_hint.word = charcase::toUpper(ComputerWords[i]);
            }
        }
        if (m_hintSlot == 0)
            return std::nullopt;
    }
    if (m_hint.shown < m_hint.word.size()) {
        ++m_hint.shown;
        ++HintCount;
        --PlayerScore;
    }
    return m_hint;
}

namespace {

// A word as the rules compare it, upper-cased.
std::string foldedKey(std::string_view word, LetterRules rules) {
    const unsigned char *fold = upperFoldTable(rules);
    std::string key(word);
    for (char &ch : key)
        ch = static_cast<char>(fold[static_cast<unsigned char>(ch)]);
    return key;
}

} // namespace

GameReview WordGame::review() const {
    GameReview r;
    r.source = GameSourceWord;
    r.hints = HintCount;
    r.computerWords = static_cast<std::int32_t>(UsedWords.size()) - 3 -
                      static_cast<std::int32_t>(m_playerWords.size());

    std::unordered_set<std::string> named;
    for (std::size_t i = 1; i < UsedWords.size(); ++i)
        named.insert(foldedKey(UsedWords[i], kSamePlayedWord));
    std::unordered_set<std::string> player;
    for (const std::string &w : m_playerWords) {
        player.insert(foldedKey(w, kSamePlayedWord));
        if (w.size() > r.longestFound.size())
            r.longestFound = w;
    }

    std::unordered_set<std::string> seen;
    for (std::size_t i = 1; i < m_sourceWords.size(); ++i) {
        if (m_sourceWords.isEmpty(i))
            continue;
        const std::string word = charcase::toUpper(m_sourceWords[i]);
        const std::string key = foldedKey(word, kSamePlayedWord);
        if (!seen.insert(key).second)
            continue;
        ++r.possible;
        if (player.contains(key))
            ++r.found;
        if (!named.contains(key))
            r.missed.push_back(word);
        if (word.size() > r.longestWord.size())
            r.longestWord = word;
    }
    std::stable_sort(
        r.missed.begin(), r.missed.end(),
        [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    return r;
}

} // namespace pelorin
