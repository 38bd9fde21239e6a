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

} // namespace pelorin
