#include "DownloadProfiles.h"
#include "FlasherRun.h"
#include "SimulatedCharger.h"
#include "UploadProfiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr int RUN_LIMIT_MS = 20000;
// Long enough for a second, wrong report of the same run to arrive.
constexpr int SETTLE_MS = 300;

const QStringList READ_ARGUMENTS{"-s", "\\\\.\\COM7", "-h", "-V", "-l", "0x9C00", "0xA000", "fs_to_read.hex"};
const QStringList ERASE_ARGUMENTS{"-s", "\\\\.\\COM7", "-h", "-V", "-E", "0x9C00", "0xA000"};
const QStringList WRITE_ARGUMENTS{"-s", "\\\\.\\COM7", "-h", "-V", "-w", "fs_to_write.hex"};

} // namespace

class TestFlasherRuns : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandLinesOfTheProfileArea();
    void onlyANormalExitWithCodeZeroSucceeds_data();
    void onlyANormalExitWithCodeZeroSucceeds();

    void readSucceeds();
    void readSucceedsEvenWithoutTheFile();
    void failedReadIsReportedOnce_data();
    void failedReadIsReportedOnce();
    void readWithoutFlasherIsReportedOnce();

    void uploadErasesThenWrites();
    void failedEraseStartsNoWrite_data();
    void failedEraseStartsNoWrite();
    void failedWriteIsReportedOnce_data();
    void failedWriteIsReportedOnce();
    void uploadWithoutFlasherIsReportedOnce();
    void flasherLogHoldsEveryRunInOrder();

private:
    // Waits for the first result signal, then a little longer for a second one.
    static bool settle(QSignalSpy &success, QSignalSpy &failure);
    QStringList calledArguments() const;
    QByteArray flasherLog() const;

    std::unique_ptr<SimulatedCharger> m_charger;
    QObject m_runParent;
    QString m_previousDir;
};

void TestFlasherRuns::init()
{
    m_charger = std::make_unique<SimulatedCharger>();
    QVERIFY(m_charger->isValid());
    QVERIFY(m_charger->attach());
    m_previousDir = QDir::currentPath();
    // The suite starts the flasher from the data folder, its working directory.
    QVERIFY(QDir::setCurrent(m_charger->dataDir()));
    QFile profile(QStringLiteral("fs_to_write.hex"));
    QVERIFY(profile.open(QIODevice::WriteOnly));
    profile.write(":020000040001F9\r\n:10380000550208004C009100000069005B000000B8\r\n:00000001FF\r\n");
}

void TestFlasherRuns::cleanup()
{
    qDeleteAll(m_runParent.children());
    QDir::setCurrent(m_previousDir);
    m_charger.reset();
}

bool TestFlasherRuns::settle(QSignalSpy &success, QSignalSpy &failure)
{
    QElapsedTimer clock;
    clock.start();
    while (success.isEmpty() && failure.isEmpty() && clock.elapsed() < RUN_LIMIT_MS)
        QTest::qWait(20);
    QTest::qWait(SETTLE_MS);
    return !success.isEmpty() || !failure.isEmpty();
}

QStringList TestFlasherRuns::calledArguments() const
{
    QStringList called;
    for (const QJsonObject &call : m_charger->calls())
        called.append(call.value("args").toVariant().toStringList().mid(4, 1));
    return called;
}

QByteArray TestFlasherRuns::flasherLog() const
{
    QFile log(QStringLiteral("vrelLog.txt"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

void TestFlasherRuns::commandLinesOfTheProfileArea()
{
    using UploadDownload::FlasherRun;
    QCOMPARE(UploadDownload::flasherArguments(FlasherRun::readProfileArea, "\\\\.\\COM7"), READ_ARGUMENTS);
    QCOMPARE(UploadDownload::flasherArguments(FlasherRun::eraseProfileArea, "\\\\.\\COM7"), ERASE_ARGUMENTS);
    QCOMPARE(UploadDownload::flasherArguments(FlasherRun::writeProfileArea, "\\\\.\\COM7"), WRITE_ARGUMENTS);
}

void TestFlasherRuns::onlyANormalExitWithCodeZeroSucceeds_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QProcess::ExitStatus>("exitStatus");
    QTest::addColumn<bool>("succeeded");
    QTest::newRow("0 normal") << 0 << QProcess::NormalExit << true;
    QTest::newRow("1 normal") << 1 << QProcess::NormalExit << false;
    QTest::newRow("-1 normal") << -1 << QProcess::NormalExit << false;
    QTest::newRow("0 crash") << 0 << QProcess::CrashExit << false;
}

void TestFlasherRuns::onlyANormalExitWithCodeZeroSucceeds()
{
    QFETCH(int, exitCode);
    QFETCH(QProcess::ExitStatus, exitStatus);
    QFETCH(bool, succeeded);
    QCOMPARE(UploadDownload::flasherRunSucceeded(exitCode, exitStatus), succeeded);
}

void TestFlasherRuns::readSucceeds()
{
    auto *run = new UploadDownload::DownloadProfiles(m_charger->devicePath(), &m_runParent);
    QSignalSpy finished(run, &UploadDownload::DownloadProfiles::finished);
    QSignalSpy failed(run, &UploadDownload::DownloadProfiles::errorDownloading);
    run->start();
    QVERIFY(settle(finished, failed));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(m_charger->calls().size(), 1);
    QCOMPARE(m_charger->calls().first().value("args").toVariant().toStringList(), READ_ARGUMENTS);
    QVERIFY(QFile::exists(QStringLiteral("fs_to_read.hex")));
    QVERIFY(flasherLog().contains("Bootloader Version is"));
}

void TestFlasherRuns::readSucceedsEvenWithoutTheFile()
{
    m_charger->queueFault(QStringLiteral("no-file"));
    auto *run = new UploadDownload::DownloadProfiles(m_charger->devicePath(), &m_runParent);
    QSignalSpy finished(run, &UploadDownload::DownloadProfiles::finished);
    QSignalSpy failed(run, &UploadDownload::DownloadProfiles::errorDownloading);
    run->start();
    QVERIFY(settle(finished, failed));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(failed.count(), 0);
    QVERIFY(!QFile::exists(QStringLiteral("fs_to_read.hex")));
}

void TestFlasherRuns::failedReadIsReportedOnce_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("exit code 1") << "exit 1";
    QTest::newRow("exit code 255") << "exit 255";
    QTest::newRow("crash") << "crash";
    QTest::newRow("port cannot be opened") << "error comport";
    QTest::newRow("charger does not answer") << "error timeout";
    QTest::newRow("device description missing") << "error device-file";
}

void TestFlasherRuns::failedReadIsReportedOnce()
{
    QFETCH(QString, fault);
    m_charger->queueFault(fault);
    auto *run = new UploadDownload::DownloadProfiles(m_charger->devicePath(), &m_runParent);
    QSignalSpy finished(run, &UploadDownload::DownloadProfiles::finished);
    QSignalSpy failed(run, &UploadDownload::DownloadProfiles::errorDownloading);
    run->start();
    QVERIFY(settle(finished, failed));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(finished.count(), 0);
}

void TestFlasherRuns::readWithoutFlasherIsReportedOnce()
{
    QVERIFY(QFile::remove(QStringLiteral("vrel.exe")));
    auto *run = new UploadDownload::DownloadProfiles(m_charger->devicePath(), &m_runParent);
    QSignalSpy finished(run, &UploadDownload::DownloadProfiles::finished);
    QSignalSpy failed(run, &UploadDownload::DownloadProfiles::errorDownloading);
    run->start();
    QVERIFY(settle(finished, failed));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(finished.count(), 0);
}

void TestFlasherRuns::uploadErasesThenWrites()
{
    auto *run = new UploadDownload::UploadProfiles(m_charger->devicePath(), &m_runParent);
    QSignalSpy finished(run, &UploadDownload::UploadProfiles::finished);
    QSignalSpy failed(run, &UploadDownload::UploadProfiles::errorUploading);
    run->start();
    QVERIFY(settle(finished, failed));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(m_charger->calls().size(), 2);
    QCOMPARE(m_charger->calls().at(0).value("args").toVariant().toStringList(), ERASE_ARGUMENTS);
    QCOMPARE(m_charger->calls().at(1).value("args").toVariant().toStringList(), WRITE_ARGUMENTS);
    QCOMPARE(m_charger->state().read(0x9C00, 0x9C04), QByteArray::fromHex("550208004C009100"));
}

void TestFlasherRuns::failedEraseStartsNoWrite_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("exit code 1") << "exit 1";
    QTest::newRow("crash") << "crash";
    QTest::newRow("port cannot be opened") << "error comport";
}

void TestFlasherRuns::failedEraseStartsNoWrite()
{
    QFETCH(QString, fault);
    m_charger->queueFault(fault);
    auto *run = new UploadDownload::UploadProfiles(m_charger->devicePath(), &m_runParent);
    QSignalSpy finished(run, &UploadDownload::UploadProfiles::finished);
    QSignalSpy failed(run, &UploadDownload::UploadProfiles::errorUploading);
    run->start();
    QVERIFY(settle(finished, failed));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(calledArguments(), QStringList{QStringLiteral("-E")});
}

void TestFlasherRuns::failedWriteIsReportedOnce_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("exit code 2") << "exit 2";
    QTest::newRow("crash") << "crash";
    QTest::newRow("file not found") << "error missing-input";
}

void TestFlasherRuns::failedWriteIsReportedOnce()
{
    QFETCH(QString, fault);
    m_charger->queueFault(QStringLiteral("none"));
    m_charger->queueFault(fault);
    auto *run = new UploadDownload::UploadProfiles(m_charger->devicePath(), &m_runParent);
    QSignalSpy finished(run, &UploadDownload::UploadProfiles::finished);
    QSignalSpy failed(run, &UploadDownload::UploadProfiles::errorUploading);
    run->start();
    QVERIFY(settle(finished, failed));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(calledArguments(), (QStringList{QStringLiteral("-E"), QStringLiteral("-w")}));
}

void TestFlasherRuns::uploadWithoutFlasherIsReportedOnce()
{
    QVERIFY(QFile::remove(QStringLiteral("vrel.exe")));
    auto *run = new UploadDownload::UploadProfiles(m_charger->devicePath(), &m_runParent);
    QSignalSpy finished(run, &UploadDownload::UploadProfiles::finished);
    QSignalSpy failed(run, &UploadDownload::UploadProfiles::errorUploading);
    run->start();
    QVERIFY(settle(finished, failed));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(finished.count(), 0);
}

void TestFlasherRuns::flasherLogHoldsEveryRunInOrder()
{
    QFile log(QStringLiteral("vrelLog.txt"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("earlier runs\n");
    log.close();

    auto *read = new UploadDownload::DownloadProfiles(m_charger->devicePath(), &m_runParent);
    QSignalSpy readDone(read, &UploadDownload::DownloadProfiles::finished);
    QSignalSpy readFailed(read, &UploadDownload::DownloadProfiles::errorDownloading);
    read->start();
    QVERIFY(settle(readDone, readFailed));
    auto *write = new UploadDownload::UploadProfiles(m_charger->devicePath(), &m_runParent);
    QSignalSpy writeDone(write, &UploadDownload::UploadProfiles::finished);
    QSignalSpy writeFailed(write, &UploadDownload::UploadProfiles::errorUploading);
    write->start();
    QVERIFY(settle(writeDone, writeFailed));
    QCOMPARE(writeDone.count(), 1);

    const QByteArray text = flasherLog();
    QVERIFY(text.startsWith("earlier runs\n"));
    QCOMPARE(text.count("Bootloader Version is"), 3);
    const int readAt = text.indexOf("Flash read to");
    const int eraseAt = text.indexOf("Erased flash");
    const int writeAt = text.indexOf("Flash Write success");
    QVERIFY(readAt > 0 && readAt < eraseAt && eraseAt < writeAt);
}

QTEST_GUILESS_MAIN(TestFlasherRuns)
#include "tst_flasherruns.moc"
