/*
 * Checks the com* serial calls and bootReceiveFrame against a simulated charger that is reached
 * through its device path. init() attaches a new charger before each test function and data row,
 * and cleanup() drops it again, so the tests do not depend on their order. A test opens the port
 * through m_attached->open() or, where the port number, baud rate or path matters, through comOpen
 * directly. What the calls print is part of the expected result and is compared through
 * StdoutCapture.
 */
#include "AttachedCharger.h"
#include "BootFrame.h"
#include "StdoutCapture.h"

#include <QtTest>

#include <sys/resource.h>

namespace {

// Processor time this process has used, user and system, in milliseconds.
long long processorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds are widened by 1000LL before they are multiplied. The microseconds of both kinds are
    // added before the division, so 600 us user and 600 us system count as 1 ms instead of 0.
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000LL
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

} // namespace

class TestComPort : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void usualBaudRatesOpen_data();
    void usualBaudRatesOpen();
    void otherBaudRatesAreRefused_data();
    void otherBaudRatesAreRefused();
    void portNumbersAboveTheTableAreRefused();
    void missingPortFailsToOpen();
    void openPortIsNotShared();
    void bytesWrittenOneByOneReachTheCharger();
    void textWrittenByteByByteIsAnswered();
    void nothingArrivesOnAClosedPort();
    void waitingForRepliesLeavesTheProcessorIdle();

private:
    std::unique_ptr<AttachedCharger> m_attached;
};

void TestComPort::init()
{
    m_attached = std::make_unique<AttachedCharger>();
    // A failed check in init() makes Qt Test skip the test function, so no test runs without an
    // attached charger.
    QVERIFY(m_attached->charger->isValid());
    QVERIFY(m_attached->charger->attach());
}

void TestComPort::cleanup()
{
    m_attached.reset();
}

void TestComPort::usualBaudRatesOpen_data()
{
    QTest::addColumn<int>("baud");
    for (int baud : {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 128000, 256000})
        QTest::addRow("%d", baud) << baud;
}

void TestComPort::usualBaudRatesOpen()
{
    QFETCH(int, baud);
    StdoutCapture capture;
    QCOMPARE(comOpen(CHARGER_PORT, baud, QFile::encodeName(m_attached->charger->devicePath()).constData()), 0);
    QCOMPARE(capture.text(), QByteArray());
}

void TestComPort::otherBaudRatesAreRefused_data()
{
    QTest::addColumn<int>("baud");
    // 14400 lies between the accepted 9600 and 19200, and 230400 between 128000 and 256000, so a
    // mere range check would not pass: the rate has to be one of the known values.
    for (int baud : {14400, 0, -9600, 230400})
        QTest::addRow("%d", baud) << baud;
}

void TestComPort::otherBaudRatesAreRefused()
{
    QFETCH(int, baud);
    StdoutCapture capture;
    QCOMPARE(comOpen(CHARGER_PORT, baud, QFile::encodeName(m_attached->charger->devicePath()).constData()), 1);
    QCOMPARE(capture.text(), QByteArray("invalid baudrate\n"));
    // The refused open must leave the port closed, so a write gives -1 as it does on a port that
    // was not opened.
    QCOMPARE(comWrite(CHARGER_PORT, reinterpret_cast<const unsigned char *>("U"), 1), -1);
}

void TestComPort::portNumbersAboveTheTableAreRefused()
{
    const QByteArray path = QFile::encodeName(m_attached->charger->devicePath());
    // The path is a good one, so the port number alone decides. COM_PORT_HIGHEST itself still
    // opens, which makes the limit inclusive.
    QCOMPARE(comOpen(COM_PORT_HIGHEST + 1, 115200, path.constData()), 1);
    QCOMPARE(comOpen(-1, 115200, path.constData()), 1);
    QCOMPARE(comOpen(COM_PORT_HIGHEST, 115200, path.constData()), 0);
    comClose(COM_PORT_HIGHEST);
}

void TestComPort::missingPortFailsToOpen()
{
    StdoutCapture capture;
    QCOMPARE(comOpen(CHARGER_PORT, 115200, "\\\\.\\COM_THAT_IS_NOT_THERE"), 1);
    QCOMPARE(capture.text(), QByteArray("unable to open comport\n"));
}

void TestComPort::openPortIsNotShared()
{
    QCOMPARE(m_attached->open(), 0);
    StdoutCapture capture;
    // The second open uses another port number for the same device, so it fails because the device
    // is held and not because the number is taken.
    QCOMPARE(comOpen(CHARGER_PORT + 1, 115200, QFile::encodeName(m_attached->charger->devicePath()).constData()), 1);
    QCOMPARE(capture.text(), QByteArray("unable to open comport\n"));
}

void TestComPort::bytesWrittenOneByOneReachTheCharger()
{
    QCOMPARE(m_attached->open(), 0);
    for (char byte : QByteArray::fromHex("555500000004"))
        QCOMPARE(comWriteByte(CHARGER_PORT, static_cast<unsigned char>(byte)), 0);
    // The six bytes went out in six calls, and the reset is counted on the charger's side, so the
    // count is polled for up to 10 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(m_attached->charger->state().resetCount(), 1, 10000);
}

void TestComPort::textWrittenByteByByteIsAnswered()
{
    QCOMPARE(m_attached->open(), 0);
    // Three start bytes are the bootloader's sync; it answers "CA" and its version.
    QCOMPARE(comWriteString(CHARGER_PORT, "UUU"), 0);
    QByteArray answer;
    unsigned char buffer[16];
    // A read may bring only part of the answer, so the pieces are joined until four bytes are
    // there or 100 reads have been made.
    for (int wait = 0; wait < 100 && answer.size() < 4; ++wait)
        answer += QByteArray(reinterpret_cast<const char *>(buffer),
                             comReadWaiting(CHARGER_PORT, buffer, sizeof buffer, 100));
    QCOMPARE(answer, QByteArray("CA\x02\x0A"));
    // Nothing may follow the four bytes.
    QCOMPARE(comRead(CHARGER_PORT, buffer, sizeof buffer), 0);
}

void TestComPort::nothingArrivesOnAClosedPort()
{
    unsigned char buffer[4];
    // On a closed port a read reports 0 bytes, not an error, while a write reports -1.
    QCOMPARE(comRead(CHARGER_PORT, buffer, sizeof buffer), 0);
    QCOMPARE(comWrite(CHARGER_PORT, buffer, sizeof buffer), -1);
    QCOMPARE(comCtsState(CHARGER_PORT), 0);
}

void TestComPort::waitingForRepliesLeavesTheProcessorIdle()
{
    QCOMPARE(m_attached->open(), 0);
    // Outside bootloader mode nothing answers: two waits of a second each.
    m_attached->charger->state().setBootloaderMode(false);
    const long long before = processorMs();
    StdoutCapture capture;
    for (int wait = 0; wait < 2; ++wait) {
        BootFrameBuffer reply;
        // Starts at -1 so that the 0 expected below proves that the call has set it.
        int count = -1;
        QCOMPARE(bootReceiveFrame(0x01, reply, &count, CHARGER_PORT, 0), BOOT_REPLY_REJECTED);
        QCOMPARE(count, 0);
    }
    const long long used = processorMs() - before;
    QCOMPARE(capture.text(), QByteArray("\nTimeout!\n\nTimeout!\n"));
    // A loop that polls without sleeping would use close to 2000 ms over the two waits, so 200 ms
    // tells the two apart and leaves room for a slow machine.
    QVERIFY2(used < 200, qPrintable(QStringLiteral("%1 ms of processor time").arg(used)));
}

QTEST_GUILESS_MAIN(TestComPort)
#include "tst_comport.moc"
