#pragma once

class QPoint;
class QRect;
class QSize;
class QMainWindow;
class QWidget;

namespace pelorin {

// Where a window whose frame is `frame` goes to lie inside `available` (a screen's area
// without its panels), keeping its size: moved by as little as it takes, onto the top left
// of the area where it is larger than the area; `frame`'s own place when it fits.
QPoint placeOnScreen(const QRect &frame, const QRect &available);

// From now on every window of the program (not its menus and tool tips) that is about to
// be shown partly off the screen it opens on is moved onto that screen's available area as
// placeOnScreen says. A window that fits opens where it was placed. Where the window
// manager has not framed the window yet, a frame of the style's title bar and a thin
// border is assumed around it.
void keepWindowsOnScreen();

// The same for one window, now. A window that can be resized and is larger than the area
// is first made as small as it takes to fit (not below its minimum size), so that all of it,
// its buttons too, can be reached.
void moveOntoScreen(QWidget *window);

// The size `window` takes for a layout of `design` (its own size, frame not included) on its
// screen: `design` itself wherever the window fits the screen's available area (also where
// it stands partly off it); in a direction where it does not, the room the area has, and a
// scroll bar of `scrollBar` more in the other direction as long as that fits, so that the
// layout can be scrolled into view.
QSize fittedWindowSize(const QWidget *window, const QSize &design, int scrollBar);

// Makes `layout` the central widget of `window` inside a frameless scroll area that shows
// scroll bars only while the window is smaller than the layout, and brings the control
// that gets the keyboard focus into view. Returns the scroll area.
QWidget *scrollWhenTooLarge(QMainWindow *window, QWidget *layout);

} // namespace pelorin

namespace pelorin {

// `window`, a window of its own, stays above `owner` while both are shown: it is raised
// over the owner whenever the owner becomes the active window, without taking the keys.
// Both stay windows of their own otherwise (each with its own border icons, place and
// life; minimising one leaves the other as it is).
void keepAboveOwner(QWidget *window, QWidget *owner);

} // namespace pelorin
