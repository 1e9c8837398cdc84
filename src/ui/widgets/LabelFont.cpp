/*
 * Builds label fonts by copying the application's font for QLabel and changing only the point
 * size, so its other attributes carry over.
 */
#include "LabelFont.h"

#include <QApplication>

namespace LabelFont {

QFont applicationFont()
{
    return QFont(QStringLiteral("Arial"), 9);
}

QFont atPointSize(int points)
{
    QFont font = QApplication::font("QLabel");
    font.setPointSize(points);
    return font;
}

QFont enlargedBy(int points)
{
    QFont font = QApplication::font("QLabel");
    font.setPointSize(font.pointSize() + points);
    return font;
}

} // namespace LabelFont
