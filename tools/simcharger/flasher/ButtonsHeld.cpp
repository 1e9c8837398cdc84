/*
 * Puts the stored charger state into bootloader mode and fills a blank profile memory with the
 * defaults; without an existing state folder it changes nothing and returns 2.
 */
#include "ButtonsHeld.h"

#include "ChargerState.h"
#include "DefaultProfiles.h"
#include "SimulatorEnvironment.h"

#include <QDir>

#include <cstdio>

int holdButtons()
{
    const QString stateFolder = qEnvironmentVariable(SimulatorEnvironment::STATE_VARIABLE);
    if (stateFolder.isEmpty() || !QDir(stateFolder).exists()) {
        std::fprintf(stderr, "%s must name the simulated charger's folder\n", SimulatorEnvironment::STATE_VARIABLE);
        return 2;
    }
    ChargerState state(stateFolder);
    state.setBootloaderMode(true);
    // The result is ignored because false also means that the memory already held data.
    DefaultProfiles::restoreIfBlank(state);
    std::puts("The simulated charger is in bootloader mode: connect to it again.");
    return 0;
}
