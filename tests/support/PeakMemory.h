#pragma once

#include <QFile>
#include <QRegularExpression>

// The most memory this process has held since the last restart(), from the
// kernel's own count (Linux), to show that work on hostile input stays small.
namespace PeakMemory {

inline void restart()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// Zero when the count cannot be read.
inline qint64 bytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression peak(QStringLiteral("VmHWM:\\s*(\\d+) kB"));
    return peak.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong() * 1024;
}

} // namespace PeakMemory
