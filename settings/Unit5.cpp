#include "settings/Unit5.h"

#include "app/Fonts.h"
#include "app/Pictures.h"
#include "app/Unit1.h"

#include <QPushButton>

TFrmOptions::TFrmOptions(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmOptions"));
    setWindowTitle(QStringLiteral("Настройка"));
    setWindowIcon(pelorin::pictures::windowIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(pelorin::windowFont());
    setFixedSize(298, 255);

    auto *ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setGeometry(110, 225, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// The settings step of the main window's creation: the word boxes keep the looks they were
// built with until the settings file is read here.
void TForm1::ApplyStartupSettings() {}
