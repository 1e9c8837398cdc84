#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace NewFirmwareChecker {

// One HTTP GET at a time, its answer collected in memory. Only a complete
// answer with a success status counts: network errors, HTTP error statuses,
// redirects it does not follow and silent servers all end in error().
class FileDownloader : public QObject
{
    Q_OBJECT

public:
    static const QByteArray USER_AGENT;

    explicit FileDownloader(QObject *parent = nullptr);
    ~FileDownloader() override;

    // Starts a GET of `URL`, abandoning a request still running.
    void download(const QString &URL);
    // Abandons a request still running and forgets what it received.
    void reset();

signals:
    void finished(QByteArray data);
    void error();
    // Bytes received so far, after each piece.
    void downloadProgress(qlonglong numBytes);

private slots:
    void onReadyRead();
    void onDoneReading();
    void onError();

private:
    void abandonReply();
    bool answeredWithSuccess() const;

    QString m_URL;
    QNetworkRequest m_request;
    QNetworkAccessManager *m_networkAccess;
    QNetworkReply *m_reply = nullptr;
    bool m_failed = false;
    QByteArray m_buffer;
};

} // namespace NewFirmwareChecker
