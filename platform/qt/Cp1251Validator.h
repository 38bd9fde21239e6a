#pragma once

#include <QValidator>

class QLineEdit;

namespace pelorin {

// Refuses any input holding a character that code page 1251 cannot hold, so such a
// character never reaches the engine.
class Cp1251Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// Installs a Cp1251Validator on the edit (owned by it).
void acceptOnlyCp1251(QLineEdit *edit);

} // namespace pelorin
