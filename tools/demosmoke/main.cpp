// The demo's smoke check: run in the demo folder with the demo charger
// attached (scripts/demo --smoke), it starts the suite's main window as the
// suite does, connects to COM3 through the real connect dialog, and exits 0
// only when the list and the settings pane show the charger's profiles.
//
//   demosmoke [--screenshot <file.png>]   also saves the window with a profile shown
#include "DialogSeam.h"
#include "MainWindow.h"
#include "SmokeRun.h"
#include "SuiteApplication.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    QString screenshotFile;
    if (arguments.size() == 2 && arguments.first() == QLatin1String("--screenshot")) {
        // Start-up changes into the data folder.
        screenshotFile = QFileInfo(arguments.at(1)).absoluteFilePath();
    } else if (!arguments.isEmpty()) {
        QTextStream(stderr) << "usage: demosmoke [--screenshot <file.png>]\n";
        return 2;
    }

    // From the start: a box during start-up is answered and reported too.
    DialogSeam::ScopedAnswerer answerer;
    const std::unique_ptr<MainWindow> window = SuiteApplication::showMainWindow(application);
    SmokeRun run(window.get(), &answerer, screenshotFile);
    QTimer::singleShot(0, &run, &SmokeRun::start);
    return application.exec();
}
