// The fixed layout of the dictionary editor: places and sizes in pixels relative to the
// parent, never scaled; the client area is 455 x 363.
#include "editor/qt/EditorControls.h"
#include "editor/qt/EditorGridModel.h"
#include "editor/qt/dic.h"
#include "platform/qt/Cp1251Validator.h"
#include "platform/qt/KeyboardLayout.h"
#include "widgets/Accessible.h"
#include "widgets/Controls.h"
#include "widgets/Fonts.h"
#include "widgets/Pictures.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace {

// A background of the design's own; the theme's text colour on it where that reads there
// (a dark theme's light text does not).
void setBackground(QWidget *w, const QColor &c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::WindowText,
                 pelorin::readableTextColor(pal.color(QPalette::WindowText), c));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QFrame *panel(QWidget *parent, const char *name, int x, int y, const QColor &background) {
    auto *p = named(new QFrame(parent), name, x, y, 209, 70);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setLineWidth(1);
    setBackground(p, background);
    return p;
}

// Names for a screen reader: the grid after its frame, each field after the button
// beside it (the fields have no label of their own).
void nameControls(TSlovarFrm &f) {
    pelorin::nameAfterLabel(f.Grid, f.GroupBox1->title());
    pelorin::nameAfterLabel(f.newword, f.Addbutton->text());
    pelorin::nameAfterLabel(f.FindWord, f.FindButton->text());
}

} // namespace

void TSlovarFrm::buildControls() {
    GroupBox1 = named(new QGroupBox(QStringLiteral("Словарь"), this), "GroupBox1", 0, 0, 455, 344);
    setBackground(GroupBox1, QColor(242, 235, 196));
    buildGrid();
    buildWordPanels();
    buildButtons();
    buildStatusBar();

    auto &layout = pelorin::KeyboardLayout::instance();
    layout.registerField(newword);
    layout.registerField(FindWord);

    setTabOrder(Grid, newword);
    setTabOrder(newword, Addbutton);
    setTabOrder(Addbutton, FindWord);
    setTabOrder(FindWord, FindButton);
    setTabOrder(FindButton, DelButton);
    setTabOrder(DelButton, BitBtn1);
    nameControls(*this);
    Grid->setFocus();
}

// The grid of the shown list: one column, rows 16 pixels high, the current cell highlighted.
void TSlovarFrm::buildGrid() {
    Grid = named(new QTableView(GroupBox1), "Grid", 7, 15, 224, 320);
    Grid->setFont(pelorin::windowFont());
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(false);
    Grid->horizontalHeader()->setMinimumSectionSize(0);
    Grid->verticalHeader()->setMinimumSectionSize(0);
    // Set before the grid has rows: every row is 16 high and stays so.
    Grid->verticalHeader()->setDefaultSectionSize(16);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setShowGrid(true);
    Grid->setWordWrap(false);
    Grid->setTextElideMode(Qt::ElideNone);
    Grid->setCornerButtonEnabled(false);
    Grid->setTabKeyNavigation(true);
    Grid->setAutoScroll(false);
    Grid->verticalScrollBar()->setTracking(true);
    // The current cell is drawn highlighted whether or not the grid has the focus.
    QPalette gridPalette = Grid->palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        gridPalette.setColor(QPalette::Inactive, role, gridPalette.color(QPalette::Active, role));
    Grid->setPalette(gridPalette);
    m_grid = new pelorin::editor::EditorGridModel(this);
    Grid->setModel(m_grid);
    Grid->horizontalHeader()->resizeSection(0, 206);
}

// The new word with its button, and the search word with its button.
void TSlovarFrm::buildWordPanels() {
    Panel1 = panel(GroupBox1, "Panel1", 238, 15, QColor(234, 245, 194));
    newword = named(new QLineEdit(Panel1), "newword", 15, 10, 179, 21);
    newword->setValidator(new TNewWordValidator(newword));
    Addbutton = named(new QPushButton(QStringLiteral("&Добавить слово"), Panel1), "Addbutton", 56,
                      37, 97, 23);
    Addbutton->setToolTip(QStringLiteral("Добавить слово в список"));

    Panel2 = panel(GroupBox1, "Panel2", 238, 126, QColor(228, 226, 154));
    FindWord = named(new QLineEdit(Panel2), "FindWord", 15, 10, 179, 21);
    pelorin::acceptOnlyCp1251(FindWord);
    FindButton = named(new QPushButton(QStringLiteral("&Найти в словаре"), Panel2), "FindButton",
                       59, 37, 91, 23);
    FindButton->setToolTip(QStringLiteral("Найти слово в словаре"));
}

void TSlovarFrm::buildButtons() {
    DelButton = named(new TBitBtn(QStringLiteral("&Удалить выделенное"), GroupBox1), "DelButton",
                      264, 223, 161, 39);
    DelButton->setIcon(pelorin::editor::pictures::deleteWord(16));
    DelButton->setIconSize(QSize(16, 16));
    DelButton->setToolTip(QStringLiteral("Удалить выделенную строчку из списка, ещё можно "
                                         "использовать клавишу Del"));

    SaveButton = named(new TSpeedButton(QStringLiteral("&Сохранить"), GroupBox1), "SaveButton", 239,
                       297, 96, 38);
    SaveButton->setGlyph(pelorin::pictures::saveWords(), QSize(32, 32), 30);
    // The caption starts 46 pixels before the picture's right edge (30 + 32).
    SaveButton->setCaptionLeft(30 + 32 - 46);
    SaveButton->setFont(pelorin::pixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    // Black on the theme's button face, made lighter on a dark theme's.
    QPalette savePalette = SaveButton->palette();
    const QColor caption =
        pelorin::themedTextColor(Qt::black, savePalette.color(QPalette::Active, QPalette::Button));
    savePalette.setColor(QPalette::Active, QPalette::ButtonText, caption);
    savePalette.setColor(QPalette::Inactive, QPalette::ButtonText, caption);
    SaveButton->setPalette(savePalette);

    BitBtn1 =
        named(new QPushButton(QStringLiteral("&Выход"), GroupBox1), "BitBtn1", 349, 297, 98, 38);
    BitBtn1->setToolTip(QStringLiteral("Выход - он и в Африке выход ;-)"));

    // Neither button presses on Enter by itself: the window decides (see
    // pelorin::pressDefaultButton).
    for (QPushButton *b : {Addbutton, FindButton, static_cast<QPushButton *>(DelButton), BitBtn1}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void TSlovarFrm::buildStatusBar() {
    Status = named(new TStatusBar(this), "Status", 0, 344, 455, 19);
    Status->addPanel(
        {QStringLiteral("Всего слов:"), 80, Qt::AlignLeft, TStatusBar::Bevel::Lowered});
    Status->addPanel({QString(), 70, Qt::AlignLeft, TStatusBar::Bevel::Lowered});
    Status->addPanel(
        {QStringLiteral("Текущее слово:"), 110, Qt::AlignLeft, TStatusBar::Bevel::Lowered});
    // The last panel of a classic status bar reaches to the bar's right edge, so the current
    // word is not cut off after its first letters.
    Status->addPanel({QString(), 455 - 80 - 70 - 110, Qt::AlignLeft, TStatusBar::Bevel::Lowered});
}
