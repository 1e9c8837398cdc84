#pragma once

#include "GlobalValues.h"
#include "LoopbackHttpServer.h"
#include "ScopedDataFolder.h"
#include "TestSupport.h"
#include "UpdateInformation.h"
#include "UpdateServerSettings.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// A fresh data folder and a loopback update server that the update code is
// pointed at; everything is put back afterwards. Tests of a silent server
// give a short request timeout, the others keep the default.
class UpdateServerFixture
{
public:
    static inline const QByteArray INFO_PATH = UpdateInformation::INFO_PATH;
    static inline const QByteArray BUNDLE_PATH = UpdateInformation::BUNDLE_PATH;
    // The sample bundle the build assembles, under that version: whole, and
    // carrying everything the program needs from a bundle.
    static QByteArray bundle(const QByteArray &version)
    {
        return readFile(TestSupport::buildDataDir() + QStringLiteral("/v1.010.brenmora"))
            .replace("VERSION = 1.010", "VERSION = " + version);
    }
    static inline const QByteArray BUNDLE_BYTES = bundle("1.3");

    // The sample bundle the build assembles, under another version, cut at a
    // line end halfway through its firmware image (its last section).
    static QByteArray sampleCutInFirmware(const QByteArray &version)
    {
        const QByteArray sample = bundle(version);
        const int firmwareStart = sample.indexOf(".hex //////");
        const int cut = sample.indexOf('\n', firmwareStart + (sample.size() - firmwareStart) / 2) + 1;
        return firmwareStart < 0 || cut <= 0 ? QByteArray() : sample.left(cut);
    }

    static constexpr int SILENT_SERVER_TIMEOUT_MS = 3000;
    // Longer than the dripping server's pause, far shorter than its answer.
    static constexpr int DRIPPING_SERVER_DEADLINE_MS = 2000;

    explicit UpdateServerFixture(int timeoutMs = 0, int deadlineMs = 0)
    {
        QVERIFY(server.listen());
        qputenv(UpdateServerSettings::HOST_VARIABLE, server.host().toUtf8());
        if (timeoutMs > 0)
            qputenv(UpdateServerSettings::TIMEOUT_VARIABLE, QByteArray::number(timeoutMs));
        if (deadlineMs > 0)
            qputenv(UpdateServerSettings::DEADLINE_VARIABLE, QByteArray::number(deadlineMs));
        GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, QStringLiteral("1.2"));
    }
    ~UpdateServerFixture()
    {
        qunsetenv(UpdateServerSettings::HOST_VARIABLE);
        qunsetenv(UpdateServerSettings::TIMEOUT_VARIABLE);
        qunsetenv(UpdateServerSettings::DEADLINE_VARIABLE);
        GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, QString());
    }
    UpdateServerFixture(const UpdateServerFixture &) = delete;
    UpdateServerFixture &operator=(const UpdateServerFixture &) = delete;

    // The published document as the maker writes it; its size is that of
    // bundle(currentVersion) unless `downloadSize` is given (empty: no size).
    QByteArray document(const QByteArray &currentVersion = "1.3", const QByteArray &swVersion = "1.102",
                        const QByteArray &platform = "Windows", const QByteArray &downloadSize = QByteArray()) const
    {
        const QByteArray size =
            downloadSize.isNull() ? QByteArray::number(bundle(currentVersion.trimmed()).size()) : downloadSize;
        return UpdateInformation::document(server, currentVersion, swVersion, platform, size);
    }

    // Publishes `info` and the bundle bytes under the usual paths.
    void publish(const QByteArray &info, const QByteArray &bundle = BUNDLE_BYTES)
    {
        server.answer(INFO_PATH, info);
        server.answer(BUNDLE_PATH, bundle);
    }

    // Every request reached our server on 127.0.0.1 and named our program.
    void verifyRequests(int expected) const
    {
        QCOMPARE(server.requestsMade(), expected);
        for (const LoopbackHttpServer::Request &request : server.requests) {
            QCOMPARE(request.method, QByteArray("GET"));
            QCOMPARE(request.localAddress, QHostAddress(QHostAddress::LocalHost));
            QCOMPARE(request.headers.value("user-agent"), QByteArray("Tavik-Tech-Brenmora-Profile-Editor"));
        }
    }

    static QByteArray readFile(const QString &name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    ScopedDataFolder folder;
    LoopbackHttpServer server;
};
