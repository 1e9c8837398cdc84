#include "FlasherWatchdog.h"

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
    connect(&m_timer, &QTimer::timeout, this, &FlasherWatchdog::check);
}

FlasherWatchdog::~FlasherWatchdog() = default;

void FlasherWatchdog::watch(QProcess *process)
{
    endWatch();
    m_process = process;
    m_log = std::make_unique<FlasherRunLog>(flasherLogFileName());
    m_progressed = false;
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
    m_timer.start(flasherTimeout());
}

void FlasherWatchdog::readOutput()
{
    if (!m_process || !m_log)
        return;
    if (m_log->append(m_process->readAllStandardOutput()))
        m_progressed = true;
    if (m_log->size() > flasherOutputLimit && m_stopped == FlasherStop::none)
        stop(FlasherStop::tooMuchOutput);
}

void FlasherWatchdog::check()
{
    if (!m_process || m_process->state() == QProcess::NotRunning) {
        endWatch();
        return;
    }
    // Only a line not printed before is progress: a flasher repeating itself is as stuck as a silent one.
    if (m_progressed) {
        m_progressed = false;
        return;
    }
    stop(FlasherStop::noProgress);
}

void FlasherWatchdog::stop(FlasherStop reason)
{
    m_timer.stop();
    m_stopped = reason;
    m_process->kill();
}

void FlasherWatchdog::endWatch()
{
    m_timer.stop();
    if (m_log)
        m_log->finish();
    m_log.reset();
}

} // namespace UploadDownload
