#pragma once

#include <QWidget>

class QLabel;
class TGauge;

// The splash window of the start-up: the program's picture above a four-step gauge, centred
// on the screen and on top of every other window, without border or title bar.
class TOKBottomDlg : public QWidget {
    Q_OBJECT
public:
    explicit TOKBottomDlg(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    TGauge *prog = nullptr;
};
