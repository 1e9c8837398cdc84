#include "StartedWindow.h"

#include <QTest>

bool StartedWindow::start()
{
    folder = std::make_unique<SuiteFolder>();
    if (!folder->isValid() || !folder->chooseUpdateNotices(false))
        return false;
    answerer = std::make_unique<DialogSeam::ScopedAnswerer>();
    window = std::make_unique<MainWindow>();
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

void StartedWindow::stop()
{
    window.reset();
    answerer.reset();
    folder.reset();
}
