#pragma once

// How long one run of the external flasher may take in all, however steadily
// it prints; past it the run is ended as a failed one.
namespace FlasherDeadlines {

// A read, erase or write of the 2048-byte profile area at 38400 baud takes
// seconds; BRENMORA_FLASHER_DEADLINE_MS overrides the default.
inline const char *const PROFILE_AREA_VARIABLE = "BRENMORA_FLASHER_DEADLINE_MS";
inline const int DEFAULT_PROFILE_AREA_MS = 3 * 60 * 1000;
// The largest image the charger takes (its whole flash, 0x30000 bytes),
// written and read back at 38400 baud, takes under two minutes;
// BRENMORA_FIRMWARE_DEADLINE_MS overrides the default.
inline const char *const FIRMWARE_VARIABLE = "BRENMORA_FIRMWARE_DEADLINE_MS";
inline const int DEFAULT_FIRMWARE_MS = 10 * 60 * 1000;

int profileAreaMs();
int firmwareMs();

} // namespace FlasherDeadlines
