/*
 * Recognises a plain Enter and clicks the button it belongs to, keeping no state between calls.
 */
#include "widgets/DefaultButton.h"

#include <QKeyEvent>
#include <QPushButton>

namespace pelorin {

bool isPlainEnter(const QKeyEvent &key) {
    // Qt flags the keypad's Enter with KeypadModifier, so that bit is masked off first;
    // Shift+Enter still fails.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool pressDefaultButton(QObject *focused, std::initializer_list<QPushButton *> defaults) {
    if (auto *focusedButton = qobject_cast<QPushButton *>(focused)) {
        if (focusedButton->isEnabled())
            focusedButton->click();
        // Also reached when the focused button is disabled, so no default button is pressed in its
        // place.
        return true;
    }
    for (QPushButton *b : defaults) {
        if (b->isDefault() && b->isEnabled() && b->isVisibleTo(b->window())) {
            b->click();
            return true;
        }
    }
    return false;
}

} // namespace pelorin
