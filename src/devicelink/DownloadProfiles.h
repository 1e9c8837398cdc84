#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

namespace UploadDownload {

// Reads the charger's profile area into "fs_to_read.hex" with one flasher run.
class DownloadProfiles : public QObject
{
    Q_OBJECT

public:
    // `port` is the device path ("\\.\" + port name).
    DownloadProfiles(const QString &port, QObject *parent);

    void start();

signals:
    void errorDownloading();
    void finished();

public slots:
    void downloadHEXFinished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    void download();

    QProcess *m_process = nullptr;
    QString m_port;
};

} // namespace UploadDownload
