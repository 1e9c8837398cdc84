#pragma once

#include <QString>

class QLabel;
class QLineEdit;

// Every text the program shows can be read whole: where a field or label is too
// narrow for its text, it shows what fits, and its tool tip holds the whole text.
namespace TextFit {

// The width a line edit needs to show the text whole, without scrolling: the
// text's advance in the edit's font and the frame, margins and cursor around it.
int lineEditWidthShowing(const QLineEdit *edit, const QString &text);
// Whether the line edit at its current width shows the text whole.
bool lineEditShowsWhole(const QLineEdit *edit, const QString &text);
// The whole text as the edit's tool tip while it does not show whole, none while it does.
void toolTipWhenCut(QLineEdit *edit);
// Keeps toolTipWhenCut() current whenever the edit's text, width or font changes.
void followWithToolTip(QLineEdit *edit);

// The label's text elided on the right to its contents rect, keeping `keptTail`
// (a mark such as "**") whole after the ellipsis; the whole text then is its
// tool tip. A text that fits is shown as it is, with no tool tip.
QString elided(const QLabel *label, const QString &whole, const QString &keptTail = QString());
// Whether the plain text fits the label's contents rect.
bool labelShowsWhole(const QLabel *label, const QString &text);

} // namespace TextFit
