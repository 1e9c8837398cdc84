#pragma once

#include <QFont>

// The font a new parentless label gets (the application font), resized:
// the setting rows and grids size their type relative to it or absolutely.
namespace LabelFont {

QFont atPointSize(int points);
QFont enlargedBy(int points);

} // namespace LabelFont
