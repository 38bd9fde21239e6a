#pragma once

#include <QDialog>

// The about box, shown modally by the main window's "О программе" commands; created once at
// start-up and hidden between showings.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
};
