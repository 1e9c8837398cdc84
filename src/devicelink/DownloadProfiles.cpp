/*
 * Performs one flasher read of the profile area and turns the end of the process into either
 * finished() or errorDownloading(). Both signals also trigger deleteLater(), so an object serves a
 * single run: receivers can still ask stopped() inside their slot, but must not keep the pointer
 * afterwards.
 */
#include "DownloadProfiles.h"

#include "FlasherRun.h"
#include "GlobalConstants.h"

#include <QFile>

namespace UploadDownload {

DownloadProfiles::DownloadProfiles(const QString &port, QObject *parent)
    : QObject(parent)
    , m_port(port)
{
    connect(this, &DownloadProfiles::finished, this, &QObject::deleteLater);
    connect(this, &DownloadProfiles::errorDownloading, this, &QObject::deleteLater);
}

void DownloadProfiles::start()
{
    download();
}

void DownloadProfiles::stop()
{
    // Does nothing before start() or after the process has ended.
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_process->kill();
}

void DownloadProfiles::download()
{
    // An image left by an earlier read must not pass for this charger's.
    QFile::remove(GlobalConstants::READ_HEX_FILE_NAME);
    m_process = startFlasherRun(FlasherRun::readProfileArea, m_port, this, m_watchdog,
                                &DownloadProfiles::downloadHEXFinished, &DownloadProfiles::errorDownloading);
}

void DownloadProfiles::downloadHEXFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (flasherRunSucceeded(exitCode, exitStatus))
        emit finished();
    else
        emit errorDownloading();
}

} // namespace UploadDownload
