#pragma once

#include <functional>

class QAbstractItemView;
class QAbstractScrollArea;
class QColor;
class QString;
class QWidget;

// What a screen reader and a keyboard user learn of a control beyond its looks, and text
// colours that read under any theme.
namespace pelorin {

// The accessible name of `control` is its hint, now and whenever the hint changes (a tool
// button that shows only a picture).
void nameAfterHint(QWidget *control);

// The accessible name of `control` is the text of its label, without the access-key mark
// and a closing colon ("Буквы для кроссворда:" names the field "Буквы для кроссворда").
void nameAfterLabel(QWidget *control, const QString &label);

// What a screen reader hears of the program's own controls, in place of what Qt tells of
// them: a status bar (TStatusBar) is a status bar named after its panels' texts, announced
// anew at each change; a group box is named after its own caption (Qt names it after the
// group it lies in); a bevel is silent; a drop-down list is named after its label, with the
// entry chosen as its value; a window of the program's own is a frame. Called once, early
// (before any control is asked for); later calls do nothing.
void installAccessibility();

// `control` is not heard: the second copy of an embossed caption, a decoration.
void silenceForReader(QWidget *control);

// `label`, a link (a label that opens an address when clicked), is heard as a link and takes
// the keyboard focus; Enter and the space bar on it run `open`.
void makeLink(QWidget *label, std::function<void()> open);

// Where `view` cuts an item's text short (the text is wider than its row), hovering over it
// shows the whole text as its tool tip. A screen reader hears the whole text in any case.
void showCutTextAsToolTip(QAbstractItemView *view);

// `pane`, placed beyond the right edge of its parent until the parent widens, is shown only
// while some of it lies inside the parent: out of sight it is hidden, so that neither the
// keyboard nor a screen reader finds it there.
void hideWhileOutOfSight(QWidget *pane);

// While `list` has the keyboard focus and shows no item, a focus frame is drawn inside its
// view, where a current item would otherwise show that the list has the focus.
void markFocusWhenEmpty(QAbstractScrollArea *list);

// The relative luminance of a colour, 0 for black to 1 for white, as the contrast of text
// on its background is reckoned.
double relativeLuminance(const QColor &color);

// The contrast of two colours, from 1 (none) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// `text` where it reads on `background` (a contrast of at least 4.5 to 1); otherwise black
// or white, whichever contrasts more with `background`.
QColor readableTextColor(const QColor &text, const QColor &background);

// Whether the application's theme is a dark one: its text is lighter than its fields.
bool darkTheme();

// A text colour of the design's own (a label's or a caption's) as it shows on `background`,
// the theme's colour behind it. Under a light theme it is the design's colour exactly;
// under a dark theme, where it does not read there (4.5 to 1), the same hue and saturation
// made lighter until it does, up to white. Black, the classic theme's text, shows as the
// dark theme's own text where that reads, so that it never looks like the theme's disabled
// text (a grey).
QColor themedTextColor(const QColor &design, const QColor &background);

} // namespace pelorin
