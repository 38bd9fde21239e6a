#pragma once

#include "dictionary/Dictionary.h"
#include "dictionary/LetterRules.h"
#include "dictionary/qt/ResultPane.h"
#include "game/WordGame.h"
#include "platform/qt/DialogService.h"
#include "settings/AppearanceSettings.h"
#include "settings/qt/AppearanceView.h"
#include "wordmaking/ComposeWords.h"

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListView;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TProgressBar;
class TStatusBar;
class TSlovarFrm;
class TFrmOptions;
class TAboutBox;
class TWildMatch; // crossword

namespace pelorin {
class CrosswordPanel;
class GamePanel;
class DictionaryMenu;
class ListMenus;
class LockWaitSign;
class WordListModel;
class StatisticsWindow;
class WordMakingPanel;
} // namespace pelorin

// The main window: three working modes (word making, crossword, the word game) on one fixed
// layout, one mode shown at a time, with the main menu, the tool bar, the status bar, the
// commands that save a word list, and the commands that open the other windows. Each mode is
// a panel of its own (wordmaking/qt, crossword/qt, game/qt) working on the window's values
// below. The window composes them: a mode command runs the window's own steps and the
// panels' parts (their enter() and leave()) in the command's order, and holds no panel's
// work itself.
//
// Creating the window runs FormCreate: the dictionary is read from the current directory.
// The window's own controls are public members named as in its design; each control, the
// panels' too, carries its name as objectName. A panel's controls are its members
// (wordMakingPanel().TxtRes), and the panels' handlers are forwarded under their names.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The windows the commands open; created after this one by the start-up.
    void setSlovarFrm(TSlovarFrm *window);
    void setFrmOptions(TFrmOptions *window) { m_frmOptions = window; }
    void setAboutBox(TAboutBox *window) { m_aboutBox = window; }

    // The six word boxes the appearance settings style (settings/AppearanceView.h).
    pelorin::WordBoxes wordBoxes() const;

    // True once FormCreate has asked the program to end (the dictionary was missing); the
    // start-up honours it when it would start the message loop.
    bool terminateRequested() const { return m_terminateRequested; }

    // The outer width, frame included, of the window as its layout has it (on a screen too
    // small for the window, the window itself is narrower and its layout scrolls). Without a frame
    // drawn by the system (no window manager) a single fixed border of 3 pixels on each side is
    // assumed.
    int outerWidth() const;
    // What the frame adds to the width, both sides together.
    virtual int frameAllowance() const;

    // Whether `button` is one of the window's default buttons at the moment.
    bool isDefaultButton(const QPushButton *button) const;

    // The panels of the three modes, made with the window and living as long.
    pelorin::WordMakingPanel &wordMakingPanel() const { return *m_wordMaking; }
    pelorin::CrosswordPanel &crosswordPanel() const { return *m_crossword; }
    pelorin::GamePanel &gamePanel() const { return *m_gamePanel; }
    // Where the user types in the mode shown (the panel's typing field).
    QWidget *typingField() const;

    // --- handlers ---
    void FormCreate();
    void MnuMakeClick();
    void MnuCrsClick();
    void MnuGameClick();
    void SwitchGameLayout(const QString &direction);
    void ToolButton5Click();
    void ToolButton10Click();
    void MnuEditClick();
    void MnuStatsClick();
    void MnuShowReviewClick();
    void MnuOptionsClick();
    void MnuYoAsEClick();
    void N5Click();
    void Exit1Click();

    // word making (wordmaking/qt/WordMakingPanel.h)
    void BeginSearchClick();
    void RadioAmountToClick();

    // crossword (crossword/qt/CrosswordPanel.h)
    void CrsWrdChange();
    void BtnCrossClick();

    // the game (game/qt/GamePanel.h)
    void BitBtn1Click();
    void GameBtnClick();
    void GiveUpBtnClick();
    void GameTxtEnter();

    // --- the values of the window's unit; they live from start-up to exit ---
    pelorin::Dictionary Dict;     // DictWords, DictLineCount and the two files
    pelorin::ComposeResult Found; // FoundWords, FoundCount, SourceLength
    // crossword: the wildcard matcher component, created with the crossword panel
    TWildMatch *WildMatch = nullptr;
    // the game: its rules and the state of the current game
    // (GameSourceWord, ComputerWords, UsedWords, ComputerScore, PlayerScore), playing on
    // Dict and Found; the game panel plays it (and resets both scores when the window widens
    // for the game).
    pelorin::WordGame Game{Dict, Found};
    // The draws of the middle level; the clock-seeded generator unless a test puts another
    // in (not owned; nullptr restores the clock-seeded one).
    void setGameRandom(pelorin::RandomSource *random) { Game.setRandom(random); }

    // The save dialog: its settings and the last chosen name, offered again next time. Its
    // first type writes code page 1251 with CR LF, the second (kUtf8SaveType) UTF-8 with LF.
    pelorin::DialogService::SaveRequest SVD;
    static constexpr int kUtf8SaveType = 2;

    // The context menus of ListWord, WordContainer and GameWords: copying, and the order of
    // ListWord (app/ListMenus.h).
    pelorin::ListMenus *WordListMenus = nullptr;
    // The «Словарь» submenu: which list the searches and the game read.
    pelorin::DictionaryMenu *DictMenu = nullptr;

    // appearance settings (settings/): the values read from the settings file at start-up
    // and applied to the word boxes then; the options dialog keeps its own copy.
    pelorin::AppearanceSettings AppearanceSettings;
    // How the three searches tell letters apart ("Е и Ё — одна буква"): read from the
    // settings file at start-up, changed and written by MnuYoAsE. A game keeps the rules it
    // started with.
    pelorin::LetterRules Letters;

    // --- controls ---
    QMenuBar *MainMenu1 = nullptr;
    QMenu *N1 = nullptr;
    QMenu *N2 = nullptr;
    QMenu *N3 = nullptr;
    // «Сохранить список…» and «Сохранить слова игрока…»: the two tool-bar save commands
    // by keyboard (Ctrl+S, Ctrl+Shift+S), also in the lists' own menus (app/DesktopAids.h).
    QAction *MnuSaveList = nullptr;
    QAction *MnuSavePlayerWords = nullptr;
    QAction *Exit1 = nullptr;
    QAction *MnuCrs = nullptr;
    QAction *MnuMake = nullptr;
    QAction *MnuGame = nullptr;
    QAction *N4 = nullptr;
    QAction *MnuEdit = nullptr;
    QAction *MnuStats = nullptr;
    QAction *MnuShowReview = nullptr; // shows and sets [Game] ShowReview, as the review's box
    QAction *N6 = nullptr;
    QAction *MnuOptions = nullptr;
    QAction *MnuYoAsE = nullptr;
    QAction *N5 = nullptr;

    // The statistics window, once shown.
    pelorin::StatisticsWindow *statistics() const { return m_statistics; }

    QFrame *CoolBar1 = nullptr;
    QWidget *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QToolButton *ToolButton3 = nullptr;
    QToolButton *ToolButton5 = nullptr;
    QToolButton *ToolButton10 = nullptr;
    QToolButton *ToolButton7 = nullptr;
    QToolButton *ToolButton9 = nullptr;

    QGroupBox *ReadyWordsFrame = nullptr;
    QListView *ListWord = nullptr;
    pelorin::WordListModel *ListWordItems = nullptr;
    QPlainTextEdit *WordContainer = nullptr;
    TProgressBar *ProgressBar = nullptr;

    TStatusBar *Status = nullptr;
    QLabel *loading = nullptr;

Q_SIGNALS:
    // Exit1Click and closing the window: the program is to end now.
    void programEndRequested();
    // One step of SwitchGameLayout, after the window took the new outer width and repainted.
    void layoutStep(int outerWidth);
    // The game has added `word` (upper case) to the dictionary's files.
    void wordAddedToDictionary(const std::string &word);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void buildToolBar(QWidget *client);
    void buildResultsPane(QWidget *client);
    void buildPanels(QWidget *client);
    void buildStatusBar(QWidget *client);
    void connectHandlers();
    // The settings step of FormCreate: reads the settings file and applies it to the word
    // boxes (settings/qt/MainWindowSettings.h).
    void ApplyStartupSettings();
    // Says when the dictionary cannot be searched as it is: another encoding, LF line ends.
    void warnAboutUnsearchableList();
    void warnAboutEncoding();
    void warnAboutLineEnds();
    // The letter rules from the settings file, shown by MnuYoAsE's check.
    void ReadLetterSettings();

    int menuHeight() const;
    void fitLayout(int clientWidth);
    void setOuterWidth(int outer);
    void mirrorModeButtons();
    void enterListMode(const QAction *mode);
    void saveLines(const std::vector<std::string> &lines, int filterIndex = 1);
    void saveMemo(const QPlainTextEdit &memo, int filterIndex);

    // Keyboard handling of the window: menu shortcuts before the focused control, Enter for
    // the default button, Esc for the cancel button.
    bool isMenuShortcut(const QKeyEvent &key) const;

    QWidget *m_client = nullptr;
    // Around the client area: scrolls it where the screen is too small for the window.
    QWidget *m_scroller = nullptr;
    std::vector<QAction *> m_shortcutActions;
    TSlovarFrm *m_slovarFrm = nullptr;
    TFrmOptions *m_frmOptions = nullptr;
    TAboutBox *m_aboutBox = nullptr;
    bool m_terminateRequested = false;
    // The result list, the computer's words, the progress bar and the count, which the
    // panels fill.
    pelorin::ResultPane m_results;
    // The panels, children of the client area; each owns its controls and handlers.
    pelorin::WordMakingPanel *m_wordMaking = nullptr;
    pelorin::CrosswordPanel *m_crossword = nullptr;
    pelorin::GamePanel *m_gamePanel = nullptr;
    // The wait cursor and "Словарь занят…" in status panel 2 while a write of the
    // dictionary's files waits for another program's lock.
    std::unique_ptr<pelorin::LockWaitSign> m_lockWaitSign;
    pelorin::StatisticsWindow *m_statistics = nullptr; // made at its first showing
};
