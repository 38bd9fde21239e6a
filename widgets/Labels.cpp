/*
 * Colours widgets through their palettes and builds labels sized to their text.
 */
#include "widgets/Labels.h"

#include "widgets/Accessible.h"

#include <QLabel>
#include <QPalette>

namespace pelorin {

void setTextColor(QWidget *widget, const QColor &color) {
    // Starting from the widget's current palette keeps its other roles as they are.
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    widget->setPalette(pal);
}

void setDesignTextColor(QWidget *widget, const QColor &color) {
    setTextColor(widget, themedTextColor(color, widget->palette().color(QPalette::Window)));
}

void setEditColors(QWidget *edit, const QColor &text, const QColor &base) {
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, base);
    edit->setPalette(pal);
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QFont &font, int x,
              int y, QSize designed) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->move(x, y);
    // The font must be set by now, as the size depends on it. A 40 x 13 text with a designed size
    // of 60 x 10 ends up 60 x 13.
    l->adjustSize();
    l->resize(l->size().expandedTo(designed));
    return l;
}

} // namespace pelorin
