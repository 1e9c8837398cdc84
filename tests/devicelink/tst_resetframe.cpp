#include "LinkBench.h"
#include "ResetFrame.h"
#include "SimulatedPorts.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace LinkTests;

namespace {


const QString portName = QStringLiteral("COM9");

// A pseudo-terminal of the test's own, announced as a port: what the program
// writes to it arrives at the master end, and the master end also sees the
// line settings the program gave the port.
class OwnTerminal
{
public:
    OwnTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_path = QString::fromLocal8Bit(ptsname(m_master));
        m_slave = open(ptsname(m_master), O_RDWR | O_NOCTTY);
        termios settings{};
        if (m_slave < 0 || tcgetattr(m_slave, &settings) != 0)
            return;
        // Another speed than the one expected, so the program's own setting shows.
        cfmakeraw(&settings);
        cfsetspeed(&settings, B9600);
        m_valid = tcsetattr(m_slave, TCSANOW, &settings) == 0 && SimulatedPorts::announce({portName, m_path});
    }

    ~OwnTerminal()
    {
        SimulatedPorts::withdraw(portName);
        if (m_slave >= 0)
            close(m_slave);
        if (m_master >= 0)
            close(m_master);
    }

    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }

    // Holds back what the program writes until release(), so its port stays
    // open with its settings while the test looks at them.
    void holdOutput() { tcflow(m_slave, TCOOFF); }
    void release() { tcflow(m_slave, TCOON); }

    speed_t speed() const
    {
        termios settings{};
        // On the master end this reads the settings of the port's own end.
        return tcgetattr(m_master, &settings) == 0 ? cfgetospeed(&settings) : speed_t(0);
    }

    QByteArray readAtMost(int bytes, std::chrono::milliseconds limit) const
    {
        QByteArray received;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (received.size() < bytes && std::chrono::steady_clock::now() < deadline) {
            pollfd watched{m_master, POLLIN, 0};
            if (poll(&watched, 1, 100) <= 0)
                continue;
            char buffer[64];
            const ssize_t count = read(m_master, buffer, sizeof buffer);
            if (count > 0)
                received.append(buffer, int(count));
        }
        return received;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    bool m_valid = false;
};

// What arrived while the program had the port open.
struct Observed
{
    std::atomic<unsigned int> speed{0};
    QByteArray bytes;
};

// Watches from another thread while the GUI thread writes the frame: waits
// until the port is set to 38400 baud (the write is held back till then),
// notes the speed, lets the frame through and reads it.
std::thread watchTerminal(OwnTerminal &terminal, Observed &observed)
{
    terminal.holdOutput();
    return std::thread([&terminal, &observed] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        speed_t speed = terminal.speed();
        while (speed != B38400 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            speed = terminal.speed();
        }
        observed.speed = speed;
        terminal.release();
        observed.bytes = terminal.readAtMost(6, std::chrono::seconds(15));
    });
}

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
    OwnTerminal terminal;
    QVERIFY(terminal.isValid());
    QCOMPARE(terminal.speed(), speed_t(B9600));
    QSignalSpy read(&bench.link, &UploadDownloadManager::settingsRead);
    Observed observed;

    std::thread watcher = watchTerminal(terminal, observed);
    // After a firmware flash on that port: the device path comes back from the firmware tool.
    bench.link.onResetFromFirmware(QStringLiteral("\\\\.\\") + portName);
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
    QCOMPARE(bench.charger.state().resetCount(), 0);

    bench.link.on_disconnectButtonPressed();

    QTRY_COMPARE_WITH_TIMEOUT(bench.charger.state().resetCount(), 1, RUN_LIMIT_MS);
    QVERIFY(!bench.charger.state().bootloaderMode());
    QVERIFY(bench.dialogs.boxes.isEmpty());
}

void TestResetFrame::disconnectBeforeConnectOpensNoPort()
{
    LinkBench bench;
    QSignalSpy read(&bench.link, &UploadDownloadManager::settingsRead);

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
    QSerialPort holder(bench.charger.portPath());
    if (busy)
        QVERIFY(holder.open(QIODevice::ReadWrite));
    QSignalSpy read(&bench.link, &UploadDownloadManager::settingsRead);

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
    OwnTerminal terminal;
    QVERIFY(terminal.isValid());
    // The line never lets the frame out: the wait for it ends unfulfilled.
    terminal.holdOutput();

    bench.link.onResetFromFirmware(QStringLiteral("\\\\.\\") + portName);
    terminal.release();

    QCOMPARE(bench.dialogs.boxes.size(), 1);
    QCOMPARE(bench.dialogs.boxes.first().title, QStringLiteral("Failed Resetting Brenmora"));
    QCOMPARE(bench.dialogs.boxes.first().icon, QMessageBox::Information);
}

QTEST_MAIN(TestResetFrame)
#include "tst_resetframe.moc"
