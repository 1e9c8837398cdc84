#pragma once

#include "QextPortInfo.h"

#include <QList>
#include <QString>

// What differs between Windows and the other systems the suite runs on. Every
// command line and text keeps the Windows device path ("\\.\" + port name);
// only the moment a port is opened resolves it to what opens here.
namespace Platform {

// "\\.\" followed by the port name, nothing else applied.
QString devicePath(const QString &portName);

// The port name of a device path: every "\\.\" removed.
QString portNameOf(const QString &devicePath);

// The path that opens the port on this system: the device path itself on
// Windows; elsewhere the pseudo-terminal of a simulated port of that name, or
// /dev/ followed by the name.
QString openablePath(const QString &devicePath);

// The serial ports the system itself enumerates.
QList<QextPortInfo> systemPorts();

// The external flasher, started from the data folder (the working directory).
QString flasherFileName();
QString flasherProgram();

} // namespace Platform
