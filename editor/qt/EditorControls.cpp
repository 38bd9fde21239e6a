/*
 * Paints a button with freely placed glyph and caption, filters the text of a word field, and
 * draws the delete picture. The button's setters store their values and request a repaint;
 * paintEvent has the style draw a bare bevel, then puts the glyph and the caption over it. The
 * picture is drawn once per state and packed into an icon, whose mode selects the drawing.
 */
#include "editor/qt/EditorControls.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

TSpeedButton::TSpeedButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}

void TSpeedButton::setGlyph(const QIcon &glyph, const QSize &size, int left) {
    m_glyph = glyph;
    m_glyphSize = size;
    m_glyphLeft = left;
    update();
}

void TSpeedButton::setCaptionLeft(int left) {
    m_captionLeft = left;
    update();
}

void TSpeedButton::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);

    // A pressed button shows its contents one pixel down and to the right.
    const int shift = (opt.state & QStyle::State_Sunken) ? 1 : 0;
    if (!m_glyph.isNull()) {
        const QPixmap pm = m_glyph.pixmap(m_glyphSize, devicePixelRatio(),
                                          isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // In a button 25 high, a glyph 16 high starts at (25 - 16) / 2 = 4, or at 5 while pressed.
        p.drawPixmap(m_glyphLeft + shift, (height() - m_glyphSize.height()) / 2 + shift, pm);
    }
    // The width leaves the shift out, so a pressed caption moves whole instead of being narrowed.
    const QRect caption(m_captionLeft + shift, shift, width() - m_captionLeft, height());
    // The access key is underlined as the style shows it on the other buttons.
    const int mnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, &opt, this)
                             ? Qt::TextShowMnemonic
                             : Qt::TextHideMnemonic;
    p.drawItemText(caption, Qt::AlignLeft | Qt::AlignVCenter | mnemonic, palette(), isEnabled(),
                   text(), QPalette::ButtonText);
}

QValidator::State TNewWordValidator::validate(QString &input, int &pos) const {
    // Runs first, so that the base class judges the text already stripped; both calls may adjust
    // input and pos in place.
    pelorin::dropControlCharacters(input, pos);
    return TUpperCaseValidator::validate(input, pos);
}

namespace pelorin::editor::pictures {
namespace {

// A red cross over a line of text: the row that goes away.
QPixmap deleteDrawing(int size, bool enabled) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Floating point keeps the fractions: at size 16 the text lines lie at 4.8, 8 and 11.2.
    const qreal s = size;
    const QColor line = enabled ? QColor(60, 60, 140) : QColor(150, 150, 150);
    p.setPen(QPen(line, s / 12.0, Qt::SolidLine, Qt::RoundCap));
    for (const qreal y : {0.3, 0.5, 0.7})
        p.drawLine(QPointF(s * 0.12, s * y), QPointF(s * 0.88, s * y));
    const auto cross = [&](const QColor &c, qreal offset) {
        p.setPen(QPen(c, s / 6.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.25 + offset, s * 0.25 + offset),
                   QPointF(s * 0.75 + offset, s * 0.75 + offset));
        p.drawLine(QPointF(s * 0.75 + offset, s * 0.25 + offset),
                   QPointF(s * 0.25 + offset, s * 0.75 + offset));
    };
    // The offset cross goes first and the main one covers it, leaving only an edge at the lower
    // right.
    if (enabled) {
        cross(QColor(120, 0, 0), 0.8);
        cross(QColor(230, 30, 30), 0);
    } else {
        // The classic disabled look: grey, with a white shadow below and to the right.
        cross(Qt::white, 1.0);
        cross(QColor(128, 128, 128), 0);
    }
    return pm;
}

} // namespace

QIcon deleteWord(int size) {
    QIcon icon;
    icon.addPixmap(deleteDrawing(size, true), QIcon::Normal);
    // Without a pixmap of its own for this mode, QIcon would derive one from the normal picture.
    icon.addPixmap(deleteDrawing(size, false), QIcon::Disabled);
    return icon;
}

} // namespace pelorin::editor::pictures
