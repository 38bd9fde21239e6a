#include "tests/qtsupport/Typing.h"

#include <QTest>

namespace pelorin::test {

void typeText(QWidget *widget, const QString &text) {
    for (QChar ch : text) {
        if (ch == QLatin1Char('\n')) {
            QTest::keyClick(widget, Qt::Key_Return);
            continue;
        }
        // Qt reports a character key by the code of its upper-case form.
        const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(ch), Qt::NoModifier);
    }
}

} // namespace pelorin::test
