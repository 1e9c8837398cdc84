#include "SuiteApplication.h"

#include "LabelFont.h"
#include "MainWindow.h"
#include "MainWindowLook.h"

#include <QApplication>

namespace SuiteApplication {

std::unique_ptr<MainWindow> showMainWindow(QApplication &application)
{
    auto window = std::make_unique<MainWindow>();
    // The sheet before the show: the window looks the same either way, but a
    // sheet set once the widgets are polished makes Qt polish every styled one
    // again. The font stays after the show, where it resolves as it always has.
    application.setStyleSheet(MainWindowLook::APPLICATION_STYLE_SHEET);
    window->show();
    QApplication::setFont(LabelFont::applicationFont());
    return window;
}

int run(int argc, char **argv)
{
    QApplication application(argc, argv);
    const std::unique_ptr<MainWindow> window = showMainWindow(application);
    return application.exec();
}

} // namespace SuiteApplication
