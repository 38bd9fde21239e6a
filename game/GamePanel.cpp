// The game panel of the main window: starting a game on a source word, the player's turns
// with the computer's answers, the end of a game and giving up.
#include "app/Controls.h"
#include "app/Unit1.h"
#include "dictionary/Dictionary.h"
#include "game/ChooseComputerWord.h"
#include "platform/CharCase.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/ErrorReport.h"
#include "platform/qt/QtText.h"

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

// Whether `word` stands in one of the slots from 1 on; the lowest such slot, or 0.
std::size_t findFromSlot1(const pelorin::WordList &list, std::string_view word) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i] == word)
            return i;
    }
    return 0;
}

// Slot 0 empty, slot 1 `word`, slot 2 empty. Sized with resize(): in a file that includes
// Qt before the word list, Qt's `slots` macro empties the parameter of WordList's sizing
// constructor.
pelorin::WordList threeSlots(std::string_view word) {
    pelorin::WordList list;
    list.resize(3);
    list.set(1, word);
    return list;
}

std::int32_t lengthOf(std::string_view word) {
    return static_cast<std::int32_t>(word.size());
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
    LblScore->setText(QString::number(ComputerScore) + QLatin1Char(':') +
                      QString::number(PlayerScore));
}

// Idle to Running. A dictionary that cannot be read stops the start before any control
// changes (the error goes to the default report).
void TForm1::BitBtn1Click() {
    // The edit upper-cases what is typed; text put in by other means is upper-cased here, so
    // that the source compares with the upper-case words found.
    GameSourceWord = pelorin::charcase::toUpper(pelorin::toCp1251Lossless(WordGame->text()));
    if (GameSourceWord.empty()) {
        warn(this, QStringLiteral("Введите слово"));
        WordGame->setFocus();
        return;
    }
    pelorin::LoadDictionary(Dict);
    pelorin::ComposeWords(GameSourceWord, Dict.DictWords, Found);

    // The computer never plays the source word itself, although it counts among the found.
    ComputerWords = Found.FoundWords;
    for (std::size_t i = 1; i < ComputerWords.size(); ++i) {
        if (ComputerWords[i] == GameSourceWord)
            ComputerWords.clearSlot(i);
    }
    UsedWords = threeSlots(GameSourceWord);

    GameGroup->setEnabled(true);
    setDefaultButton(BitBtn1, false);
    WordGame->setReadOnly(true);
    BitBtn1->setEnabled(false);
    GiveUpBtn->setEnabled(true);
    setDefaultButton(GameBtn, true);
    GameTxt->setFocus();
    Status->setPanelText(1, QString::number(Found.FoundCount));
}

// One turn: the player's word is tested, recorded and scored, then the computer answers.
// A word that is refused changes nothing; the entry keeps it, selected, for the next try.
void TForm1::GameBtnClick() {
    // Not trimmed: blanks count as characters.
    const std::string word = pelorin::charcase::toUpper(pelorin::toCp1251Lossless(GameTxt->text()));

    pelorin::ComposeWords(GameSourceWord, threeSlots(word), Found);
    const bool built = Found.FoundCount == 1 && Found.FoundWords[1] == word;

    if (!built) {
        warn(this, QStringLiteral("Из слова ") + shown(GameSourceWord) +
                       QStringLiteral(" нельзя составить слово ") + shown(word));
    } else if (findFromSlot1(UsedWords, word) != 0) {
        warn(this, QStringLiteral("Слово ") + shown(word) + QStringLiteral(" уже использовано"));
    } else {
        if (const std::size_t slot = findFromSlot1(ComputerWords, word); slot != 0) {
            ComputerWords.clearSlot(slot);
        } else {
            if (!ask(this,
                     QStringLiteral("Слова ") + shown(word) +
                         QStringLiteral(" нет в словаре, добавить?"),
                     QStringLiteral("Незнакомое слово"))) {
                GameTxt->selectAll();
                return;
            }
            // A failure to write the files ends the turn here: nothing recorded or scored.
            pelorin::AddWordToDictionary(Dict, word);
            Q_EMIT wordAddedToDictionary(word);
        }

        UsedWords.append(word);
        GameWords->appendPlainText(shown(word));
        const int level = RadioDif->itemIndex();
        PlayerScore += lengthOf(word);
        showGameScore();

        const std::string answer = pelorin::ChooseComputerWord(ComputerWords, level, *m_gameRandom);
        if (answer != pelorin::kCompLose) {
            ComputerScore += lengthOf(answer);
            WordContainer->appendPlainText(shown(answer));
            showGameScore();
            UsedWords.append(answer);
        } else {
            endOfGame();
        }
    }
    GameTxt->selectAll();
}

// The computer has no word left: the scores decide, and the player chooses between another
// game on the same source word and word-making mode.
void TForm1::endOfGame() {
    QString question;
    if (PlayerScore > ComputerScore)
        question = QStringLiteral("Вы победили, игрем еще");
    else if (PlayerScore == ComputerScore)
        question = QStringLiteral("Ничья, играем еще?");
    else
        question = QStringLiteral("Pelorin выиграл, играем еще?");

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
        PlayerScore = 0;
        ComputerScore = 0;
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
    PlayerScore = 0;
    ComputerScore = 0;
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
