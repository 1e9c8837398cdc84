#pragma once

#include "FlasherRunLog.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <memory>

namespace UploadDownload {

// How long a profile-area run may go without progress and without ending
// before it is stopped; 60 s unless changed (tests shorten it).
std::chrono::milliseconds flasherTimeout();
void setFlasherTimeout(std::chrono::milliseconds timeout);

// More output than any real profile-area run prints, by far.
constexpr qint64 flasherOutputLimit = qint64(8) << 20;

// Why the watchdog ended a run.
enum class FlasherStop { none, noProgress, tooMuchOutput };

// Takes a profile-area run's output into the flasher log and ends a flasher
// that hangs or floods: once per time-out it looks whether the run printed a
// line it had not printed before, and kills the process when it did not; a
// run printing more than flasherOutputLimit is killed at once. The killed
// process then ends as a crash, which its run reports as a failure like any
// other.
class FlasherWatchdog : public QObject
{
    Q_OBJECT

public:
    explicit FlasherWatchdog(QObject *parent);
    ~FlasherWatchdog() override;

    // Call before the process starts, so its end is seen before the run's own slots see it.
    void watch(QProcess *process);
    // FlasherStop::none unless it had to end a run.
    FlasherStop stopped() const { return m_stopped; }

private:
    void readOutput();
    void check();
    void stop(FlasherStop reason);
    void endWatch();

    QPointer<QProcess> m_process;
    std::unique_ptr<FlasherRunLog> m_log;
    QTimer m_timer;
    bool m_progressed = false;
    FlasherStop m_stopped = FlasherStop::none;
};

} // namespace UploadDownload
