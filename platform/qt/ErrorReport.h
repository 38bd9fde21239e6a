#pragma once

#include <QObject>
#include <QString>
#include <utility>

class QWidget;

namespace pelorin {

// The default report for an error that no handler caught: a message box with the error's
// text (a full stop added when its last character's code is above that of "."), the
// caption "Pelorin 4", the error icon and an OK button.
void showErrorReport(const QString &text, QWidget *parent = nullptr);

// Reports the exception being handled (in a catch block) through the default error report.
// It never throws: should the report itself fail (no memory for its text, a dialog that
// throws), the error's text goes to standard error instead and the program goes on.
void reportCurrentException() noexcept;

// Runs an event handler so that no exception crosses Qt: an exception ends the handler
// (its remaining steps do not run) and goes to the default error report.
template <typename F> void guarded(F &&handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        reportCurrentException();
    }
}

// Connects `signal` of `sender` to `handler` of `receiver` through guarded(): the one way a
// window's handler is connected.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, Receiver *receiver,
                                       void (Receiver::*handler)()) {
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler] { guarded([&] { (receiver->*handler)(); }); });
}

} // namespace pelorin
