/*
 * Starts the demo server as a child process and lets NewFirmwareChecker talk to it over loopback.
 * initTestCase() finds the bundle, reads the server's address from its first output line and hands
 * it on through the environment, so it has to finish before a checker is started. Both tests share
 * that server and bundlePath, but each makes its own checker, so neither needs the other to have
 * run.
 */
#include "BrenmoraBundle.h"
#include "GlobalConstants.h"
#include "GlobalValues.h"
#include "NewFirmwareChecker.h"
#include "ScopedDataFolder.h"
#include "TestSupport.h"
#include "UpdateServerSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Only a server or a download that never comes waits this long.
constexpr int WAIT_MS = 30000;
} // namespace

// The demo's update server, read by the suite's own update checker: the newer
// sample bundle is announced with its header's version and its size, fetched
// whole, and this program is reported up to date.
class TestDemoServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void announcesTheBundleItServes();
    void downloadIsTheWholeBundle();

private:
    QByteArray bundleBytes() const;

    QString bundlePath;
    QProcess server;
};

void TestDemoServer::initTestCase()
{
    // The spies keep signal arguments as QVariants, and the map is taken out of one by this type.
    qRegisterMetaType<QMap<QString, QString>>();
    const QStringList bundles =
        QDir(TestSupport::buildDataDir() + QStringLiteral("/update")).entryList({QStringLiteral("v*.brenmora")});
    // A failed check leaves the function here, so first() below is not called on an empty list.
    QCOMPARE(bundles.size(), 1);
    bundlePath = TestSupport::buildDataDir() + QStringLiteral("/update/") + bundles.first();
    server.start(TestSupport::toolsDir() + QStringLiteral("/demoserver/demoserver"), {bundlePath});
    QVERIFY(server.waitForStarted());
    // Waits for a complete line, so the port number cannot be read half written. The wait keeps
    // the event loop turning, which lets QProcess collect the output.
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), WAIT_MS);
    const QString host = QString::fromUtf8(server.readLine()).trimmed();
    QVERIFY(host.startsWith(QStringLiteral("127.0.0.1:")));
    qputenv(UpdateServerSettings::HOST_VARIABLE, host.toUtf8());
    // The suite runs with the sample bundle.
    GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, QStringLiteral("1.010"));
}

void TestDemoServer::cleanupTestCase()
{
    server.terminate();
    // Lets the child end before the QProcess member is destroyed, which would otherwise kill it.
    server.waitForFinished();
    qunsetenv(UpdateServerSettings::HOST_VARIABLE);
}

QByteArray TestDemoServer::bundleBytes() const
{
    QFile file(bundlePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestDemoServer::announcesTheBundleItServes()
{
    NewFirmwareChecker::NewFirmwareChecker checker;
    QSignalSpy info(&checker, &NewFirmwareChecker::NewFirmwareChecker::infoDownloaded);
    QSignalSpy failed(&checker, &NewFirmwareChecker::NewFirmwareChecker::error);
    checker.start();
    // Counting both signals ends the wait as soon as either comes, so an error shows in the next
    // check and not after 30 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(info.count() + failed.count(), 1, WAIT_MS);
    QCOMPARE(failed.count(), 0);
    const auto firmware = info.first().at(0).value<QMap<QString, QString>>();
    QCOMPARE(firmware.value(QStringLiteral("current_version")), BrenmoraBundle::bundleVersion(bundlePath));
    QCOMPARE(firmware.value(QStringLiteral("download_size")), QString::number(bundleBytes().size()));
    QVERIFY(checker.isNewFirmwareAvailable());
    // That no newer software is available says little unless the latest one is known, so this is
    // checked first.
    QVERIFY(checker.knowsLatestSoftware());
    QVERIFY(!checker.isNewSoftwareAvailable());
}

void TestDemoServer::downloadIsTheWholeBundle()
{
    // Made before the download, because the saved bundle is looked up below by a relative name, in
    // the working directory.
    ScopedDataFolder folder;
    NewFirmwareChecker::NewFirmwareChecker checker;
    QSignalSpy info(&checker, &NewFirmwareChecker::NewFirmwareChecker::infoDownloaded);
    QSignalSpy downloaded(&checker, &NewFirmwareChecker::NewFirmwareChecker::firmwareDownloaded);
    QSignalSpy failed(&checker, &NewFirmwareChecker::NewFirmwareChecker::error);
    checker.start();
    QTRY_COMPARE_WITH_TIMEOUT(info.count(), 1, WAIT_MS);
    // Called only once the information has arrived.
    checker.downloadFirmware();
    QTRY_COMPARE_WITH_TIMEOUT(downloaded.count() + failed.count(), 1, WAIT_MS);
    QCOMPARE(failed.count(), 0);
    // The expected name comes from the served bundle's own header: version 1.011 would give
    // v1.011.brenmora.
    const QString saved = QStringLiteral("v") + BrenmoraBundle::bundleVersion(bundlePath) + QStringLiteral(".brenmora");
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bundleBytes());
}

QTEST_MAIN(TestDemoServer)
#include "tst_demoserver.moc"
