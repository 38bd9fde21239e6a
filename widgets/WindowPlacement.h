#pragma once

class QPoint;
class QRect;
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

// The same for one window, now.
void moveOntoScreen(QWidget *window);

} // namespace pelorin

namespace pelorin {

// `window`, a window of its own, stays above `owner` while both are shown: it is raised
// over the owner whenever the owner becomes the active window, without taking the keys.
// Both stay windows of their own otherwise (each with its own border icons, place and
// life; minimising one leaves the other as it is).
void keepAboveOwner(QWidget *window, QWidget *owner);

} // namespace pelorin
