/*
 * Turns an error text or the exception being handled into an error box, falling back to standard
 * error when the box fails.
 */
#include "platform/qt/ErrorReport.h"

#include "platform/qt/DialogService.h"

#include <cstdio>
#include <exception>

namespace pelorin {

void showErrorReport(const QString &text, QWidget *parent) {
    QString shown = text;
    // A letter or digit gains a full stop; "!" and ")" have codes below "." and do not.
    if (!shown.isEmpty() && shown.back().unicode() > u'.')
        shown += QLatin1Char('.');
    dialogs().messageBox(parent, shown, QStringLiteral("Pelorin 4"), DialogService::Icon::Error,
                         DialogService::Buttons::Ok);
}

void reportCurrentException() noexcept {
    const char *what = nullptr;
    try {
        // Must run inside a catch block: rethrowing with no active exception terminates the
        // program.
        throw;
    } catch (const std::exception &e) {
        what = e.what();
    } catch (...) {
    }
    try {
        showErrorReport(what ? QString::fromUtf8(what) : QStringLiteral("Неизвестная ошибка"));
    } catch (...) {
        // Without allocating: the report failed, perhaps for want of memory.
        std::fputs("Pelorin 4: ", stderr);
        std::fputs(what ? what : "Неизвестная ошибка", stderr);
        std::fputs("\n", stderr);
    }
}

} // namespace pelorin
