#pragma once

class QApplication;

// The process entry of the suite, kept in the library so that a driver program
// can start the same main window the same way.
namespace SuiteApplication {

// The application-wide line-edit style sheet and the 9-point Arial font.
void applyAppearance(QApplication &application);

// Creates the application, builds and shows the main window, and runs the event loop.
int run(int argc, char **argv);

} // namespace SuiteApplication
