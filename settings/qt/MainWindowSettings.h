#pragma once

#include "dictionary/LetterRules.h"
#include "settings/AppearanceSettings.h"
#include "settings/qt/AppearanceView.h"

class QAction;

// The main window's settings: the appearance of its word boxes, applied at start-up, and the
// "Е и Ё — одна буква" item, the letter rules of the searches; both kept in the settings file.
namespace pelorin {

// Reads the appearance from the settings file and applies it to `boxes`; returns what it
// read.
AppearanceSettings applyStartupAppearance(const WordBoxes &boxes);

// The letter rules from the settings file, shown by `item`'s check.
LetterRules readLetterSettings(QAction *item);

// `item`'s check as the new letter rules, written to the settings file. They hold from the
// next search and the next game start, also when the file cannot be written (the error,
// thrown after `rules` changed, goes to the error report).
void takeLetterSettings(const QAction *item, LetterRules &rules);

} // namespace pelorin
