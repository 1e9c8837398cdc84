#pragma once

#include <QString>

// Faults for the next flasher runs, one line each in "faults.txt" of the state
// folder; every run takes the first line. The README lists the faults.
namespace FaultQueue {

bool push(const QString &stateFolder, const QString &fault);
// Removes and returns the first fault; an empty text when none is queued.
QString pop(const QString &stateFolder);

} // namespace FaultQueue
