#pragma once

#include "BundleDownload.h"
#include "FileDownloader.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

namespace NewFirmwareChecker {

// One update check: fetches the update information from the maker's server,
// compares it with the installed bundle and this program, and on request saves
// the latest bundle in the data folder as "v" + version + ".brenmora".
class NewFirmwareChecker : public QObject
{
    Q_OBJECT

public:
    // The update information is a few hundred bytes; a bundle is far below its limit.
    static const qint64 INFO_SIZE_LIMIT;
    static const qint64 BUNDLE_SIZE_LIMIT;
    // Longer than any version the maker publishes.
    static const int VERSION_LENGTH_LIMIT;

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
    // The published versions without the white space around them.
    QString latestFirmwareVersion() const;
    QString latestSoftwareVersion() const;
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
    bool hasPlausibleVersions() const;
    qint64 announcedBundleSize() const;
    void failLater();

    // Declared first, so the downloader goes first and writes to it no more.
    std::unique_ptr<BundleDownload> m_bundle;
    FileDownloader m_downloader;
    QMap<QString, QString> m_firmwareInfo;
    QMap<QString, QString> m_softwareInfo;
    QString m_infoURL;
};

} // namespace NewFirmwareChecker
