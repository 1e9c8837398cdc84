/*
 * Picks one of three runs from the command line and returns its exit code: `--attach` with one
 * name, `--hold-buttons` alone, or a flasher session for other arguments.
 */
#include "ButtonsHeld.h"
#include "FlasherCommand.h"
#include "FlasherSession.h"
#include "PortAnnouncer.h"

#include <QCoreApplication>

#include <cstdio>

// The simulated charger's flasher, installed into a data folder as "vrel.exe".
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--attach")) {
        if (arguments.size() != 2) {
            std::fputs(FlasherCommand::usage().constData(), stdout);
            return 2;
        }
        return runPortAnnouncer(arguments.at(1));
    }
    // Compares the whole list, so an extra argument sends the call to FlasherSession.
    if (arguments == QStringList{QStringLiteral("--hold-buttons")})
        return holdButtons();
    return FlasherSession(arguments).run();
}
