/*
 * Gives controls their names, roles and focus marks for screen readers and keyboard users, and
 * works out text colours by contrast. Most behaviour hangs on small event filters, each a child of
 * the control it serves, so the control's destruction ends them too. What a reader hears comes
 * from a factory registered with Qt, which picks an interface by the widget's class or by a
 * dynamic property set on it. Setting such a property therefore goes with dropping any interface
 * Qt already holds for the widget. The colour functions share one contrast formula and one
 * threshold.
 */
#include "widgets/Accessible.h"

#include "widgets/Controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QString>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace pelorin {
namespace {

// Copies the tool tip into the accessible name once when made and again at each ToolTipChange, so
// a hint set before or after this object is followed alike.
class HintName : public QObject {
public:
    explicit HintName(QWidget *control) : QObject(control) {
        control->installEventFilter(this);
        control->setAccessibleName(control->toolTip());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::ToolTipChange) {
            auto *control = static_cast<QWidget *>(watched);
            control->setAccessibleName(control->toolTip());
        }
        // The change is only watched: false lets the control handle it as usual.
        return false;
    }
};

// A view without a model counts as empty, like one with no rows under its root index. Any scroll
// area that is neither an item view nor a plain text edit counts as showing something, so it gets
// no focus frame.
bool showsNoItem(const QAbstractScrollArea *list) {
    if (const auto *view = qobject_cast<const QAbstractItemView *>(list))
        return !view->model() || view->model()->rowCount(view->rootIndex()) == 0;
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(list))
        return memo->document()->isEmpty();
    return false;
}

// Needs two filters, since focus events reach the list itself while painting goes to its viewport.
class EmptyFocusMark : public QObject {
public:
    explicit EmptyFocusMark(QAbstractScrollArea *list) : QObject(list), m_list(list) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (watched == m_list) {
            // The viewport is not bound to repaint when the focus moves, so the frame would fail
            // to appear, or stay behind, without this.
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
        // One pixel inside the viewport on each side, so that the frame is not drawn along its
        // very edge.
        option.rect = viewport->rect().adjusted(1, 1, -1, -1);
        option.backgroundColor = viewport->palette().color(QPalette::Base);
        m_list->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, m_list);
        // The paint event ends here; passed on, it would have the view paint after the frame.
        return true;
    }

private:
    QAbstractScrollArea *m_list;
};

// --- what a screen reader hears ---

constexpr char kSilent[] = "pelorinSilent";
// Both strings name dynamic properties. They stay on the widget, where programAccessible reads
// them, so the role holds even when the interface is dropped and made again.
constexpr char kLink[] = "pelorinLink";

// Drops each access-key mark and keeps the character after it, whatever it is: "R&&D &x" gives
// "R&D x".
QString withoutAccessKey(const QString &caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The increment steps over the mark. A lone "&" at the very end has nothing after it, and
        // the break keeps the read below inside the string.
        if (caption[i] == QLatin1Char('&') && ++i == caption.size())
            break;
        text += caption[i];
    }
    return text;
}

// A decoration: no name, no text, not shown to the reader.
class SilentAccessible : public QAccessibleWidget {
public:
    explicit SilentAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Client) {}
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        // Qt's own state is kept but for two flags: invisible makes readers pass it over, and not
        // focusable keeps it from being offered as a stop.
        st.invisible = true;
        st.focusable = false;
        return st;
    }
};

// A status bar named after the texts of its panels, in their order.
class StatusBarAccessible : public QAccessibleWidget {
public:
    explicit StatusBarAccessible(TStatusBar *bar)
        : QAccessibleWidget(bar, QAccessible::StatusBar) {}
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        // The cast holds because the constructor takes nothing but a TStatusBar. Empty panels are
        // skipped, so "A", "" and "B" read "A B" without a double space.
        const auto *bar = static_cast<const TStatusBar *>(widget());
        QStringList texts;
        for (int i = 0; i < bar->panelCount(); ++i) {
            if (!bar->panelText(i).isEmpty())
                texts << bar->panelText(i);
        }
        return texts.join(QLatin1Char(' '));
    }
};

// A group named after its own caption (Qt's own takes the caption of the group around it).
class GroupAccessible : public QAccessibleWidget {
public:
    explicit GroupAccessible(QGroupBox *group) : QAccessibleWidget(group, QAccessible::Grouping) {}
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        // A name set on purpose wins over the caption.
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        return withoutAccessKey(static_cast<const QGroupBox *>(widget())->title());
    }
};

// A drop-down list named after its label, its chosen entry its value; its list is its child.
class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            // No fallback here: the name is empty until someone sets it, as nameAfterLabel does.
            return widget()->accessibleName();
        case QAccessible::Value:
            return combo()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    // childCount, child and indexOfChild must tell the same story: the view is child 0 and there
    // is no other. A reader walking the tree down and back up relies on their agreement.
    int childCount() const override { return combo()->view() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override {
        return index == 0 && combo()->view()
                   ? QAccessible::queryAccessibleInterface(combo()->view())
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        // Compared by object, not by interface pointer; null or a stranger gives -1, Qt's answer
        // for "not a child".
        return child && combo()->view() && child->object() == combo()->view() ? 0 : -1;
    }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }
};

// A link: its text, the link role, and the keyboard focus it takes.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Link) {}
    QString text(QAccessible::Text t) const override {
        // The text is read as a property, so the widget need not be of one known class. A name set
        // explicitly takes precedence.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->property("text").toString();
        return QAccessibleWidget::text(t);
    }
};

// A window of the program's own made of a plain widget: a frame, as the main window is.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Window) {}
};

// The order of the tests decides: the silent mark comes first, so a status bar or group box marked
// silent stays silent, and the link mark comes before the tests by class that follow it.
QAccessibleInterface *programAccessible(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    if (w->property(kSilent).toBool() || qobject_cast<TBevel *>(w))
        return new SilentAccessible(w);
    if (w->property(kLink).toBool())
        return new LinkAccessible(w);
    if (auto *bar = qobject_cast<TStatusBar *>(w))
        return new StatusBarAccessible(bar);
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return new GroupAccessible(group);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return new ComboAccessible(combo);
    // Asked class by class from the widget's own up: a plain widget that is a window.
    if (className == QLatin1String("QWidget") && w->isWindow())
        return new WindowAccessible(w);
    // Null declines, and Qt goes on to its other factories and then to the next class up.
    return nullptr;
}

// Enter and the space bar on a link open it.
class LinkKeys : public QObject {
public:
    // The filter belongs to the label, so the stored callback lives as long as the label does;
    // what it captures must last that long too.
    LinkKeys(QWidget *label, std::function<void()> open) : QObject(label), m_open(std::move(open)) {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
            return false;
        // Key_Return is the main key and Key_Enter the one on the keypad. The press is consumed
        // after the call; other keys go on to the label, so Tab still moves the focus.
        m_open();
        return true;
    }

private:
    std::function<void()> m_open;
};

// Watches the viewport, where an item view receives its tool tip events; the event's position is
// then already in the coordinates that indexAt expects.
class CutTextTip : public QObject {
public:
    explicit CutTextTip(QAbstractItemView *view) : QObject(view), m_view(view) {
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = m_view->indexAt(help->pos());
        // Over empty space nothing is consumed, and the view treats the event in its own way.
        if (!index.isValid())
            return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect row = m_view->visualRect(index);
        QFont font = m_view->font();
        // An item's own font, a bold one for example, may be wider than the view's, so it is the
        // one measured.
        if (const QVariant f = index.data(Qt::FontRole); f.isValid())
            font = f.value<QFont>();
        // The view's margins inside the row take a little of its width.
        const int room =
            row.width() -
            2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
        // With a row 200 wide and a style margin of 2, the room is 200 - 2 * 3 = 194: a text of
        // 194 fits and gets no tip, one of 195 does.
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            return false;
        // Given the row's rectangle, the tip goes away once the mouse leaves that row.
        QToolTip::showText(help->globalPos(), text, m_view->viewport(), row);
        return true;
    }

private:
    QAbstractItemView *m_view;
};

// The parent must exist when this is made, which hideWhileOutOfSight checks. The first call of
// follow sets the state at once, without waiting for a resize.
class InSight : public QObject {
public:
    explicit InSight(QWidget *pane) : QObject(pane), m_pane(pane) {
        pane->parentWidget()->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Resize)
            follow();
        return false;
    }

private:
    // For a pane at x = 300, a parent 300 wide hides it and one 301 wide shows it. The parent's
    // resizes are what triggers this; moving the pane does not.
    void follow() { m_pane->setVisible(m_pane->parentWidget()->width() > m_pane->x()); }
    QWidget *m_pane;
};

} // namespace

// Several control constructors call this, so the factory is in place before such a control can be
// asked for; the flag makes the repeats cheap.
void installAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(programAccessible);
}

namespace {

// Qt may have made its own answer for `control` while it was made (a reader listening, a
// change of its text): that answer is dropped, so the next question gets the program's.
void askAnew(QWidget *control) {
    // The query makes an interface if there was none, and it is dropped just the same; either way
    // nothing stale stays cached under the widget.
    if (QAccessibleInterface *asked = QAccessible::queryAccessibleInterface(control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(asked));
}

} // namespace

void silenceForReader(QWidget *control) {
    installAccessibility();
    control->setProperty(kSilent, true);
    // Comes after the property is set: dropped earlier, the interface could be made again without
    // the mark.
    askAnew(control);
}

void makeLink(QWidget *label, std::function<void()> open) {
    installAccessibility();
    label->setProperty(kLink, true);
    askAnew(label);
    // Strong focus lets both Tab and a click reach the label; without focus it would get no key
    // presses for LinkKeys to see.
    label->setFocusPolicy(Qt::StrongFocus);
    new LinkKeys(label, std::move(open));
}

void hideWhileOutOfSight(QWidget *pane) {
    if (pane->parentWidget())
        new InSight(pane);
}

void showCutTextAsToolTip(QAbstractItemView *view) {
    new CutTextTip(view);
}

// Undoes the sRGB curve for each channel, then weighs them by the eye's response. The weights add
// up to 1, so white gives 1 and black 0, while pure red gives 0.2126.
double relativeLuminance(const QColor &color) {
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor c = color.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

namespace {

// From 1 (none) to 21 (black on white).
double contrast(const QColor &a, const QColor &b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black on
    // white gives 1.05 / 0.05 = 21, and the added 0.05 also keeps the divisor above zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The least contrast at which text of ordinary size reads well.
constexpr double kReadableContrast = 4.5;

} // namespace

double contrastRatio(const QColor &a, const QColor &b) {
    return contrast(a, b);
}

QColor readableTextColor(const QColor &text, const QColor &background) {
    if (contrast(text, background) >= kReadableContrast)
        return text;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // The better of the two reaches the threshold on any opaque background: their contrasts
    // multiply to 21, so the larger is at least the root of 21, about 4.58. A tie goes to black.
    return contrast(black, background) >= contrast(white, background) ? black : white;
}

// Reads the palette afresh at each call, so a change of theme is followed. Naming the Active group
// keeps the answer the same when a window loses the focus. Equal luminances count as light.
bool darkTheme() {
    const QPalette &theme = QApplication::palette();
    return relativeLuminance(theme.color(QPalette::Active, QPalette::Text)) >
           relativeLuminance(theme.color(QPalette::Active, QPalette::Base));
}

QColor themedTextColor(const QColor &design, const QColor &background) {
    if (!darkTheme() || contrast(design, background) >= kReadableContrast)
        return design;
    // Black is compared after conversion to RGB, so that black given in another colour model
    // matches as well. If the theme's own text does not read on this background, black goes
    // through the lightening below like any other colour.
    if (design.toRgb() == QColor(0, 0, 0)) {
        const QColor themeText =
            QApplication::palette().color(QPalette::Active, QPalette::WindowText);
        if (contrast(themeText, background) >= kReadableContrast)
            return themeText;
    }
    const QColor white(255, 255, 255);
    // White is the lightest colour the search could reach. Where it fails, as on a background of
    // luminance 0.3 (1.05 / 0.35 = 3), there is nothing to find, and the better of white and the
    // design's colour is returned.
    if (contrast(white, background) < kReadableContrast)
        return contrast(white, background) > contrast(design, background) ? white : design;
    // The luminance grows with the lightness at a fixed hue and saturation: the least
    // lightness that reads is found by halving the range, on colours as the screen shows
    // them (8 bits a channel).
    float hue = 0, saturation = 0, lightness = 0;
    design.toHsl().getHslF(&hue, &saturation, &lightness);
    // Going through rgb() rounds to 8 bits a channel, so the contrast tested is that of the very
    // colour returned.
    auto shown = [&](float l) { return QColor(QColor::fromHslF(hue, saturation, l).rgb()); };
    float dim = lightness, readable = 1.0F;
    // Throughout, `dim` fails the threshold and `readable` meets it: the design failed above and
    // white passed. Sixteen halvings leave a gap below 1/65536, far finer than one step of an
    // 8-bit channel.
    for (int i = 0; i < 16; ++i) {
        const float middle = (dim + readable) / 2;
        (contrast(shown(middle), background) >= kReadableContrast ? readable : dim) = middle;
    }
    // The upper end is returned, not the last middle, which may have failed the test.
    return shown(readable);
}

void nameAfterHint(QWidget *control) {
    new HintName(control);
}

void nameAfterLabel(QWidget *control, const QString &label) {
    // "&" marks the access key; "&&" stands for "&" itself.
    QString name;
    // An "&" is skipped and the character after it taken as it is; a lone one at the end is
    // dropped.
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label[i] == QLatin1Char('&') && ++i == label.size())
            break;
        name += label[i];
    }
    // Colons and spaces go in any mix, so "Имя : " becomes "Имя". A label of nothing else ends as
    // an empty name, where the loop stops.
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    control->setAccessibleName(name);
}

void markFocusWhenEmpty(QAbstractScrollArea *list) {
    new EmptyFocusMark(list);
}

} // namespace pelorin
