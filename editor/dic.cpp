/*
 * A fixed-size window that emits shown() once the base class has handled a showing, except for
 * spontaneous ones, which the window system starts.
 */
#include "editor/dic.h"

#include "app/Fonts.h"
#include "app/Pictures.h"

#include <QShowEvent>

TSlovarFrm::TSlovarFrm(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("SlovarFrm"));
    setWindowTitle(QStringLiteral("Словарь"));
    setWindowIcon(pelorin::pictures::windowIcon());
    setFont(pelorin::windowFont());
    setFixedSize(455, 363);
}

void TSlovarFrm::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        emit shown();
}
