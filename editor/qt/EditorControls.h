#pragma once

#include "widgets/Controls.h"

#include <QIcon>
#include <QPushButton>

// A picture button that never takes the keyboard focus. Its picture and its caption stand
// at fixed places of their own, measured from the button's left edge, and may overlap;
// both are centred vertically.
class TSpeedButton : public QPushButton {
    Q_OBJECT
public:
    explicit TSpeedButton(const QString &caption, QWidget *parent = nullptr);

    void setGlyph(const QIcon &glyph, const QSize &size, int left);
    void setCaptionLeft(int left);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_glyph;
    QSize m_glyphSize;
    int m_glyphLeft = 0;
    int m_captionLeft = 0;
};

// The validator of the editor's new-word field: code page 1251 and upper case as the
// program's word fields, and no control character: a line end, a byte 0 or a Ctrl+Z that
// comes with pasted text is dropped, since the dictionary's files cannot hold it in a word.
class TNewWordValidator : public TUpperCaseValidator {
    Q_OBJECT
public:
    using TUpperCaseValidator::TUpperCaseValidator;
    State validate(QString &input, int &pos) const override;
};

namespace pelorin::editor::pictures {

// The delete command's picture, with a drawing of its own for the disabled state.
QIcon deleteWord(int size);

} // namespace pelorin::editor::pictures
