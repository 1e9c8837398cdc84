#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

namespace UploadDownload {

// Writes "fs_to_write.hex" into the charger's profile area: an erase run,
// then, only when it succeeded, a write run.
class UploadProfiles : public QObject
{
    Q_OBJECT

public:
    // `port` is the device path ("\\.\" + port name).
    UploadProfiles(const QString &port, QObject *parent);

    void start();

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
};

} // namespace UploadDownload
