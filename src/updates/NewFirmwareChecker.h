#pragma once

#include "FileDownloader.h"

#include <QMap>
#include <QObject>
#include <QString>

namespace NewFirmwareChecker {

// One update check: fetches the update information from the maker's server,
// compares it with the installed bundle and this program, and on request saves
// the latest bundle in the data folder as "v" + version + ".brenmora".
class NewFirmwareChecker : public QObject
{
    Q_OBJECT

public:
    explicit NewFirmwareChecker(QObject *parent = nullptr);
    ~NewFirmwareChecker() override;

    // Fetches the update information; infoDownloaded() or error() follows.
    void start();
    bool isNewSoftwareAvailable() const;
    bool isNewFirmwareAvailable() const;
    // Whether the information names a valid latest bundle or software version;
    // without one the check cannot say that nothing newer exists.
    bool knowsLatestFirmware() const;
    bool knowsLatestSoftware() const;
    // Fetches and saves the latest bundle; firmwareDownloaded() or error() follows.
    void downloadFirmware();

    // The saved bundle's name for a published version, or empty text when the
    // version is not a plain dotted number (the name must stay a file name).
    static QString bundleFileName(const QString &version);

signals:
    void error();
    void infoDownloaded(QMap<QString, QString> firmwareInfo, QMap<QString, QString> softwareInfo);
    void firmwareDownloaded();

private slots:
    void on_InfoDownloaded(QByteArray data);
    void on_firmwareInfoDownloadedError();
    void on_firmwareDownloaded(QByteArray data);
    void on_firmwareDownloadedError();

private:
    bool readUpdateInfo(const QByteArray &data);

    FileDownloader m_downloader;
    QMap<QString, QString> m_firmwareInfo;
    QMap<QString, QString> m_softwareInfo;
    QString m_infoURL;
};

} // namespace NewFirmwareChecker
