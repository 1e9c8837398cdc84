#pragma once

#include <QString>

class ChargerState;

// What the charger's firmware does as it starts (after a reset, at the end of
// a verified flash, when its buttons are held): a blank profile memory gets
// the charger's default profiles again (ChargerState::defaultProfilesPath()),
// with the build of the firmware it runs in their version struct. Without
// that file the memory stays blank.
namespace DefaultProfiles {

// The profile memory, in word addresses.
constexpr unsigned int AREA_START_WORD = 0x9C00;
constexpr unsigned int AREA_END_WORD = 0xA000;

// The firmware version's digits as one number, kept to 16 bits: 1.010 gives 1010.
unsigned int firmwareBuild(const QString &firmwareVersion);

// True when a blank profile memory was given the default profiles.
bool restoreIfBlank(ChargerState &state);

} // namespace DefaultProfiles
