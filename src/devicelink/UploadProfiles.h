#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

#include "FlasherWatchdog.h"

namespace UploadDownload {

// Writes "fs_to_write.hex" into the charger's profile area: an erase run,
// then, only when it succeeded, a write run. It frees itself, and its
// processes with it, once it told how the runs ended.
class UploadProfiles : public QObject
{
    Q_OBJECT

public:
    // `port` is the device path ("\\.\" + port name).
    UploadProfiles(const QString &port, QObject *parent);

    void start();
    // Ends the erase or write run under way; it then reports its failure.
    void stop();
    // The erase or the write run is under way.
    bool isRunning() const;
    // Why the watchdog ended a run, if it did.
    FlasherStop stopped() const { return m_watchdog.stopped(); }

signals:
    void errorUploading();
    void finished();

public slots:
    void eraseFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void flashFinished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    void upload();
    void writeImage();

    QProcess *m_eraseProcess = nullptr;
    QProcess *m_writeProcess = nullptr;
    QString m_port;
    FlasherWatchdog m_watchdog{this};
};

} // namespace UploadDownload
