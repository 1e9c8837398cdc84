/*
 * Chains two flasher processes through their finish signals: a good erase starts the write, and
 * the outcome goes out as finished or errorUploading.
 */
#include "UploadProfiles.h"

#include "FlasherRun.h"

namespace UploadDownload {

UploadProfiles::UploadProfiles(const QString &port, QObject *parent)
    : QObject(parent)
    , m_port(port)
{
    // deleteLater() acts only back in the event loop, so directly connected slots can still ask
    // stopped() while the signal is delivered.
    connect(this, &UploadProfiles::finished, this, &QObject::deleteLater);
    connect(this, &UploadProfiles::errorUploading, this, &QObject::deleteLater);
}

void UploadProfiles::start()
{
    upload();
}

void UploadProfiles::stop()
{
    // Both pointers are null until their run starts, so stop() does nothing before start().
    for (QProcess *process : {m_eraseProcess, m_writeProcess}) {
        if (process && process->state() != QProcess::NotRunning)
            process->kill();
    }
}

bool UploadProfiles::isRunning() const
{
    for (const QProcess *process : {m_eraseProcess, m_writeProcess}) {
        if (process && process->state() != QProcess::NotRunning)
            return true;
    }
    return false;
}

void UploadProfiles::upload()
{
    // Both runs share m_watchdog, so stopped() answers for whichever run it ended.
    m_eraseProcess = startFlasherRun(FlasherRun::eraseProfileArea, m_port, this, m_watchdog,
                                     &UploadProfiles::eraseFinished, &UploadProfiles::errorUploading);
}

void UploadProfiles::writeImage()
{
    m_writeProcess = startFlasherRun(FlasherRun::writeProfileArea, m_port, this, m_watchdog,
                                     &UploadProfiles::flashFinished, &UploadProfiles::errorUploading);
}

void UploadProfiles::eraseFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // This is the only way into the write run: after a failed erase m_writeProcess stays null.
    if (flasherRunSucceeded(exitCode, exitStatus))
        writeImage();
    else
        emit errorUploading();
}

void UploadProfiles::flashFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (flasherRunSucceeded(exitCode, exitStatus))
        emit finished();
    else
        emit errorUploading();
}

} // namespace UploadDownload
