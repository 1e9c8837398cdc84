#pragma once

#include <QFont>

// The font a new parentless label gets (the application font), resized:
// the setting rows and grids size their type relative to it or absolutely.
namespace LabelFont {

// The program's application font. On Linux fontconfig gives Liberation Sans,
// which has Arial's metrics, so texts fit the forms as they were drawn.
QFont applicationFont();

QFont atPointSize(int points);
QFont enlargedBy(int points);

} // namespace LabelFont
