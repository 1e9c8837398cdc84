// A bundle download that ends while a transfer with the charger runs: the
// automatic check's download is held open by a loopback server and released
// while one flasher run of Save Data, Read Data or Connect holds still. The transfer
// ends as it would have without the download, and the bundle is taken after
// it: "New Firmware!", then the connection ends. Through the real window
// against the simulated charger, whose memory is read back afterwards.
#include "BundleFixtures.h"
#include "ChargerImage.h"
#include "ChargerSession.h"

#include "DialogSeam.h"
#include "GlobalValues.h"
#include "LoopbackHttpServer.h"
#include "MainWindow.h"
#include "ScopedEnvironment.h"
#include "UpdateInformation.h"
#include "UpdateServerSettings.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {

enum class Transfer { connect, readData, saveData };

const QString scooter = QStringLiteral("Scooter 48V");
const QByteArray newVersion = "1.300";
// Far longer than the test takes: the download waits for the test, not for the clock.
const QByteArray downloadLimitMs = QByteArray::number(ChargerSession::RUN_LIMIT_MS * 5);

// How many flasher runs had ended when each box was shown.
class RunsAtEachBox
{
public:
    explicit RunsAtEachBox(const SimulatedCharger &charger)
        : m_previous(DialogSeam::setMessageBoxAnswerer(nullptr))
    {
        DialogSeam::setMessageBoxAnswerer([this, &charger](const DialogSeam::MessageBoxRecord &box) {
            ended << charger.calls().size();
            return m_previous(box);
        });
    }
    ~RunsAtEachBox() { DialogSeam::setMessageBoxAnswerer(m_previous); }
    RunsAtEachBox(const RunsAtEachBox &) = delete;
    RunsAtEachBox &operator=(const RunsAtEachBox &) = delete;

    QList<int> ended;

private:
    DialogSeam::MessageBoxAnswerer m_previous;
};

} // namespace

Q_DECLARE_METATYPE(Transfer)

class tst_BundleAfterTransfer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void downloadEndingDuringARun_data();
    void downloadEndingDuringARun();

private:
    // Automatic notices chosen in the menu, Yes to "New Firmware!": the download starts and is held.
    void startHeldDownload();
    void press(Transfer transfer);
    // True when the transfer ended as it does undisturbed.
    bool finish(Transfer transfer);

    std::unique_ptr<ChargerSession> session;
    std::unique_ptr<LoopbackHttpServer> server;
};

void tst_BundleAfterTransfer::init()
{
    session = std::make_unique<ChargerSession>();
    QVERIFY2(session->problem().isEmpty(), qPrintable(session->problem()));
    server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(server->listen());
}

void tst_BundleAfterTransfer::cleanup()
{
    session.reset();
    server.reset();
}

void tst_BundleAfterTransfer::startHeldDownload()
{
    server->answer(UpdateInformation::INFO_PATH, UpdateInformation::document(*server, newVersion, "1.101"));
    server->answer(UpdateInformation::BUNDLE_PATH,
                   LoopbackHttpServer::Answer{200, BundleFixtures::sampleWithHeader(newVersion, "1.100"), {},
                                              LoopbackHttpServer::Delivery::Held, 10});
    QSignalSpy holding(server.get(), &LoopbackHttpServer::holding);
    // Not connected: nothing to ask before the download.
    session->answerBoxes({QStringLiteral("Yes")});
    session->chooseAutomaticUpdates();
    QTRY_COMPARE_WITH_TIMEOUT(holding.count(), 1, ChargerSession::RUN_LIMIT_MS);
    QCOMPARE(session->boxTitles(), QStringList{QStringLiteral("New Firmware!")});
}

void tst_BundleAfterTransfer::press(Transfer transfer)
{
    switch (transfer) {
    case Transfer::connect:
        QVERIFY(session->pressConnect());
        break;
    case Transfer::readData:
        session->pressReadData();
        break;
    case Transfer::saveData:
        session->pressSaveData();
        break;
    }
}

bool tst_BundleAfterTransfer::finish(Transfer transfer)
{
    switch (transfer) {
    case Transfer::connect:
        return session->connectDialogClosed();
    case Transfer::readData:
        return session->readFinished();
    case Transfer::saveData:
        // "Success!", and Ok.
        return session->finishTransfer();
    }
    return false;
}

void tst_BundleAfterTransfer::downloadEndingDuringARun_data()
{
    QTest::addColumn<Transfer>("transfer");
    // Which of the transfer's flasher runs holds still while the download ends.
    QTest::addColumn<int>("pausedRun");
    QTest::addColumn<int>("runs");

    QTest::newRow("Save Data, the read that checks the charger") << Transfer::saveData << 0 << 4;
    QTest::newRow("Save Data, the erase") << Transfer::saveData << 1 << 4;
    QTest::newRow("Save Data, the write") << Transfer::saveData << 2 << 4;
    QTest::newRow("Save Data, the read-back") << Transfer::saveData << 3 << 4;
    QTest::newRow("Read Data") << Transfer::readData << 0 << 1;
    QTest::newRow("Connect") << Transfer::connect << 0 << 1;
}

void tst_BundleAfterTransfer::downloadEndingDuringARun()
{
    QFETCH(Transfer, transfer);
    QFETCH(int, pausedRun);
    QFETCH(int, runs);
    const ScopedEnvironment host(UpdateServerSettings::HOST_VARIABLE, server->host().toUtf8());
    const ScopedEnvironment silence(UpdateServerSettings::TIMEOUT_VARIABLE, downloadLimitMs);
    const ScopedEnvironment deadline(UpdateServerSettings::DEADLINE_VARIABLE, downloadLimitMs);
    startHeldDownload();
    if (QTest::currentTestFailed())
        return;
    const QString bundleBefore = GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY);

    // Connected with an edit, which goes to the charger first where Read Data would replace it.
    const bool edited = transfer != Transfer::connect;
    if (edited) {
        QVERIFY(session->connectCharger());
        QVERIFY(session->editProfile(scooter, QStringLiteral("bulk_I"), QStringLiteral("2.5")));
    }
    if (transfer == Transfer::readData)
        QVERIFY(session->saveData());
    const QStringList identity = ChargerImage(session->readChargerImage()).identity();
    const QByteArray memory = session->profileMemory();
    RunsAtEachBox runsAtBox(session->charger());
    const int boxesBefore = session->boxes().size();
    const int runsBefore = session->charger().calls().size();

    for (int run = 0; run < pausedRun; ++run)
        session->charger().queueFault(QStringLiteral("none"));
    session->charger().queueFault(QStringLiteral("pause"));
    press(transfer);
    QTRY_VERIFY_WITH_TIMEOUT(session->charger().runPaused(), ChargerSession::RUN_LIMIT_MS);
    QCOMPARE(session->charger().calls().size(), runsBefore + pausedRun);

    // The download ends while the run holds still: its bundle is in the data folder.
    server->release();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("v%1.brenmora").arg(QString::fromLatin1(newVersion))),
                             ChargerSession::RUN_LIMIT_MS);
    QVERIFY(session->charger().runPaused());
    session->charger().resumeRun();
    QVERIFY(finish(transfer));
    QCOMPARE(session->charger().calls().size(), runsBefore + runs);

    // Then the bundle is taken, as if the download had ended now.
    QTRY_VERIFY_WITH_TIMEOUT(session->boxes().size() > boxesBefore, ChargerSession::RUN_LIMIT_MS);
    QCOMPARE(runsAtBox.ended.first(), runsBefore + runs);
    QTRY_COMPARE_WITH_TIMEOUT(session->boxTitles(boxesBefore),
                              (QStringList{QStringLiteral("New Firmware!"), QStringLiteral("Brenmora Disconnected")}),
                              ChargerSession::RUN_LIMIT_MS);
    QCOMPARE(runsAtBox.ended, (QList<int>{runsBefore + runs, runsBefore + runs}));
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QString::fromLatin1(newVersion));
    QVERIFY(bundleBefore != QString::fromLatin1(newVersion));
    // Told that the connection ended, the window is not connected.
    QVERIFY(!session->looksConnected());
    QVERIFY(session->toolAction(QStringLiteral("Connect"))->isEnabled());

    // The charger holds the edit under its own identity, and the list knows it.
    const ChargerImage held(session->readChargerImage());
    QCOMPARE(held.identity(), identity);
    if (edited) {
        QVERIFY(held.profileTitled(scooter));
        QCOMPARE(ChargerImage::valueOf(held.profileTitled(scooter), QStringLiteral("bulk_I")), QStringLiteral("2.5"));
    }
    if (transfer != Transfer::saveData)
        QCOMPARE(session->profileMemory(), memory);
    QVERIFY(!session->titles().join(QLatin1Char(',')).contains(QLatin1String("**")));
    QVERIFY(session->titles().contains(scooter));
}

QTEST_MAIN(tst_BundleAfterTransfer)
#include "tst_bundleaftertransfer.moc"
