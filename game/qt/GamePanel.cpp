#include "game/qt/GamePanel.h"

#include "game/qt/GameReviewWindow.h"
#include "platform/Cp1251.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/ErrorReport.h"
#include "platform/qt/KeyboardLayout.h"
#include "platform/qt/QtText.h"
#include "settings/AppearanceSettings.h"
#include "settings/GameSettings.h"
#include "widgets/Accessible.h"
#include "widgets/Controls.h"
#include "widgets/Fonts.h"
#include "widgets/Labels.h"
#include "widgets/Pictures.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <algorithm>
#include <optional>

namespace pelorin {

namespace {

using Icon = DialogService::Icon;
using Buttons = DialogService::Buttons;
using Answer = DialogService::Answer;

// The hint's key, which works wherever the main window has the keys.
const QKeySequence kHintKey(Qt::CTRL | Qt::Key_H);

QString shown(std::string_view word) {
    return toQString(word);
}

// Runs GameTxtEnter when the player clicks the entry or the entry gains the focus, after the
// entry has handled the event itself (a click would otherwise move the cursor and drop the
// selection again).
class GameTxtWatcher : public QObject {
public:
    GameTxtWatcher(GamePanel *panel, QLineEdit *edit) : QObject(edit), m_panel(panel) {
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
        guarded([this] { m_panel->GameTxtEnter(); });
        return true;
    }

private:
    GamePanel *m_panel;
};

// The key that brings the focus back to the player's entry during a game: Alt+И, the B key
// through the Russian layer (the access key of "&Искать" of the crossword panel, hidden in
// game mode).
const QKeySequence kEntryKey(Qt::ALT | static_cast<Qt::Key>(u'И'));

// While a game runs (the game panel shown, the player's pane enabled) the status bar's hint
// names the key that brings the focus back to the entry; otherwise it is the design's own.
class EntryKeyHint : public QObject {
public:
    EntryKeyHint(const ResultPane &results, QWidget *panel, QWidget *pane)
        : QObject(pane), m_results(results), m_panel(panel), m_pane(pane) {
        panel->installEventFilter(this);
        pane->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        const QEvent::Type type = event->type();
        QWidget *status = m_results.status;
        if (!status ||
            (type != QEvent::Show && type != QEvent::Hide && type != QEvent::EnabledChange))
            return false;
        if (!m_designHint)
            m_designHint = status->toolTip();
        const bool running = m_panel->isVisible() && m_pane->isEnabled();
        status->setToolTip(running ? *m_designHint + QStringLiteral(" Alt+И — к слову игрока")
                                   : *m_designHint);
        return false;
    }

private:
    const ResultPane &m_results;
    QWidget *m_panel;
    QWidget *m_pane;
    std::optional<QString> m_designHint;
};

} // namespace

GamePanel::GamePanel(QWidget *client, pelorin::WordGame &game, const LetterRules &letters,
                     const ResultPane &results)
    : QObject(client), m_game(game), m_letters(letters), m_results(results) {
    buildGameStatus(client);
    buildGameGroup(client);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &GamePanel::BitBtn1Click);
    connectGuarded(GameBtn, &QPushButton::clicked, this, &GamePanel::GameBtnClick);
    connectGuarded(GiveUpBtn, &QPushButton::clicked, this, &GamePanel::GiveUpBtnClick);
    connectGuarded(HintBtn, &QPushButton::clicked, this, &GamePanel::HintBtnClick);
    // A shortcut of its own, not the button's: that one would click only after the button's
    // animation, and the cost is to show at once.
    auto *hintKey = new QShortcut(kHintKey, client);
    hintKey->setContext(Qt::WindowShortcut);
    connectGuarded(hintKey, &QShortcut::activated, this, &GamePanel::HintBtnClick);
    new GameTxtWatcher(this, GameTxt);
    KeyboardLayout::instance().registerField(WordGame);
    KeyboardLayout::instance().registerField(GameTxt);

    // The player's pane: the word field, its hidden button and the words played, named as
    // the options dialog and the save command name the player's words.
    nameAfterLabel(WordGame, Label5->text());
    nameAfterLabel(GameTxt, QStringLiteral("Слово игрока"));
    nameAfterLabel(GameBtn, QStringLiteral("Назвать слово"));
    nameAfterLabel(GameWords, QStringLiteral("Слова игрока"));
    markFocusWhenEmpty(GameWords);
    nameAfterLabel(LblHint, QStringLiteral("Подсказка"));

    // Works only while the game panel is shown, and only during a game.
    auto *entryKey = new QShortcut(kEntryKey, GameStatus);
    entryKey->setContext(Qt::WindowShortcut);
    connect(entryKey, &QShortcut::activated, this, [this] {
        if (GameGroup->isEnabled())
            GameTxt->setFocus(Qt::ShortcutFocusReason);
    });
    new EntryKeyHint(m_results, GameStatus, GameGroup);
}

void GamePanel::enterBeforeWidening() {
    GameGroup->setEnabled(false);
}

void GamePanel::enter() {
    GameStatus->show();
    GameBtn->setDefault(true);
    WordGame->setFocus();
    BitBtn1->setDefault(true);
    BitBtn1->setEnabled(true);
    LblScore->setText(QStringLiteral("0:0"));
}

void GamePanel::leave() {
    GameBtn->setDefault(false);
    GameStatus->hide();
    GameWords->clear();
    GameTxt->clear();
    LblHint->clear();
}

void GamePanel::widened() {
    m_game.resetScores();
}

void GamePanel::narrowed() {
    GiveUpBtn->setEnabled(false);
}

QWidget *GamePanel::typingField() const {
    return GameGroup->isEnabled() ? static_cast<QWidget *>(GameTxt) : WordGame;
}

void GamePanel::buildGameStatus(QWidget *client) {
    GameStatus = named(new QGroupBox(QStringLiteral("Состояние игры"), client), "GameStatus", 192,
                       48, 265, 321);

    Label5 =
        named(new QLabel(QStringLiteral("Исходное слово"), GameStatus), "Label5", 8, 20, 249, 16);
    Label5->setAlignment(Qt::AlignCenter);
    QFont bold = windowFont();
    bold.setBold(true);
    Label5->setFont(bold);

    WordGame = named(new QLineEdit(GameStatus), "WordGame", 16, 40, 233, 21);
    WordGame->setMaxLength(27);
    WordGame->setValidator(new TUpperCaseValidator(WordGame));

    RadioDif = named(new TRadioGroup(QStringLiteral("Сложность"),
                                     {QStringLiteral("Лекго"), QStringLiteral("Средне"),
                                      QStringLiteral("Сложно")},
                                     3, GameStatus),
                     "RadioDif", 8, 70, 249, 45);
    RadioDif->setToolTip(QStringLiteral("Уровень сложности"));
    RadioDif->setItemIndex(1);

    BitBtn1 =
        named(new TBitBtn(QStringLiteral("По&ехали !!!"), GameStatus), "BitBtn1", 16, 124, 233, 41);
    BitBtn1->setIcon(pictures::go(24));
    BitBtn1->setIconSize(QSize(24, 24));
    GiveUpBtn =
        named(new TBitBtn(QStringLiteral("Сда&юсь"), GameStatus), "GiveUpBtn", 16, 172, 233, 41);
    GiveUpBtn->setIcon(pictures::giveUp(24));
    GiveUpBtn->setIconSize(QSize(24, 24));
    GiveUpBtn->setEnabled(false);

    // "Счет" twice, one pixel apart in two colours: a shadowed heading.
    const QFont heading = pixelFont(QStringLiteral("Arial"), 18, true);
    Label7 = named(new QLabel(QStringLiteral("Счет"), GameStatus), "Label7", 9, 223, 249, 22);
    Label7->setAlignment(Qt::AlignCenter);
    Label7->setFont(heading);
    setDesignTextColor(Label7, QColor(128, 128, 128));
    silenceForReader(Label7); // the shadow: the heading is heard once, from Label6
    Label6 = named(new QLabel(QStringLiteral("Счет"), GameStatus), "Label6", 8, 222, 249, 22);
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setFont(heading);
    setDesignTextColor(Label6, QColor(0, 0, 128));

    LblScore = named(new QLabel(QStringLiteral("0:0"), GameStatus), "LblScore", 8, 248, 249, 62);
    LblScore->setAlignment(Qt::AlignCenter);
    LblScore->setFont(pixelFont(QStringLiteral("Arial"), 40, true));
    setDesignTextColor(LblScore, QColor(128, 0, 0));
    GameStatus->hide();
}

void GamePanel::buildGameGroup(QWidget *client) {
    GameGroup =
        named(new QGroupBox(QStringLiteral("Игра"), client), "GameGroup", 464, 48, 185, 321);

    GameTxt = named(new QLineEdit(GameGroup), "GameTxt", 8, 24, 161, 21);
    GameTxt->setFocusPolicy(Qt::ClickFocus);
    acceptOnlyCp1251Words(GameTxt);

    GameBtn = named(new TBitBtn(QString(), GameGroup), "GameBtn", 173, 28, 0, 13);
    GameBtn->setFocusPolicy(Qt::NoFocus);

    GameWords = named(new QPlainTextEdit(GameGroup), "GameWords", 8, 56, 169, 201);
    GameWords->setReadOnly(true);
    GameWords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GameWords->setFocusPolicy(Qt::ClickFocus);

    HintBtn =
        named(new TBitBtn(QStringLiteral("Подсказка"), GameGroup), "HintBtn", 8, 262, 169, 25);
    HintBtn->setToolTip(QStringLiteral("Открыть букву слова, которое ещё не названо (Ctrl+H); "
                                       "каждая буква стоит очко"));
    // Ctrl+H and a click leave the keys in the player's entry, as the game's button does.
    HintBtn->setFocusPolicy(Qt::NoFocus);
    LblHint = named(new QLabel(GameGroup), "LblHint", 8, 290, 169, 23);
    LblHint->setAlignment(Qt::AlignCenter);
    hideWhileOutOfSight(GameGroup);
}

void GamePanel::warn(const QString &text) {
    dialogs().messageBox(GameStatus->window(), text, QStringLiteral("Pelorin"), Icon::Warning,
                         Buttons::Ok);
}

bool GamePanel::ask(const QString &text, const QString &caption) {
    return dialogs().messageBox(GameStatus->window(), text, caption, Icon::Question,
                                Buttons::YesNo) == Answer::Yes;
}

void GamePanel::showGameScore() {
    LblScore->setText(QString::number(m_game.ComputerScore) + QLatin1Char(':') +
                      QString::number(m_game.PlayerScore));
}

// Idle to Running. A dictionary that cannot be read stops the start before any control
// changes (the error goes to the default report).
void GamePanel::BitBtn1Click() {
    const std::optional<std::int32_t> found =
        m_game.start(toCp1251Lossless(WordGame->text()), m_letters);
    if (!found) {
        warn(QStringLiteral("Введите слово"));
        WordGame->setFocus();
        return;
    }
    m_startedAt = history::isoUtcNow();
    LblHint->clear();
    GameGroup->setEnabled(true);
    BitBtn1->setDefault(false);
    WordGame->setReadOnly(true);
    BitBtn1->setEnabled(false);
    GiveUpBtn->setEnabled(true);
    GameBtn->setDefault(true);
    GameTxt->setFocus();
    m_results.showCount(*found);
}

// One turn: the player's word is tested, recorded and scored, then the computer answers.
// A word that is refused changes nothing; the entry keeps it, selected, for the next try.
void GamePanel::GameBtnClick() {
    const PlayerTurn turn = m_game.playerWord(toCp1251Lossless(GameTxt->text()));
    const QString word = shown(turn.word);

    switch (turn.outcome) {
    case TurnOutcome::NotBuildable:
        warn(QStringLiteral("Из слова ") + shown(m_game.GameSourceWord) +
             QStringLiteral(" нельзя составить слово ") + word);
        break;
    case TurnOutcome::Used:
        warn(QStringLiteral("Слово ") + word + QStringLiteral(" уже использовано"));
        break;
    case TurnOutcome::Unknown:
        if (m_game.dictionaryIsReadOnly()) {
            warn(QStringLiteral("Слова ") + word +
                 QStringLiteral(" нет в словаре. Этот словарь только для чтения: слова "
                                "добавляются в основной словарь (меню «Словарь», «Основной»)"));
            break;
        }
        if (!ask(QStringLiteral("Слова ") + word + QStringLiteral(" нет в словаре, добавить?"),
                 QStringLiteral("Незнакомое слово")))
            break;
        // The word goes into the dictionary. A failure to write the files ends the turn
        // here: nothing recorded or scored.
        if (m_game.confirmUnknownWord())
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
void GamePanel::showAcceptedWordAndAnswer(const QString &word) {
    GameWords->appendPlainText(word);
    // Read now, so a change of difficulty during a game takes effect from the next answer.
    const auto level = static_cast<GameLevel>(RadioDif->itemIndex());
    showGameScore();

    if (const std::optional<std::string> answer = m_game.computerAnswer(level)) {
        m_results.computerWords->appendPlainText(shown(*answer));
        showGameScore();
        // A hint about a word that either side has just named tells nothing any more.
        if (!m_game.hintIsOpen())
            LblHint->clear();
    } else {
        endOfGame();
    }
}

// The computer has no word left: the scores decide, and the player chooses between another
// game on the same source word and word-making mode.
void GamePanel::endOfGame() {
    QString question;
    switch (m_game.outcome()) {
    case GameOutcome::PlayerWins:
        question = QStringLiteral("Вы победили, игрем еще");
        break;
    case GameOutcome::Draw:
        question = QStringLiteral("Ничья, играем еще?");
        break;
    case GameOutcome::ComputerWins:
        question = QStringLiteral("Pelorin выиграл, играем еще?");
        break;
    }
    static constexpr history::GameEnd kEnds[] = {history::GameEnd::Won, history::GameEnd::Draw,
                                                 history::GameEnd::Lost};
    const Ending ending = takeEnding(kEnds[static_cast<int>(m_game.outcome())]);
    LblHint->clear();

    if (ask(question, QStringLiteral("Pelorin"))) {
        GameBtn->setDefault(false);
        m_results.computerWords->clear();
        GameTxt->clear();
        GameWords->clear();
        GameGroup->setEnabled(false);
        WordGame->setFocus();
        GiveUpBtn->setEnabled(false);
        BitBtn1->setEnabled(true);
        BitBtn1->setDefault(true);
        m_game.resetScores();
        LblScore->setText(QStringLiteral("0:0"));
        finishGame(ending);
        return;
    }
    GiveUpBtn->setEnabled(false);
    Q_EMIT wordMakingChosen();
    finishGame(ending);
}

// Running to Idle after a confirmation; the only way that makes the source word editable
// again once a game has been started.
void GamePanel::GiveUpBtnClick() {
    if (!ask(QStringLiteral("Вы уверены?"), QStringLiteral("Pelorin"))) {
        GameTxt->setFocus();
        // Also when the window gets the keys back only later (the question's window held
        // them), the next word typed replaces the old one.
        GameTxtEnter();
        return;
    }
    const Ending ending = takeEnding(history::GameEnd::GaveUp);
    LblHint->clear();
    GameWords->clear();
    m_results.computerWords->clear();
    GameTxt->clear();
    LblScore->setText(QStringLiteral("0:0"));
    m_game.resetScores();
    GameGroup->setEnabled(false);
    BitBtn1->setEnabled(true);
    WordGame->setReadOnly(false);
    WordGame->selectAll();
    WordGame->setFocus();
    BitBtn1->setDefault(true);
    GiveUpBtn->setEnabled(false);
    m_results.showCount(0);
    finishGame(ending);
}

// One more letter of a word not yet named, paid for at once; none when no word is left.
void GamePanel::HintBtnClick() {
    // Only during a game (the shortcut reaches the pane also while it is off-screen).
    if (!GameGroup->isEnabled() || !GiveUpBtn->isEnabled())
        return;
    const std::optional<GameHint> hint = m_game.hint();
    if (!hint) {
        LblHint->setText(QStringLiteral("Все слова названы"));
    } else {
        const QString word = shown(hint->word);
        const auto total = static_cast<int>(word.size());
        const auto open = static_cast<int>(hint->shown);
        LblHint->setText(word.left(open) + QString(total - open, QChar(0x00B7)) +
                         QStringLiteral(" (") + lettersCount(total) + QLatin1Char(')'));
        showGameScore();
    }
    GameTxt->setFocus();
}

QStringList GamePanel::levelNames() const {
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << RadioDif->item(i)->text().remove(QLatin1Char('&'));
    return names;
}

GamePanel::Ending GamePanel::takeEnding(history::GameEnd end) const {
    Ending e;
    e.review = m_game.review();
    history::GameRecord &r = e.record;
    r.startedAt = m_startedAt;
    r.endedAt = history::isoUtcNow();
    r.source = cp1251::toUtf8(m_game.GameSourceWord);
    r.level = std::clamp(RadioDif->itemIndex(), 0, 2);
    r.playerScore = m_game.PlayerScore;
    r.computerScore = m_game.ComputerScore;
    r.hints = e.review.hints;
    r.found = e.review.found;
    r.possible = e.review.possible;
    r.outcome = end;
    r.longestFound = cp1251::toUtf8(e.review.longestFound);
    return e;
}

void GamePanel::finishGame(const Ending &ending) {
    QString failure;
    try {
        history::AppendGame(history::historyFilePath(), ending.record);
    } catch (const history::HistoryError &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (ReadShowReview(settingsFilePath())) {
        if (!m_review)
            m_review = new GameReviewWindow(GameStatus->window());
        m_review->showReview(ending.review, levelNames().value(ending.record.level));
    }
    if (!failure.isEmpty())
        warn(QStringLiteral("Игра не записана в историю игр: ") + failure +
             QStringLiteral(". Прежние игры в ней сохранены."));
}

// The next key typed replaces the whole entry.
void GamePanel::GameTxtEnter() {
    GameTxt->selectAll();
}

} // namespace pelorin
