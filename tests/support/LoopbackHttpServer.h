#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP server on 127.0.0.1 for tests that fetch from "the web". Each
// path answers as the test set it up; any other path answers 404. Every
// request is recorded. A held answer sends its head and the first bytes of its
// body, then waits for the test to release the rest piece by piece. The
// hostile answers never end by themselves: they send until the client hangs up.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    enum class Delivery {
        Whole,     // the whole answer, then the connection closes
        Truncated, // the head promises the whole body; the connection closes after `sentBytes`
        Held,      // `sentBytes` of the body, the rest when the test releases it
        Silent,    // reads the request and never answers
        CloseDelimited, // an HTTP/1.0 head without a length; the connection closes after `sentBytes`
        Overlong,  // the head promises `sentBytes`; the whole body follows
        // Hostile:
        Huge,      // the head promises 4 GiB; the body is repeated without end
        Endless,   // a chunked body, the body repeated as chunks without end
        Dripping,  // the whole body promised, then one byte every DRIP_INTERVAL_MS
    };

    static constexpr int DRIP_INTERVAL_MS = 200;

    struct Answer
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        Delivery delivery = Delivery::Whole;
        int sentBytes = 0;
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QHostAddress localAddress;
        QHostAddress peerAddress;
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    // Listens on 127.0.0.1 at a free port.
    bool listen();
    // "127.0.0.1:" + port, the form of the update server's host setting.
    QString host() const;
    QString url(const QByteArray &path) const;

    void answer(const QByteArray &path, const Answer &answer);
    void answer(const QByteArray &path, const QByteArray &body) { answer(path, Answer{200, body, {}, {}, 0}); }

    // Sends the next `bytes` of a held body (all of it when negative).
    void release(int bytes = -1);
    bool isHolding() const { return m_held != nullptr; }

    QList<Request> requests;
    // The requests the client made. An answer and its close that reach a client
    // before it has seen its own request written make its network stack send the
    // request again, once: a path asked twice counts once, one asked more often
    // counts each time but that one.
    int requestsMade() const;
    // Body bytes written to all clients, hostile answers included.
    qint64 sentBodyBytes = 0;

    // A port on 127.0.0.1 where nothing listens (connections are refused), the same all run long.
    static quint16 closedPort();

signals:
    void requestReceived(const QByteArray &path);
    // A held answer sent its first bytes and waits for the test.
    void holding();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Request &request);
    QByteArray headOf(const Answer &answer) const;
    void sendBody(QTcpSocket *socket, const QByteArray &bytes);
    // Keeps a hostile answer going while its client listens.
    void keepSending(QTcpSocket *socket, const Answer &answer);

    QTcpServer m_server;
    QMap<QByteArray, Answer> m_answers;
    QMap<QTcpSocket *, QByteArray> m_pending;
    QTcpSocket *m_held = nullptr;
    QByteArray m_heldRest;
};

Q_DECLARE_METATYPE(LoopbackHttpServer::Answer)
