#pragma once

#include <QString>

// The style sheets the main window's form is shown with, beside the form's own.
namespace MainWindowLook {

// Application-wide: the line edits.
inline const QString APPLICATION_STYLE_SHEET = QStringLiteral(
    "QLineEdit{border-color: rgb(176, 174, 171);border-width:  2px;border-style: inset;border-radius: 3px;"
    "padding: 1px;padding-top: 0px;padding-bottom: 0px;}QLineEdit:!enabled{border: none;color: black;}");

// A disabled tool button keeps black text: the disabled Connect button's
// "Connected!" tells the state the window is in. Its icon shows it disabled.
inline const QString TOOL_BAR_STYLE_SHEET = QStringLiteral("QToolButton:disabled {   color: black;}");

inline const QString PROFILE_LIST_STYLE_SHEET = QStringLiteral("QListWidget::item { border-bottom: 1px solid black; }");

} // namespace MainWindowLook
