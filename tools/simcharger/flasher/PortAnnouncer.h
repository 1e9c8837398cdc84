#pragma once

#include <QString>

// "Plugs in" the simulated charger: opens a pseudo-terminal, announces it
// under `name` in the port announcement file, prints "name<TAB>path", and
// answers on it as the charger's bootloader (the reset frame included) until
// terminated or its parent ends. Returns the exit code.
int runPortAnnouncer(const QString &name);
