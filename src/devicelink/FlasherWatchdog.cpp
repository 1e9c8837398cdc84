#include "FlasherWatchdog.h"

#include "FlasherRun.h"

#include <QFileInfo>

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

void FlasherWatchdog::watch(QProcess *process)
{
    m_process = process;
    m_logSize = QFileInfo(flasherLogFileName()).size();
    // A run that ends stops the watch, unless a later run of the same object is watched by then.
    const auto ended = [this, process] {
        if (m_process == process)
            m_timer.stop();
    };
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, ended);
    connect(process, &QProcess::errorOccurred, this, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended();
    });
    m_timer.start(flasherTimeout());
}

void FlasherWatchdog::check()
{
    if (!m_process || m_process->state() == QProcess::NotRunning) {
        m_timer.stop();
        return;
    }
    // The flasher's output goes straight to its log, so the log's growth is its sign of life.
    const qint64 logSize = QFileInfo(flasherLogFileName()).size();
    if (logSize != m_logSize) {
        m_logSize = logSize;
        return;
    }
    m_timer.stop();
    m_expired = true;
    m_process->kill();
}

} // namespace UploadDownload
