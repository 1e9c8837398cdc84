#include "FlasherWatchdog.h"

#include "FlasherDeadlines.h"
#include "FlasherRun.h"

namespace UploadDownload {

namespace {
std::chrono::milliseconds timeout = std::chrono::seconds(60);
}

std::chrono::milliseconds flasherTimeout()
{
    return timeout;
}

void setFlasherTimeout(std::chrono::milliseconds newTimeout)
{
    timeout = newTimeout;
}

FlasherWatchdog::FlasherWatchdog(QObject *parent)
    : QObject(parent)
{
    // Precise: the box tells the user how long was waited, and a coarse timer may fire early.
    for (QTimer *timer : {&m_silence, &m_deadline}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_silence, &QTimer::timeout, this, [this] { stop(FlasherStop::noProgress, m_sinceNewLine); });
    connect(&m_deadline, &QTimer::timeout, this, [this] { stop(FlasherStop::deadlinePassed, m_sinceStart); });
}

FlasherWatchdog::~FlasherWatchdog() = default;

void FlasherWatchdog::watch(QProcess *process)
{
    endWatch();
    m_process = process;
    m_log = std::make_unique<FlasherRunLog>(flasherLogFileName());
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        if (m_process == process)
            readOutput();
    });
    // A run that ends stops the watch, unless a later run of the same object is watched by then.
    const auto ended = [this, process] {
        if (m_process != process)
            return;
        readOutput();
        endWatch();
    };
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, ended);
    connect(process, &QProcess::errorOccurred, this, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended();
    });
    m_sinceStart.start();
    m_sinceNewLine.start();
    m_silence.start(flasherTimeout());
    m_deadline.start(FlasherDeadlines::profileAreaMs());
}

void FlasherWatchdog::readOutput()
{
    if (!m_process || !m_log)
        return;
    // Only a line not printed lately is progress: a flasher repeating itself is as stuck as a silent one.
    if (m_log->append(m_process->readAllStandardOutput()) && m_silence.isActive()) {
        m_sinceNewLine.start();
        m_silence.start();
    }
    if (m_log->size() > flasherOutputLimit && m_stopped.reason == FlasherStop::none)
        stop(FlasherStop::tooMuchOutput, m_sinceStart);
}

void FlasherWatchdog::stop(FlasherStop::Reason reason, const QElapsedTimer &waitingSince)
{
    m_silence.stop();
    m_deadline.stop();
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_stopped = FlasherStop(reason, std::chrono::round<std::chrono::seconds>(
                                        std::chrono::milliseconds(waitingSince.elapsed())));
    m_process->kill();
}

void FlasherWatchdog::endWatch()
{
    m_silence.stop();
    m_deadline.stop();
    if (m_log)
        m_log->finish();
    m_log.reset();
}

} // namespace UploadDownload
