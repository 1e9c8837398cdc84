#pragma once

// What a user does when the charger asks for it: holds its buttons while it
// powers up, so that it starts in bootloader mode again (after a reset frame
// it runs its charger program and no longer answers the flasher). Works on the
// charger in BRENMORA_SIM_STATE; returns the exit code.
int holdButtons();
