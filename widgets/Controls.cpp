/*
 * Draws and runs a set of classic desktop controls on top of Qt widgets: bars, bevels, gauges,
 * groups, buttons and an upper-casing validator. Setters bring values into range or drop changes
 * that would not show, then ask for a repaint, and the paint methods work from the stored state
 * alone. Controls that a screen reader should hear differently install the accessibility factory
 * as they are made. Captions painted here take their colours from the palette or from the contrast
 * functions shared with the rest of the widgets.
 */
#include "widgets/Controls.h"

#include "platform/CharCase.h"
#include "platform/qt/QtText.h"
#include "widgets/Accessible.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <algorithm>
#include <qdrawutil.h>

// --- TProgressBar ---

TProgressBar::TProgressBar(QWidget *parent) : QProgressBar(parent) {
    // The bar carries no percentage text, and apply puts Qt's range in line with the fields from
    // the start.
    setTextVisible(false);
    apply();
}

// A negative maximum counts as 0. Lowering the maximum pulls the position down with it: 80 with a
// new maximum of 50 becomes 50, and stays 50 if the maximum grows again.
void TProgressBar::setMax(int max) {
    m_max = std::max(max, 0);
    m_position = std::clamp(m_position, 0, m_max);
    apply();
}

// Clamped to the maximum of the moment, so a new, larger maximum has to be set before the
// positions that need it.
void TProgressBar::setPosition(int position) {
    m_position = std::clamp(position, 0, m_max);
    apply();
}

void TProgressBar::apply() {
    // Qt shows a busy indicator for an empty range; the classic bar shows an empty one.
    const int shownMax = std::max(m_max, 1);
    // For a maximum of 0 the range shown is 0 to 1 with the value 0, an empty bar.
    const bool rangeChanged = maximum() != shownMax || minimum() != 0;
    if (rangeChanged)
        setRange(0, shownMax);
    const int shown = m_max > 0 ? m_position : 0;
    // A sweep over a hundred thousand positions repaints at most once per percent: finer
    // steps are not seen on a bar this size, and each repaint costs a flush to the screen.
    const auto percent = [shownMax](int v) { return static_cast<long long>(v) * 100 / shownMax; };
    // Compared with the value last shown, not the last position set. With a maximum of 100000,
    // positions 1000 to 1999 are all 1 percent and cost one repaint. Both ends are let through
    // regardless, so the bar finishes full and starts empty.
    if (rangeChanged || shown == 0 || shown == shownMax || percent(shown) != percent(value()))
        setValue(shown);
}

// --- TStatusBar ---

TStatusBar::TStatusBar(QWidget *parent) : QWidget(parent) {
    // Installed before the bar can be asked for, so a reader gets the answer made from the panel
    // texts.
    pelorin::installAccessibility();
    setAutoFillBackground(true);
}

void TStatusBar::setPanelText(int index, const QString &text) {
    Panel &p = m_panels.at(static_cast<std::size_t>(index));
    // An unchanged text causes neither a repaint nor an announcement, so callers may set it as
    // often as they like.
    if (p.text == text)
        return;
    p.text = text;
    changed();
}

void TStatusBar::addPanel(const Panel &panel) {
    m_panels.push_back(panel);
    changed();
}

void TStatusBar::clearPanels() {
    if (m_panels.empty())
        return;
    m_panels.clear();
    changed();
}

// Calls nest: updates stay off until as many endUpdate calls have come.
void TStatusBar::beginUpdate() {
    ++m_updateDepth;
    setUpdatesEnabled(false);
}

void TStatusBar::endUpdate() {
    // An endUpdate without its beginUpdate is ignored, so the depth does not go below zero. The
    // update at the end shows in one repaint all that changed meanwhile.
    if (m_updateDepth > 0 && --m_updateDepth == 0) {
        setUpdatesEnabled(true);
        update();
    }
}

// A batch holds back the repaint but not the announcement. The event reports a changed name
// because the bar's accessible name is put together from its panels' texts.
void TStatusBar::changed() {
    if (m_updateDepth == 0)
        update();
    // A screen reader hears the new texts (the count at the end of a search).
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// The left edge is the sum of the full widths before it; the two pixels come off the panel's own
// width. For widths 50 and 80, panel 1 starts at x = 50 and is 78 wide.
QRect TStatusBar::panelRect(int index) const {
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += m_panels[static_cast<std::size_t>(i)].width;
    // Neighbouring panels are two pixels apart, as in the classic status bar.
    const int w = std::max(panel(index).width - 2, 0);
    return QRect(x, 2, w, std::max(height() - 2, 0));
}

void TStatusBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    for (int i = 0; i < panelCount(); ++i) {
        const Panel &pn = panel(i);
        const QRect r = panelRect(i);
        // A panel of width 2 or less has no room left after the gap, so neither bevel nor text is
        // drawn.
        if (r.width() <= 0)
            continue;
        if (pn.bevel != Bevel::None)
            qDrawShadePanel(&p, r, palette(), pn.bevel == Bevel::Lowered, 1);
        QRect text = r.adjusted(3, 1, -3, -1);
        Qt::Alignment alignment = pn.alignment;
        // A text wider than the usual margins allow (a wide letter in a narrow cell) takes the
        // whole room inside the bevel, centred, so that it stays readable.
        if (p.fontMetrics().horizontalAdvance(pn.text) > text.width()) {
            // In a panel rectangle 20 wide the usual room is 14 and the full room 18. A text of 16
            // is centred in the 18; a text of 19 fits neither, so the usual margins and the
            // panel's own alignment return and the end is cut off.
            text = r.adjusted(1, 1, -1, -1);
            if (p.fontMetrics().horizontalAdvance(pn.text) <= text.width())
                alignment = Qt::AlignHCenter;
            else
                text = r.adjusted(3, 1, -3, -1);
        }
        p.setClipRect(text);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(text, static_cast<int>(alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                   pn.text);
        // Left on, the clip would cut away the bevel of the next panel.
        p.setClipping(false);
    }
}

// --- TBevel ---

TBevel::TBevel(Shape shape, Style style, QWidget *parent)
    : QWidget(parent), m_shape(shape), m_style(style) {
    // The factory must know of bevels before one is asked for. Mouse events pass through, so a
    // bevel laid over other controls does not block their clicks.
    pelorin::installAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const bool lowered = m_style == Style::Lowered;
    // The first colour goes to the upper or outer line and the second to the one beside it;
    // swapping them turns a sunken look into a raised one.
    const QColor first = lowered ? dark : light;
    const QColor second = lowered ? light : dark;
    const int w = width(), h = height();
    switch (m_shape) {
    case Shape::Box:
        qDrawShadeRect(&p, rect(), palette(), lowered, 1);
        break;
    case Shape::Frame:
        p.setPen(first);
        // A one-pixel pen makes drawRect cover one pixel more than the width given. At w = 100 the
        // first rectangle spans 0 to 98 and the second, shifted by one, 1 to 99, so the pair fills
        // the widget exactly.
        p.drawRect(0, 0, w - 2, h - 2);
        p.setPen(second);
        p.drawRect(1, 1, w - 2, h - 2);
        break;
    case Shape::TopLine:
        p.setPen(first);
        p.drawLine(0, 0, w - 1, 0);
        p.setPen(second);
        p.drawLine(0, 1, w - 1, 1);
        break;
    }
}

// --- TGauge ---

TGauge::TGauge(QWidget *parent) : QWidget(parent) {}

void TGauge::setMaxValue(int max) {
    const int before = percentDone();
    // At least 1, because percentDone and paintEvent divide by it.
    m_max = std::max(max, 1);
    if (percentDone() != before)
        repaint();
}

void TGauge::setProgress(int progress) {
    const int before = percentDone();
    m_progress = std::clamp(progress, 0, m_max);
    // Repaints at once instead of queueing an update, so the gauge moves even while a long task
    // keeps the event loop waiting. Since that is costly, it is done when the whole percent
    // changes: of 300, steps 3, 4 and 5 are all 1 percent and draw once.
    if (percentDone() != before)
        repaint();
}

int TGauge::percentDone() const {
    // Multiplied in 64 bits to avoid overflow, and rounded down, so 299 of 300 still shows 99.
    return static_cast<int>(static_cast<long long>(m_progress) * 100 / m_max);
}

void TGauge::setForeColor(const QColor &c) {
    m_fore = c;
    update();
}

void TGauge::setBackColor(const QColor &c) {
    m_back = c;
    update();
}

void TGauge::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), m_back);
    // The fill is reckoned from the progress itself, not the rounded percent: at 1 of 3 a gauge
    // 200 wide fills 66 pixels while the text says 33%.
    const int filled = static_cast<int>(static_cast<long long>(width()) * m_progress / m_max);
    p.fillRect(QRect(0, 0, filled, height()), m_fore);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(percentDone()));
}

// --- TSpinEdit ---

TSpinEdit::TSpinEdit(QWidget *parent) : QSpinBox(parent) {
    // The edit refuses typing; the spin box's own stepping (arrows, arrow keys, Page keys,
    // the wheel) still works.
    lineEdit()->setReadOnly(true);
}

// --- TRadioGroup ---

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, int columns,
                         QWidget *parent)
    : QGroupBox(caption, parent), m_columns(std::max(columns, 1)) {
    pelorin::installAccessibility();
    for (const QString &text : items) {
        auto *item = new QRadioButton(text, this);
        m_items.push_back(item);
        // Both the button switched on and the one switched off report this. followChoice reads the
        // state afresh, so running twice for one change does no harm.
        connect(item, &QRadioButton::toggled, this, &TRadioGroup::followChoice);
    }
    placeItems();
    // Run once by hand, since no button has toggled yet: the first item becomes the Tab stop.
    followChoice();
}

// Tab reaches the group at its chosen item (the first while none is chosen); the arrows move
// among the items, as in the classic radio group.
void TRadioGroup::followChoice() {
    const int chosen = std::max(itemIndex(), 0);
    // The others keep click focus, so the mouse still reaches them.
    for (int i = 0; i < count(); ++i)
        item(i)->setFocusPolicy(i == chosen ? Qt::StrongFocus : Qt::ClickFocus);
}

int TRadioGroup::itemIndex() const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->isChecked())
            return static_cast<int>(i);
    }
    // With nothing chosen the answer is -1, which followChoice turns into 0.
    return -1;
}

void TRadioGroup::setItemIndex(int index) {
    // An index out of range is ignored, so passing -1 does not clear the choice. Checking one item
    // unchecks the rest, as radio buttons with the same parent exclude each other.
    if (index >= 0 && index < count())
        item(index)->setChecked(true);
}

void TRadioGroup::resizeEvent(QResizeEvent *event) {
    QGroupBox::resizeEvent(event);
    placeItems();
}

// Items fill the columns top to bottom, left to right, each column as wide as the next and
// each row of the same height, like the classic radio group.
void TRadioGroup::placeItems() {
    const int n = count();
    if (n == 0)
        return;
    // Rounded up, so that the items fit in the columns: 7 items in 3 columns give (7 + 2) / 3 = 3
    // to a column, laid out as 3, 3 and 1.
    const int perColumn = (n + m_columns - 1) / m_columns;
    const int top = fontMetrics().height() + 2;
    const int columnWidth = (width() - 8) / m_columns;
    // The room under the caption line is shared out: at a height of 100 with a font 16 high, `top`
    // is 18 and three rows get (100 - 18 - 4) / 3 = 26 each. The lower limit of 1 keeps items from
    // a zero or negative height while the group is still tiny.
    const int rowHeight = std::max((height() - top - 4) / perColumn, 1);
    for (int i = 0; i < n; ++i) {
        // With 3 to a column, item 4 lands in column 1, row 1, both counted from 0.
        const int col = i / perColumn;
        const int row = i % perColumn;
        item(i)->setGeometry(8 + col * columnWidth, top + row * rowHeight,
                             std::max(columnWidth - 4, 1), rowHeight);
    }
}

// --- TGroupBox ---

TGroupBox::TGroupBox(const QString &caption, QWidget *parent) : QGroupBox(caption, parent) {
    pelorin::installAccessibility();
}

void TGroupBox::setCaptionColor(const QColor &color) {
    m_captionColor = color;
    update();
}

void TGroupBox::paintEvent(QPaintEvent *event) {
    // Without a colour of its own, or without a caption to colour, the group is left to the style.
    // Setting an invalid colour thus restores the plain look.
    if (!m_captionColor.isValid() || title().isEmpty()) {
        QGroupBox::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionGroupBox opt;
    initStyleOption(&opt);
    // The style draws the frame with the gap for the caption, the caption itself unseen.
    opt.textColor = QColor(0, 0, 0, 0);
    p.drawComplexControl(QStyle::CC_GroupBox, opt);
    // The place comes from the same option the frame was drawn with, so the caption falls into the
    // gap left for it.
    const QRect label =
        style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, this);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextHideMnemonic;
    // A dark, slightly see-through copy goes one pixel right, down and diagonally; the caption
    // drawn last covers all but its edge.
    p.setPen(QColor(0, 0, 0, 200));
    for (const QPoint offset : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
        p.drawText(label.translated(offset), flags, title());
    // The colour is adapted to the window's background, on which the caption lies. A disabled
    // group uses the palette's disabled colour instead, so that it still looks disabled.
    p.setPen(isEnabled()
                 ? pelorin::themedTextColor(m_captionColor, palette().color(QPalette::Window))
                 : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(label, flags, title());
}

// --- TOutlinedButton ---

void TOutlinedButton::paintEvent(QPaintEvent *event) {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QColor caption = opt.palette.color(QPalette::ButtonText);
    // An outline is needed just where the caption's colour does not read on the button's face; a
    // disabled or readable button is painted as usual. The limit equals the one the text colour
    // functions use.
    if (!isEnabled() ||
        pelorin::contrastRatio(caption, opt.palette.color(QPalette::Button)) >= 4.5) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    // Worked on as a copy, so that the changed rectangle and colour do not reach the focus frame,
    // which is placed from `opt`.
    QStyleOptionButton label = opt;
    label.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    label.palette.setColor(QPalette::ButtonText, QColor(0, 0, 0, 200));
    for (const QPoint offset : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
        // Saved and restored around each copy, or the offsets would add up.
        p.save();
        p.translate(offset);
        p.drawControl(QStyle::CE_PushButtonLabel, label);
        p.restore();
    }
    label.palette.setColor(QPalette::ButtonText, caption);
    p.drawControl(QStyle::CE_PushButtonLabel, label);
    // Bevel and label are drawn as separate parts, and neither brings the focus frame, so it is
    // added here.
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Assigns the base part alone, which carries state, palette and the like but leaves the
        // focus option's own type and version as they are.
        focus.QStyleOption::operator=(opt);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &opt, this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// --- TBitBtn ---

TBitBtn::TBitBtn(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {}

void TBitBtn::setGlyphOnTop(bool onTop) {
    m_glyphOnTop = onTop;
    update();
}

void TBitBtn::initStyleOption(QStyleOptionButton *option) const {
    QPushButton::initStyleOption(option);
    // A default button outside a dialog is no auto-default one, and the style then paints
    // its bevel over the whole default frame; drawn as an auto-default button, the bevel
    // leaves the frame showing.
    if (isDefault())
        option->features |= QStyleOptionButton::AutoDefaultButton;
}

// Without the glyph on top the usual painting serves. Otherwise picture and caption are stacked as
// one block, centred in the button's contents.
void TBitBtn::paintEvent(QPaintEvent *event) {
    if (!m_glyphOnTop) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    p.drawControl(QStyle::CE_PushButtonBevel, opt);

    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    const QSize iconSz = opt.icon.isNull() ? QSize() : opt.iconSize;
    const QFontMetrics fm = fontMetrics();
    const int gap = iconSz.isEmpty() ? 0 : 4;
    const int total = iconSz.height() + gap + fm.height();
    // With contents 60 high, an icon of 24 and a font of 16, the block is 24 + 4 + 16 = 44. The
    // icon starts 8 below the top and the caption 8 + 24 + 4 = 36 below it.
    int y = content.top() + (content.height() - total) / 2;
    // A pressed button shifts its contents down by a pixel, picture and caption together.
    if (opt.state & QStyle::State_Sunken)
        y += 1;
    if (!iconSz.isEmpty()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        // Asked for with the screen's pixel ratio, so the picture stays sharp on a dense display.
        const QPixmap pm = opt.icon.pixmap(iconSz, devicePixelRatio(), mode);
        p.drawPixmap(content.left() + (content.width() - iconSz.width()) / 2, y, pm);
        y += iconSz.height() + gap;
    }
    int flags = Qt::AlignHCenter | Qt::AlignTop;
    // Whether the access key is underlined is left to the style; in both cases the "&" itself is
    // not drawn.
    flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, &opt, this) ? Qt::TextShowMnemonic
                                                                          : Qt::TextHideMnemonic;
    p.drawItemText(QRect(content.left(), y, content.width(), fm.height()), flags, opt.palette,
                   isEnabled(), text(), QPalette::ButtonText);
    // As the parts are painted singly, the focus frame has to be drawn too, last and on top.
    if (hasFocus()) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &opt, this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, fr);
    }
}

// --- TUpperCaseValidator ---

QValidator::State TUpperCaseValidator::validate(QString &input, int &pos) const {
    // The base class judges the text as typed, and its verdict is returned whatever the case of
    // the letters.
    const State state = Cp1251Validator::validate(input, pos);
    // Rejected input goes back without being put in capitals, and the conversion to bytes below is
    // not tried on it.
    if (state == Invalid)
        return state;
    // Upper-casing works on code page 1251 bytes, hence the way there and back. Intermediate input
    // is raised as well as acceptable input, so capitals show while the user is still typing.
    std::string bytes = pelorin::toCp1251Lossless(input);
    pelorin::charcase::CharUpperBuffA(bytes);
    input = pelorin::toQString(bytes);
    return state;
}
