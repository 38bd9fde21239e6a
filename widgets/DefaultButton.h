#pragma once

#include <initializer_list>

class QKeyEvent;
class QObject;
class QPushButton;

namespace pelorin {

// Enter or the keypad's Enter, with no modifier.
bool isPlainEnter(const QKeyEvent &key);

// What Enter presses in every window: a focused push button is the one Enter is for, pressed
// when it is enabled; elsewhere the first of `defaults` that is a default button at the moment
// (QPushButton::isDefault, which the window sets), enabled and shown in its window. Returns
// whether Enter was a button's: the focused button's, or a default button's that was pressed.
bool pressDefaultButton(QObject *focused, std::initializer_list<QPushButton *> defaults);

} // namespace pelorin
