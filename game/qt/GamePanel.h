#pragma once

#include "dictionary/LetterRules.h"
#include "dictionary/qt/ResultPane.h"
#include "game/WordGame.h"
#include "history/GameHistory.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TBitBtn;
class TRadioGroup;

namespace pelorin {

class GameReviewWindow;

// The game panel: the source word, the level, the start and giving up, the score
// (GameStatus), and the player's entry with the player's words (GameGroup). It plays `game`
// under the letter rules it is given, shows the computer's words and the count in the result
// pane; all of them belong to the main window and outlive the panel. The main window
// creates the panel on its client area and runs its part of the mode commands and of the
// widening for the game.
//
// Around the game's rules the panel keeps a record of each ended game: it writes the game to
// the history (Pelorin.db in the current directory), and shows the review window unless the
// settings file turns it off; both come after the end's own steps. A history that cannot
// be written is named in a warning, and the game goes on. Hints («Подсказка», Ctrl+H) show
// one more letter of a word not yet named for a point each.
//
// The controls are public members named as in the window's design, each with its name as
// objectName.
class GamePanel : public QObject {
    Q_OBJECT
public:
    GamePanel(QWidget *client, pelorin::WordGame &game, const LetterRules &letters,
              const ResultPane &results);

    // The panel's part of the mode commands, in their order of steps. Entering game mode
    // takes two steps around the widening of the window: before it the player's pane is
    // disabled (a game start enables it); after it the panel is shown, GameBtn and BitBtn1
    // become default buttons, BitBtn1 is enabled, WordGame takes the focus and the score
    // shows "0:0". The source word and its read-only state stay as a game left them.
    // Leaving game mode: GameBtn is no default button, the panel hides, and the player's
    // words and entry are emptied; a game left so is not resumed.
    void enterBeforeWidening();
    void enter();
    void leave();
    // The game's part of the window's widening (the scores start from 0) and narrowing (no
    // giving up in the narrow window).
    void widened();
    void narrowed();
    // Where the user types in this mode: the player's entry during a game, else the source
    // word.
    QWidget *typingField() const;

    // --- handlers ---
    void BitBtn1Click();
    void GameBtnClick();
    void GiveUpBtnClick();
    void GameTxtEnter();
    void HintBtnClick();

    // The levels as RadioDif names them, from 0.
    QStringList levelNames() const;

    // The review of the last game, once one has been shown; owned by the main window.
    GameReviewWindow *review() const { return m_review; }

    // --- controls ---
    QGroupBox *GameStatus = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *WordGame = nullptr;
    TRadioGroup *RadioDif = nullptr;
    TBitBtn *BitBtn1 = nullptr;
    TBitBtn *GiveUpBtn = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *LblScore = nullptr;

    QGroupBox *GameGroup = nullptr;
    QLineEdit *GameTxt = nullptr;
    QPlainTextEdit *GameWords = nullptr;
    TBitBtn *GameBtn = nullptr;
    TBitBtn *HintBtn = nullptr;
    QLabel *LblHint = nullptr;

Q_SIGNALS:
    // The game has added `word` (upper case) to the dictionary's files.
    void wordAddedToDictionary(const std::string &word);
    // At the end of a game the player chose word-making mode over another game.
    void wordMakingChosen();

private:
    void buildGameStatus(QWidget *client);
    void buildGameGroup(QWidget *client);
    void showAcceptedWordAndAnswer(const QString &word);
    void endOfGame();
    void showGameScore();
    void warn(const QString &text);
    bool ask(const QString &text, const QString &caption);
    // What the game came to, taken before the end's own steps reset the scores.
    struct Ending {
        GameReview review;
        history::GameRecord record;
    };
    Ending takeEnding(history::GameEnd end) const;
    // After the end's own steps: the history, then the review and any warning.
    void finishGame(const Ending &ending);

    std::string m_startedAt;
    GameReviewWindow *m_review = nullptr;

    pelorin::WordGame &m_game;
    const LetterRules &m_letters;
    const ResultPane &m_results;
};

} // namespace pelorin
