#include "DownloadProfiles.h"

#include "FlasherRun.h"

namespace UploadDownload {

DownloadProfiles::DownloadProfiles(const QString &port, QObject *parent)
    : QObject(parent)
    , m_port(port)
{
}

void DownloadProfiles::start()
{
    download();
}

void DownloadProfiles::download()
{
    m_process = startFlasherRun(FlasherRun::readProfileArea, m_port, this,
                                &DownloadProfiles::downloadHEXFinished,
                                &DownloadProfiles::errorDownloading);
}

void DownloadProfiles::downloadHEXFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (flasherRunSucceeded(exitCode, exitStatus))
        emit finished();
    else
        emit errorDownloading();
}

} // namespace UploadDownload
