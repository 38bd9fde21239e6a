#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn at run time so that they look the same on every machine.
namespace pelorin::pictures {

// Tool-bar pictures, 32 x 32.
QIcon crossword();
QIcon game();
QIcon makeWords();
QIcon saveWords();
QIcon savePlayerWords();
QIcon about();
QIcon exitProgram();

// Button glyphs.
QIcon search(int size);
QIcon go(int size);
QIcon giveUp(int size);

// The background of the tool-bar band.
QPixmap bandBackground(const QSize &size);

// The window icon of the program and its windows.
QIcon windowIcon();

// The splash picture: the program's name and a loading notice, 315 x 85.
QPixmap splash();

} // namespace pelorin::pictures
