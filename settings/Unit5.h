#pragma once

#include <QDialog>

// The options dialog, shown modally by the main window's "Настройка..." command; created once
// at start-up and hidden between showings.
class TFrmOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFrmOptions(QWidget *parent = nullptr);
};
