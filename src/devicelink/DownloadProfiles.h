#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

#include "FlasherWatchdog.h"

namespace UploadDownload {

// Reads the charger's profile area into "fs_to_read.hex" with one flasher run.
// It frees itself, and its process with it, once it told how the run ended.
class DownloadProfiles : public QObject
{
    Q_OBJECT

public:
    // `port` is the device path ("\\.\" + port name).
    DownloadProfiles(const QString &port, QObject *parent);

    void start();
    // Ends the read run under way; it then reports its failure.
    void stop();
    // Why the watchdog ended the run, if it did.
    FlasherStop stopped() const { return m_watchdog.stopped(); }

signals:
    void errorDownloading();
    void finished();

public slots:
    void downloadHEXFinished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    void download();

    QProcess *m_process = nullptr;
    QString m_port;
    FlasherWatchdog m_watchdog{this};
};

} // namespace UploadDownload
