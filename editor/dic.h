#pragma once

#include <QWidget>

// The dictionary editor window, shown without being modal by the main window's editor
// command; created once at start-up and hidden between showings.
class TSlovarFrm : public QWidget {
    Q_OBJECT
public:
    explicit TSlovarFrm(QWidget *parent = nullptr);

signals:
    // The window has become visible and its show handling is done; the main window hides its
    // loading notice then.
    void shown();

protected:
    void showEvent(QShowEvent *event) override;
};
