// The demo's smoke check: run in the demo folder with the demo charger
// attached and the demo's update server started (scripts/demo --smoke), it
// starts the suite's main window as the suite does, connects to COM3 through
// the real connect dialog and checks the list and the settings pane against
// the charger's profiles; disconnects, holds the charger's buttons with
// "<demo script> --hold-buttons", connects and checks again; then checks for
// new firmware and flashes the downloaded bundle. Exits 0 only when all of it held.
//
//   demosmoke <demo script>
//   demosmoke --screenshot <file.png>   only connects, then saves the window with a profile shown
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
    // Start-up changes into the data folder: both paths are made absolute first.
    QString screenshotFile;
    QString demoScript;
    if (arguments.size() == 2 && arguments.first() == QLatin1String("--screenshot")) {
        screenshotFile = QFileInfo(arguments.at(1)).absoluteFilePath();
    } else if (arguments.size() == 1) {
        demoScript = QFileInfo(arguments.first()).absoluteFilePath();
    } else {
        QTextStream(stderr) << "usage: demosmoke <demo script>\n       demosmoke --screenshot <file.png>\n";
        return 2;
    }

    // From the start: a box during start-up is answered and reported too.
    DialogSeam::ScopedAnswerer answerer;
    const std::unique_ptr<MainWindow> window = SuiteApplication::showMainWindow(application);
    SmokeRun run(window.get(), &answerer, demoScript, screenshotFile);
    QTimer::singleShot(0, &run, &SmokeRun::start);
    return application.exec();
}
