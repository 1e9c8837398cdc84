/*
 * Paints the pieces of icons and images with QPainter: lamps, arrows, a tray, a page, badges, a
 * logo and a charger's front. The drawing functions take a target box and derive most sizes from
 * it, so a piece can be drawn at different sizes; outlines of one pixel and minimum pen widths
 * keep small ones readable. They change the painter's pen, brush and in places its font without
 * restoring them, so a caller that needs its own must save them. blankImage() gives a transparent
 * image to paint on.
 */
#include "Painting.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace Painting {

namespace {

QPainterPath boltPath(const QRectF &box)
{
    // Maps fractions of the box to points: in a box of 50 by 100 at the origin, (0.58, 0.05)
    // becomes (29, 5).
    const auto at = [&box](qreal x, qreal y) {
        return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
    };
    QPainterPath bolt;
    bolt.moveTo(at(0.58, 0.05));
    bolt.lineTo(at(0.22, 0.56));
    bolt.lineTo(at(0.47, 0.56));
    bolt.lineTo(at(0.38, 0.95));
    bolt.lineTo(at(0.78, 0.40));
    bolt.lineTo(at(0.52, 0.40));
    bolt.closeSubpath();
    return bolt;
}

void drawBadgeDisc(QPainter &painter, const QRectF &box, const QColor &colour)
{
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, colour.lighter(135));
    fill.setColorAt(1.0, colour.darker(115));
    painter.setPen(QPen(colour.darker(150), 1.0));
    painter.setBrush(fill);
    // A pen of 1 pixel is centred on the outline, so half a pixel on each side keeps it inside the
    // box: at a width of 16 the ellipse runs from 0.5 to 15.5 and its stroke from 0 to 16.
    painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be filled before anything is painted on it.
    image.fill(Qt::transparent);
    return image;
}

void drawLamp(QPainter &painter, const QRectF &box, const QColor &colour, bool lit)
{
    const QRectF lamp = box.adjusted(1, 1, -1, -1);
    // An unlit lamp ignores the given colour and is always grey.
    const QColor core = lit ? colour : QColor(95, 100, 95);
    // The glow's centre lies up and to the left of the lamp's: for a lamp 20 wide and high it
    // moves by 3.6 each way, with a radius of 13. The lower right edge is beyond that radius and
    // takes the last, darkest colour.
    QRadialGradient glow(lamp.center() - QPointF(lamp.width() * 0.18, lamp.height() * 0.18),
                         lamp.width() * 0.65);
    glow.setColorAt(0.0, lit ? core.lighter(170) : core.lighter(140));
    glow.setColorAt(0.55, core);
    glow.setColorAt(1.0, core.darker(lit ? 160 : 190));
    painter.setPen(QPen(rimGrey, 1.0));
    painter.setBrush(glow);
    painter.drawEllipse(lamp);

    // The glint that makes it read as a lens.
    const QRectF glint(lamp.left() + lamp.width() * 0.24, lamp.top() + lamp.height() * 0.18,
                       lamp.width() * 0.28, lamp.height() * 0.2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, lit ? 190 : 90));
    painter.drawEllipse(glint);
}

void drawArrow(QPainter &painter, const QRectF &box, Direction direction, const QColor &colour)
{
    const qreal shaftHalf = box.width() * 0.17;
    const qreal headHeight = box.height() * 0.5;
    const qreal cx = box.center().x();
    const bool down = direction == Direction::Down;
    // Only these three heights depend on the direction, so one outline serves both. In a box from
    // 0 to 20, down gives tail 0, neck 10 and tip 20, while up gives tail 20, neck 10 and tip 0.
    const qreal tail = down ? box.top() : box.bottom();
    const qreal tip = down ? box.bottom() : box.top();
    const qreal neck = down ? box.bottom() - headHeight : box.top() + headHeight;
    QPainterPath arrow;
    arrow.moveTo(cx - shaftHalf, tail);
    arrow.lineTo(cx + shaftHalf, tail);
    arrow.lineTo(cx + shaftHalf, neck);
    arrow.lineTo(box.right(), neck);
    arrow.lineTo(cx, tip);
    arrow.lineTo(box.left(), neck);
    arrow.lineTo(cx - shaftHalf, neck);
    arrow.closeSubpath();
    painter.setPen(QPen(colour.darker(150), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    painter.drawPath(arrow);
}

void drawTray(QPainter &painter, const QRectF &box, const QColor &colour)
{
    // The path stays open at the top: left side, bottom, right side.
    QPainterPath tray;
    tray.moveTo(box.topLeft());
    tray.lineTo(box.bottomLeft());
    tray.lineTo(box.bottomRight());
    tray.lineTo(box.topRight());
    // A box 10 high gets a pen of 4, one 3 high gets 1.5 instead of 1.2. The stroke is centred on
    // the box's edges, so half of it lies outside.
    painter.setPen(QPen(colour, qMax<qreal>(1.5, box.height() * 0.4), Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    // A brush would fill the open path as if it were closed.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tray);
}

void drawPage(QPainter &painter, const QRectF &box)
{
    // Used both across and down, so the cut runs at 45 degrees whatever the page's proportions.
    const qreal fold = box.width() * 0.35;
    QPainterPath page;
    page.moveTo(box.topLeft());
    page.lineTo(box.right() - fold, box.top());
    page.lineTo(box.right(), box.top() + fold);
    page.lineTo(box.bottomRight());
    page.lineTo(box.bottomLeft());
    page.closeSubpath();
    painter.setPen(QPen(rimGrey, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(page);

    // Left open on purpose of the stroke: the fill closes the triangle by itself, and its slanted
    // edge is already drawn as part of the page's outline.
    QPainterPath corner;
    corner.moveTo(box.right() - fold, box.top());
    corner.lineTo(box.right() - fold, box.top() + fold);
    corner.lineTo(box.right(), box.top() + fold);
    painter.setBrush(QColor(215, 215, 215));
    painter.drawPath(corner);
}

void drawPlusBadge(QPainter &painter, const QRectF &box, const QColor &colour)
{
    drawBadgeDisc(painter, box, colour);
    // For a box 20 wide the plus spans 11.2 and its strokes are 3.2 thick; below a width of 10 the
    // stroke stays at 1.6.
    const qreal arm = box.width() * 0.28;
    painter.setPen(QPen(Qt::white, qMax<qreal>(1.6, box.width() * 0.16), Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(box.center().x() - arm, box.center().y()),
                     QPointF(box.center().x() + arm, box.center().y()));
    painter.drawLine(QPointF(box.center().x(), box.center().y() - arm),
                     QPointF(box.center().x(), box.center().y() + arm));
}

void drawHelpBadge(QPainter &painter, const QRectF &box, const QColor &colour)
{
    drawBadgeDisc(painter, box, colour);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // A size in pixels keeps the mark in proportion to the box whatever the image's resolution
    // setting: a height of 16 gives 11.
    font.setPixelSize(qRound(box.height() * 0.7));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
}

void drawLogo(QPainter &painter, const QRectF &box, const QString &name)
{
    // The mark is a square as wide as the box is high, so the box must be wider than that to leave
    // room for the name.
    const QRectF mark(box.left(), box.top(), box.height(), box.height());
    const qreal radius = box.height() * 0.2;
    QLinearGradient fill(mark.topLeft(), mark.bottomLeft());
    fill.setColorAt(0.0, accentBlue.lighter(125));
    fill.setColorAt(1.0, accentBlue.darker(125));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(mark, radius, radius);
    painter.setBrush(QColor(255, 214, 40));
    painter.drawPath(boltPath(mark.adjusted(mark.width() * 0.12, mark.height() * 0.1,
                                            -mark.width() * 0.12, -mark.height() * 0.1)));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(qRound(box.height() * 0.72));
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    painter.setFont(font);
    painter.setPen(QColor(45, 45, 50));
    // A box of 200 by 40 gives a mark 40 wide and a gap of 10, so the name starts at 50 and has
    // 150 left.
    const QRectF textBox(mark.right() + box.height() * 0.25, box.top(),
                         box.right() - mark.right() - box.height() * 0.25, box.height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, name);
}

void drawChargerFront(QPainter &painter, const QRectF &box)
{
    const QRectF body = box.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient shell(body.topLeft(), body.bottomLeft());
    shell.setColorAt(0.0, QColor(78, 82, 88));
    shell.setColorAt(1.0, QColor(38, 40, 44));
    painter.setPen(QPen(QColor(20, 20, 20), 1.0));
    painter.setBrush(shell);
    painter.drawRoundedRect(body, body.height() * 0.18, body.height() * 0.18);

    // The display on the left, two buttons on the right.
    const qreal margin = body.height() * 0.18;
    // The display takes 68% of the body's width; the buttons share what remains on the right.
    const QRectF display(body.left() + margin, body.top() + margin,
                         body.width() * 0.68, body.height() - 2 * margin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(8, 12, 20));
    painter.drawRect(display);

    const QColor pixels(120, 200, 255);
    painter.setBrush(pixels);
    // A battery symbol at the top left of the display...
    const qreal unit = display.height() / 8.0;
    const QRectF battery(display.left() + unit, display.top() + unit, unit * 4, unit * 2.4);
    painter.setPen(QPen(pixels, qMax<qreal>(1.0, unit * 0.5)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(battery);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pixels);
    // The battery's terminal, a small block against its right edge.
    painter.drawRect(QRectF(battery.right(), battery.top() + unit * 0.7, unit * 0.6, unit));
    // The charge level: the larger inset on the right leaves it 1.7 of the battery's 4 units wide,
    // so the battery looks partly full.
    painter.drawRect(battery.adjusted(unit * 0.7, unit * 0.7, -unit * 1.6, -unit * 0.7));
    // ...and a bar graph rising to the right along the bottom.
    const int bars = 6;
    // Each bar takes one and a half bar widths, gap included. With 90 between the side margins a
    // bar is 10 wide and the bars start 15 apart; the last gap stays empty on the right.
    const qreal barWidth = (display.width() - 2 * unit) / (bars * 1.5);
    for (int i = 0; i < bars; ++i) {
        // Grows from 1.2 to 4.95 units. With the margin of one unit below, the tallest bar ends
        // about 2 units under the display's top.
        const qreal height = unit * (1.2 + i * 0.75);
        painter.drawRect(QRectF(display.left() + unit + i * barWidth * 1.5,
                                display.bottom() - unit - height, barWidth, height));
    }

    const qreal buttonSize = body.height() * 0.26;
    // Centres the buttons in the strip between the display and the body's right edge.
    const qreal buttonX = display.right() + (body.right() - display.right() - buttonSize) / 2;
    painter.setPen(QPen(QColor(15, 15, 15), 1.0));
    painter.setBrush(QColor(170, 172, 176));
    // The buttons line up with the display's top and bottom: in a body 100 high they run from 18
    // to 44 and from 56 to 82.
    painter.drawEllipse(QRectF(buttonX, body.top() + margin, buttonSize, buttonSize));
    painter.drawEllipse(QRectF(buttonX, body.bottom() - margin - buttonSize, buttonSize, buttonSize));
}

} // namespace Painting
