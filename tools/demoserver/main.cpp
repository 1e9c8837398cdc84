// The demo's update server (scripts/demo starts and stops it): serves on
// 127.0.0.1, at a free port, the update information and the bundle it names,
// and prints its address ("127.0.0.1:<port>", the form of BRENMORA_UPDATE_HOST)
// once it listens. This program's own version is published as the latest
// software, so a software check ends up to date; the bundle is offered as the
// latest firmware.
//
//   demoserver <bundle file>
#include "BrenmoraBundle.h"
#include "GlobalConstants.h"
#include "LoopbackHttpServer.h"
#include "UpdateDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    QTextStream err(stderr);
    if (arguments.size() != 1) {
        err << "usage: demoserver <bundle file>\n";
        return 2;
    }
    QFile bundle(arguments.first());
    if (!bundle.open(QIODevice::ReadOnly)) {
        err << "Cannot read the bundle " << bundle.fileName() << "\n";
        return 1;
    }
    const QByteArray bundleBytes = bundle.readAll();

    LoopbackHttpServer server;
    if (!server.listen()) {
        err << "Cannot listen on 127.0.0.1\n";
        return 1;
    }
    const QByteArray bundlePath = "/files/" + QFileInfo(bundle.fileName()).fileName().toUtf8();
    server.answer(bundlePath, bundleBytes);
    server.answer(UpdateDocument::INFO_PATH,
                  UpdateDocument::document(BrenmoraBundle::bundleVersion(bundle.fileName()), server.url(bundlePath),
                                           bundleBytes.size(), SOFTWARE_VERSION));
    // Nothing of a long demo is kept: the requests are not looked at.
    QObject::connect(&server, &LoopbackHttpServer::requestReceived, &server, [&server] { server.requests.clear(); });

    QTextStream(stdout) << server.host() << Qt::endl;
    return application.exec();
}
