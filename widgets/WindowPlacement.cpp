#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace pelorin {
namespace {

// The border assumed on the sides and at the bottom of a frame not drawn yet.
constexpr int kAssumedBorder = 4;

int fitted(int at, int size, int first, int last) {
    if (at + size - 1 > last)
        at = last - size + 1;
    return at < first ? first : at;
}

bool isPlacedWindow(const QWidget *widget) {
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

// The window's frame as it will stand on the screen.
QRect expectedFrame(const QWidget *window) {
    const QRect frame = window->frameGeometry();
    if (frame != window->geometry() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return frame;
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QRect(window->pos(), window->size())
        .marginsAdded(QMargins(0, 0, 2 * kAssumedBorder, title + 2 * kAssumedBorder));
}

class WindowsOnScreen : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (isPlacedWindow(widget))
                moveOntoScreen(widget);
        }
        return false;
    }
};

} // namespace

QPoint placeOnScreen(const QRect &frame, const QRect &available) {
    return {fitted(frame.x(), frame.width(), available.left(), available.right()),
            fitted(frame.y(), frame.height(), available.top(), available.bottom())};
}

namespace {

QScreen *screenOf(const QWidget *window, const QRect &frame) {
    QScreen *screen = QGuiApplication::screenAt(frame.topLeft());
    return screen ? screen : window->screen();
}

} // namespace

QSize fittedWindowSize(const QWidget *window, const QSize &design, int scrollBar) {
    const QRect frame = expectedFrame(window);
    const QScreen *screen = screenOf(window, frame);
    if (!screen)
        return design;
    const QSize margins = frame.size() - window->size();
    const QSize room = screen->availableGeometry().size() - margins;
    QSize size = design.boundedTo(room);
    if (size.width() < design.width())
        size.setHeight(std::min(room.height(), size.height() + scrollBar));
    if (size.height() < design.height())
        size.setWidth(std::min(room.width(), size.width() + scrollBar));
    return size;
}

QWidget *scrollWhenTooLarge(QMainWindow *window, QWidget *layout) {
    auto *area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("ClientScroller"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(false);
    area->setWidget(layout);
    window->setCentralWidget(area);
    QObject::connect(qApp, &QApplication::focusChanged, area,
                     [area, layout](QWidget *, QWidget *now) {
                         // All of the control where it fits the view (Qt's own would show a field's
                         // cursor only).
                         if (now && layout->isAncestorOf(now)) {
                             const QRect place(now->mapTo(layout, QPoint(0, 0)), now->size());
                             area->ensureVisible(place.center().x(), place.center().y(),
                                                 place.width() / 2 + 1, place.height() / 2 + 1);
                         }
                     });
    return area;
}

void moveOntoScreen(QWidget *window) {
    QRect frame = expectedFrame(window);
    QScreen *screen = screenOf(window, frame);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const bool resizable = window->minimumSize() != window->maximumSize();
    if (resizable && (frame.width() > available.width() || frame.height() > available.height())) {
        const QSize margins = frame.size() - window->size();
        window->resize(
            window->size().boundedTo(available.size() - margins).expandedTo(window->minimumSize()));
        frame = expectedFrame(window);
    }
    const QPoint place = placeOnScreen(frame, available);
    if (place != frame.topLeft())
        window->move(window->pos() + (place - frame.topLeft()));
}

void keepWindowsOnScreen() {
    static QPointer<WindowsOnScreen> filter;
    if (filter || !qApp)
        return;
    filter = new WindowsOnScreen;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

} // namespace pelorin

namespace pelorin {
namespace {

// Raises the window over its owner each time the owner becomes the active window (a click
// on it, the task bar), and at each press of a mouse button in the owner that is active
// already (the window manager raises a window that is clicked), unless the window is hidden
// or minimised; the keys stay with the owner.
class KeptAbove : public QObject {
public:
    KeptAbove(QWidget *window, QWidget *owner) : QObject(window), m_window(window), m_owner(owner) {
        owner->installEventFilter(this);
        // A press reaches the owner's window on the screen before the control under it.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        const bool activated = type == QEvent::WindowActivate && watched == m_owner;
        const bool pressed =
            type == QEvent::MouseButtonPress && m_owner && watched == m_owner->windowHandle();
        if ((activated || pressed) && m_window->isVisible() && !m_window->isMinimized())
            m_window->raise();
        return false;
    }

private:
    QWidget *m_window;
    QPointer<QWidget> m_owner;
};

} // namespace

void keepAboveOwner(QWidget *window, QWidget *owner) {
    static const char kKept[] = "pelorinKeptAbove";
    if (!window || !owner || window->property(kKept).toBool())
        return;
    window->setProperty(kKept, true);
    new KeptAbove(window, owner);
}

} // namespace pelorin
