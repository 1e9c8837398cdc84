#include "FileDownloader.h"

#include "UpdateServerSettings.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

namespace NewFirmwareChecker {

const QByteArray FileDownloader::USER_AGENT = QByteArrayLiteral("Tavik-Tech-Brenmora-Profile-Editor");

namespace {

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
    // A server that moves a file on its own host is followed; one that sends us elsewhere is an error.
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    m_request.setTransferTimeout(UpdateServerSettings::requestTimeoutMs());
}

FileDownloader::~FileDownloader()
{
    abandonReply();
}

void FileDownloader::download(const QString &URL)
{
    reset();
    m_URL = URL;
    const QUrl url = QUrl(URL.trimmed(), QUrl::TolerantMode);
    if (!isWebAddress(url)) {
        m_failed = true;
        QMetaObject::invokeMethod(this, &FileDownloader::error, Qt::QueuedConnection);
        return;
    }
    m_request.setUrl(url);
    m_reply = m_networkAccess->get(m_request);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownloader::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &FileDownloader::onDoneReading);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &FileDownloader::onError);
}

void FileDownloader::reset()
{
    abandonReply();
    m_failed = false;
    m_buffer.clear();
}

void FileDownloader::abandonReply()
{
    if (!m_reply)
        return;
    // An abort reports finished() at once; the abandoned request must not answer for the next one.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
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
    m_buffer += piece;
    emit downloadProgress(m_buffer.size());
}

void FileDownloader::onDoneReading()
{
    if (!m_reply)
        return;
    onReadyRead();
    if (!answeredWithSuccess())
        m_failed = true;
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

} // namespace NewFirmwareChecker
