#pragma once

#include "FlasherRunLog.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <memory>

namespace UploadDownload {

// How long a profile-area run may go without a new line and without ending
// before it is stopped; 60 s unless changed (tests shorten it).
std::chrono::milliseconds flasherTimeout();
void setFlasherTimeout(std::chrono::milliseconds timeout);

// More output than any real profile-area run prints, by far.
constexpr qint64 flasherOutputLimit = qint64(8) << 20;

// Why the watchdog ended a run, and how long the program had waited by then:
// for the time-out since the last new line, for the deadline since the start.
struct FlasherStop
{
    enum Reason { none, noProgress, tooMuchOutput, deadlinePassed };

    FlasherStop(Reason why = none, std::chrono::seconds waitedFor = {})
        : reason(why)
        , waited(waitedFor)
    {
    }
    bool operator==(const FlasherStop &other) const { return reason == other.reason; }

    Reason reason;
    std::chrono::seconds waited;
};

// Takes a profile-area run's output into the flasher log and ends a flasher
// that hangs, floods or never finishes: a run that prints no line it had not
// printed lately for a time-out, one printing more than flasherOutputLimit,
// and one still running at its deadline (FlasherDeadlines) are killed. The
// killed process then ends as a crash, which its run reports as a failure
// like any other.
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
    void stop(FlasherStop::Reason reason, const QElapsedTimer &waitingSince);
    void endWatch();

    QPointer<QProcess> m_process;
    std::unique_ptr<FlasherRunLog> m_log;
    QTimer m_silence;
    QTimer m_deadline;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceNewLine;
    FlasherStop m_stopped;
};

} // namespace UploadDownload
