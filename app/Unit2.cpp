#include "app/Unit2.h"

#include "app/Fonts.h"
#include "app/Pictures.h"

#include <QLabel>
#include <QPushButton>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowIcon(pelorin::pictures::windowIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(pelorin::windowFont());
    setFixedSize(220, 90);

    auto *text = new QLabel(QStringLiteral("Pelorin 4 - beta"), this);
    text->setObjectName(QStringLiteral("Version"));
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(0, 14, 220, 20);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(70, 52, 80, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
