#pragma once

#include <cstddef>
#include <cstdint>

// The few calls of an open serial line that differ between Windows and the
// other systems; the bootloader's port table sits on top of them.
namespace SerialLine {

#ifdef _WIN32
using Handle = void *;
#else
using Handle = int;
#endif

enum class OpenResult {
    Opened,
    NotOpened,
    SettingsRejected,     // the line settings text was not understood
    SettingsRefused,      // the port refused the line settings
    TimeoutsRefused,      // the port refused the read and write time-outs
};

// Opens the path for reading and writing, not shared, with `baud` 8N1, reads
// returning at once. `eventMaskSet` tells whether the port will report an empty
// transmit buffer (always true where nothing needs asking).
OpenResult open(const char *path, int baud, Handle *handle, bool *eventMaskSet);

// Waits up to waitMs for the first byte without using the processor, then
// returns what has arrived (at most `length`); 0 when nothing came, -1 on failure.
long read(Handle handle, unsigned char *buffer, std::size_t length, int waitMs);

// Writes all of it; the count written, -1 on failure.
long write(Handle handle, const unsigned char *buffer, std::size_t count);

void close(Handle handle);

bool ctsOn(Handle handle);

} // namespace SerialLine
