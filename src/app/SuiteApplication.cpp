#include "SuiteApplication.h"

#include "MainWindow.h"

#include <QApplication>
#include <QFont>

namespace SuiteApplication {

void applyAppearance(QApplication &application)
{
    application.setStyleSheet(QStringLiteral(
        "QLineEdit{border-color: rgb(176, 174, 171);border-width:  2px;border-style: inset;border-radius: 3px;"
        "padding: 1px;padding-top: 0px;padding-bottom: 0px;}QLineEdit:!enabled{border: none;color: black;}"));
    QApplication::setFont(QFont(QStringLiteral("Arial"), 9));
}

int run(int argc, char **argv)
{
    QApplication application(argc, argv);
    MainWindow window;
    window.show();
    applyAppearance(application);
    return application.exec();
}

} // namespace SuiteApplication
