#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

// Drawing pieces shared by the program's images, so the icons keep one look:
// the same blue, the same rim, the same soft highlight.
namespace Painting {

inline const QColor accentBlue(38, 110, 190);
inline const QColor rimGrey(70, 70, 70);

enum class Direction { Up, Down };

// A transparent image ready for antialiased drawing.
QImage blankImage(int width, int height);

// A round lamp lit in `colour` (or unlit when `lit` is false).
void drawLamp(QPainter &painter, const QRectF &box, const QColor &colour, bool lit);

// A solid arrow filling `box`.
void drawArrow(QPainter &painter, const QRectF &box, Direction direction, const QColor &colour);

// An open tray, the "charger" under the transfer arrows.
void drawTray(QPainter &painter, const QRectF &box, const QColor &colour);

// A page with a folded corner.
void drawPage(QPainter &painter, const QRectF &box);

// A plus sign in a disc.
void drawPlusBadge(QPainter &painter, const QRectF &box, const QColor &colour);

// A question mark in a disc.
void drawHelpBadge(QPainter &painter, const QRectF &box, const QColor &colour);

// The maker's mark: a lightning bolt in a rounded square, then the name.
void drawLogo(QPainter &painter, const QRectF &box, const QString &name);

// The charger's front with its display; the display content is lopsided so a
// flipped picture is plainly upside down.
void drawChargerFront(QPainter &painter, const QRectF &box);

} // namespace Painting
