#pragma once

class QLineEdit;

// A name line keeps its text whole rather than scrolled: while the text does not
// show whole in the edit's width at the edit's own point size, its font steps
// down a point at a time, to no less than FontFit::SMALLEST_POINTS. A text still
// too long then is scrolled, and its tool tip holds it whole.
namespace FontFit {

inline constexpr int SMALLEST_POINTS = 6;

// Follows the edit's text, width and enabled state (which changes its frame);
// the edit's font as it is now is the largest it takes.
void followText(QLineEdit *edit);

} // namespace FontFit
