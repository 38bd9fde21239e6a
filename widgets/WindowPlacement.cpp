#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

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

void moveOntoScreen(QWidget *window) {
    const QRect frame = expectedFrame(window);
    QScreen *screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QPoint place = placeOnScreen(frame, screen->availableGeometry());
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

void keepAboveOwner(QWidget *window, QWidget *owner) {
    // Both need their platform windows for the one to name the other its owner.
    owner->winId();
    window->winId();
    if (QWindow *handle = window->windowHandle())
        handle->setTransientParent(owner->windowHandle());
}

} // namespace pelorin
