#pragma once

#include <memory>

class MainWindow;
class QApplication;

// The process entry of the suite, kept in the library so that a driver program
// can start the same main window the same way.
namespace SuiteApplication {

// Builds the main window (the whole start-up), shows it and gives the
// application its appearance; the event loop is the caller's to run.
std::unique_ptr<MainWindow> showMainWindow(QApplication &application);

// Creates the application, shows the main window, and runs the event loop.
int run(int argc, char **argv);

} // namespace SuiteApplication
