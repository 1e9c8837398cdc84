#include "SuiteApplication.h"

#include "LabelFont.h"
#include "MainWindow.h"

#include <QApplication>

namespace {

// The application-wide line-edit style sheet.
void applyStyleSheet(QApplication &application)
{
    application.setStyleSheet(QStringLiteral(
        "QLineEdit{border-color: rgb(176, 174, 171);border-width:  2px;border-style: inset;border-radius: 3px;"
        "padding: 1px;padding-top: 0px;padding-bottom: 0px;}QLineEdit:!enabled{border: none;color: black;}"));
}

} // namespace

namespace SuiteApplication {

std::unique_ptr<MainWindow> showMainWindow(QApplication &application)
{
    auto window = std::make_unique<MainWindow>();
    // The sheet before the show: the window looks the same either way, but a
    // sheet set once the widgets are polished makes Qt polish every styled one
    // again. The font stays after the show, where it resolves as it always has.
    applyStyleSheet(application);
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
