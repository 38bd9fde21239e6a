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

// Removes every control character (U+0000 to U+001F and U+007F) from the input, keeping
// the cursor position `pos` on the same text.
void dropControlCharacters(QString &input, int &pos);

// For the fields whose text may become a word of the dictionary's files (the game's player
// word): control characters that come with typed or pasted text are dropped, since the
// files cannot hold them in a word; then as Cp1251Validator.
class Cp1251WordValidator : public Cp1251Validator {
    Q_OBJECT
public:
    using Cp1251Validator::Cp1251Validator;
    State validate(QString &input, int &pos) const override;
};

// Installs a Cp1251WordValidator on the edit (owned by it).
void acceptOnlyCp1251Words(QLineEdit *edit);

} // namespace pelorin
