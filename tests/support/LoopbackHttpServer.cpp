/*
 * A small HTTP server for tests, bound to the loopback interface, that answers each path with a
 * prepared answer and can misbehave on purpose. A connection stays in m_pending until its request
 * head is complete; then the request is recorded, answered and announced by a signal. The delivery
 * of an answer decides which length the head claims, how much of the body follows and who ends the
 * connection. A held answer waits in m_held and m_heldRest until release sends the remainder. Call
 * listen before host or url, since the port is chosen only then.
 */
#include "LoopbackHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// The 64-bit constant comes first, because the product, 4 GiB, would overflow an int. Only the
// Content-Length header uses it; no body of that size is ever built.
const qint64 HUGE_LENGTH = Q_INT64_C(4) * 1024 * 1024 * 1024;
// What a hostile answer keeps queued for its client, so the server itself stays small.
const qint64 QUEUED_BYTES = 256 * 1024;

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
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
    // Port 0 lets the system pick a free port, so several servers can run side by side.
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
    // A second answer for the same path replaces the first, so a test can change it between
    // requests.
    m_answers.insert(path, answer);
}

// Sends the next part of a held answer; a negative count means all of it. With 10 bytes left,
// release(4) sends 4 and keeps 6, and release(-1) then sends those 6 and closes the connection. A
// count above what is left sends just what there is.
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
    // Bound and never listening, so connections are refused. The socket stays
    // open for the whole run: a port given back could go to the next server.
    static const quint16 port = [] {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // If any of the three calls fails, the result is 0 and stays so for the whole run, because
        // the value is computed once.
        if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return quint16(0);
        return quint16(ntohs(address.sin_port));
    }();
    return port;
}

int LoopbackHttpServer::requestsMade() const
{
    QMap<QByteArray, int> asked;
    for (const Request &request : requests)
        ++asked[request.method + ' ' + request.path];
    int made = 0;
    // The first repeat of the same method and path is not counted: one or two requests count as 1,
    // three as 2 and five as 4.
    for (const int times : asked)
        made += times <= 2 ? 1 : times - 1;
    return made;
}

void LoopbackHttpServer::onNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied here.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            // Forgets the held socket once its client has left, so that a later release does
            // nothing instead of writing to it.
            if (m_held == socket)
                m_held = nullptr;
            // This runs inside a signal of the socket itself, so it may be deleted only once
            // control is back in the event loop.
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket *socket)
{
    // The request was already taken, so each connection serves one request and later bytes are
    // read and dropped.
    if (!m_pending.contains(socket)) {
        socket->readAll();
        return;
    }
    QByteArray &received = m_pending[socket];
    received += socket->readAll();
    const int headEnd = received.indexOf("\r\n\r\n");
    // The head can arrive in several pieces; what came so far stays in m_pending until the blank
    // line is there.
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = received.left(headEnd).split('\n');
    // Ends the life of the reference above, so the lines have to be copied out first. It also
    // marks the connection as served.
    m_pending.remove(socket);

    Request request;
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        // Cuts at the first colon only, so "Host: a:80" gives the name host and the value a:80.
        // Names are stored in lower case, and the trimming also removes the carriage return left
        // by the split.
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    request.localAddress = socket->localAddress();
    request.peerAddress = socket->peerAddress();
    requests << request;
    respond(socket, request);
    // Comes after recording and answering, so a receiver already finds the request in the list.
    // For a held answer, holding is emitted before this.
    emit requestReceived(request.path);
}

void LoopbackHttpServer::respond(QTcpSocket *socket, const Request &request)
{
    const Answer answer = m_answers.value(request.path, Answer{404, "no such file", {}, Delivery::Whole, 0});
    switch (answer.delivery) {
    case Delivery::Silent:
        return;
    case Delivery::Whole:
    case Delivery::Overlong:
        // For Overlong the head claims just sentBytes, yet the whole body follows. The disconnect
        // waits until the queued bytes are written.
        socket->write(headOf(answer));
        sendBody(socket, answer.body);
        socket->disconnectFromHost();
        return;
    case Delivery::Truncated:
    case Delivery::CloseDelimited:
        socket->write(headOf(answer));
        // For Truncated the head claims the full body: with 10 bytes and sentBytes 4, the client
        // is promised 10 and gets 4. For CloseDelimited no length is given, so closing marks the
        // end.
        sendBody(socket, answer.body.left(answer.sentBytes));
        socket->disconnectFromHost();
        return;
    case Delivery::Held:
        socket->write(headOf(answer));
        sendBody(socket, answer.body.left(answer.sentBytes));
        // There is one slot for a held answer, so release always acts on the latest one.
        m_held = socket;
        m_heldRest = answer.body.mid(answer.sentBytes);
        emit holding();
        return;
    case Delivery::Huge:
    case Delivery::Endless:
    case Delivery::Dripping:
        socket->write(headOf(answer));
        keepSending(socket, answer);
        return;
    }
}

QByteArray LoopbackHttpServer::headOf(const Answer &answer) const
{
    const bool http10 = answer.delivery == Delivery::CloseDelimited;
    QByteArray head = (http10 ? "HTTP/1.0 " : "HTTP/1.1 ") + QByteArray::number(answer.status) + ' '
                      + reasonOf(answer.status) + "\r\n";
    switch (answer.delivery) {
    case Delivery::CloseDelimited:
        break;
    case Delivery::Endless:
        head += "Transfer-Encoding: chunked\r\n";
        break;
    case Delivery::Huge:
        head += "Content-Length: " + QByteArray::number(HUGE_LENGTH) + "\r\n";
        break;
    case Delivery::Overlong:
        head += "Content-Length: " + QByteArray::number(answer.sentBytes) + "\r\n";
        break;
    default:
        // Covers Whole, Truncated, Held and Dripping, which claim the full body size whatever is
        // sent at first.
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    }
    head += "Connection: close\r\n";
    for (const auto &header : answer.headers)
        head += header.first + ": " + header.second + "\r\n";
    return head + "\r\n";
}

void LoopbackHttpServer::sendBody(QTcpSocket *socket, const QByteArray &bytes)
{
    socket->write(bytes);
    // Counts what was handed to the socket, not what the client received; for Endless this
    // includes the chunk framing.
    sentBodyBytes += bytes.size();
}

void LoopbackHttpServer::keepSending(QTcpSocket *socket, const Answer &answer)
{
    const QPointer<QTcpSocket> client(socket);
    if (answer.delivery == Delivery::Dripping) {
        // The timer belongs to the socket and dies with it. The position is shared because the
        // lambda's captured values are constant. Each tick sends one byte, and after the last one
        // the connection stays open.
        auto *drip = new QTimer(socket);
        auto position = std::make_shared<int>(0);
        connect(drip, &QTimer::timeout, socket, [this, client, answer, position] {
            if (client && client->state() == QAbstractSocket::ConnectedState && *position < answer.body.size())
                sendBody(client, answer.body.mid((*position)++, 1));
        });
        drip->start(DRIP_INTERVAL_MS);
        return;
    }
    // A chunk starts with its size in hexadecimal: a body of 26 bytes is sent as 1a, a line break,
    // the body and another line break.
    const QByteArray piece = answer.delivery == Delivery::Endless
                                 ? QByteArray::number(answer.body.size(), 16) + "\r\n" + answer.body + "\r\n"
                                 : answer.body;
    const auto topUp = [this, client, piece] {
        // Refills until 256 KiB are queued, which bounds the memory used for a client that reads
        // slowly. An empty piece would never fill the queue, so it is ruled out first.
        while (!piece.isEmpty() && client && client->state() == QAbstractSocket::ConnectedState && client->bytesToWrite() < QUEUED_BYTES)
            sendBody(client, piece);
    };
    // Each time the socket has written something the queue is topped up again, until the client
    // leaves. The direct call below starts this off.
    connect(socket, &QTcpSocket::bytesWritten, this, topUp);
    topUp();
}
