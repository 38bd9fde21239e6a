#pragma once

// What the main window's tests share: a fresh current directory per test, a dictionary
// fixture, and a main window that is shown and active as a user would find it.
#include "app/Unit1.h"
#include "tests/support/Files.h"
#include "tests/support/WorkDir.h"

#include <QDir>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

namespace pelorin::test {

// The lines (UTF-8 here) as a code page 1251 file, each line ended by CR LF.
inline std::string cpLines(const QStringList &lines) {
    std::string bytes;
    for (const QString &line : lines)
        bytes += cp(line.toStdString()) + "\r\n";
    return bytes;
}

inline void writeWords(const QStringList &lines) {
    writeFile("Words.txt", cpLines(lines));
}

// A main window created in the current directory, shown and active.
inline std::unique_ptr<TForm1> openMainWindow() {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the main window did not become active");
    return form;
}

// Records, at every paint of a watched widget, a fact about the window at that moment.
class PaintProbe : public QObject {
public:
    PaintProbe(QWidget *watched, std::function<QString()> fact) : m_fact(std::move(fact)) {
        watched->installEventFilter(this);
    }
    QStringList seen;

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            seen << m_fact();
        return false;
    }

private:
    std::function<QString()> m_fact;
};

// The words ListWord shows, as shown.
QStringList listedWords(const TForm1 &form);

// Whether `widget` lies inside `container`.
inline bool inside(const QWidget *widget, const QWidget *container) {
    return widget && container && container->isAncestorOf(widget);
}

} // namespace pelorin::test
