/*
 * Looks up a tool bar action by its exact text; a missing tool bar and a missing action both give
 * null.
 */
#include "ToolBarActions.h"

#include "MainWindow.h"

#include <QAction>
#include <QToolBar>

namespace ToolBarActions {

QAction *find(MainWindow *window, const QString &text)
{
    auto *bar = window->findChild<QToolBar *>(QStringLiteral("mainToolBar"));
    if (!bar)
        return nullptr;
    for (QAction *action : bar->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace ToolBarActions
