#pragma once

#include "OnEveryTurn.h"

#include <QFile>
#include <QRegularExpression>

#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// The most memory this process has held since the last restart(), from the
// kernel's own count (Linux), to show that work on hostile input stays small.
namespace PeakMemory {

inline void restart()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// A count of the kernel's status of this process (or of `pid`), in bytes;
// zero when it cannot be read.
inline qint64 statusBytes(const char *field, qint64 pid = 0)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid == 0 ? QStringLiteral("self") : QString::number(pid)));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression count(QString::fromLatin1(field) + QStringLiteral(":\\s*(\\d+) kB"));
    return count.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong() * 1024;
}

// What the sanitizers add to a peak: freed memory held back for checks
// (scripts/test --sanitize allows 16 MB) and the shadow of what is held.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr qint64 sanitizerSlack = qint64(24) << 20;
#else
inline constexpr qint64 sanitizerSlack = 0;
#endif

// Zero when the count cannot be read.
inline qint64 bytes(qint64 pid = 0)
{
    return statusBytes("VmHWM", pid);
}

// What the program's allocations hold now, to show that memory was given
// back (the resident size would count code first run as well, and freed
// memory the sanitizers hold back).
inline qint64 heldBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator serves every allocation; the C library's counts none.
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 heap = mallinfo2();
    return qint64(heap.uordblks + heap.hblkhd);
#endif
}

// The most the program's allocations held on any turn of the event loop while
// it lives, above what they held as it began: output kept from one read to the
// next is seen however a pipe cuts it, on an idle machine or a busy one, and
// freed memory the sanitizers hold back is not counted as in the resident peak.
class HeldOnEveryTurn
{
public:
    HeldOnEveryTurn()
        : m_before(heldBytes())
        , m_most(m_before)
        , m_look([this] { m_most = qMax(m_most, heldBytes()); })
    {
    }
    qint64 mostGrown() const { return m_most - m_before; }

private:
    qint64 m_before;
    qint64 m_most;
    OnEveryTurn m_look;
};

} // namespace PeakMemory
