#pragma once

#include <QList>
#include <QString>

// A simulated charger shows up as a pseudo-terminal, which the system's port
// enumeration does not list. The simulated charger therefore announces its
// port in a file named by BRENMORA_SIM_PORTS, one "name<TAB>path" per line,
// and the port layer lists those ports like real ones. This file depends on
// QtCore only, so the simulated charger itself shares it.
struct SimulatedPort
{
    QString name;
    QString path;
};

namespace SimulatedPorts {

inline constexpr char ANNOUNCEMENT_VARIABLE[] = "BRENMORA_SIM_PORTS";

// The announcement file, or an empty text when the variable is not set.
QString announcementFile();

// The announced ports whose pseudo-terminal still exists.
QList<SimulatedPort> announced();

// Path of the announced port of that name, or an empty text.
QString pathOf(const QString &name);

// Adds (or replaces) the port's line; false if the file could not be written.
bool announce(const SimulatedPort &port);

// Removes the line of that port name.
bool withdraw(const QString &name);

} // namespace SimulatedPorts
