#include "LoopbackHttpServer.h"

#include <QTcpSocket>

namespace {

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_server.close();
}

bool LoopbackHttpServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString LoopbackHttpServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

QString LoopbackHttpServer::url(const QByteArray &path) const
{
    return QStringLiteral("http://") + host() + QString::fromLatin1(path);
}

void LoopbackHttpServer::answer(const QByteArray &path, const Answer &answer)
{
    m_answers.insert(path, answer);
}

void LoopbackHttpServer::release(int bytes)
{
    if (!m_held)
        return;
    const QByteArray piece = bytes < 0 ? m_heldRest : m_heldRest.left(bytes);
    m_heldRest.remove(0, piece.size());
    m_held->write(piece);
    if (m_heldRest.isEmpty()) {
        m_held->disconnectFromHost();
        m_held = nullptr;
    }
}

quint16 LoopbackHttpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            if (m_held == socket)
                m_held = nullptr;
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket *socket)
{
    if (!m_pending.contains(socket)) {
        socket->readAll();
        return;
    }
    QByteArray &received = m_pending[socket];
    received += socket->readAll();
    const int headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = received.left(headEnd).split('\n');
    m_pending.remove(socket);

    Request request;
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    request.localAddress = socket->localAddress();
    request.peerAddress = socket->peerAddress();
    requests << request;
    respond(socket, request);
    emit requestReceived(request.path);
}

void LoopbackHttpServer::respond(QTcpSocket *socket, const Request &request)
{
    const Answer answer = m_answers.value(request.path, Answer{404, "no such file", {}, Delivery::Whole, 0});
    if (answer.delivery == Delivery::Silent)
        return;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto &header : answer.headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "\r\n";

    if (answer.delivery == Delivery::Whole) {
        socket->write(head + answer.body);
        socket->disconnectFromHost();
    } else if (answer.delivery == Delivery::Truncated) {
        socket->write(head + answer.body.left(answer.sentBytes));
        socket->disconnectFromHost();
    } else {
        socket->write(head + answer.body.left(answer.sentBytes));
        m_held = socket;
        m_heldRest = answer.body.mid(answer.sentBytes);
        emit holding();
    }
}
