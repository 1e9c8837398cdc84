// Preloaded into a Qt widgets program: once its main window is shown and the
// event loop runs, writes how long the process took to get there, in wall time
// and in CPU time, then, after a second of idling, its resident memory, and
// ends the process.
//
//   BENCH_PROBE_T0      wall clock in nanoseconds since the epoch, taken just before the start
//   BENCH_PROBE_REPORT  file that receives "shown_ms <ms>", "shown_cpu_ms <ms>" and "idle_rss_kb <kB>"

#include "ResidentMemory.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

const int idleMilliseconds = 1000;

qint64 nowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// What the process's threads spent on the CPU; unlike wall time, a loaded machine barely moves it.
double processCpuMilliseconds()
{
    timespec spent{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return double(spent.tv_sec) * 1e3 + double(spent.tv_nsec) / 1e6;
}

void report(const QByteArray &line)
{
    QFile file(qEnvironmentVariable("BENCH_PROBE_REPORT"));
    if (file.open(QIODevice::Append))
        file.write(line + '\n');
}

class ShownWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMainWindow *>(watched)) {
            qApp->removeEventFilter(this);
            // The first pass of the event loop after the show: what start-up still queued is done.
            QTimer::singleShot(0, [] {
                const qint64 started = qEnvironmentVariable("BENCH_PROBE_T0").toLongLong();
                report("shown_ms " + QByteArray::number((nowNanoseconds() - started) / 1e6, 'f', 1));
                report("shown_cpu_ms " + QByteArray::number(processCpuMilliseconds(), 'f', 1));
                QTimer::singleShot(idleMilliseconds, [] {
                    report("idle_rss_kb " + residentKilobytes());
                    std::fflush(nullptr);
                    // No teardown: only start-up is measured, and nothing may ask before quitting.
                    _exit(0);
                });
            });
        }
        return false;
    }
};

void installProbe()
{
    qApp->installEventFilter(new ShownWatch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
