// pelorin-screenshots OUTDIR: runs the program's real start-up in the current directory and
// writes what the display shows of the splash window at each gauge step and of the main
// window in each mode, as PNG files in OUTDIR. Meant for a virtual display (scripts/screenshots);
// on a display-less platform the windows are rendered instead of grabbed.
#include "app/ListMenus.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "app/Unit2.h" // the about box
#include "app/Unit4.h"
#include "crossword/qt/CrosswordPanel.h"
#include "dictionary/qt/WordListModel.h"
#include "editor/qt/dic.h"
#include "game/qt/GamePanel.h"
#include "game/qt/GameReviewWindow.h"
#include "history/GameHistory.h"
#include "history/qt/StatisticsWindow.h"
#include "settings/qt/Unit5.h" // the options dialog
#include "widgets/Controls.h"
#include "wordmaking/qt/WordMakingPanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

namespace {

QString g_outDir;
int g_failures = 0;

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Writes `pm` as OUTDIR/name.png, or counts a failure.
void save(const QPixmap &pm, const QString &name) {
    const QString file = QDir(g_outDir).filePath(name + QStringLiteral(".png"));
    if (!pm.save(file)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
        ++g_failures;
        return;
    }
    std::printf("%s (%dx%d)\n", qPrintable(file), pm.width(), pm.height());
}

void shoot(QWidget &window, const QString &name) {
    QPixmap pm;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (QScreen *screen = window.screen())
            pm = screen->grabWindow(window.winId());
    }
    if (pm.isNull())
        pm = window.grab();
    save(pm, name);
}

// What the display shows of `area` (screen coordinates): a popup menu is a window of its
// own, so a window's grab would leave it out.
void shootArea(QWidget &window, const QRect &area, const QString &name) {
    QPixmap pm;
    if (QScreen *screen = window.screen()) {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            pm = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    }
    if (pm.isNull())
        pm = window.grab();
    save(pm, name);
}

void typeAndPress(QLineEdit *edit, const QString &text, QPushButton *button) {
    edit->setText(text);
    settle(100);
    button->click();
    settle(300);
}

// The main window at start and in word-making mode: the results of a search and the result
// list's context menu, as a right click on the third word opens it.
void shootWordMaking(TForm1 &form) {
    form.activateWindow();
    settle(500);
    shoot(form, QStringLiteral("main-1-start"));

    typeAndPress(form.wordMakingPanel().TxtRes, QStringLiteral("персона"),
                 form.wordMakingPanel().BeginSearch);
    shoot(form, QStringLiteral("main-2-wordmaking-results"));
    if (form.ListWordItems->count() > 2) {
        const QModelIndex third = form.ListWordItems->index(2);
        form.ListWord->setCurrentIndex(third);
        const QPoint at = form.ListWord->visualRect(third).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at,
                                form.ListWord->viewport()->mapToGlobal(at));
        QApplication::sendEvent(form.ListWord->viewport(), &click);
        settle(400);
        QMenu *menu = form.WordListMenus->ListWordMenu.menu;
        shootArea(form, form.frameGeometry().united(menu->geometry()),
                  QStringLiteral("main-2-list-menu"));
        menu->close();
        settle(100);
    }
}

// Crossword mode: a pattern's preview, then a pattern searched and the words found.
void shootCrossword(TForm1 &form) {
    form.MnuCrs->trigger();
    settle(100);
    form.crosswordPanel().CrsWrd->setText(QStringLiteral("к*со"));
    settle(300);
    shoot(form, QStringLiteral("main-3-crossword"));
    typeAndPress(form.crosswordPanel().CrsWrd, QStringLiteral("к?т*"),
                 form.crosswordPanel().BtnCross);
    shoot(form, QStringLiteral("main-crossword-results"));
}

// The game: its mode, then a source word started and three turns played at the easy level,
// whose short answers never take the player's words; then back to word making.
void shootGame(TForm1 &form) {
    form.MnuGame->trigger();
    settle(300);
    shoot(form, QStringLiteral("main-4-game"));
    form.gamePanel().RadioDif->setItemIndex(0);
    typeAndPress(form.gamePanel().WordGame, QStringLiteral("ПЕРСОНА"), form.gamePanel().BitBtn1);
    for (const char *word : {"перо", "спор", "роса"})
        typeAndPress(form.gamePanel().GameTxt, QString::fromUtf8(word), form.gamePanel().GameBtn);
    shoot(form, QStringLiteral("main-game-running"));

    form.MnuMake->trigger();
    settle(300);
    shoot(form, QStringLiteral("main-5-wordmaking-again"));
}

// The statistics before any game; a game with two hints, given up, and its review; then the
// statistics over a history of a few more games on several days.
void shootGameRecord(TForm1 &form) {
    form.MnuStats->trigger();
    settle(400);
    shoot(*form.statistics(), QStringLiteral("statistics-empty"));
    form.statistics()->close();

    form.MnuGame->trigger();
    settle(300);
    form.gamePanel().RadioDif->setItemIndex(0);
    typeAndPress(form.gamePanel().WordGame, QStringLiteral("ПЕРСОНА"), form.gamePanel().BitBtn1);
    for (const char *word : {"перо", "спор"})
        typeAndPress(form.gamePanel().GameTxt, QString::fromUtf8(word), form.gamePanel().GameBtn);
    TBitBtn *hint = form.gamePanel().HintBtn;
    hint->click();
    hint->click();
    settle(200);
    shoot(form, QStringLiteral("main-game-hint"));

    // "Вы уверены?": Yes, as soon as it is up.
    QTimer answer;
    answer.setInterval(100);
    QObject::connect(&answer, &QTimer::timeout, &form, [&answer] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            answer.stop();
            box->button(QMessageBox::Yes)->click();
        }
    });
    answer.start();
    form.gamePanel().GiveUpBtn->click();
    answer.stop();
    settle(500);
    if (QWidget *review = form.gamePanel().review())
        shoot(*review, QStringLiteral("game-review"));

    using pelorin::history::GameEnd;
    const struct {
        const char *day;
        const char *source;
        int level;
        GameEnd end;
        int found, possible;
        const char *longest;
    } games[] = {
        {"2026-12-27", "КОЛЕСО", 0, GameEnd::Won, 9, 21, "ЛЕСОК"},
        {"2026-12-28", "ЭЛЕКТРОСТАНЦИЯ", 2, GameEnd::Lost, 40, 310, "СТАНЦИЯ"},
        {"2026-12-29", "ПЕРСОНА", 1, GameEnd::Draw, 14, 58, "ПЕРСОН"},
        {"2026-12-30", "КАРТОФЕЛЬ", 1, GameEnd::Won, 31, 97, "ФОРЕЛЬ"},
        {"2026-12-31", "ПОЛКОВНИК", 2, GameEnd::GaveUp, 6, 64, "ПОЛК"},
        {"2027-01-01", "КОЛЕСО", 0, GameEnd::Won, 13, 21, "КОЛОС"},
    };
    for (const auto &g : games) {
        pelorin::history::GameRecord r;
        r.startedAt = std::string(g.day) + "T18:00:00Z";
        r.endedAt = std::string(g.day) + "T18:12:00Z";
        r.source = g.source;
        r.level = g.level;
        r.outcome = g.end;
        r.found = g.found;
        r.possible = g.possible;
        r.longestFound = g.longest;
        pelorin::history::AppendGame(pelorin::history::historyFilePath(), r);
    }
    form.MnuStats->trigger();
    settle(600);
    shoot(*form.statistics(), QStringLiteral("statistics"));
    form.statistics()->close();
    if (QWidget *review = form.gamePanel().review())
        review->close();
    form.MnuMake->trigger();
    settle(300);
}

// The mode menu, opened from the menu bar as a click would, and the same menu with the
// letter rule "Е и Ё — одна буква" switched the other way (and back afterwards).
void shootModeMenu(TForm1 &form) {
    form.MainMenu1->setActiveAction(form.N2->menuAction());
    settle(400);
    shootArea(form, form.frameGeometry(), QStringLiteral("main-6-menu"));
    form.N2->hide();
    settle(100);
    form.MnuYoAsE->trigger();
    form.MainMenu1->setActiveAction(form.N2->menuAction());
    settle(400);
    shootArea(form, form.frameGeometry(), QStringLiteral("main-6-menu-yo"));
    form.N2->hide();
    form.MnuYoAsE->trigger();
    settle(100);
}

// The save dialog of the found words, with its list of file types open. Looked for until it
// is up, however long it takes to open: left open, it would wait for an answer for ever.
void shootSaveDialog(TForm1 &form) {
    QTimer findDialog;
    findDialog.setInterval(100);
    QObject::connect(&findDialog, &QTimer::timeout, &form, [&findDialog] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        findDialog.stop();
        settle(300);
        shoot(*dialog, QStringLiteral("save-dialog"));
        if (auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
            types->showPopup();
            settle(300);
            shootArea(*dialog, dialog->frameGeometry().united(types->view()->window()->geometry()),
                      QStringLiteral("save-dialog-types"));
            types->hidePopup();
        }
        dialog->close();
    });
    findDialog.start();
    form.ToolButton5->click();
    findDialog.stop();
    settle(100);
}

// The loading notice the editor command shows until the editor is up, then the dictionary
// editor, opened by its command over the default dictionary, before and after adding a word.
void shootEditor(TForm1 &form, TSlovarFrm &editor) {
    form.loading->show();
    form.loading->raise();
    settle(200);
    shoot(form, QStringLiteral("main-7-loading-notice"));
    form.loading->hide();

    form.MnuEdit->trigger();
    editor.activateWindow();
    settle(500);
    shoot(editor, QStringLiteral("editor"));
    typeAndPress(editor.newword, QStringLiteral("кракозябрик"), editor.Addbutton);
    shoot(editor, QStringLiteral("editor-added"));
    editor.hide();
}

// The options dialog with its font list open, and the about box, each shot while it is the
// modal window.
void shootDialogs(TForm1 &form, pelorin::PelorinWindows &windows) {
    QTimer::singleShot(0, windows.FrmOptions.get(), [&windows] {
        settle(500);
        shoot(*windows.FrmOptions, QStringLiteral("options"));
        QComboBox *fonts = windows.FrmOptions->FontPicker;
        fonts->showPopup();
        settle(300);
        shootArea(*windows.FrmOptions,
                  windows.FrmOptions->frameGeometry().united(fonts->view()->window()->geometry()),
                  QStringLiteral("options-fonts"));
        fonts->hidePopup();
        windows.FrmOptions->reject();
    });
    form.MnuOptions->trigger();
    QTimer::singleShot(0, windows.AboutBox.get(), [&windows] {
        settle(500);
        shoot(*windows.AboutBox, QStringLiteral("about"));
        windows.AboutBox->reject();
    });
    form.N5->trigger();
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    g_outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    QDir().mkpath(g_outDir);

    pelorin::StartupHooks hooks;
    hooks.splashStep = [](TOKBottomDlg &splash, int step, pelorin::PelorinWindows &) {
        shoot(splash, QStringLiteral("splash-%1").arg(step * 25));
    };
    hooks.messageLoopStarted = [](pelorin::PelorinWindows &windows) {
        TForm1 &form = *windows.Form1;
        shootWordMaking(form);
        shootCrossword(form);
        shootGame(form);
        shootGameRecord(form);
        shootModeMenu(form);
        shootSaveDialog(form);
        shootEditor(form, *windows.SlovarFrm);
        shootDialogs(form, windows);
        form.Exit1->trigger();
    };
    const int rc = pelorin::RunPelorin(app, hooks);
    return rc != 0 ? rc : (g_failures ? 1 : 0);
}
