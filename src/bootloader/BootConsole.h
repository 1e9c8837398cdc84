#pragma once

// The bootloader client reports on standard output, flushed at once so that
// whoever follows the output sees every message as it happens.
void bootSay(const char *format, ...)
#ifdef __GNUC__
    __attribute__((format(printf, 1, 2)))
#endif
    ;
