#pragma once

#include <initializer_list>

class QToolButton;

namespace pelorin {

struct ResultPane;

// What the main window offers beyond its design on a desktop of today: names for a screen
// reader on the tool buttons (after their hints) and on the result pane's two lists, a
// focus frame on an empty word list that has the focus, and the state of the Russian
// keyboard layer in status panel 2 ("РУС" while it is on, "LAT" while it is off), changed at
// once on each switch. The panels name their own controls.
void addDesktopAids(std::initializer_list<QToolButton *> toolButtons, const ResultPane &results);

} // namespace pelorin
