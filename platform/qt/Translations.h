#pragma once

class QApplication;

namespace pelorin {

// Makes Qt's own texts Russian: loads Qt's translation "qtbase_ru" from Qt's translations
// folder (the standard buttons, the file and colour dialogs), adds the few texts it lacks,
// and makes Russian the default locale, in which the file dialog shows sizes and dates
// (QtDialogService::buildSaveDialog). True when the translation was found; without it the
// message boxes still show Russian button texts of our own (QtDialogService::buttonText)
// and the rest stays English.
bool installRussianTranslations(QApplication &app);

} // namespace pelorin
