#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QTimer>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

namespace NewFirmwareChecker {

// One HTTP GET at a time, its answer collected in memory or written to a
// file. Only a complete answer with a success status counts: network errors,
// HTTP error statuses, redirects it does not follow, silent or endless
// servers, answers past their size limit and bodies other than their
// Content-Length all end in error().
class FileDownloader : public QObject
{
    Q_OBJECT

public:
    static const QByteArray USER_AGENT;

    explicit FileDownloader(QObject *parent = nullptr);
    ~FileDownloader() override;

    // Starts a GET of `URL`, abandoning a request still running. An answer
    // announcing or bringing more than `sizeLimit` bytes fails. With a `sink`,
    // the body is written there as it arrives and finished() carries nothing.
    void download(const QString &URL, qint64 sizeLimit, QIODevice *sink = nullptr);
    // Abandons a request still running and forgets what it received.
    void reset();

signals:
    void finished(QByteArray data);
    void error();
    // Bytes received so far, after each piece.
    void downloadProgress(qlonglong numBytes);

private slots:
    void onMetaDataChanged();
    void onReadyRead();
    void onDoneReading();
    void onError();

private:
    void abandonReply();
    void giveUp();
    bool keep(const QByteArray &piece);
    bool answeredWithSuccess() const;
    bool announcedLength(qint64 *length) const;

    QString m_URL;
    QNetworkRequest m_request;
    QNetworkAccessManager *m_networkAccess;
    QNetworkReply *m_reply = nullptr;
    bool m_failed = false;
    QByteArray m_buffer;
    QIODevice *m_sink = nullptr;
    qint64 m_sizeLimit = 0;
    qint64 m_received = 0;
    QTimer m_deadline;
};

} // namespace NewFirmwareChecker
