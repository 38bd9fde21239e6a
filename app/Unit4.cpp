/*
 * Builds the splash in its constructor alone, the picture filling the top 85 rows and the gauge
 * the 14 below; showing it and advancing `prog` are left to its owner.
 */
#include "app/Unit4.h"

#include "widgets/Controls.h"
#include "widgets/Fonts.h"
#include "widgets/Pictures.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TOKBottomDlg::TOKBottomDlg(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("OKBottomDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    setFont(pelorin::windowFont());
    setFixedSize(315, 99);
    QPalette pal = palette();
    // The automatic fill paints with the Window role, so that role takes the button colour.
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 315, 85);
    Image1->setScaledContents(true);
    Image1->setPixmap(pelorin::pictures::splash());

    prog = new TGauge(this);
    prog->setObjectName(QStringLiteral("prog"));
    prog->setGeometry(0, 85, 315, 14);
    prog->setMaxValue(4);
    prog->setProgress(0);
    prog->setForeColor(QColor(0, 255, 255));
    prog->setBackColor(Qt::white);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // The full screen area, panels included: at 1920 x 1080 from the origin, (959, 539) -
        // (157, 49) puts the corner at (802, 490).
        const QRect area = screen->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}
