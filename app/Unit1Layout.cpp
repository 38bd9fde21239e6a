// The fixed layout of the main window: places and sizes in pixels relative to the parent,
// never scaled; the client area (below the menu) is 457 x 393 in the narrow window.
#include "app/Unit1.h"

#include "dictionary/qt/WordListModel.h"
#include "platform/qt/KeyboardLayout.h"
#include "widgets/Controls.h"
#include "widgets/Fonts.h"
#include "widgets/Pictures.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

using pelorin::pixelFont;

namespace {

// Builds the main window's menu, tool-bar band, results pane and status bar, and keeps the
// controls in members of the form. The build methods create and configure but connect no signals,
// so an action or button does nothing until it is wired up. The menu belongs to the form itself,
// while the other three methods place their widgets inside the `client` they are given. Siblings
// stack in creation order, so the results pane has to be built before the status bar method adds
// the loading notice that overlaps it.
const QColor kRed(255, 0, 0);

// The tool-bar band: its background picture stretched over its whole width.
class BandFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // One column of pixels at the current height is enough, since drawPixmap stretches it
        // sideways to fill rect(). The base paintEvent is not called, so a frame style set on the
        // band would not show.
        p.drawPixmap(rect(), pelorin::pictures::bandBackground(QSize(1, height())));
    }
};

// A separator of the flat tool bar: 8 pixels wide with an etched line in the middle.
class ToolSeparator : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // At the width of 8 this gives x = 3: the dark line runs at 3 and the light one beside it
        // at 4, which looks like a groove. With a height of 38 both run from 3 to 34, leaving 3
        // pixels free above and below.
        const int x = width() / 2 - 1;
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(x, 3, x, height() - 4);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(x + 1, 3, x + 1, height() - 4);
    }
};

} // namespace

void TForm1::buildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    // Makes a command with a shortcut. The form owns the action, and m_shortcutActions collects
    // it; entries added with QMenu::addAction below have no shortcut and stay out of that list.
    auto item = [this](QMenu *menu, const char *name, const QString &caption,
                       const QKeySequence &key) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        menu->addAction(a);
        addAction(a); // its shortcut works whether or not the menu is open
        m_shortcutActions.push_back(a);
        return a;
    };
    auto separator = [](QMenu *menu, const char *name) {
        QAction *a = menu->addSeparator();
        a->setObjectName(QLatin1String(name));
        return a;
    };

    N1 = MainMenu1->addMenu(QStringLiteral("&Файл"));
    N1->setObjectName(QStringLiteral("N1"));
    MnuSaveList = item(N1, "MnuSaveList", QStringLiteral("Сохранить список…"),
                       QKeySequence(Qt::CTRL | Qt::Key_S));
    MnuSavePlayerWords = item(N1, "MnuSavePlayerWords", QStringLiteral("Сохранить слова игрока…"),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Starts disabled, as does its tool-bar twin ToolButton10; a disabled action ignores its
    // shortcut too, so both have to be switched together.
    MnuSavePlayerWords->setEnabled(false);
    separator(N1, "N8");
    Exit1 = item(N1, "Exit1", QStringLiteral("Выход"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    Exit1->setIcon(pelorin::pictures::exitProgram());

    N2 = MainMenu1->addMenu(QStringLiteral("&Режим работы"));
    N2->setObjectName(QStringLiteral("N2"));
    MnuCrs = item(N2, "MnuCrs", QStringLiteral("&Кроссворд"), QKeySequence(Qt::CTRL | Qt::Key_C));
    MnuMake = item(N2, "MnuMake", QStringLiteral("&Составление слов"),
                   QKeySequence(Qt::CTRL | Qt::Key_W));
    MnuGame = item(N2, "MnuGame", QStringLiteral("&Игра"), QKeySequence(Qt::CTRL | Qt::Key_G));
    N4 = separator(N2, "N4");
    MnuEdit = item(N2, "MnuEdit", QStringLiteral("&Редактирование словаря..."),
                   QKeySequence(Qt::CTRL | Qt::Key_E));
    MnuStats = N2->addAction(QStringLiteral("Статистика"));
    MnuStats->setObjectName(QStringLiteral("MnuStats"));
    MnuShowReview = N2->addAction(QStringLiteral("Итоги после игры"));
    MnuShowReview->setObjectName(QStringLiteral("MnuShowReview"));
    MnuShowReview->setCheckable(true);
    N6 = separator(N2, "N6");
    MnuOptions =
        item(N2, "MnuOptions", QStringLiteral("Настройка..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    MnuYoAsE = N2->addAction(QStringLiteral("Е и Ё — одна буква"));
    MnuYoAsE->setObjectName(QStringLiteral("MnuYoAsE"));
    MnuYoAsE->setCheckable(true);

    N3 = MainMenu1->addMenu(QStringLiteral("По&мощь"));
    N3->setObjectName(QStringLiteral("N3"));
    N5 = item(N3, "N5", QStringLiteral("&О программе"), QKeySequence(Qt::Key_F1));
    N5->setIcon(pelorin::pictures::about());
}

void TForm1::buildToolBar(QWidget *client) {
    CoolBar1 = named(new BandFrame(client), "CoolBar1", 0, 0, 457, 46);
    // A plain widget paints no background of its own, so the band's picture shows between and
    // behind the flat buttons.
    ToolBar1 = named(new QWidget(CoolBar1), "ToolBar1", 9, 2, 440, 38);

    // The running left edge, shared by both lambdas: a button moves it by 39 and a separator by 8,
    // so the order of the calls is the order on screen. The first three buttons stand at 0, 39 and
    // 78, the separator at 117 and ToolButton5 at 125; the last button ends at 297 of the 440
    // pixels.
    int x = 0;
    auto button = [&](const char *name, const QString &hint, const QIcon &icon) {
        auto *b = named(new QToolButton(ToolBar1), name, x, 0, 39, 38);
        b->setAutoRaise(true);
        b->setIconSize(QSize(32, 32));
        b->setIcon(icon);
        b->setToolTip(hint);
        // A click leaves the keyboard focus where it was, and Tab passes the buttons by.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        x += 39;
        return b;
    };
    auto separator = [&](const char *name) {
        named(new ToolSeparator(ToolBar1), name, x, 0, 8, 38);
        x += 8;
    };

    ToolButton1 = button("ToolButton1", QStringLiteral("Решение кроссвордов"),
                         pelorin::pictures::crossword());
    ToolButton2 =
        button("ToolButton2", QStringLiteral("Играем в слова"), pelorin::pictures::game());
    ToolButton3 =
        button("ToolButton3", QStringLiteral("Составление слов"), pelorin::pictures::makeWords());
    separator("ToolButton4");
    ToolButton5 = button("ToolButton5", QStringLiteral("Сохранить готовые слова"),
                         pelorin::pictures::saveWords());
    ToolButton10 = button("ToolButton10", QStringLiteral("Сохранить слова игрока"),
                          pelorin::pictures::savePlayerWords());
    ToolButton10->setEnabled(false);
    separator("ToolButton6");
    ToolButton7 = button("ToolButton7", QStringLiteral("О программе"), pelorin::pictures::about());
    separator("ToolButton8");
    ToolButton9 =
        button("ToolButton9", QStringLiteral("Выход :("), pelorin::pictures::exitProgram());
}

void TForm1::buildResultsPane(QWidget *client) {
    ReadyWordsFrame = named(new QGroupBox(QStringLiteral("Готовые слова"), client),
                            "ReadyWordsFrame", 0, 48, 185, 321);

    ListWord = named(new QListView(ReadyWordsFrame), "ListWord", 8, 24, 169, 265);
    // A view does not own its model; the list as parent makes the model go when the list does.
    ListWordItems = new pelorin::WordListModel(ListWord);
    ListWordItems->setObjectName(QStringLiteral("ListWordItems"));
    // The view takes one item's size for all rows, which spares measuring a long list but requires
    // rows of equal height.
    ListWord->setUniformItemSizes(true);
    ListWord->setModel(ListWordItems);
    ListWord->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Several words may be selected (Shift, Ctrl) for copying them (app/ListMenus.h).
    ListWord->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListWord->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Takes exactly the same place as ListWord and, being created later, covers it whenever it is
    // shown.
    WordContainer = named(new QPlainTextEdit(ReadyWordsFrame), "WordContainer", 8, 24, 169, 265);
    WordContainer->setReadOnly(true);
    WordContainer->setLineWrapMode(QPlainTextEdit::NoWrap);
    WordContainer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    WordContainer->setToolTip(QStringLiteral("Готовые к употреблению слова"));
    // Without an explicit hide a child appears together with its parent.
    WordContainer->hide();

    ProgressBar = named(new TProgressBar(ReadyWordsFrame), "ProgressBar", 8, 296, 169, 17);
    ProgressBar->setToolTip(QStringLiteral("Уровень прогресса"));
}

void TForm1::buildStatusBar(QWidget *client) {
    Status = named(new TStatusBar(client), "Status", 0, 372, 457, 21);
    Status->setToolTip(QStringLiteral("Просто панелька :)"));
    // Panels are added from left to right. The caption is aligned right and the count after it
    // left, so the two read as one phrase, "Слов найдено: 0".
    Status->addPanel(
        {QStringLiteral("Слов найдено:"), 100, Qt::AlignRight, TStatusBar::Bevel::Raised});
    Status->addPanel({QStringLiteral("0"), 85, Qt::AlignLeft, TStatusBar::Bevel::Raised});
    Status->addPanel({QString(), 100, Qt::AlignLeft, TStatusBar::Bevel::Lowered});

    // Spans x 32 to 432 and y 144 to 240, so its left part lies over the results pane, which
    // reaches x 184.
    loading = named(new QLabel(QStringLiteral("Загрузка словаря... Подождите"), client), "loading",
                    32, 144, 401, 97);
    loading->setAlignment(Qt::AlignCenter);
    loading->setWordWrap(true);
    loading->setFont(pixelFont(QStringLiteral("Arial"), 40));
    // A label normally leaves its background unpainted; without this the Window colour set below
    // would not appear and the pane would show through the text.
    loading->setAutoFillBackground(true);
    // palette() gives a read-only reference, so a copy is changed and then set back.
    QPalette pal = loading->palette();
    pal.setColor(QPalette::Window, QColor(192, 220, 192));
    pal.setColor(QPalette::WindowText, kRed);
    loading->setPalette(pal);
    loading->hide();
}
