#include "FileDownloader.h"

#include "UpdateServerSettings.h"

#include <QIODevice>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

namespace NewFirmwareChecker {

const QByteArray FileDownloader::USER_AGENT = QByteArrayLiteral("Tavik-Tech-Brenmora-Profile-Editor");

namespace {

// What the network layer may hold for us before we read it.
const qint64 READ_BUFFER_SIZE = 256 * 1024;

// The links come from the server's document; only web addresses are fetched,
// never a local file or a resource of the program.
bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && !url.host().isEmpty();
}

} // namespace

FileDownloader::FileDownloader(QObject *parent)
    : QObject(parent)
    , m_networkAccess(new QNetworkAccessManager(this))
{
    m_request.setRawHeader(QByteArrayLiteral("User-Agent"), USER_AGENT);
    // The bytes as sent: their count can be held against Content-Length and
    // the limits, and a small compressed answer cannot unpack to gigabytes.
    m_request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    // A server that moves a file on its own host is followed; one that sends us elsewhere is an error.
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    m_request.setTransferTimeout(UpdateServerSettings::requestTimeoutMs());
    // The time-out only covers silence; a server dripping bytes meets this instead.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &FileDownloader::giveUp);
}

FileDownloader::~FileDownloader()
{
    abandonReply();
}

void FileDownloader::download(const QString &URL, qint64 sizeLimit, QIODevice *sink)
{
    reset();
    m_URL = URL;
    m_sink = sink;
    m_sizeLimit = sizeLimit;
    const QUrl url = QUrl(URL.trimmed(), QUrl::TolerantMode);
    if (!isWebAddress(url)) {
        m_failed = true;
        QMetaObject::invokeMethod(this, &FileDownloader::error, Qt::QueuedConnection);
        return;
    }
    m_request.setUrl(url);
    m_reply = m_networkAccess->get(m_request);
    m_reply->setReadBufferSize(READ_BUFFER_SIZE);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &FileDownloader::onMetaDataChanged);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownloader::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &FileDownloader::onDoneReading);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &FileDownloader::onError);
    m_deadline.start(UpdateServerSettings::requestDeadlineMs());
}

void FileDownloader::reset()
{
    abandonReply();
    m_failed = false;
    m_buffer.clear();
    m_sink = nullptr;
    m_received = 0;
}

void FileDownloader::abandonReply()
{
    m_deadline.stop();
    if (!m_reply)
        return;
    // An abort reports finished() at once; the abandoned request must not answer for the next one.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

// Ends a request that broke a limit, without waiting for the rest of it.
void FileDownloader::giveUp()
{
    abandonReply();
    m_failed = true;
    emit error();
}

// Too much is refused as soon as the head announces it.
void FileDownloader::onMetaDataChanged()
{
    qint64 length = 0;
    if (m_reply && announcedLength(&length) && length > m_sizeLimit)
        giveUp();
}

// The reply's own progress signal is held back to a few a second; this one
// tells each piece as it arrives.
void FileDownloader::onReadyRead()
{
    if (!m_reply || !m_reply->isOpen())
        return;
    const QByteArray piece = m_reply->readAll();
    if (piece.isEmpty())
        return;
    if (!keep(piece)) {
        giveUp();
        return;
    }
    emit downloadProgress(m_received);
}

bool FileDownloader::keep(const QByteArray &piece)
{
    m_received += piece.size();
    if (m_received > m_sizeLimit)
        return false;
    if (m_sink)
        return m_sink->write(piece) == piece.size();
    m_buffer += piece;
    return true;
}

void FileDownloader::onDoneReading()
{
    if (!m_reply)
        return;
    // The last piece may break a limit; its error() is answered at once, and
    // whoever hears it may end this downloader before control comes back.
    const QPointer<FileDownloader> alive(this);
    onReadyRead();
    if (!alive || !m_reply)
        return;
    qint64 length = 0;
    if (!answeredWithSuccess() || (announcedLength(&length) && length != m_received))
        m_failed = true;
    m_deadline.stop();
    m_reply->deleteLater();
    m_reply = nullptr;
    if (m_failed)
        emit error();
    else
        emit finished(m_buffer);
}

void FileDownloader::onError()
{
    m_failed = true;
}

bool FileDownloader::answeredWithSuccess() const
{
    // A redirect not followed, or an error page, is no answer to what was asked.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return m_reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

bool FileDownloader::announcedLength(qint64 *length) const
{
    const QVariant header = m_reply->header(QNetworkRequest::ContentLengthHeader);
    bool isNumber = false;
    *length = header.toLongLong(&isNumber);
    return header.isValid() && isNumber;
}

} // namespace NewFirmwareChecker
