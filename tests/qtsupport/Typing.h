#pragma once

#include <QString>

class QWidget;

namespace pelorin::test {

// Types `text` into `widget` the way a keyboard does: a press and a release per character,
// each carrying the character as its text. Unlike QTest::keyClicks, which can only send
// Latin-1, this types Cyrillic too. "\n" presses Enter. The keyboard layer still applies:
// Latin letters typed into a registered word field arrive as Russian ones while the layer
// is on.
void typeText(QWidget *widget, const QString &text);

} // namespace pelorin::test
