/*
 * Shows an error text in a message box through the installed dialog service.
 */
#include "platform/qt/ErrorReport.h"

#include "platform/qt/DialogService.h"

namespace pelorin {

void showErrorReport(const QString &text, QWidget *parent) {
    QString shown = text;
    // The emptiness test comes first because back() needs a character.
    if (!shown.isEmpty() && shown.back().unicode() > u'.')
        shown += QLatin1Char('.');
    dialogs().messageBox(parent, shown, QStringLiteral("Pelorin 4"), DialogService::Icon::Error,
                         DialogService::Buttons::Ok);
}

} // namespace pelorin
