#pragma once

class QWidget;
class TForm1;

namespace pelorin {

// What the main window offers beyond its design on a desktop of today: names for a screen
// reader on every control that takes the focus or acts (the tool buttons after their hints,
// the lists and fields after their labels), a focus frame on an empty word list that has
// the focus, the two save commands in «Файл» and in the lists' own menus (enabled as their
// tool-bar buttons are), and the state of the Russian keyboard layer in status panel 2 ("РУС" while it
// is on, "LAT" while it is off), changed at once on each switch.
void addDesktopAids(TForm1 &form);

// Where the user types in the mode shown: the player's word field during a game, else the
// game's source word in game mode, the pattern in crossword mode, the source word in word
// making.
QWidget *typingField(const TForm1 &form);

} // namespace pelorin
