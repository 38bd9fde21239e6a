#pragma once

#include "settings/AppearanceSettings.h"

#include <QColor>
#include <QStringList>
#include <cstdint>

class QWidget;

// Where the appearance settings meet the widgets.
namespace pelorin {

// The colour a colour value stands for: an RGB value as it is, a system colour number as
// the application's palette gives the matching role at this moment.
QColor colorOf(std::int32_t value);

// The text colour a word box shows for the two colour values. Under a dark theme (light
// text on dark fields) a system colour on a background that is not one (the defaults: the
// theme's window text on white) is made readable there (readableTextColor), since the
// theme chose it for its own fields, not for this background. Under a light theme it shows
// as it is, as do a colour the user chose and a system colour on a system colour.
QColor boxTextColor(std::int32_t text, std::int32_t background);

// The RGB colour value of a colour (its alpha is ignored).
std::int32_t colorValueOf(const QColor &color);

// Sets the text colour (the text of a button or a label) of `widget` to `value`.
void setCaptionColor(QWidget *widget, std::int32_t value);

// The main window's six word boxes, which the appearance settings style.
struct WordBoxes {
    QWidget *ListWord = nullptr;
    QWidget *WordContainer = nullptr;
    QWidget *TxtRes = nullptr;
    QWidget *WordGame = nullptr;
    QWidget *GameTxt = nullptr;
    QWidget *GameWords = nullptr;
};

// Applies the seven values to the six word boxes: first every background, then every text
// colour (as boxTextColor shows it), then every typeface (an empty typeface name changes
// none).
//   ListWord, WordContainer: RVColor, RVFont;  TxtRes, WordGame: RESColor, RESFont;
//   GameTxt, GameWords: GameColor, GameFont.
void applyAppearance(const WordBoxes &boxes, const AppearanceSettings &settings);

// The names of the fonts installed for the screen, in alphabetical order: the font
// families that code page 1251 can name (the settings file could not hold the others), each
// once by its family name alone, also where several foundries make it, and the Windows
// names "Arial", "Times New Roman" and "Courier New" where their metric twins (Liberation
// Sans, Serif, Mono) are installed, since those render for them.
QStringList installedFontNames();
// The same list made of `families` as Qt's font database names them.
QStringList fontListEntries(const QStringList &families);

} // namespace pelorin
