// The automatic update check of a started main window against an update
// server on 127.0.0.1: the notices in their order, a downloaded bundle
// reloaded, and only the newest of two checks answering.
#include "BundleFixtures.h"
#include "ConfigFile.h"
#include "DialogSeam.h"
#include "GlobalValues.h"
#include "LoopbackHttpServer.h"
#include "MainWindow.h"
#include "SuiteFolder.h"
#include "UpdateServerSettings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

namespace {

const QByteArray INFO_PATH = "/downloads/latest_bundle_info_new.xml";
const QByteArray BUNDLE_PATH = "/files/bundle.brenmora";

QByteArray updateInfo(const LoopbackHttpServer &server, const QByteArray &bundleVersion, const QByteArray &softwareVersion)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<updates>\n"
           "    <current_version>" + bundleVersion + "</current_version>\n"
           "    <download_link>" + server.url(BUNDLE_PATH).toUtf8() + "</download_link>\n"
           "    <download_size>42</download_size>\n"
           "    <build_type>release</build_type>\n"
           "    <hardware_version>3</hardware_version>\n"
           "    <os name=\"Windows\">\n"
           "        <sw_version>" + softwareVersion + "</sw_version>\n"
           "        <sw_link>http://127.0.0.1/software</sw_link>\n"
           "    </os>\n"
           "</updates>\n";
}

} // namespace

class tst_MainWindowUpdates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newSoftwareThenNewFirmwareDownloadedAndLoaded();
    void onlyTheNewestCheckAnswers();
    void manualNoticesCheckNothing();

private:
    void writeConfig(bool automatic);

    LoopbackHttpServer server;
    std::unique_ptr<SuiteFolder> folder;
};

void tst_MainWindowUpdates::initTestCase()
{
    QVERIFY(server.listen());
}

void tst_MainWindowUpdates::init()
{
    qputenv(UpdateServerSettings::HOST_VARIABLE, server.host().toUtf8());
    folder = std::make_unique<SuiteFolder>();
    QVERIFY(folder->isValid());
}

void tst_MainWindowUpdates::cleanup()
{
    folder.reset();
    qunsetenv(UpdateServerSettings::HOST_VARIABLE);
    server.requests.clear();
}

void tst_MainWindowUpdates::writeConfig(bool automatic)
{
    QVERIFY(BundleFixtures::writeFile(folder->filePath(QStringLiteral("config.txt")),
                                      automatic ? "automatic_updates true\r\n" : "automatic_updates false\r\n"));
}

void tst_MainWindowUpdates::newSoftwareThenNewFirmwareDownloadedAndLoaded()
{
    writeConfig(true);
    server.answer(INFO_PATH, updateInfo(server, "1.300", "9.000"));
    server.answer(BUNDLE_PATH, BundleFixtures::sampleWithHeader("1.300", "1.100"));
    DialogSeam::ScopedAnswerer answerer;
    answerer.answerBoxes({QStringLiteral("OK"), QStringLiteral("Yes"), QStringLiteral("OK")});

    MainWindow window;
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 3, 30000);
    QCOMPARE(answerer.boxes.at(0).title, QStringLiteral("New Software Available!"));
    QCOMPARE(answerer.boxes.at(1).title, QStringLiteral("New Firmware!"));
    QCOMPARE(answerer.boxes.at(1).buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    QCOMPARE(answerer.boxes.at(2).title, QStringLiteral("New Firmware!"));
    QVERIFY(answerer.boxes.at(2).text.startsWith(QStringLiteral("The latest firmware has been downloaded.")));
    // The downloaded bundle is the one the suite now runs with.
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QStringLiteral("1.300"));
    QCOMPARE(server.requests.size(), 2);
}

void tst_MainWindowUpdates::onlyTheNewestCheckAnswers()
{
    writeConfig(true);
    server.answer(INFO_PATH, updateInfo(server, "1.010", "9.000"));
    DialogSeam::ScopedAnswerer answerer;
    answerer.answerBoxes({QStringLiteral("OK"), QStringLiteral("OK")});

    MainWindow window;
    window.show();
    // A second check while the first is under way, as when the setting is saved again.
    QMetaObject::invokeMethod(&window, "checkForUpdates", Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 1, 30000);
    // A later request of ours is answered after both checks' answers.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> probe(network.get(QNetworkRequest(QUrl(server.url(INFO_PATH)))));
    QTRY_VERIFY_WITH_TIMEOUT(probe->isFinished(), 30000);
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes.first().title, QStringLiteral("New Software Available!"));
}

void tst_MainWindowUpdates::manualNoticesCheckNothing()
{
    writeConfig(false);
    DialogSeam::ScopedAnswerer answerer;
    MainWindow window;
    QSignalSpy parsed(window.findChild<ConfigFile *>(), &ConfigFile::parsed);
    window.show();
    QVERIFY(parsed.wait(30000));
    server.answer("/probe", QByteArray("probe"));
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> probe(network.get(QNetworkRequest(QUrl(server.url("/probe")))));
    QTRY_VERIFY_WITH_TIMEOUT(probe->isFinished(), 30000);
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests.first().path, QByteArray("/probe"));
    QVERIFY(answerer.boxes.isEmpty());
    QVERIFY(answerer.dialogs.isEmpty());
}

QTEST_MAIN(tst_MainWindowUpdates)
#include "tst_mainwindowupdates.moc"
