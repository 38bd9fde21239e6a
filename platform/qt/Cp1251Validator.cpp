/*
 * Restricts line edits to text that code page 1251 can hold. The plain validator only checks,
 * while the word validator strips control characters first and then runs the same check.
 */
#include "platform/qt/Cp1251Validator.h"

#include "platform/Cp1251.h"

#include <QLineEdit>

namespace pelorin {

QValidator::State Cp1251Validator::validate(QString &input, int &) const {
    for (QChar ch : input) {
        if (!cp1251::fromUnicode(ch.unicode()))
            return Invalid;
    }
    return Acceptable;
}

void acceptOnlyCp1251(QLineEdit *edit) {
    edit->setValidator(new Cp1251Validator(edit));
}

void dropControlCharacters(QString &input, int &pos) {
    // Runs from the end so that a removal never shifts an index still to be visited.
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
        const char16_t c = input.at(i).unicode();
        if (c < 0x20 || c == 0x7F) {
            input.remove(i, 1);
            if (pos > i)
                --pos;
        }
    }
}

QValidator::State Cp1251WordValidator::validate(QString &input, int &pos) const {
    dropControlCharacters(input, pos);
    return Cp1251Validator::validate(input, pos);
}

void acceptOnlyCp1251Words(QLineEdit *edit) {
    edit->setValidator(new Cp1251WordValidator(edit));
}

} // namespace pelorin
