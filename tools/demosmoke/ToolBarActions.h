#pragma once

#include <QString>

class MainWindow;
class QAction;

namespace ToolBarActions {

// The main window's tool bar button with that text, or none.
QAction *find(MainWindow *window, const QString &text);

} // namespace ToolBarActions
