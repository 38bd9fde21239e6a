/*
 * Carries settings between the settings file and the main window; nothing is cached here, so the
 * caller keeps the returned values.
 */
#include "settings/qt/MainWindowSettings.h"

#include "settings/LetterSettings.h"

#include <QAction>

namespace pelorin {

AppearanceSettings applyStartupAppearance(const WordBoxes &boxes) {
    AppearanceSettings settings = ReadAppearanceSettings(settingsFilePath());
    applyAppearance(boxes, settings);
    return settings;
}

LetterRules readLetterSettings(QAction *item) {
    const LetterRules rules = ReadLetterRules(settingsFilePath());
    // A check that changes here emits toggled(), but not triggered().
    item->setChecked(rules.yoAsE);
    return rules;
}

void takeLetterSettings(const QAction *item, LetterRules &rules) {
    rules.yoAsE = item->isChecked();
    WriteLetterRules(settingsFilePath(), rules);
}

} // namespace pelorin
