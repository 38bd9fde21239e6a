#include "app/Unit1.h"

#include "platform/DictionaryLines.h"

#include "app/DesktopAids.h"
#include "app/DictionaryMenu.h"
#include "app/ListMenus.h"
#include "app/Unit2.h"
#include "crossword/qt/CrosswordPanel.h"
#include "crossword/qt/WildMatch.h"
#include "dictionary/qt/WordListModel.h"
#include "editor/qt/dic.h"
#include "game/qt/GamePanel.h"
#include "history/qt/StatisticsWindow.h"
#include "platform/InOutError.h"
#include "platform/ListFile.h"
#include "platform/Utf8List.h"
#include "platform/qt/ErrorReport.h"
#include "platform/qt/KeyboardLayout.h"
#include "platform/qt/QtText.h"
#include "settings/AppearanceSettings.h"
#include "settings/GameSettings.h"
#include "settings/qt/MainWindowSettings.h"
#include "settings/qt/Unit5.h"
#include "widgets/Accessible.h"
#include "widgets/Controls.h"
#include "widgets/DefaultButton.h"
#include "widgets/Fonts.h"
#include "widgets/LockWaitSign.h"
#include "widgets/MemoLines.h"
#include "widgets/Pictures.h"
#include "widgets/WindowPlacement.h"
#include "wordmaking/qt/WordMakingPanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {

// The frame of a window with a single fixed border, when the system draws none.
constexpr int kAssumedBorder = 3;

// The client area: the tool-bar band and the status bar follow its width.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;
    QWidget *band = nullptr;
    QWidget *status = nullptr;

protected:
    void resizeEvent(QResizeEvent *) override {
        if (band)
            band->setGeometry(0, 0, width(), band->height());
        if (status)
            status->setGeometry(0, status->y(), width(), status->height());
    }
};

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent) {
    pelorin::installAccessibility();
    pelorin::installFontSubstitutions();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pelorin 4 - beta"));
    setWindowIcon(pelorin::pictures::windowIcon());
    setToolTip(QStringLiteral("Pelorin"));
    setFont(pelorin::windowFont());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    SVD.title = QStringLiteral("Сохранить файл");
    SVD.filter = QStringLiteral("Текстовый файл|*.txt");
    SVD.defaultSuffix = QStringLiteral("*.txt");
    SVD.confirmOverwrite = true;
    SVD.moreFilters = QStringLiteral("Текстовый файл UTF-8|*.txt");

    buildMenu();
    auto *client = new ClientArea;
    client->setObjectName(QStringLiteral("ClientArea"));
    m_client = client;
    buildToolBar(client);
    buildResultsPane(client);
    buildPanels(client);
    buildStatusBar(client);
    m_results = {ListWord, ListWordItems, WordContainer, ProgressBar, Status};
    client->band = CoolBar1;
    client->status = Status;
    m_scroller = pelorin::scrollWhenTooLarge(this, client);
    WordListMenus = new pelorin::ListMenus(
        {ListWord, ListWordItems, WordContainer, m_gamePanel->GameWords},
        [this] { return typingField(); }, this);
    DictMenu = new pelorin::DictionaryMenu(N2, N6, Dict, this,
                                           pelorin::InstalledListsFolder() / "Words-full.txt",
                                           [this] { warnAboutUnsearchableList(); });
    pelorin::addDesktopAids({ToolButton1, ToolButton2, ToolButton3, ToolButton5, ToolButton10,
                             ToolButton7, ToolButton9},
                            m_results);
    pelorin::addSaveCommands(MnuSaveList, ToolButton5, MnuSavePlayerWords, ToolButton10,
                             *WordListMenus);
    m_lockWaitSign = std::make_unique<pelorin::LockWaitSign>(Status, 2);

    move(196, 108);
    fitLayout(457);

    connectHandlers();
    qApp->installEventFilter(this);

    // The window starts in word making, the panel shown; FormCreate disables its command.
    m_wordMaking->enter();
    pelorin::guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

// The height the window's layout gives the menu bar at the current width.
int TForm1::menuHeight() const {
    MainMenu1->ensurePolished();
    const int w = std::max(width(), MainMenu1->minimumWidth());
    int h = MainMenu1->heightForWidth(w);
    if (h < 0)
        h = MainMenu1->sizeHint().height();
    return std::max(h, MainMenu1->minimumSizeHint().height());
}

// The client area below the menu is always 393 pixels high; the menu's height is known for
// certain only once the window is polished, just before it is first shown.
void TForm1::showEvent(QShowEvent *event) {
    fitLayout(m_client->width());
    QMainWindow::showEvent(event);
}

// The window takes the layout's size, `clientWidth` by 393 below the menu. A screen too
// small for it (a large scale factor) gets a window as large as it has room for, at its top
// left, and the layout scrolls inside it.
void TForm1::fitLayout(int clientWidth) {
    m_client->setFixedSize(clientWidth, 393);
    const QSize design(clientWidth, menuHeight() + 393);
    const QSize fitted = pelorin::fittedWindowSize(
        this, design, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    setFixedSize(fitted);
    if (fitted != design)
        pelorin::moveOntoScreen(this);
}

void TForm1::connectHandlers() {
    pelorin::connectGuarded(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    pelorin::connectGuarded(MnuCrs, &QAction::triggered, this, &TForm1::MnuCrsClick);
    pelorin::connectGuarded(MnuMake, &QAction::triggered, this, &TForm1::MnuMakeClick);
    pelorin::connectGuarded(MnuGame, &QAction::triggered, this, &TForm1::MnuGameClick);
    pelorin::connectGuarded(MnuEdit, &QAction::triggered, this, &TForm1::MnuEditClick);
    pelorin::connectGuarded(MnuStats, &QAction::triggered, this, &TForm1::MnuStatsClick);
    pelorin::connectGuarded(MnuShowReview, &QAction::triggered, this, &TForm1::MnuShowReviewClick);
    // The review's own check box may have changed the setting since the menu was last open.
    connect(N2, &QMenu::aboutToShow, this, [this] {
        MnuShowReview->setChecked(pelorin::ReadShowReview(pelorin::settingsFilePath()));
    });
    pelorin::connectGuarded(MnuOptions, &QAction::triggered, this, &TForm1::MnuOptionsClick);
    pelorin::connectGuarded(MnuYoAsE, &QAction::triggered, this, &TForm1::MnuYoAsEClick);
    pelorin::connectGuarded(N5, &QAction::triggered, this, &TForm1::N5Click);
    pelorin::connectGuarded(MnuSaveList, &QAction::triggered, this, &TForm1::ToolButton5Click);
    pelorin::connectGuarded(MnuSavePlayerWords, &QAction::triggered, this,
                            &TForm1::ToolButton10Click);

    pelorin::connectGuarded(ToolButton1, &QToolButton::clicked, this, &TForm1::MnuCrsClick);
    pelorin::connectGuarded(ToolButton2, &QToolButton::clicked, this, &TForm1::MnuGameClick);
    pelorin::connectGuarded(ToolButton3, &QToolButton::clicked, this, &TForm1::MnuMakeClick);
    pelorin::connectGuarded(ToolButton5, &QToolButton::clicked, this, &TForm1::ToolButton5Click);
    pelorin::connectGuarded(ToolButton10, &QToolButton::clicked, this, &TForm1::ToolButton10Click);
    pelorin::connectGuarded(ToolButton7, &QToolButton::clicked, this, &TForm1::N5Click);
    pelorin::connectGuarded(ToolButton9, &QToolButton::clicked, this, &TForm1::Exit1Click);

    // The panels' handlers are the panels' own; at the end of a game the player may choose
    // word making.
    pelorin::connectGuarded(m_gamePanel, &pelorin::GamePanel::wordMakingChosen, this,
                            &TForm1::MnuMakeClick);
    connect(m_gamePanel, &pelorin::GamePanel::wordAddedToDictionary, this,
            &TForm1::wordAddedToDictionary);
}

// The panels between the result pane and the status bar, in the window's order of controls.
void TForm1::buildPanels(QWidget *client) {
    m_wordMaking = new pelorin::WordMakingPanel(client, Dict, Found, Letters, m_results);
    // The matcher the search asks: owned by the window, with its default properties.
    WildMatch = new TWildMatch(this);
    WildMatch->setObjectName(QStringLiteral("WildMatch"));
    m_crossword = new pelorin::CrosswordPanel(client, Dict, *WildMatch, Letters, m_results);
    m_gamePanel = new pelorin::GamePanel(client, Game, Letters, m_results);
}

void TForm1::BeginSearchClick() {
    m_wordMaking->BeginSearchClick();
}

void TForm1::RadioAmountToClick() {
    m_wordMaking->RadioAmountToClick();
}

void TForm1::CrsWrdChange() {
    m_crossword->CrsWrdChange();
}

void TForm1::BtnCrossClick() {
    m_crossword->BtnCrossClick();
}

void TForm1::BitBtn1Click() {
    m_gamePanel->BitBtn1Click();
}

void TForm1::GameBtnClick() {
    m_gamePanel->GameBtnClick();
}

void TForm1::GiveUpBtnClick() {
    m_gamePanel->GiveUpBtnClick();
}

void TForm1::GameTxtEnter() {
    m_gamePanel->GameTxtEnter();
}

void TForm1::setSlovarFrm(TSlovarFrm *window) {
    m_slovarFrm = window;
    if (!window)
        return;
    connect(window, &TSlovarFrm::shown, loading, &QWidget::hide);
    pelorin::keepAboveOwner(window, this);
    // The editor's own saves wait for the lock too: the sign's text then stands in its
    // status bar, in the current word's panel.
    m_lockWaitSign->addPanel(window->Status, 3);
    // The two windows that write the dictionary's files keep in step: a word the game adds
    // shows in the open editor, and what the editor saves is read as a game start reads it.
    connect(this, &TForm1::wordAddedToDictionary, window, [window](const std::string &word) {
        pelorin::guarded([&] { window->takeAddedWord(word); });
    });
    connect(window, &TSlovarFrm::saved, this,
            [this] { pelorin::guarded([this] { pelorin::LoadDictionary(Dict); }); });
}

// --- start-up ---

void TForm1::FormCreate() {
    pelorin::KeyboardLayout::instance().activateRussian();
    try {
        DictMenu->readAtStartUp();
        warnAboutUnsearchableList();
        MnuMake->setEnabled(false);
        ToolButton3->setEnabled(MnuMake->isEnabled());
        ApplyStartupSettings();
        WordListMenus->readOrder();
        ReadLetterSettings();
    } catch (const pelorin::InOutError &) {
        pelorin::dialogs().messageBox(
            this, QStringLiteral("Словарь не найден, Pelorin завершает работу!"),
            QStringLiteral("Ошибка"), pelorin::DialogService::Icon::Error,
            pelorin::DialogService::Buttons::Ok);
        m_terminateRequested = true;
    }
    pelorin::EnsureSendFile(Dict);
}

void TForm1::warnAboutUnsearchableList() {
    warnAboutEncoding();
    warnAboutLineEnds();
}

// A dictionary that breaks its lines with LF alone reads as one line, and every search finds
// nothing in it: the user hears why and how to mend it.
void TForm1::warnAboutLineEnds() {
    if (!pelorin::textfile::breaksLinesWithLfOnly(
            std::string_view(Dict.DictWords.bytes()).substr(0, 1 << 16)))
        return;
    pelorin::dialogs().messageBox(
        this,
        QStringLiteral("В словаре %1 строки разделены LF без CR, а Pelorin читает словарь по "
                       "строкам CR LF: в нём ничего не найдётся. Сохраните его с концами строк "
                       "CR LF (в терминале: sed -i 's/$/\\r/' %1).")
            .arg(QString::fromStdString(Dict.wordsFile.string())),
        QStringLiteral("Pelorin 4"), pelorin::DialogService::Icon::Warning,
        pelorin::DialogService::Buttons::Ok);
}

// A dictionary in UTF-8 (a list of the user's own, saved by today's editors) is read in the
// code page all the same, and none of its words is ever found: the user hears why.
void TForm1::warnAboutEncoding() {
    const QString encoding =
        pelorin::otherEncodingOf(std::string_view(Dict.DictWords.bytes()).substr(0, 1 << 16));
    if (encoding.isEmpty())
        return;
    pelorin::dialogs().messageBox(
        this,
        QStringLiteral("Словарь %1 похож на текст в кодировке %2, а Pelorin читает словарь в "
                       "кодировке Windows-1251: слова из него не найдутся. Сохраните его в "
                       "кодировке Windows-1251.")
            .arg(QString::fromStdString(Dict.wordsFile.string()), encoding),
        QStringLiteral("Pelorin 4"), pelorin::DialogService::Icon::Warning,
        pelorin::DialogService::Buttons::Ok);
}

// --- settings ---

// The settings step of the window's creation, after the dictionary has been loaded.
void TForm1::ApplyStartupSettings() {
    AppearanceSettings = pelorin::applyStartupAppearance(wordBoxes());
}

pelorin::WordBoxes TForm1::wordBoxes() const {
    return {ListWord,
            WordContainer,
            m_wordMaking->TxtRes,
            m_gamePanel->WordGame,
            m_gamePanel->GameTxt,
            m_gamePanel->GameWords};
}

void TForm1::ReadLetterSettings() {
    Letters = pelorin::readLetterSettings(MnuYoAsE);
}

void TForm1::MnuYoAsEClick() {
    pelorin::takeLetterSettings(MnuYoAsE, Letters);
}

// --- modes ---

void TForm1::mirrorModeButtons() {
    ToolButton1->setEnabled(MnuCrs->isEnabled());
    ToolButton2->setEnabled(MnuGame->isEnabled());
    ToolButton3->setEnabled(MnuMake->isEnabled());
}

bool TForm1::isDefaultButton(const QPushButton *button) const {
    return button && button->isDefault();
}

QWidget *TForm1::typingField() const {
    if (!m_gamePanel->GameStatus->isHidden())
        return m_gamePanel->typingField();
    if (!m_crossword->CrsFrm->isHidden())
        return m_crossword->typingField();
    return m_wordMaking->typingField();
}

// The window's first steps of the two list modes: the game's item off while the window
// narrows, the result list emptied and shown in place of the computer's words, the mode
// items with `mode` off, and the save hint.
void TForm1::enterListMode(const QAction *mode) {
    MnuGame->setEnabled(false);
    m_results.clear();
    SwitchGameLayout(QStringLiteral("decrice"));
    WordContainer->hide();
    ListWord->show();
    MnuGame->setEnabled(true);
    MnuMake->setEnabled(mode != MnuMake);
    MnuCrs->setEnabled(mode != MnuCrs);
    mirrorModeButtons();
    ToolButton5->setToolTip(QStringLiteral("Сохранить готовые слова"));
}

// After the window's steps the panel entered goes first, so that the focus moves to it
// before the panel that had it hides; the panels' steps touch only their own controls.
void TForm1::MnuMakeClick() {
    enterListMode(MnuMake);
    WordContainer->clear();
    m_wordMaking->enter();
    m_crossword->leave();
    m_gamePanel->leave();
}

void TForm1::MnuCrsClick() {
    enterListMode(MnuCrs);
    WordContainer->clear();
    m_crossword->enter();
    m_wordMaking->leave();
    m_gamePanel->leave();
}

void TForm1::MnuGameClick() {
    WordContainer->clear();
    m_gamePanel->enterBeforeWidening();
    m_results.clear();
    SwitchGameLayout(QStringLiteral("Increse"));
    WordContainer->show();
    ListWord->hide();
    MnuGame->setEnabled(false);
    MnuCrs->setEnabled(true);
    MnuMake->setEnabled(true);
    mirrorModeButtons();
    ToolButton5->setToolTip(QStringLiteral("Сохранить слова компьютера"));
    m_crossword->leave();
    m_wordMaking->leave();
    WordContainer->clear();
    m_gamePanel->enter();
}

int TForm1::frameAllowance() const {
    const int frame = frameGeometry().width() - geometry().width();
    return frame > 0 ? frame : 2 * kAssumedBorder;
}

int TForm1::outerWidth() const {
    // The layout's width: the window's own, unless the screen is too small for it.
    return m_client->width() + frameAllowance();
}

void TForm1::setOuterWidth(int outer) {
    fitLayout(outer - frameAllowance());
}

void TForm1::SwitchGameLayout(const QString &direction) {
    int w = outerWidth();
    if (direction == QLatin1String("Increse")) {
        do {
            w += 5;
            setOuterWidth(w);
            repaint();
            Q_EMIT layoutStep(w);
        } while (!(w > 653));
        ReadyWordsFrame->setTitle(QStringLiteral("Слова компьютера"));
        ToolButton10->setEnabled(true);
        m_gamePanel->widened();
    } else {
        // The narrow window's client width is 457 under any frame: the 5-pixel steps stop
        // there, and a frame thinner than the classic one (the steps then end above it)
        // gets one last, shorter step.
        const int narrow = 457 + frameAllowance();
        while (w > narrow) {
            w = w > 465 ? std::max(w - 5, narrow) : narrow;
            setOuterWidth(w);
            repaint();
            Q_EMIT layoutStep(w);
        }
        ReadyWordsFrame->setTitle(QStringLiteral("Готовые слова"));
        ToolButton10->setEnabled(false);
        m_gamePanel->narrowed();
        Status->setPanelText(1, QStringLiteral("0"));
    }
}

// --- saving ---

void TForm1::saveLines(const std::vector<std::string> &lines, int filterIndex) {
    const std::string path = QFile::encodeName(SVD.initialName).toStdString();
    if (filterIndex == kUtf8SaveType)
        pelorin::textfile::writeListUtf8(std::filesystem::path(path), lines);
    else
        pelorin::textfile::writeList(std::filesystem::path(path), lines);
}

void TForm1::saveMemo(const QPlainTextEdit &memo, int filterIndex) {
    const QStringList shown = pelorin::memoLines(memo);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(shown.size()));
    for (const QString &line : shown)
        lines.push_back(pelorin::toCp1251Lossless(line));
    saveLines(lines, filterIndex);
}

void TForm1::ToolButton5Click() {
    const auto chosen = pelorin::dialogs().getSaveFile(this, SVD);
    if (!chosen || chosen->fileName.isEmpty())
        return;
    SVD.initialName = chosen->fileName;
    if (!WordContainer->isHidden()) {
        saveMemo(*WordContainer, chosen->filterIndex);
        return;
    }
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(ListWordItems->count()));
    for (int row = 0; row < ListWordItems->count(); ++row)
        lines.emplace_back(ListWordItems->word(row)); // in the order shown
    saveLines(lines, chosen->filterIndex);
}

void TForm1::ToolButton10Click() {
    const auto chosen = pelorin::dialogs().getSaveFile(this, SVD);
    if (!chosen || chosen->fileName.isEmpty())
        return;
    SVD.initialName = chosen->fileName;
    saveMemo(*m_gamePanel->GameWords, chosen->filterIndex);
}

// --- other windows and the end ---

void TForm1::MnuEditClick() {
    if (!m_slovarFrm)
        return;
    if (m_slovarFrm->isVisible()) {
        // The editor is open already: its show handling will not run again, so no notice.
        m_slovarFrm->raise();
        m_slovarFrm->activateWindow();
        return;
    }
    loading->show();
    loading->raise();
    loading->repaint();
    m_slovarFrm->show();
}

void TForm1::MnuStatsClick() {
    if (!m_statistics) {
        m_statistics = new pelorin::StatisticsWindow(this, m_gamePanel->levelNames());
    }
    if (m_statistics->isVisible())
        m_statistics->refresh();
    else
        m_statistics->show();
    m_statistics->raise();
    m_statistics->activateWindow();
}

// A player who turned the review off in its window turns it on again here.
void TForm1::MnuShowReviewClick() {
    pelorin::WriteShowReview(pelorin::settingsFilePath(), MnuShowReview->isChecked());
}

void TForm1::MnuOptionsClick() {
    if (m_frmOptions)
        m_frmOptions->exec();
}

void TForm1::N5Click() {
    if (m_aboutBox)
        m_aboutBox->exec();
}

void TForm1::Exit1Click() {
    Q_EMIT programEndRequested();
}

void TForm1::closeEvent(QCloseEvent *event) {
    event->accept();
    Q_EMIT programEndRequested();
}

// --- keyboard ---

bool TForm1::isMenuShortcut(const QKeyEvent &key) const {
    const QKeySequence pressed(key.keyCombination());
    for (const QAction *a : m_shortcutActions) {
        if (a->shortcut() == pressed)
            return true;
    }
    return false;
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);

    // Menu shortcuts win over the focused control (a line edit would take Ctrl+C for
    // copying), and the key of a disabled command is swallowed, not handed to the control.
    if (isMenuShortcut(*key)) {
        if (type == QEvent::ShortcutOverride) {
            key->ignore();
            return true;
        }
        key->accept();
        return true;
    }
    if (type != QEvent::KeyPress || qobject_cast<QMenuBar *>(widget))
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;

    if (pelorin::isPlainEnter(*key)) {
        // Elsewhere than on a button, the mode's default button: the first of them that
        // could take the focus.
        if (pelorin::pressDefaultButton(widget, {m_wordMaking->BeginSearch, m_crossword->BtnCross,
                                                 m_gamePanel->BitBtn1, m_gamePanel->GameBtn})) {
            key->accept();
            return true;
        }
        return false;
    }
    QPushButton *cancel = m_gamePanel->GiveUpBtn;
    if (key->key() == Qt::Key_Escape && cancel->isEnabled() && cancel->isVisibleTo(this)) {
        key->accept();
        cancel->click();
        return true;
    }
    return false;
}
