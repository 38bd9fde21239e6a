// The game panel of the main window: starting a game on a source word, the player's turns
// with the computer's answers, the end of a game and giving up.
#include "app/Unit1.h"
#include "game/WordGame.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/ErrorReport.h"
#include "platform/qt/QtText.h"
#include "widgets/Controls.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {

using Icon = pelorin::DialogService::Icon;
using Buttons = pelorin::DialogService::Buttons;
using Answer = pelorin::DialogService::Answer;

void warn(TForm1 *form, const QString &text) {
    pelorin::dialogs().messageBox(form, text, QStringLiteral("Pelorin"), Icon::Warning,
                                  Buttons::Ok);
}

bool ask(TForm1 *form, const QString &text, const QString &caption) {
    return pelorin::dialogs().messageBox(form, text, caption, Icon::Question, Buttons::YesNo) ==
           Answer::Yes;
}

QString shown(std::string_view word) {
    return pelorin::toQString(word);
}

// Runs GameTxtEnter when the player clicks the entry or the entry gains the focus, after the
// entry has handled the event itself (a click would otherwise move the cursor and drop the
// selection again).
class GameTxtWatcher : public QObject {
public:
    GameTxtWatcher(TForm1 *form, QLineEdit *edit) : QObject(edit), m_form(form) {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        const bool click = type == QEvent::MouseButtonRelease &&
                           static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        if (!click && type != QEvent::FocusIn)
            return false;
        watched->event(event);
        pelorin::guarded([this] { m_form->GameTxtEnter(); });
        return true;
    }

private:
    TForm1 *m_form;
};

} // namespace

void TForm1::connectGamePanel() {
    new GameTxtWatcher(this, GameTxt);
}

void TForm1::showGameScore() {
    LblScore->setText(QString::number(Game.ComputerScore) + QLatin1Char(':') +
                      QString::number(Game.PlayerScore));
}

// Idle to Running. A dictionary that cannot be read stops the start before any control
// changes (the error goes to the default report).
void TForm1::BitBtn1Click() {
    const std::optional<std::int32_t> found =
        Game.start(pelorin::toCp1251Lossless(WordGame->text()), Letters);
    if (!found) {
        warn(this, QStringLiteral("Введите слово"));
        WordGame->setFocus();
        return;
    }
    GameGroup->setEnabled(true);
    setDefaultButton(BitBtn1, false);
    WordGame->setReadOnly(true);
    BitBtn1->setEnabled(false);
    GiveUpBtn->setEnabled(true);
    setDefaultButton(GameBtn, true);
    GameTxt->setFocus();
    Status->setPanelText(1, QString::number(*found));
}

// One turn: the player's word is tested, recorded and scored, then the computer answers.
// A word that is refused changes nothing; the entry keeps it, selected, for the next try.
void TForm1::GameBtnClick() {
    using pelorin::TurnOutcome;
    const pelorin::PlayerTurn turn = Game.playerWord(pelorin::toCp1251Lossless(GameTxt->text()));
    const QString word = shown(turn.word);

    switch (turn.outcome) {
    case TurnOutcome::NotBuildable:
        warn(this, QStringLiteral("Из слова ") + shown(Game.GameSourceWord) +
                       QStringLiteral(" нельзя составить слово ") + word);
        break;
    case TurnOutcome::Used:
        warn(this, QStringLiteral("Слово ") + word + QStringLiteral(" уже использовано"));
        break;
    case TurnOutcome::Unknown:
        if (!ask(this,
                 QStringLiteral("Слова ") + word + QStringLiteral(" нет в словаре, добавить?"),
                 QStringLiteral("Незнакомое слово")))
            break;
        // The word goes into the dictionary. A failure to write the files ends the turn
        // here: nothing recorded or scored.
        if (Game.confirmUnknownWord())
            Q_EMIT wordAddedToDictionary(turn.word);
        [[fallthrough]];
    case TurnOutcome::Accepted:
        showAcceptedWordAndAnswer(word);
        break;
    }
    GameTxt->selectAll();
}

// Shows the player's accepted word and its score, then the computer's answer; without an
// answer the game is over.
void TForm1::showAcceptedWordAndAnswer(const QString &word) {
    GameWords->appendPlainText(word);
    // Read now, so a change of difficulty during a game takes effect from the next answer.
    const auto level = static_cast<pelorin::GameLevel>(RadioDif->itemIndex());
    showGameScore();

    if (const std::optional<std::string> answer = Game.computerAnswer(level)) {
        WordContainer->appendPlainText(shown(*answer));
        showGameScore();
    } else {
        endOfGame();
    }
}

// The computer has no word left: the scores decide, and the player chooses between another
// game on the same source word and word-making mode.
void TForm1::endOfGame() {
    QString question;
    switch (Game.outcome()) {
    case pelorin::GameOutcome::PlayerWins:
        question = QStringLiteral("Вы победили, игрем еще");
        break;
    case pelorin::GameOutcome::Draw:
        question = QStringLiteral("Ничья, играем еще?");
        break;
    case pelorin::GameOutcome::ComputerWins:
        question = QStringLiteral("Pelorin выиграл, играем еще?");
        break;
    }

    if (ask(this, question, QStringLiteral("Pelorin"))) {
        setDefaultButton(GameBtn, false);
        WordContainer->clear();
        GameTxt->clear();
        GameWords->clear();
        GameGroup->setEnabled(false);
        WordGame->setFocus();
        GiveUpBtn->setEnabled(false);
        BitBtn1->setEnabled(true);
        setDefaultButton(BitBtn1, true);
        Game.resetScores();
        LblScore->setText(QStringLiteral("0:0"));
        return;
    }
    GiveUpBtn->setEnabled(false);
    MnuMakeClick();
}

// Running to Idle after a confirmation; the only way that makes the source word editable
// again once a game has been started.
void TForm1::GiveUpBtnClick() {
    if (!ask(this, QStringLiteral("Вы уверены?"), QStringLiteral("Pelorin"))) {
        GameTxt->setFocus();
        return;
    }
    GameWords->clear();
    WordContainer->clear();
    GameTxt->clear();
    LblScore->setText(QStringLiteral("0:0"));
    Game.resetScores();
    GameGroup->setEnabled(false);
    BitBtn1->setEnabled(true);
    WordGame->setReadOnly(false);
    WordGame->selectAll();
    WordGame->setFocus();
    setDefaultButton(BitBtn1, true);
    GiveUpBtn->setEnabled(false);
    Status->setPanelText(1, QStringLiteral("0"));
}

// The next key typed replaces the whole entry.
void TForm1::GameTxtEnter() {
    GameTxt->selectAll();
}
