// The main window's "Е и Ё — одна буква" item: the letter rules of the searches, kept in the
// settings file.
#include "app/Unit1.h"
#include "settings/LetterSettings.h"

#include <QAction>

void TForm1::ReadLetterSettings() {
    Letters = pelorin::ReadLetterRules(pelorin::settingsFilePath());
    MnuYoAsE->setChecked(Letters.yoAsE);
}

// The new rules hold from the next search and the next game start, also when the settings
// file cannot be written (the error report says so).
void TForm1::MnuYoAsEClick() {
    Letters.yoAsE = MnuYoAsE->isChecked();
    pelorin::WriteLetterRules(pelorin::settingsFilePath(), Letters);
}
