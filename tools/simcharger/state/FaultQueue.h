#pragma once

#include <QString>

// Faults for the next flasher runs, one line each in "faults.txt" of the state
// folder; every run takes the first line. The bootloader's replies take theirs
// from a queue of their own. The README lists the faults.
namespace FaultQueue {

inline const QString FLASHER_QUEUE = QStringLiteral("faults.txt");
inline const QString BOOTLOADER_QUEUE = QStringLiteral("bootloader-faults.txt");

bool push(const QString &stateFolder, const QString &fault, const QString &queue = FLASHER_QUEUE);
// Removes and returns the first fault; an empty text when none is queued.
QString pop(const QString &stateFolder, const QString &queue = FLASHER_QUEUE);

} // namespace FaultQueue
