/*
 * Gives controls their accessible names, draws a focus frame in empty lists and picks text colours
 * by contrast. The two lasting behaviours are event filters created as children of the widget they
 * watch, so Qt deletes them with it and callers keep no pointer. The colour functions build on one
 * another: luminance gives contrast, and contrast is held against one shared threshold to decide
 * whether a colour stays or is replaced.
 */
#include "widgets/Accessible.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QString>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace pelorin {
namespace {

class HintName : public QObject {
public:
    explicit HintName(QWidget *control) : QObject(control) {
        control->installEventFilter(this);
        control->setAccessibleName(control->toolTip());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The event arrives after the new hint has been stored, so toolTip() already returns it.
        // The filter returns false in every case, so the control still handles the event itself.
        if (event->type() == QEvent::ToolTipChange) {
            auto *control = static_cast<QWidget *>(watched);
            control->setAccessibleName(control->toolTip());
        }
        return false;
    }
};

// A view without a model counts as empty, and rows are counted under the view's root index, since
// a view may show only a branch of its model. A scroll area of any other kind is reported as not
// empty and so never gets the frame.
bool showsNoItem(const QAbstractScrollArea *list) {
    if (const auto *view = qobject_cast<const QAbstractItemView *>(list))
        return !view->model() || view->model()->rowCount(view->rootIndex()) == 0;
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(list))
        return memo->document()->isEmpty();
    return false;
}

class EmptyFocusMark : public QObject {
public:
    // Both filters are needed: focus events go to the list itself, paint events to its viewport.
    explicit EmptyFocusMark(QAbstractScrollArea *list) : QObject(list), m_list(list) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (watched == m_list) {
            // The frame has to appear or vanish with the focus, so the viewport is repainted on
            // both changes.
            if (type == QEvent::FocusIn || type == QEvent::FocusOut)
                m_list->viewport()->update();
            return false;
        }
        if (type != QEvent::Paint || !m_list->hasFocus() || !showsNoItem(m_list))
            return false;
        // An empty view paints nothing of its own: the frame is all there is to draw.
        QWidget *viewport = m_list->viewport();
        QPainter painter(viewport);
        QStyleOptionFocusRect option;
        option.initFrom(viewport);
        option.rect = viewport->rect().adjusted(1, 1, -1, -1);
        option.backgroundColor = viewport->palette().color(QPalette::Base);
        m_list->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, m_list);
        // Returning true ends the paint event here, so the view's own painting does not run after
        // the frame.
        return true;
    }

private:
    QAbstractScrollArea *m_list;
};

} // namespace

double relativeLuminance(const QColor &color) {
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The colour may be held in another model such as HSL, so it is converted before its channels
    // are read. Each channel is made linear before weighting; the weights add up to 1, which gives
    // white exactly 1.
    const QColor c = color.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

namespace {

// From 1 (none) to 21 (black on white).
double contrast(const QColor &a, const QColor &b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Taking the larger over the smaller makes the order of the arguments irrelevant. Black and
    // white give 1.05 / 0.05 = 21, and the added 0.05 keeps the divisor above zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The least contrast at which text of ordinary size reads well.
constexpr double kReadableContrast = 4.5;

} // namespace

QColor readableTextColor(const QColor &text, const QColor &background) {
    if (contrast(text, background) >= kReadableContrast)
        return text;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // The two contrasts multiply to 21 for any background, so the larger is at least the square
    // root of 21, about 4.58, and the result meets the threshold.
    return contrast(black, background) >= contrast(white, background) ? black : white;
}

bool darkTheme() {
    const QPalette &theme = QApplication::palette();
    return relativeLuminance(theme.color(QPalette::Active, QPalette::Text)) >
           relativeLuminance(theme.color(QPalette::Active, QPalette::Base));
}

QColor themedTextColor(const QColor &design, const QColor &background) {
    if (!darkTheme() || contrast(design, background) >= kReadableContrast)
        return design;
    const QColor white(255, 255, 255);
    // The search below needs an end that reads. Where even white does not, no lightness can be
    // found, and the better of white and the design's colour is returned.
    if (contrast(white, background) < kReadableContrast)
        return contrast(white, background) > contrast(design, background) ? white : design;
    // The luminance grows with the lightness at a fixed hue and saturation: the least
    // lightness that reads is found by halving the range, on colours as the screen shows
    // them (8 bits a channel).
    float hue = 0, saturation = 0, lightness = 0;
    design.toHsl().getHslF(&hue, &saturation, &lightness);
    auto shown = [&](float l) { return QColor(QColor::fromHslF(hue, saturation, l).rgb()); };
    // `readable` holds a lightness that meets the threshold, at first white, checked above; `dim`
    // holds one that does not, at first the design's own. Each step moves one end to the middle
    // and keeps this true, so returning `readable` is right however far the halving has got.
    float dim = lightness, readable = 1.0F;
    for (int i = 0; i < 16; ++i) {
        const float middle = (dim + readable) / 2;
        (contrast(shown(middle), background) >= kReadableContrast ? readable : dim) = middle;
    }
    return shown(readable);
}

void nameAfterHint(QWidget *control) {
    new HintName(control);
}

void nameAfterLabel(QWidget *control, const QString &label) {
    // "&" marks the access key; "&&" stands for "&" itself.
    QString name;
    for (qsizetype i = 0; i < label.size(); ++i) {
        // The increment steps over the mark, and the character after it is added as it is: "A&&B"
        // becomes "A&B" and "&Слово" becomes "Слово". A lone mark at the very end is dropped.
        if (label[i] == QLatin1Char('&') && ++i == label.size())
            break;
        name += label[i];
    }
    // Colons and blanks are removed in any mix, so "Слово : " also ends as "Слово".
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    control->setAccessibleName(name);
}

void markFocusWhenEmpty(QAbstractScrollArea *list) {
    new EmptyFocusMark(list);
}

} // namespace pelorin
