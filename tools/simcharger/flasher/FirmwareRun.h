#pragma once

#include "RunContext.h"

// The firmware run: erase, load the image, write it with progress, verify it
// with progress. Returns the exit code, or RUN_STALLED.
int flashFirmware(const RunContext &run);
