// The fixed layout of the main window: places and sizes in pixels relative to the parent,
// never scaled; the client area (below the menu) is 457 x 393 in the narrow window.
#include "app/Unit1.h"

#include "crossword/WildMatch.h"
#include "dictionary/qt/WordListModel.h"
#include "platform/qt/Cp1251Validator.h"
#include "platform/qt/KeyboardLayout.h"
#include "widgets/Accessible.h"
#include "widgets/Controls.h"
#include "widgets/Fonts.h"
#include "widgets/Labels.h"
#include "widgets/Pictures.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <limits>
#include <tuple>
#include <utility>

using pelorin::label;
using pelorin::pixelFont;
using pelorin::setTextColor;

namespace {

// A QColor built from numbers needs no running application, so these can be constants at namespace
// level. The theme's colours come from QPalette() and are therefore read inside the build
// functions. kRed serves both the waiting label and the loading notice.
const QColor kAqua(0, 255, 255);
const QColor kLime(0, 255, 0);
const QColor kFuchsia(255, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

// Works on a copy of the widget's palette and puts it back, so the other roles stay as they were.
// setColor without a colour group sets the active, inactive and disabled colours alike, so a
// disabled box keeps these colours too.
void setEditColors(QWidget *w, const QColor &text, const QColor &base) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, base);
    w->setPalette(pal);
}

// The tool-bar band: its background picture stretched over its whole width.
class BandFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // Asks for a picture one pixel wide at the band's current height and lets drawPixmap stretch
    // it over the whole rectangle, so the band can have any width. QFrame's own painting is not
    // called, so a frame style set on the band would not show.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.drawPixmap(rect(), pelorin::pictures::bandBackground(QSize(1, height())));
    }
};

// A separator of the flat tool bar: 8 pixels wide with an etched line in the middle.
class ToolSeparator : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Two one-pixel lines side by side, dark then light, give the etched look. At the tool bar's 8
    // x 38 pixels the dark line is at x = 3 and the light one at x = 4, both from y = 3 to y = 34,
    // which leaves three pixels free at the top and at the bottom.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const int x = width() / 2 - 1;
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(x, 3, x, height() - 4);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(x + 1, 3, x + 1, height() - 4);
    }
};

} // namespace

// Fills the window's menu bar and stores the actions in the public members. Nothing is connected
// to a handler here, so an action added here does nothing until its signal is connected.
void TForm1::buildMenu() {
    // menuBar() creates the bar on the first call and the window owns it.
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    // Makes a command with a shortcut. The window is the action's parent, so the window deletes it
    // and the menu merely shows it. The name goes through QLatin1String and so has to be plain
    // Latin text, unlike the caption.
    auto item = [this](QMenu *menu, const char *name, const QString &caption,
                       const QKeySequence &key) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        menu->addAction(a);
        addAction(a); // its shortcut works whether or not the menu is open
        // Commands made by this lambda are the ones recorded here. An action added straight to a
        // menu is missing from the list and has to be pushed separately if its shortcut is to be
        // treated like the others.
        m_shortcutActions.push_back(a);
        return a;
    };
    // The menu creates and owns the separator; it gets an object name like the commands but no
    // shortcut, and stays out of m_shortcutActions.
    auto separator = [](QMenu *menu, const char *name) {
        QAction *a = menu->addSeparator();
        a->setObjectName(QLatin1String(name));
        return a;
    };

    N1 = MainMenu1->addMenu(QStringLiteral("&Файл"));
    N1->setObjectName(QStringLiteral("N1"));
    Exit1 = item(N1, "Exit1", QStringLiteral("Выход"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    Exit1->setIcon(pelorin::pictures::exitProgram());

    N2 = MainMenu1->addMenu(QStringLiteral("&Режим работы"));
    N2->setObjectName(QStringLiteral("N2"));
    // Ctrl+C is also the usual copy key of edit boxes and lists, so this command competes with
    // them for the key while one of them has the focus.
    MnuCrs = item(N2, "MnuCrs", QStringLiteral("&Кроссворд"), QKeySequence(Qt::CTRL | Qt::Key_C));
    MnuMake = item(N2, "MnuMake", QStringLiteral("&Составление слов"),
                   QKeySequence(Qt::CTRL | Qt::Key_W));
    MnuGame = item(N2, "MnuGame", QStringLiteral("&Игра"), QKeySequence(Qt::CTRL | Qt::Key_G));
    N4 = separator(N2, "N4");
    MnuEdit = item(N2, "MnuEdit", QStringLiteral("&Редактирование словаря..."),
                   QKeySequence(Qt::CTRL | Qt::Key_E));
    N6 = separator(N2, "N6");
    MnuOptions =
        item(N2, "MnuOptions", QStringLiteral("Настройка..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    // Made by the menu itself and not by item(): it has no shortcut, is not added to the window,
    // and belongs to N2. It starts unchecked, so the check has to be set from the letter rules
    // once they have been read.
    MnuYoAsE = N2->addAction(QStringLiteral("Е и Ё — одна буква"));
    MnuYoAsE->setObjectName(QStringLiteral("MnuYoAsE"));
    MnuYoAsE->setCheckable(true);

    N3 = MainMenu1->addMenu(QStringLiteral("По&мощь"));
    N3->setObjectName(QStringLiteral("N3"));
    N5 = item(N3, "N5", QStringLiteral("&О программе"), QKeySequence(Qt::Key_F1));
    N5->setIcon(pelorin::pictures::about());
}

// Lays the buttons out from left to right inside ToolBar1, which sits within the painted band.
// Seven buttons of 39 pixels and three separators of 8 take 297 of its 440 pixels.
void TForm1::buildToolBar(QWidget *client) {
    CoolBar1 = named(new BandFrame(client), "CoolBar1", 0, 0, 457, 46);
    ToolBar1 = named(new QWidget(CoolBar1), "ToolBar1", 9, 2, 440, 38);

    // The next free x, captured by reference and advanced by both lambdas, so the order of the
    // calls below is the order on screen. ToolButton3 is at 78, the separator after it at 117 and
    // ToolButton5 at 125; a new button shifts those after it by 39.
    int x = 0;
    auto button = [&](const char *name, const QString &hint, const QIcon &icon) {
        auto *b = named(new QToolButton(ToolBar1), name, x, 0, 39, 38);
        b->setAutoRaise(true);
        b->setIconSize(QSize(32, 32));
        b->setIcon(icon);
        b->setToolTip(hint);
        // A click on a tool button leaves the focus where it was, so typing can go on in the same
        // box.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        x += 39;
        return b;
    };
    // No pointer is kept: the separator belongs to ToolBar1 and can be found by its object name.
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
    // Starts disabled, as GiveUpBtn does: before a game there are no player's words to save.
    ToolButton10->setEnabled(false);
    separator("ToolButton6");
    ToolButton7 = button("ToolButton7", QStringLiteral("О программе"), pelorin::pictures::about());
    separator("ToolButton8");
    ToolButton9 =
        button("ToolButton9", QStringLiteral("Выход :("), pelorin::pictures::exitProgram());
}

// Builds the left column, shared by the modes. It spans x 0 to 185 and the mode panels start at
// 192, which leaves a gap of 7 pixels.
void TForm1::buildResultsPane(QWidget *client) {
    ReadyWordsFrame = named(new QGroupBox(QStringLiteral("Готовые слова"), client),
                            "ReadyWordsFrame", 0, 48, 185, 321);

    ListWord = named(new QListView(ReadyWordsFrame), "ListWord", 8, 24, 169, 265);
    // setModel does not take ownership, so the view is made the model's parent and the two are
    // deleted together.
    ListWordItems = new pelorin::WordListModel(ListWord);
    ListWordItems->setObjectName(QStringLiteral("ListWordItems"));
    // Lets the view measure one row and use that height for the rest, which keeps long lists fast.
    // It holds as long as the rows have the same height.
    ListWord->setUniformItemSizes(true);
    ListWord->setModel(ListWordItems);
    ListWord->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Several words may be selected (Shift, Ctrl) for copying them (app/ListMenus.h).
    ListWord->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A word wider than the list cannot be scrolled into view sideways.
    ListWord->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Has exactly the place of ListWord and, being created later, lies on top of it. Code that
    // shows one of the two has to hide the other, or the list stays covered.
    WordContainer = named(new QPlainTextEdit(ReadyWordsFrame), "WordContainer", 8, 24, 169, 265);
    WordContainer->setReadOnly(true);
    WordContainer->setLineWrapMode(QPlainTextEdit::NoWrap);
    WordContainer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    WordContainer->setToolTip(QStringLiteral("Готовые к употреблению слова"));
    WordContainer->hide();

    ProgressBar = named(new TProgressBar(ReadyWordsFrame), "ProgressBar", 8, 296, 169, 17);
    ProgressBar->setToolTip(QStringLiteral("Уровень прогресса"));
}

// Builds the right side for word making. It is the one of the three mode panels in this place that
// is not hidden at the end, so it is the one seen when the window opens.
void TForm1::buildWordMakingPanel(QWidget *client) {
    SourseWord = named(new TGroupBox(QStringLiteral("Исходное слово"), client), "SourseWord", 192,
                       48, 265, 321);
    SourseWord->setFont(pixelFont(QStringLiteral("Arial"), 11, true, true));
    SourseWord->setCaptionColor(kAqua);

    TxtRes = named(new QLineEdit(SourseWord), "TxtRes", 16, 24, 233, 21);
    TxtRes->setToolTip(QStringLiteral("Сюда вводится исходное слово"));
    setEditColors(TxtRes, QPalette().color(QPalette::Text), Qt::white);
    TxtRes->setMaxLength(std::numeric_limits<int>::max()); // no length limit
    pelorin::acceptOnlyCp1251(TxtRes);

    // Ends at x = 129, left of the search button at 140, so the button stays visible while the
    // waiting text is shown.
    LblWait = named(new QLabel(QStringLiteral("Pelorin думает, подождите"), SourseWord), "LblWait",
                    10, 56, 119, 65);
    LblWait->setAlignment(Qt::AlignCenter);
    LblWait->setWordWrap(true);
    LblWait->setFont(pixelFont(QStringLiteral("Arial"), 13, true, true));
    setTextColor(LblWait, kRed);
    LblWait->setToolTip(QStringLiteral("Подождите чуть-чуть"));
    LblWait->hide();

    // A rim of one pixel round the search button: 139, 55, 107 x 67 against the button's 140, 56,
    // 105 x 65. It is created first so that the button lies above it; if the button moves, the
    // bevel has to move with it.
    Bevel1 = named(new TBevel(TBevel::Shape::Frame, TBevel::Style::Lowered, SourseWord), "Bevel1",
                   139, 55, 107, 67);
    BeginSearch =
        named(new TBitBtn(QStringLiteral("&Поиск"), SourseWord), "BeginSearch", 140, 56, 105, 65);
    BeginSearch->setGlyphOnTop(true);
    BeginSearch->setIcon(pelorin::pictures::search(32));
    BeginSearch->setIconSize(QSize(32, 32));
    BeginSearch->setFont(pixelFont(QStringLiteral("Arial"), 13, true, true));
    BeginSearch->setToolTip(QStringLiteral("Начать поиск"));
    // Takes the focus on a click, but Tab passes over it.
    BeginSearch->setFocusPolicy(Qt::ClickFocus);

    WhatToFind = named(new TGroupBox(QStringLiteral("Что искать"), SourseWord), "WhatToFind", 8,
                       144, 249, 161);
    WhatToFind->setFont(pixelFont(QStringLiteral("Arial"), 12, false, true));
    WhatToFind->setCaptionColor(kLime);

    // Qt makes radio buttons with the same parent exclusive, so the five form one choice although
    // Bevel3 draws a line between the first two and the other three. The font is set on each
    // button because it would otherwise be inherited from the group box with its caption font.
    auto radio = [this](const char *name, const QString &text, int x, int y, int w) {
        auto *r = named(new QRadioButton(text, WhatToFind), name, x, y, w, 17);
        r->setFont(pixelFont(QStringLiteral("Arial"), 11));
        return r;
    };
    RarioAllWords = radio("RarioAllWords", QStringLiteral("Все возможные слова"), 8, 24, 161);
    RadioAnagramm = radio("RadioAnagramm", QStringLiteral("Анаграмму"), 8, 48, 145);
    Bevel3 = named(new TBevel(TBevel::Shape::TopLine, TBevel::Style::Lowered, WhatToFind), "Bevel3",
                   1, 72, 247, 2);
    RadioNotLess = radio("RadioNotLess", QStringLiteral("Слова не менее"), 24, 80, 113);
    RadioNotMore = radio("RadioNotMore", QStringLiteral("Слова не более"), 24, 104, 113);
    RadioAmountTo = radio("RadioAmountTo", QStringLiteral("Слова из"), 24, 128, 113);
    // One choice is checked from the start; with exclusive buttons the user can then change the
    // choice but not clear it.
    RarioAllWords->setChecked(true);

    Bevel2 = named(new TBevel(TBevel::Shape::Frame, TBevel::Style::Raised, WhatToFind), "Bevel2",
                   144, 85, 65, 59);
    // The number of letters that goes with the three choices beside it. Bevel2 spans their rows
    // and frames the box; the limits are 3 and 15, and the box opens at the lower one.
    Counter = named(new TSpinEdit(WhatToFind), "Counter", 150, 102, 54, 26);
    Counter->setRange(3, 15);
    Counter->setValue(3);
    Counter->setFont(pixelFont(QStringLiteral("Arial"), 13, true, true));
    setEditColors(Counter, kFuchsia, Qt::white);
    Label1 = named(new QLabel(QStringLiteral("букв"), WhatToFind), "Label1", 219, 104, 24, 15);
    setTextColor(Label1, QPalette().color(QPalette::WindowText));
}

// Builds the crossword mode in the same rectangle as SourseWord and GameStatus. The three overlap
// completely, so a mode switch has to hide two of them and show the third.
void TForm1::buildCrosswordPanel(QWidget *client) {
    // The matcher the search asks: owned by the window, with its default properties.
    WildMatch = new TWildMatch(this);
    WildMatch->setObjectName(QStringLiteral("WildMatch"));

    CrsFrm = named(new TGroupBox(QStringLiteral("Кроссворд"), client), "CrsFrm", 192, 48, 265, 321);
    QFont captionFont = pelorin::windowFont();
    captionFont.setBold(true);
    CrsFrm->setFont(captionFont);
    CrsFrm->setCaptionColor(Qt::white);

    Panel1 = named(new QFrame(CrsFrm), "Panel1", 5, 32, 255, 113);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setFont(pelorin::windowFont());

    const QColor highlight = QPalette().color(QPalette::Highlight);
    const QFont captionPair = pixelFont(QStringLiteral("MS Sans Serif"), 15);
    // Draws a caption twice for a raised look. The lower label has to be created first, because
    // later siblings are painted on top. The names are passed lower first but the pair comes back
    // upper first, to match the std::tie calls: with 34, 8 Label2 stands at 34, 8 and Label8 at
    // 33, 7.
    auto embossed = [&](const char *lowerName, const char *upperName, const QString &text, int x,
                        int y, const QColor &upperColor) {
        // The lower label, in the highlight colour, lies one pixel up and left of the upper.
        QLabel *lower = label(Panel1, lowerName, text, captionPair, x - 1, y - 1);
        setTextColor(lower, highlight);
        QLabel *upper = label(Panel1, upperName, text, captionPair, x, y);
        setTextColor(upper, upperColor);
        return std::pair{upper, lower};
    };
    std::tie(Label2, Label8) =
        embossed("Label8", "Label2", QStringLiteral("Предварительный просмотр:"), 34, 8, kGreen);

    cross = named(new TStatusBar(Panel1), "cross", 4, 31, 247, 21);
    {
        // Background and text are both taken from the theme's tool-tip colours, as a pair made to
        // be read together; changing just one of them could make the preview unreadable.
        QPalette pal = cross->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
        pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
        cross->setPalette(pal);
    }

    std::tie(Label3, Label9) =
        embossed("Label9", "Label3", QStringLiteral("Буквы для кроссворда:"), 50, 61, Qt::black);

    CrsWrd = named(new QLineEdit(Panel1), "CrsWrd", 3, 80, 249, 21);
    QFont fixed = pixelFont(QStringLiteral("Courier New"), 13);
    // If Courier New is not installed, the hint and the fixed pitch steer Qt to another typewriter
    // font, so the letters of a pattern keep equal widths.
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    CrsWrd->setFont(fixed);
    // The theme's text colour where it reads on the pattern's own light background.
    const QColor patternBackground(240, 202, 166);
    setEditColors(CrsWrd,
                  pelorin::readableTextColor(QPalette().color(QPalette::Text), patternBackground),
                  patternBackground);
    // The wildcards count towards the 16 characters as the letters do, and pasted text is cut to
    // the same length.
    CrsWrd->setMaxLength(16);
    pelorin::acceptOnlyCp1251(CrsWrd);

    const QFont plain = pelorin::windowFont();
    Label4 = label(CrsFrm, "Label4", QStringLiteral("Количество букв:"), plain, 8, 152);
    Lblnum = label(CrsFrm, "Lblnum", QStringLiteral("0"), plain, 120, 152);
    // Keeps room for a count of more digits than the "0" the label starts with.
    Lblnum->setMinimumWidth(40);

    // Surrounds the search button with 8 pixels at each side, 7 above and 6 below; the two places
    // have to be changed together.
    Bevel5 = named(new TBevel(TBevel::Shape::Box, TBevel::Style::Raised, CrsFrm), "Bevel5", 8, 184,
                   249, 54);
    BtnCross = named(new TBitBtn(QStringLiteral("&Искать"), CrsFrm), "BtnCross", 16, 191, 233, 41);
    BtnCross->setFont(plain);
    BtnCross->setIcon(pelorin::pictures::search(24));
    BtnCross->setIconSize(QSize(24, 24));
    BtnCross->setFocusPolicy(Qt::ClickFocus);

    Label10 = named(new QLabel(CrsFrm), "Label10", 8, 248, 247, 65);
    Label10->setFont(plain);
    Label10->setWordWrap(true);
    Label10->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The last example reads so: "п" and "и" stand for themselves, "?" takes the "р" and "*" takes
    // "нтер". The text holds no tags, so QLabel shows it as plain text and keeps the line breaks.
    Label10->setText(QStringLiteral("Подсказка:\n"
                                    "Вместо одной неизвестной буквы ставьте - \" ? \"\n"
                                    "Вместо нескольких неизвестных букв - \" * \"\n"
                                    "Пример: \"к*со\" = \"колесо\"\n"
                                    "\"п?и*\" = \"принтер\""));
    CrsFrm->hide();
}

// Builds the game's settings and score, again in the place of the other two mode panels. The box
// where the player types is in a group of its own, made by buildGameGroup.
void TForm1::buildGamePanel(QWidget *client) {
    GameStatus = named(new QGroupBox(QStringLiteral("Состояние игры"), client), "GameStatus", 192,
                       48, 265, 321);

    Label5 =
        named(new QLabel(QStringLiteral("Исходное слово"), GameStatus), "Label5", 8, 20, 249, 16);
    Label5->setAlignment(Qt::AlignCenter);
    QFont bold = pelorin::windowFont();
    bold.setBold(true);
    Label5->setFont(bold);

    WordGame = named(new QLineEdit(GameStatus), "WordGame", 16, 40, 233, 21);
    WordGame->setMaxLength(27);
    // setValidator does not take ownership; with the edit box as its parent the validator is
    // deleted along with it.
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
    BitBtn1->setIcon(pelorin::pictures::go(24));
    BitBtn1->setIconSize(QSize(24, 24));
    GiveUpBtn =
        named(new TBitBtn(QStringLiteral("Сда&юсь"), GameStatus), "GiveUpBtn", 16, 172, 233, 41);
    GiveUpBtn->setIcon(pelorin::pictures::giveUp(24));
    GiveUpBtn->setIconSize(QSize(24, 24));
    // There is nothing to give up until a game is running.
    GiveUpBtn->setEnabled(false);

    // "Счет" twice, one pixel apart in two colours: a shadowed heading.
    const QFont heading = pixelFont(QStringLiteral("Arial"), 18, true);
    // The grey copy is created first so that the blue one covers it. It stands one pixel to the
    // right and down, so the shadow falls the opposite way from the crossword captions, whose
    // lower label is up and left.
    Label7 = named(new QLabel(QStringLiteral("Счет"), GameStatus), "Label7", 9, 223, 249, 22);
    Label7->setAlignment(Qt::AlignCenter);
    Label7->setFont(heading);
    setTextColor(Label7, QColor(128, 128, 128));
    Label6 = named(new QLabel(QStringLiteral("Счет"), GameStatus), "Label6", 8, 222, 249, 22);
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setFont(heading);
    setTextColor(Label6, QColor(0, 0, 128));

    LblScore = named(new QLabel(QStringLiteral("0:0"), GameStatus), "LblScore", 8, 248, 249, 62);
    LblScore->setAlignment(Qt::AlignCenter);
    LblScore->setFont(pixelFont(QStringLiteral("Arial"), 40, true));
    setTextColor(LblScore, QColor(128, 0, 0));
    GameStatus->hide();
}

// This group needs no hide(): it starts at x = 464, outside the narrow client area of 457 pixels,
// and comes into view when the window widens. Its right edge is at 649, so the client area has to
// be at least that wide to show it whole.
void TForm1::buildGameGroup(QWidget *client) {
    GameGroup =
        named(new QGroupBox(QStringLiteral("Игра"), client), "GameGroup", 464, 48, 185, 321);

    GameTxt = named(new QLineEdit(GameGroup), "GameTxt", 8, 24, 161, 21);
    // Tab does not stop here, so the focus cannot wander into a box that lies outside the narrow
    // window. A click or a call to setFocus still reaches it.
    GameTxt->setFocusPolicy(Qt::ClickFocus);
    pelorin::acceptOnlyCp1251Words(GameTxt);

    // With a width of 0 and no focus the button can be neither seen nor clicked. It is there to be
    // triggered by code or by the window's keyboard handling.
    GameBtn = named(new TBitBtn(QString(), GameGroup), "GameBtn", 173, 28, 0, 13);
    GameBtn->setFocusPolicy(Qt::NoFocus);

    GameWords = named(new QPlainTextEdit(GameGroup), "GameWords", 8, 56, 169, 257);
    GameWords->setReadOnly(true);
    GameWords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GameWords->setFocusPolicy(Qt::ClickFocus);
}

// Builds the bottom line, which ends at 372 + 21 = 393, the height of the client area, and the
// loading notice that lies over the panels.
void TForm1::buildStatusBar(QWidget *client) {
    Status = named(new TStatusBar(client), "Status", 0, 372, 457, 21);
    Status->setToolTip(QStringLiteral("Просто панелька :)"));
    // This caption is aligned right and the count after it left, so the two meet at the border at
    // x = 100 and read as one phrase.
    Status->addPanel(
        {QStringLiteral("Слов найдено:"), 100, Qt::AlignRight, TStatusBar::Bevel::Raised});
    Status->addPanel({QStringLiteral("0"), 85, Qt::AlignLeft, TStatusBar::Bevel::Raised});
    Status->addPanel({QString(), 100, Qt::AlignLeft, TStatusBar::Bevel::Lowered});

    // A child of the client area, not of a panel, so that it can cover both columns. It is stacked
    // above the siblings that exist when it is created; one made later would lie over it.
    loading = named(new QLabel(QStringLiteral("Загрузка словаря... Подождите"), client), "loading",
                    32, 144, 401, 97);
    loading->setAlignment(Qt::AlignCenter);
    loading->setWordWrap(true);
    loading->setFont(pixelFont(QStringLiteral("Arial"), 40));
    // A label does not normally paint its background; without this the panels underneath would
    // show through the text and the Window colour set below would have no effect.
    loading->setAutoFillBackground(true);
    QPalette pal = loading->palette();
    pal.setColor(QPalette::Window, QColor(192, 220, 192));
    pal.setColor(QPalette::WindowText, kRed);
    loading->setPalette(pal);
    loading->hide();
}
