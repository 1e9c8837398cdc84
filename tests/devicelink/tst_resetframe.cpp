/*
 * Sends the reset frame through UploadDownloadManager and checks it from the far end of the line,
 * then goes through the ways in which sending can fail. Each test builds its own bench with a
 * link, a simulated charger and a record of message boxes. Where the raw bytes or a blocked line
 * matter, a separate terminal takes the charger's place under the name COM9. In the tests that
 * watch settingsRead, it comes once with false, whether or not a port could be opened.
 */
#include "LinkBench.h"
#include "OwnTerminal.h"
#include "ResetFrame.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>

using namespace LinkTests;

namespace {

const QString portName = QStringLiteral("COM9");

} // namespace

// The reset frame on the serial port: its bytes and line settings as they
// arrive at the other end, and every way the port can fail.
class TestResetFrame : public QObject
{
    Q_OBJECT

private slots:
    void frameArrivesAt38400Baud();
    void disconnectResetsTheSimulatedCharger();
    void disconnectBeforeConnectOpensNoPort();
    void portThatDoesNotOpenIsReported_data();
    void portThatDoesNotOpenIsReported();
    void frameThatCannotLeaveIsReported();
};

void TestResetFrame::frameArrivesAt38400Baud()
{
    LinkBench bench;
    OwnTerminal terminal(portName);
    QVERIFY(terminal.isValid());
    // The line starts at another speed, so the 38400 baud seen later can only have been set by the
    // sender.
    QCOMPARE(terminal.speed(), speed_t(B9600));
    QSignalSpy read(&bench.link, &UploadDownloadManager::settingsRead);
    ObservedLine observed;

    // The watcher starts before the frame is sent and runs in its own thread, because this thread
    // is busy inside onResetFromFirmware() while the frame passes.
    std::thread watcher = watchForFrame(terminal, observed);
    // After a firmware flash on that port: the device path comes back from the firmware tool.
    bench.link.onResetFromFirmware(QStringLiteral("\\\\.\\") + portName);
    // The bytes may be read only after the join, when the watcher no longer writes to them.
    watcher.join();

    QCOMPARE(observed.speed.load(), (unsigned int)B38400);
    QCOMPARE(observed.bytes.toHex(' '), QByteArray("55 55 00 00 00 04"));
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().first().toBool(), false);
    QVERIFY(bench.dialogs.boxes.isEmpty());
}

void TestResetFrame::disconnectResetsTheSimulatedCharger()
{
    LinkBench bench;
    QVERIFY(bench.seedCharger(Charger(), threeProfiles()));
    bench.connectCharger();
    // Connecting alone resets nothing, so the one reset counted below comes from the disconnect.
    QCOMPARE(bench.charger.state().resetCount(), 0);

    bench.link.on_disconnectButtonPressed();

    // The simulator takes the frame in its own time, so the count is waited for and not read at
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(bench.charger.state().resetCount(), 1, RUN_LIMIT_MS);
    QVERIFY(!bench.charger.state().bootloaderMode());
    QVERIFY(bench.dialogs.boxes.isEmpty());
}

void TestResetFrame::disconnectBeforeConnectOpensNoPort()
{
    LinkBench bench;
    QSignalSpy read(&bench.link, &UploadDownloadManager::settingsRead);

    // No port is known yet. The link still reports the disconnected state, but sends nothing and
    // shows no box.
    bench.link.on_disconnectButtonPressed();

    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().first().toBool(), false);
    QVERIFY(bench.dialogs.boxes.isEmpty());
    QCOMPARE(bench.charger.state().resetCount(), 0);
}

void TestResetFrame::portThatDoesNotOpenIsReported_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("text");
    QTest::newRow("no such port") << false
        << "<strong>Device Not Found error:<strong/><br/><br/>Could not find device requested!";
    QTest::newRow("port in use") << true
        << "<strong>Permissions error:</strong><br/><br/>Could not open serial port because it was in use already!";
}

void TestResetFrame::portThatDoesNotOpenIsReported()
{
    QFETCH(bool, busy);
    QFETCH(QString, text);
    LinkBench bench;
    // Holds the port until the test returns, which makes the second attempt to open it fail. In
    // the other row it is never opened.
    QSerialPort holder(bench.charger.portPath());
    if (busy)
        QVERIFY(holder.open(QIODevice::ReadWrite));
    QSignalSpy read(&bench.link, &UploadDownloadManager::settingsRead);

    // COM8 is a name for which the bench has no port.
    bench.link.onResetFromFirmware(QStringLiteral("\\\\.\\") + (busy ? bench.charger.portName() : QStringLiteral("COM8")));

    QCOMPARE(read.size(), 1);
    QCOMPARE(bench.dialogs.boxes.size(), 1);
    QCOMPARE(bench.dialogs.boxes.first().title, QStringLiteral("Failed Opening Serial Port"));
    QCOMPARE(bench.dialogs.boxes.first().icon, QMessageBox::Information);
    QCOMPARE(bench.dialogs.boxes.first().text, text);
    QCOMPARE(bench.charger.state().resetCount(), 0);
}

void TestResetFrame::frameThatCannotLeaveIsReported()
{
    LinkBench bench;
    OwnTerminal terminal(portName);
    QVERIFY(terminal.isValid());
    // The line never lets the frame out: the wait for it ends unfulfilled.
    terminal.holdOutput();

    bench.link.onResetFromFirmware(QStringLiteral("\\\\.\\") + portName);
    // Only after the call has returned, so the line stayed blocked for the whole attempt.
    terminal.release();

    QCOMPARE(bench.dialogs.boxes.size(), 1);
    QCOMPARE(bench.dialogs.boxes.first().title, QStringLiteral("Failed Resetting Brenmora"));
    QCOMPARE(bench.dialogs.boxes.first().icon, QMessageBox::Information);
}

// The message boxes need a full QApplication, unlike tests that only run processes.
QTEST_MAIN(TestResetFrame)
#include "tst_resetframe.moc"
