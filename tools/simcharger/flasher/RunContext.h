#pragma once

#include "ChargerState.h"
#include "Console.h"
#include "Fault.h"
#include "FlasherCommand.h"

#include <QSerialPort>

// What one flasher run works with.
struct RunContext
{
    const FlasherCommand &command;
    ChargerState &state;
    Console &console;
    const Fault &fault;
    QSerialPort &port; // open for the run
};

// Returned by a run that was told to stall: the session then holds still.
constexpr int RUN_STALLED = -1;
