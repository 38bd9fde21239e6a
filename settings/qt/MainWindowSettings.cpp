// The main window's settings: the appearance of its word boxes, applied at start-up, and the
// "Е и Ё — одна буква" item, the letter rules of the searches; both kept in the settings file.
#include "app/Unit1.h"
#include "settings/qt/AppearanceView.h"
#include "settings/LetterSettings.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>

// The settings step of the main window's creation, after the dictionary has been loaded.
void TForm1::ApplyStartupSettings() {
    AppearanceSettings = pelorin::ReadAppearanceSettings(pelorin::settingsFilePath());
    pelorin::applyAppearance(wordBoxes(), AppearanceSettings);
}

pelorin::WordBoxes TForm1::wordBoxes() const {
    return {ListWord, WordContainer, TxtRes, WordGame, GameTxt, GameWords};
}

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
