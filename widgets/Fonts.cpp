/*
 * Builds fonts sized in pixels and registers the substitutes for their typefaces before the first
 * one is made.
 */
#include "widgets/Fonts.h"

#include <QStringList>

namespace pelorin {

void installFontSubstitutions() {
    // A function-local static is initialised once, even when first calls race, so later calls skip
    // the registration.
    static const bool done = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                    QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono"),
                                    QStringLiteral("DejaVu Sans Mono"),
                                    QStringLiteral("Monospace")});
        return true;
    }();
    (void)done;
}

QFont windowFont() {
    return pixelFont(QStringLiteral("MS Sans Serif"), 11);
}

QFont pixelFont(const QString &family, int pixels, bool bold, bool italic) {
    installFontSubstitutions();
    QFont f(family);
    // A size in pixels, unlike one in points, does not vary with the screen's DPI.
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace pelorin
