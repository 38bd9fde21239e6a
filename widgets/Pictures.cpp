/*
 * Paints icons and pixmaps with QPainter from shapes, gradients and letters. The icons go through
 * drawn(), which prepares a transparent, antialiased pixmap and hands its painter to a lambda; the
 * band and the splash set up their own opaque pixmaps. Icon shapes are laid out on a 32-unit
 * square: fixed-size icons use it as pixels, the others scale the painter to it first. Nothing is
 * cached, so each call paints anew.
 */
#include "widgets/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

namespace pelorin::pictures {
namespace {

using Drawer = std::function<void(QPainter &, int size)>;

QPixmap drawn(int size, const Drawer &draw) {
    QPixmap pm(size, size);
    // A new pixmap's pixels are uninitialised; without this fill, the parts a drawing leaves
    // uncovered would show garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p, size);
    return pm;
}

// The size is fixed at 32, so these drawers ignore their size argument and use pixel coordinates
// directly.
QIcon icon32(const Drawer &draw) {
    QIcon icon;
    icon.addPixmap(drawn(32, draw));
    return icon;
}

QFont letterFont(int pixels, bool bold = true) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A letter tile of the word games: a cream square with a dark letter.
void tile(QPainter &p, const QRectF &r, const QString &letter, const QColor &face) {
    // Pen, brush and font stay changed after a tile, so callers set their own before drawing
    // anything else.
    p.setPen(QPen(QColor(90, 60, 20), 1));
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, face.lighter(125));
    g.setColorAt(1, face);
    p.setBrush(g);
    p.drawRoundedRect(r, 2, 2);
    p.setPen(QColor(60, 30, 0));
    // The letter takes 72% of the tile's height, rounded down: 10 pixels in a 15-unit tile, 7 in a
    // 10-unit one.
    p.setFont(letterFont(static_cast<int>(r.height() * 0.72)));
    p.drawText(r, Qt::AlignCenter, letter);
}

// Expects the 32-unit square. The outline and the shades come from body, so one colour is enough
// to tell two disks apart; shutter and label keep fixed colours.
void floppy(QPainter &p, const QColor &body) {
    p.setPen(QPen(body.darker(160), 1));
    QPainterPath path;
    path.moveTo(3, 3);
    path.lineTo(25, 3);
    path.lineTo(29, 7);
    path.lineTo(29, 29);
    path.lineTo(3, 29);
    path.closeSubpath();
    QLinearGradient g(0, 0, 32, 32);
    g.setColorAt(0, body.lighter(140));
    g.setColorAt(1, body);
    p.setBrush(g);
    p.drawPath(path);
    // shutter
    p.setBrush(QColor(200, 205, 215));
    p.setPen(QPen(QColor(110, 115, 125), 1));
    p.drawRect(QRectF(9, 3.5, 13, 9));
    p.setBrush(body.darker(130));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(17, 5, 3, 6));
    // label
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawRect(QRectF(6.5, 16.5, 19, 11));
    p.setPen(QPen(QColor(120, 120, 200), 1));
    // Gives lines at 19.5, 22.5 and 25.5, inside the label's 16.5 to 27.5. The half unit centres a
    // one-pixel pen on a pixel row, which keeps it sharp under antialiasing.
    for (int y = 19; y <= 25; y += 3)
        p.drawLine(QPointF(8.5, y + 0.5), QPointF(23.5, y + 0.5));
}

} // namespace

QIcon crossword() {
    return icon32([](QPainter &p, int) {
        // A corner of a crossword: white cells, two black ones, letters in some.
        const int cell = 9;
        // Cells are 9 wide and step by 9.5, so they start at 2, 11.5 and 21 and the last ends at
        // 30, inside the 32 pixels.
        const int x0 = 2, y0 = 2;
        const bool black[3][3] = {
            {false, false, true}, {false, true, false}, {false, false, false}};
        // Indexed by row and column like black. An empty string leaves a white cell blank, and a
        // letter placed in a black cell would not be drawn.
        const char16_t *letters[3][3] = {{u"К", u"", u""}, {u"", u"", u"О"}, {u"Д", u"", u""}};
        p.setFont(letterFont(8));
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                QRectF cr(x0 + c * (cell + 0.5), y0 + r * (cell + 0.5), cell, cell);
                // Set again for each cell, because drawing a letter changes the pen.
                p.setPen(QPen(QColor(40, 40, 40), 1));
                p.setBrush(black[r][c] ? QColor(30, 30, 30) : QColor(255, 255, 250));
                p.drawRect(cr);
                if (!black[r][c]) {
                    p.setPen(QColor(20, 60, 160));
                    p.drawText(cr, Qt::AlignCenter, QString::fromUtf16(letters[r][c]));
                }
            }
        }
        // a pencil across the corner
        p.save();
        // From here the pencil is laid out along its own x axis, around (22, 22). Turning by -45
        // degrees is anticlockwise on screen, so the tip at x = -9 points to the lower left and
        // the rubber at x = 8 to 11 lies at the upper right.
        p.translate(22, 22);
        p.rotate(-45);
        p.setPen(QPen(QColor(120, 80, 0), 1));
        p.setBrush(QColor(250, 200, 40));
        p.drawRect(QRectF(-4, -2.5, 12, 5));
        p.setBrush(QColor(240, 210, 170));
        QPolygonF tip;
        tip << QPointF(-4, -2.5) << QPointF(-9, 0) << QPointF(-4, 2.5);
        p.drawPolygon(tip);
        p.setBrush(QColor(230, 120, 140));
        p.drawRect(QRectF(8, -2.5, 3, 5));
        p.restore();
    });
}

QIcon game() {
    return icon32([](QPainter &p, int) {
        tile(p, QRectF(2, 6, 15, 15), QStringLiteral("И"), QColor(235, 200, 120));
        // Drawn second so that it overlaps the first tile, which reaches x = 17 while this one
        // starts at 15.
        tile(p, QRectF(15, 12, 15, 15), QStringLiteral("Г"), QColor(150, 210, 130));
    });
}

QIcon makeWords() {
    return icon32([](QPainter &p, int) {
        tile(p, QRectF(1, 2, 10, 10), QStringLiteral("С"), QColor(235, 200, 120));
        tile(p, QRectF(11, 2, 10, 10), QStringLiteral("Л"), QColor(235, 200, 120));
        tile(p, QRectF(21, 2, 10, 10), QStringLiteral("О"), QColor(235, 200, 120));
        p.setPen(QPen(QColor(30, 110, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 14), QPointF(16, 20));
        p.setBrush(QColor(30, 110, 40));
        p.setPen(Qt::NoPen);
        QPolygonF head;
        // The head starts at y = 19, above the shaft's end at 20, which hides the round cap. With
        // no pen its tip stays at 24, just clear of the box at 24.5.
        head << QPointF(11.5, 19) << QPointF(20.5, 19) << QPointF(16, 24);
        p.drawPolygon(head);
        p.setPen(QPen(QColor(20, 40, 120), 1));
        p.setBrush(QColor(220, 230, 255));
        p.drawRoundedRect(QRectF(3, 24.5, 26, 7), 1.5, 1.5);
        p.setFont(letterFont(7));
        p.setPen(QColor(20, 40, 120));
        p.drawText(QRectF(3, 24.5, 26, 7), Qt::AlignCenter, QStringLiteral("СЛОВО"));
    });
}

QIcon saveWords() {
    return icon32([](QPainter &p, int) { floppy(p, QColor(40, 80, 170)); });
}

QIcon savePlayerWords() {
    return icon32([](QPainter &p, int) {
        // The disk goes first, so the figure covers its lower right corner.
        floppy(p, QColor(40, 130, 70));
        // a player's head and shoulders on the corner
        p.setPen(QPen(QColor(90, 50, 10), 1));
        p.setBrush(QColor(250, 215, 160));
        p.drawEllipse(QRectF(21, 17, 8, 8));
        p.setBrush(QColor(220, 60, 40));
        // Chord angles are in sixteenths of a degree, anticlockwise from three o'clock, so this is
        // the upper half of the ellipse. It spans y = 24 to 31 and fits, although the full
        // rectangle would run down to 38.
        p.drawChord(QRectF(18, 24, 14, 14), 0, 180 * 16);
    });
}

QIcon about() {
    return icon32([](QPainter &p, int) {
        // The gradient is centred up and left of the disc's own centre (16, 16), which makes the
        // disc look like a lit ball.
        QRadialGradient g(QPointF(12, 10), 18);
        g.setColorAt(0, QColor(120, 170, 255));
        g.setColorAt(1, QColor(20, 70, 180));
        p.setPen(QPen(QColor(10, 40, 120), 1));
        p.setBrush(g);
        p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(14, 7, 4.5, 4.5));
        p.drawRoundedRect(QRectF(14, 13.5, 4.5, 12), 1, 1);
        // The upper bar sticks out to the left of the stem alone, while the lower one sticks out
        // by 2 on both sides, like the serifs of a printed i.
        p.drawRect(QRectF(12, 13.5, 4, 2));
        p.drawRect(QRectF(12, 23.5, 8.5, 2));
    });
}

QIcon exitProgram() {
    return icon32([](QPainter &p, int) {
        // an open door and an arrow leaving through it
        p.setPen(QPen(QColor(90, 55, 20), 1));
        p.setBrush(QColor(110, 70, 30));
        p.drawRect(QRectF(4.5, 3.5, 15, 26));
        QPolygonF door;
        // The left edge matches the frame's. The free edge runs from 6.5 to 31, lower than the
        // hinged one at both ends, so the door seems to swing towards the viewer.
        door << QPointF(4.5, 3.5) << QPointF(12.5, 6.5) << QPointF(12.5, 31) << QPointF(4.5, 29.5);
        p.setBrush(QColor(190, 130, 70));
        p.drawPolygon(door);
        p.setBrush(QColor(240, 210, 80));
        p.drawEllipse(QRectF(9.5, 17, 2, 2));
        p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 16.5), QPointF(25, 16.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        QPolygonF head;
        head << QPointF(24, 11) << QPointF(31, 16.5) << QPointF(24, 22);
        p.drawPolygon(head);
    });
}

QIcon search(int size) {
    QIcon icon;
    icon.addPixmap(drawn(size, [](QPainter &p, int s) {
        // Maps the 32-unit layout to the asked size, pen widths included: at size 16, k is 0.5 and
        // the 3-unit rim is 1.5 pixels wide.
        const qreal k = s / 32.0;
        p.scale(k, k);
        p.setPen(QPen(QColor(60, 60, 70), 3));
        QRadialGradient g(QPointF(11, 10), 10);
        g.setColorAt(0, QColor(230, 245, 255));
        g.setColorAt(1, QColor(140, 190, 230));
        p.setBrush(g);
        p.drawEllipse(QRectF(3, 3, 17, 17));
        p.setPen(QPen(QColor(120, 70, 20), 5, Qt::SolidLine, Qt::RoundCap));
        // The round cap reaches back over the lens's rim, so no gap shows between lens and handle.
        p.drawLine(QPointF(19.5, 19.5), QPointF(28, 28));
    }));
    return icon;
}

QIcon go(int size) {
    QIcon icon;
    icon.addPixmap(drawn(size, [](QPainter &p, int s) {
        const qreal k = s / 32.0;
        p.scale(k, k);
        // Runs from y = 4 to 28, the triangle's own height, so both end colours are reached.
        QLinearGradient g(0, 4, 0, 28);
        g.setColorAt(0, QColor(120, 220, 110));
        g.setColorAt(1, QColor(20, 130, 30));
        p.setPen(QPen(QColor(10, 80, 20), 1.5));
        p.setBrush(g);
        QPolygonF tri;
        tri << QPointF(7, 4) << QPointF(28, 16) << QPointF(7, 28);
        p.drawPolygon(tri);
    }));
    return icon;
}

QIcon giveUp(int size) {
    QIcon icon;
    icon.addPixmap(drawn(size, [](QPainter &p, int s) {
        const qreal k = s / 32.0;
        p.scale(k, k);
        p.setPen(QPen(QColor(100, 70, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 3), QPointF(7, 30));
        QPainterPath flag;
        flag.moveTo(8, 4);
        flag.cubicTo(14, 1, 19, 8, 28, 5);
        flag.lineTo(28, 17);
        // The lower edge retraces the upper curve backwards with each point 12 units lower (1
        // becomes 13, 8 becomes 20), so the cloth keeps an even height along the wave.
        flag.cubicTo(19, 20, 14, 13, 8, 16);
        flag.closeSubpath();
        p.setPen(QPen(QColor(120, 120, 120), 1));
        p.setBrush(Qt::white);
        p.drawPath(flag);
    }));
    return icon;
}

QPixmap bandBackground(const QSize &size) {
    // A size with a zero or negative side is raised to 1 there, since a null pixmap cannot be
    // painted on. No transparent fill is needed, as the gradient covers the whole pixmap.
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(250, 250, 245));
    g.setColorAt(0.55, QColor(226, 232, 240));
    g.setColorAt(1, QColor(200, 210, 225));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(255, 255, 255, 150));
    p.drawLine(0, 0, pm.width(), 0);
    p.setPen(QColor(150, 160, 175));
    // The last row is height - 1. In a band one pixel high both lines fall on row 0 and this one,
    // drawn later, covers the highlight.
    p.drawLine(0, pm.height() - 1, pm.width(), pm.height() - 1);
    return pm;
}

QIcon windowIcon() {
    QIcon icon;
    // Each size is painted separately rather than scaled from one bitmap, which keeps the letters
    // sharp; at 48, k is 1.5 and the 22-unit letter is 33 pixels high.
    for (int size : {16, 32, 48, 64}) {
        icon.addPixmap(drawn(size, [](QPainter &p, int s) {
            const qreal k = s / 32.0;
            p.scale(k, k);
            // The empty string gives a bare tile; the two characters are drawn over it because
            // they need their own colours and places.
            tile(p, QRectF(1.5, 1.5, 29, 29), QString(), QColor(235, 200, 120));
            p.setPen(QColor(120, 30, 20));
            p.setFont(letterFont(22));
            p.drawText(QRectF(1.5, 0.5, 22, 29), Qt::AlignCenter, QStringLiteral("P"));
            p.setPen(QColor(20, 80, 160));
            p.setFont(letterFont(12));
            p.drawText(QRectF(17, 14, 13, 16), Qt::AlignCenter, QStringLiteral("4"));
        }));
    }
    return icon;
}

QPixmap splash() {
    QPixmap pm(315, 85);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient g(0, 0, 315, 85);
    g.setColorAt(0, QColor(10, 40, 110));
    g.setColorAt(1, QColor(0, 120, 140));
    p.fillRect(pm.rect(), g);

    // a row of letter tiles along the left
    const char16_t *letters[] = {u"С", u"Л", u"О", u"В", u"А"};
    // Tiles 15 wide step by 17, so the fifth ends at x = 95, short of the title at 110. Odd ones
    // sit 5 lower, which gives the row its jitter.
    for (int i = 0; i < 5; ++i)
        tile(p, QRectF(12 + i * 17, 12 + (i % 2) * 5, 15, 15), QString::fromUtf16(letters[i]),
             QColor(235, 200, 120));

    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(34);
    title.setBold(true);
    title.setItalic(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 0, 110));
    // The shadow is the same text, 2 pixels right and down, and must come before the white title
    // to lie under it.
    p.drawText(QRectF(112, 6, 200, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Pelorin 4"));
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(110, 4, 200, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Pelorin 4"));

    QFont note(QStringLiteral("Arial"));
    note.setPixelSize(13);
    note.setItalic(true);
    p.setFont(note);
    p.setPen(QColor(0, 255, 255));
    p.drawText(QRectF(12, 54, 295, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Загрузка словаря и окон, подождите..."));
    p.setPen(QColor(255, 255, 255, 90));
    // Runs between the title's area, which ends at y = 48, and the notice's, which starts at 54,
    // with 12 pixels left free at each side.
    p.drawLine(12, 50, 303, 50);
    return pm;
}

} // namespace pelorin::pictures
