#pragma once

#include "RunContext.h"

// The flasher's plain runs on an address range or a HEX file. Each returns the exit code.
int readArea(const RunContext &run);
int eraseArea(const RunContext &run);
int writeFile(const RunContext &run);
