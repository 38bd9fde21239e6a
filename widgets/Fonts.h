#pragma once

#include <QFont>

namespace pelorin {

// Maps the typefaces the windows are designed in to installed twins: "MS Sans Serif" to a
// sans-serif face (fontconfig already maps "Arial" to Liberation Sans). Safe to call again.
void installFontSubstitutions();

// The windows' default font: "MS Sans Serif" with 11-pixel characters.
QFont windowFont();

// A font of `family` with characters `pixels` high.
QFont pixelFont(const QString &family, int pixels, bool bold = false, bool italic = false);

} // namespace pelorin
