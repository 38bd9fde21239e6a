#pragma once

#include <initializer_list>

class QAction;
class QToolButton;

namespace pelorin {

struct ResultPane;

// What the main window offers beyond its design on a desktop of today: names for a screen
// reader on the tool buttons (after their hints) and on the result pane's two lists, a
// focus frame on an empty word list that has the focus, and the state of the Russian
// keyboard layer in status panel 2 ("РУС" while it is on, "LAT" while it is off), changed at
// once on each switch. The panels name their own controls.
void addDesktopAids(std::initializer_list<QToolButton *> toolButtons, const ResultPane &results);

class ListMenus;

// The save commands by keyboard: `saveList` («Сохранить список…») and `savePlayerWords`
// («Сохранить слова игрока…») are enabled as their tool-bar buttons `listButton` and
// `playerWordsButton` are, and end the lists' own menus: `saveList` those of the found and
// the computer's words, `savePlayerWords` that of the player's words.
void addSaveCommands(QAction *saveList, QToolButton *listButton, QAction *savePlayerWords,
                     QToolButton *playerWordsButton, const ListMenus &menus);

} // namespace pelorin
