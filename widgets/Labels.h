#pragma once

#include <QSize>

class QColor;
class QFont;
class QLabel;
class QString;
class QWidget;

namespace pelorin {

// Text colour of a control and, through Qt's palette inheritance, of the children that do
// not set their own.
void setTextColor(QWidget *widget, const QColor &color);

// The same for a text colour of the design's own on the theme's window colour: exactly
// `color` under a light theme, lightened where a dark theme's window needs it
// (themedTextColor).
void setDesignTextColor(QWidget *widget, const QColor &color);

// Text and background colour of an edit.
void setEditColors(QWidget *edit, const QColor &text, const QColor &base);

// A label named after its design name, in `font`, at its place (x, y) relative to its
// parent: as large as its text needs and at least `designed`, so it never cuts its text.
QLabel *label(QWidget *parent, const char *name, const QString &text, const QFont &font, int x,
              int y, QSize designed = {});

} // namespace pelorin
