/*
 * Prints formatted text and flushes it, for all the bootloader sources.
 */
#include "BootConsole.h"

#include <cstdarg>
#include <cstdio>

void bootSay(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}
