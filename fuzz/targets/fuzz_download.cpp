// The update server's answers, cut in every way. The input is the raw HTTP
// answer (head and body) that a server on 127.0.0.1 sends before it hangs up,
// either to the request for the update information or, after a fixed
// document announcing bundle 1.3, to the request for the bundle. A saved
// bundle must be whole, of the announced version and carry what the program
// needs from it, whatever size was announced; a failed check or download
// leaves nothing in the data folder.
//
// First byte: bit 0 set, the input answers the bundle request; bit 1 set,
// the document gives the next three bytes (little-endian) as the bundle's
// size. The answer follows from the fourth byte.
#include "BrenmoraBundle.h"
#include "BundleContents.h"
#include "FuzzSupport.h"
#include "GlobalValues.h"
#include "NewFirmwareChecker.h"
#include "UpdateServerSettings.h"
#include "VersionString.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

using Checker = NewFirmwareChecker::NewFirmwareChecker;

const QByteArray INFO_PATH = "/downloads/latest_bundle_info_new.xml";
const QByteArray BUNDLE_PATH = "/bundle.brenmora";
const QString ANNOUNCED_VERSION = QStringLiteral("1.3");
const QString SAVED_NAME = QStringLiteral("v1.3.brenmora");

// Answers each request with the bytes set for its path, then hangs up.
class AnsweringServer : public QObject
{
public:
    AnsweringServer()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            FuzzSupport::finding("no loopback port to listen on");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    QByteArray info;
    QByteArray bundle;

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        m_requests.remove(socket);
        socket->write(path == INFO_PATH ? info : path == BUNDLE_PATH ? bundle : QByteArray("HTTP/1.1 404 No\r\n\r\n"));
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket *, QByteArray> m_requests;
};

AnsweringServer &server()
{
    static AnsweringServer answering;
    return answering;
}

QString dataFolder()
{
    static const QString folder = [] {
        const QString path = FuzzSupport::pathInFolder(QStringLiteral("data"));
        QDir().mkpath(path);
        QDir::setCurrent(path);
        qputenv(UpdateServerSettings::HOST_VARIABLE, server().host().toUtf8());
        qputenv(UpdateServerSettings::TIMEOUT_VARIABLE, "2000");
        qputenv(UpdateServerSettings::DEADLINE_VARIABLE, "4000");
        return path;
    }();
    return folder;
}

QByteArray document(const QByteArray &size)
{
    return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n<updates>\n<current_version>1.3</current_version>\n"
           "<download_link>http://" + server().host().toUtf8() + BUNDLE_PATH + "</download_link>\n"
           "<download_size>" + size + "</download_size>\n</updates>\n";
}

void checkSavedBundle()
{
    const QString path = QDir(dataFolder()).filePath(SAVED_NAME);
    BrenmoraBundle bundle(path);
    bundle.readHeader();
    if (!VersionString(bundle.versionUnder(SAVED_NAME)).equalTo(VersionString(ANNOUNCED_VERSION)))
        FuzzSupport::finding("a bundle of another version was saved");
    if (!bundle.readSections())
        FuzzSupport::finding("a cut bundle was saved");
    else if (!NewFirmwareChecker::BundleContents::whatIsMissing(bundle).isEmpty())
        FuzzSupport::finding("a bundle lacking what the program needs was saved");
    QFile::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    const QDir folder(dataFolder());
    const bool answersBundle = data[0] & 1;
    const bool sizeGiven = data[0] & 2;
    const qint64 announcedSize = sizeGiven ? qint64(data[1]) | qint64(data[2]) << 8 | qint64(data[3]) << 16 : -1;
    const QByteArray answer = FuzzSupport::bytesOf(data + 4, size - 4);
    server().info = answersBundle ? document(sizeGiven ? QByteArray::number(announcedSize) : QByteArray()) : answer;
    server().bundle = answer;
    GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, QStringLiteral("1.2"));

    Checker checker;
    QEventLoop loop;
    bool saved = false;
    QObject::connect(&checker, &Checker::infoDownloaded, &loop, [&] {
        if (answersBundle && checker.isNewFirmwareAvailable())
            checker.downloadFirmware();
        else
            loop.quit();
    });
    QObject::connect(&checker, &Checker::firmwareDownloaded, &loop, [&] {
        saved = true;
        loop.quit();
    });
    QObject::connect(&checker, &Checker::error, &loop, &QEventLoop::quit);
    bool ended = true;
    QTimer::singleShot(10000, &loop, [&] {
        ended = false;
        loop.quit();
    });
    checker.start();
    loop.exec();

    if (!ended)
        FuzzSupport::finding("the check outlived its deadline");
    if (checker.latestFirmwareVersion().size() > Checker::VERSION_LENGTH_LIMIT)
        FuzzSupport::finding("a version longer than any real one was accepted");
    if (saved)
        checkSavedBundle();
    if (!folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        FuzzSupport::finding("the data folder holds more than a saved bundle");
    return 0;
}
