/*
 * Runs the flasher for the profile area against a simulated charger and checks what each job
 * reports, which command lines reach the flasher and what its log holds. Before every test a fresh
 * charger is attached and its data folder becomes the current directory, so plain names such as
 * fs_to_read.hex and vrelLog.txt resolve there. A test queues the faults the simulator is to play,
 * starts a read or an upload, and then looks at the recorded calls, the charger's memory and the
 * log. Faults and environment settings must be in place before the run starts, because the child
 * process works from them. The log class and the rule for success are also tested on their own,
 * without a process.
 */
#include "DownloadProfiles.h"
#include "FlasherDeadlines.h"
#include "FlasherRun.h"
#include "FlasherRunLog.h"
#include "OwnMethods.h"
#include "PeakMemory.h"
#include "ScopedEnvironment.h"
#include "SimulatedCharger.h"
#include "SimulatorEnvironment.h"
#include "TestSupport.h"
#include "UploadProfiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Upper bound for one run. A run that never reports ends its test here with a failure instead of
// blocking the whole suite.
constexpr int RUN_LIMIT_MS = 20000;
// Long enough for a second, wrong report of the same run to arrive.
constexpr int SETTLE_MS = 300;

// The literal stands for \\.\COM7, the Windows form of a device path. The lists are compared
// whole, so the order counts too. The entry at index 4 tells the actions apart (-l, -E or -w), and
// calledArguments() relies on that position.
const QStringList READ_ARGUMENTS{"-s", "\\\\.\\COM7", "-h", "-V", "-l", "0x9C00", "0xA000", "fs_to_read.hex"};
const QStringList ERASE_ARGUMENTS{"-s", "\\\\.\\COM7", "-h", "-V", "-E", "0x9C00", "0xA000"};
const QStringList WRITE_ARGUMENTS{"-s", "\\\\.\\COM7", "-h", "-V", "-w", "fs_to_write.hex"};

// What a run reported, as runToEnd() tells it.
const QString FINISHED_ONCE = QStringLiteral("finished 1, failed 0");
// Both counts are part of the text, so a run that fails and then also finishes gives "finished 1,
// failed 1" and matches neither constant.
const QString FAILED_ONCE = QStringLiteral("finished 0, failed 1");

} // namespace

// QtTest calls init() and cleanup() around every data row, so rows share no charger, files or
// queued faults. A slot ending in _data fills the table for the slot of the same name.
class TestFlasherRuns : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signalsAndSlotsInTheirOrder();
    void commandLinesOfTheProfileArea();
    void onlyANormalExitWithCodeZeroSucceeds_data();
    void onlyANormalExitWithCodeZeroSucceeds();

    void readSucceeds_data();
    void readSucceeds();
    void readSucceedsEvenWithoutTheFile();
    void failedReadIsReportedOnce_data();
    void failedReadIsReportedOnce();

    void uploadErasesThenWrites();
    void failedEraseStartsNoWrite_data();
    void failedEraseStartsNoWrite();
    void failedWriteIsReportedOnce_data();
    void failedWriteIsReportedOnce();
    void runWithoutFlasherIsReportedOnce_data();
    void runWithoutFlasherIsReportedOnce();
    void flasherLogHoldsEveryRunInOrder();
    void flasherErrorsStayOutOfTheLog();
    void flasherErrorsWithoutEndTakeNoMemory();
    void runLogCountsOnlyNewLines_data();
    void runLogCountsOnlyNewLines();
    void runLogKeepsItsBeginningAndEnd();
    void stoppedRunTellsHowLongItWaited_data();
    void stoppedRunTellsHowLongItWaited();
    void floodOfNewLinesIsStoppedInBoundedMemory();

private:
    // Starts a run on the charger and waits for its first report, then a little
    // longer for a second one: "no report", or how often it finished and failed.
    template <typename Run>
    QString runToEnd(void (Run::*failureSignal)());
    QString runDownload() { return runToEnd(&UploadDownload::DownloadProfiles::errorDownloading); }
    QString runUpload() { return runToEnd(&UploadDownload::UploadProfiles::errorUploading); }
    QStringList calledArguments() const;
    QByteArray flasherLog() const;

    // Lives from init() to cleanup(). Its data folder is the current directory in between.
    std::unique_ptr<SimulatedCharger> m_charger;
    // Parent of the runs the tests start: cleanup() deletes what is left under it, and an empty
    // list of children tells that a run is gone.
    QObject m_runParent;
    QString m_previousDir;
};

// A check that fails here leaves init() at once, and QtTest then skips the test function for that
// row.
void TestFlasherRuns::init()
{
    m_charger = std::make_unique<SimulatedCharger>();
    QVERIFY(m_charger->isValid());
    QVERIFY(m_charger->attach());
    m_previousDir = QDir::currentPath();
    // The suite starts the flasher from the data folder, its working directory.
    QVERIFY(QDir::setCurrent(m_charger->dataDir()));
    // Opened by its plain name, so this has to come after the change of directory.
    QFile profile(QStringLiteral("fs_to_write.hex"));
    QVERIFY(profile.open(QIODevice::WriteOnly));
    // Intel HEX: the first record sets the upper address half to 0x0001, the second puts 16 bytes
    // at 0x3800, so they start at byte address 0x13800. The flasher counts in words of two bytes,
    // which makes it 0x13800 / 2 = 0x9C00, the start of the profile area.
    profile.write(":020000040001F9\r\n:10380000550208004C009100000069005B000000B8\r\n:00000001FF\r\n");
}

void TestFlasherRuns::cleanup()
{
    // Runs go before the charger whose device path they were given. The directory is left before
    // the charger is dropped as well, so the process does not stay in a data folder that may no
    // longer exist.
    qDeleteAll(m_runParent.children());
    QDir::setCurrent(m_previousDir);
    m_charger.reset();
}

// The jobs name their failure signals differently, so the caller passes the signal, and its class
// also decides which run is made. The result is text, so a failed comparison prints both counts.
template <typename Run>
QString TestFlasherRuns::runToEnd(void (Run::*failureSignal)())
{
    auto *run = new Run(m_charger->devicePath(), &m_runParent);
    // Both spies are connected before start(), since a run whose flasher cannot be started may
    // report from within that call.
    QSignalSpy finished(run, &Run::finished);
    QSignalSpy failed(run, failureSignal);
    run->start();
    QElapsedTimer clock;
    clock.start();
    // qWait() keeps the event loop turning, without which the child process would be served no
    // signals. Either report ends the loop.
    while (finished.isEmpty() && failed.isEmpty() && clock.elapsed() < RUN_LIMIT_MS)
        QTest::qWait(20);
    // After this wait only the spies are read, because a run may already have deleted itself once
    // it reported.
    QTest::qWait(SETTLE_MS);
    if (finished.isEmpty() && failed.isEmpty())
        return QStringLiteral("no report");
    return QStringLiteral("finished %1, failed %2").arg(finished.count()).arg(failed.count());
}

QStringList TestFlasherRuns::calledArguments() const
{
    QStringList called;
    // mid(4, 1) takes just the action, and takes nothing from a call with fewer arguments instead
    // of reading past the end. An erase followed by a write gives {"-E", "-w"}.
    for (const QJsonObject &call : m_charger->calls())
        called.append(call.value("args").toVariant().toStringList().mid(4, 1));
    return called;
}

// A log that cannot be opened reads the same as an empty one. The file is read without text mode,
// so the \r\n around the notice of left out output stays visible to the tests.
QByteArray TestFlasherRuns::flasherLog() const
{
    QFile log(QStringLiteral("vrelLog.txt"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// The signatures are compared with their parameter types and in their order, so renaming, moving
// or adding a signal or slot in either class fails here.
void TestFlasherRuns::signalsAndSlotsInTheirOrder()
{
    QCOMPARE(ownMethods(UploadDownload::DownloadProfiles::staticMetaObject),
             (QByteArrayList{"errorDownloading()", "finished()", "downloadHEXFinished(int,QProcess::ExitStatus)"}));
    QCOMPARE(ownMethods(UploadDownload::UploadProfiles::staticMetaObject),
             (QByteArrayList{"errorUploading()", "finished()", "eraseFinished(int,QProcess::ExitStatus)",
                             "flashFinished(int,QProcess::ExitStatus)"}));
}

// Erasing names the same range, 0x9C00 to 0xA000, as reading. Writing names only the file, because
// HEX records carry their own addresses.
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
    // Only zero is success, so a negative code has to fail just as a positive one does.
    QTest::newRow("-1 normal") << -1 << QProcess::NormalExit << false;
    // QProcess gives no meaningful exit code after a crash, so the status must be enough to fail
    // the run even when the code happens to be 0.
    QTest::newRow("0 crash") << 0 << QProcess::CrashExit << false;
}

void TestFlasherRuns::onlyANormalExitWithCodeZeroSucceeds()
{
    QFETCH(int, exitCode);
    QFETCH(QProcess::ExitStatus, exitStatus);
    QFETCH(bool, succeeded);
    QCOMPARE(UploadDownload::flasherRunSucceeded(exitCode, exitStatus), succeeded);
}

void TestFlasherRuns::readSucceeds_data()
{
    QTest::addColumn<QByteArray>("deadlineMs"); // null: not set
    QTest::newRow("default deadline") << QByteArray();
    // A deadline that is no time at all is no deadline the user meant: the default holds.
    QTest::newRow("deadline set to 0") << QByteArray("0");
}

void TestFlasherRuns::readSucceeds()
{
    QFETCH(QByteArray, deadlineMs);
    std::unique_ptr<ScopedEnvironment> deadline;
    // isNull() tells the row without a value from one that sets something. The guard is held
    // outside the if, so the variable stays set for the whole run.
    if (!deadlineMs.isNull())
        deadline = std::make_unique<ScopedEnvironment>(FlasherDeadlines::PROFILE_AREA_VARIABLE, deadlineMs);
    QCOMPARE(runDownload(), FINISHED_ONCE);
    QCOMPARE(m_charger->calls().size(), 1);
    QCOMPARE(m_charger->calls().first().value("args").toVariant().toStringList(), READ_ARGUMENTS);
    QVERIFY(QFile::exists(QStringLiteral("fs_to_read.hex")));
    QVERIFY(flasherLog().contains("Bootloader Version is"));
}

// A read is judged by how the flasher exited, not by its file. A missing file shows up later, when
// the profiles are imported.
void TestFlasherRuns::readSucceedsEvenWithoutTheFile()
{
    m_charger->queueFault(QStringLiteral("no-file"));
    QCOMPARE(runDownload(), FINISHED_ONCE);
    QVERIFY(!QFile::exists(QStringLiteral("fs_to_read.hex")));
}

void TestFlasherRuns::failedReadIsReportedOnce_data()
{
    QTest::addColumn<QString>("fault");
    // QtTest turns a plain literal into a QString, which is what this column needs. A QByteArray
    // column needs its type written out.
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
    // QProcess announces a crash twice, through errorOccurred() and through finished(). A run that
    // passed on both would show "failed 2" here.
    QCOMPARE(runDownload(), FAILED_ONCE);
}

// The order matters as much as the count: writing before erasing would leave the area empty.
void TestFlasherRuns::uploadErasesThenWrites()
{
    QCOMPARE(runUpload(), FINISHED_ONCE);
    QCOMPARE(m_charger->calls().size(), 2);
    QCOMPARE(m_charger->calls().at(0).value("args").toVariant().toStringList(), ERASE_ARGUMENTS);
    QCOMPARE(m_charger->calls().at(1).value("args").toVariant().toStringList(), WRITE_ARGUMENTS);
    // Four word addresses hold two bytes each, so 0x9C00 up to but not including 0x9C04 gives
    // eight bytes: the first half of the data record that init() wrote to fs_to_write.hex.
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
    // A queued fault is used up by one call, and the first call of an upload is the erase.
    m_charger->queueFault(fault);
    QCOMPARE(runUpload(), FAILED_ONCE);
    // With only -E recorded, the write was never started, so nothing was sent after the area
    // failed to erase.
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
    // The erase takes this entry and runs normally, which leaves the fault for the write.
    m_charger->queueFault(QStringLiteral("none"));
    m_charger->queueFault(fault);
    QCOMPARE(runUpload(), FAILED_ONCE);
    QCOMPARE(calledArguments(), (QStringList{QStringLiteral("-E"), QStringLiteral("-w")}));
}

void TestFlasherRuns::runWithoutFlasherIsReportedOnce_data()
{
    QTest::addColumn<bool>("upload");
    QTest::newRow("read") << false;
    QTest::newRow("upload") << true;
}

void TestFlasherRuns::runWithoutFlasherIsReportedOnce()
{
    QFETCH(bool, upload);
    // QProcess reports a program that does not start through errorOccurred() alone and never emits
    // finished(). A run that listened only for finished() would end as "no report". In the upload
    // row it is the erase that cannot start.
    QVERIFY(QFile::remove(QStringLiteral("vrel.exe")));
    QCOMPARE(upload ? runUpload() : runDownload(), FAILED_ONCE);
}

void TestFlasherRuns::flasherLogHoldsEveryRunInOrder()
{
    QFile log(QStringLiteral("vrelLog.txt"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("earlier runs\n");
    // Closed before the first run, so the old text is in the file when the runs add theirs.
    log.close();

    QCOMPARE(runDownload(), FINISHED_ONCE);
    QCOMPARE(runUpload(), FINISHED_ONCE);

    const QByteArray text = flasherLog();
    QVERIFY(text.startsWith("earlier runs\n"));
    // One version line from the read and two from the upload, since erasing and writing are
    // separate flasher runs.
    QCOMPARE(text.count("Bootloader Version is"), 3);
    const int readAt = text.indexOf("Flash read to");
    const int eraseAt = text.indexOf("Erased flash");
    const int writeAt = text.indexOf("Flash Write success");
    // indexOf() gives -1 for missing text. readAt > 0 rules that out for the first, and the chain
    // of comparisons rules it out for the other two.
    QVERIFY(readAt > 0 && readAt < eraseAt && eraseAt < writeAt);
}

void TestFlasherRuns::flasherErrorsStayOutOfTheLog()
{
    m_charger->queueFault(QStringLiteral("stderr flasher complaint"));
    QCOMPARE(runDownload(), FINISHED_ONCE);
    // Shows that the log was written at all, without which the missing complaint below would prove
    // nothing.
    QVERIFY(flasherLog().contains("Bootloader Version is"));
    QVERIFY(!flasherLog().contains("flasher complaint"));
}

// A flasher's standard error is never shown, so it is not kept either: one
// writing to it without end leaves the program's memory as it was.
void TestFlasherRuns::flasherErrorsWithoutEndTakeNoMemory()
{
    // A child process gets its environment when it is started, so this has to be set before
    // runDownload().
    const ScopedEnvironment shortHang(SimulatorEnvironment::HANG_LIMIT_VARIABLE, "3");
    m_charger->queueFault(QStringLiteral("flood stderr"));
    // Restarted here so that the peaks of earlier tests do not hide what this run takes.
    PeakMemory::restart();
    const qint64 before = PeakMemory::bytes();

    QCOMPARE(runDownload(), FAILED_ONCE);
    QVERIFY(!flasherLog().contains("flasher complaint"));
    // The margin of 32 MiB leaves room for ordinary work. On failure the message gives the growth
    // in bytes.
    QVERIFY2(PeakMemory::bytes() - before < 32 * 1024 * 1024, qPrintable(QString::number(PeakMemory::bytes() - before)));
}

// Each piece stands for one chunk of output as it may come through the pipe, and each flag is what
// append() should return for it. Chunks need not end where lines do.
void TestFlasherRuns::runLogCountsOnlyNewLines_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QList<bool>>("progress");

    QTest::newRow("lines") << QByteArrayList{"Bootloader Version is 2.10\n", "Reading flash\n"}
                           << QList<bool>{true, true};
    QTest::newRow("the same line again") << QByteArrayList{"no stx char! retrying\n", "no stx char! retrying\n"}
                                         << QList<bool>{true, false};
    // The first piece completes no line and so counts for nothing yet. The second completes "Flash
    // Write Progress 10%", which is new.
    QTest::newRow("a line in two pieces") << QByteArrayList{"Flash Write Prog", "ress 10%\n"}
                                          << QList<bool>{false, true};
    // These pieces hold no line break, yet each counts: the backspaces that take the percentage
    // back also end the text before them.
    QTest::newRow("percentages redrawn") << QByteArrayList{"Progress  10%\b\b\b\b", "Progress  20%\b\b\b\b"}
                                         << QList<bool>{true, true};
    // The first piece completes "retrying" and leaves "retr" over. The rest joins it to the same
    // line again, so the second piece brings nothing new.
    QTest::newRow("a repeated line split apart") << QByteArrayList{"retrying\nretr", "ying\n"}
                                                 << QList<bool>{true, false};
    // However much a run printed before, two lines taking turns are no progress.
    QByteArray manyLines;
    // One hundred lines more than are remembered, so the memory is full before the two lines
    // arrive. A memory that took in nothing more once full would find them new at every turn and
    // return true throughout.
    for (int line = 1; line <= UploadDownload::RecentLines::remembered + 100; ++line)
        manyLines += "Reading row " + QByteArray::number(line) + "\n";
    QTest::newRow("two lines taking turns after more than are remembered")
        << QByteArrayList{manyLines, "no stx char!\n", "retrying\n", "no stx char!\n", "retrying\n", "no stx char!\n"}
        << QList<bool>{true, true, true, false, false, false};
}

void TestFlasherRuns::runLogCountsOnlyNewLines()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QList<bool>, progress);
    // One log takes all pieces of a row, since both the unfinished line and the remembered lines
    // carry over from one append() to the next.
    UploadDownload::FlasherRunLog log(UploadDownload::flasherLogFileName());
    QList<bool> seen;
    for (const QByteArray &piece : pieces)
        seen << log.append(piece);
    QCOMPARE(seen, progress);
}

void TestFlasherRuns::runLogKeepsItsBeginningAndEnd()
{
    using UploadDownload::FlasherRunLog;
    QFile earlier(UploadDownload::flasherLogFileName());
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier runs\n");
    earlier.close();

    const QByteArray repeated = QByteArray("no stx char! retrying\n").repeated(1000);
    qint64 printed = 0;
    {
        FlasherRunLog log(UploadDownload::flasherLogFileName());
        log.append("Bootloader Version is 2.10\n");
        // The log keeps up to keptBytes from the beginning and as many from the end. Printing
        // three times that much ensures that a middle part is dropped.
        while (printed < 3 * FlasherRunLog::keptBytes) {
            log.append(repeated);
            printed += repeated.size();
        }
        log.append("last words\n");
        // size() counts everything printed, not what is kept: 27 bytes for the version line, the
        // repeated lines, and 11 for "last words" with its line break. The log goes at the end of
        // this block, before the file is read.
        QCOMPARE(log.size(), qint64(27) + printed + 11);
    }

    const QByteArray text = flasherLog();
    QVERIFY(text.startsWith("earlier runs\nBootloader Version is 2.10\nno stx char! retrying\n"));
    QVERIFY(text.endsWith("no stx char! retrying\nlast words\n"));
    // What is missing is the total less the two kept parts.
    const qint64 leftOut = 27 + printed + 11 - 2 * FlasherRunLog::keptBytes;
    QVERIFY(text.contains("\r\n[" + QByteArray::number(leftOut) + " bytes of output left out]\r\n"));
    // 13 bytes of earlier runs come first. The notice takes 31 characters plus the digits of the
    // number, so 64 is enough for it.
    QVERIFY(text.size() < 13 + 2 * FlasherRunLog::keptBytes + 64);
}

void TestFlasherRuns::stoppedRunTellsHowLongItWaited_data()
{
    using UploadDownload::FlasherStop;
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QByteArray>("deadlineMs");
    QTest::addColumn<int>("reason");

    QTest::newRow("silent from the start") << "hang" << 3000 << QByteArray() << int(FlasherStop::noProgress);
    // One line has come before the silence here, so the wait is counted from that line and not
    // from the start.
    QTest::newRow("silent after one line") << "stall version" << 3000 << QByteArray() << int(FlasherStop::noProgress);
    // Every line is new and comes well within the time-out, so only the
    // deadline ends it, four time-outs after the start.
    QTest::newRow("a new line a second without end")
        << "tick retry" << 2500 << QByteArray("10000") << int(FlasherStop::deadlinePassed);
}

// The run is ended at its time-out or its deadline and says how long the
// program waited: since the last new line, or since the start.
void TestFlasherRuns::stoppedRunTellsHowLongItWaited()
{
    QFETCH(QString, fault);
    QFETCH(int, timeoutMs);
    QFETCH(QByteArray, deadlineMs);
    QFETCH(int, reason);
    const ScopedEnvironment deadline(FlasherDeadlines::PROFILE_AREA_VARIABLE, deadlineMs);
    const auto previousTimeout = UploadDownload::flasherTimeout();
    UploadDownload::setFlasherTimeout(std::chrono::milliseconds(timeoutMs));
    // The time-out is shared by the whole program. The guard puts it back even when a failed check
    // leaves the function early, so later tests keep the usual value.
    const auto restoreTimeout = qScopeGuard([previousTimeout] { UploadDownload::setFlasherTimeout(previousTimeout); });
    m_charger->queueFault(fault);

    auto *run = new UploadDownload::DownloadProfiles(m_charger->devicePath(), &m_runParent);
    QSignalSpy failed(run, &UploadDownload::DownloadProfiles::errorDownloading);
    QElapsedTimer clock;
    // Started before the run, so the time seen here also covers the start of the process.
    clock.start();
    run->start();
    QVERIFY(failed.wait(RUN_LIMIT_MS));
    const qint64 elapsedMs = clock.elapsed();

    QCOMPARE(int(run->stopped().reason), reason);
    const qint64 waitedS = run->stopped().waited.count();
    // Whole seconds, like the reported wait: 3000 ms gives 3 in the first two rows. The last row
    // goes by its deadline, so 10000 ms gives 10 and its time-out of 2500 ms is not used here.
    const qint64 limitS = (deadlineMs.isEmpty() ? timeoutMs : deadlineMs.toInt()) / 1000;
    QVERIFY2(TestSupport::waitWithin(waitedS, limitS, elapsedMs),
             qPrintable(QStringLiteral("waited %1 s of %2, %3 ms seen").arg(waitedS).arg(limitS).arg(elapsedMs)));
    // Only this fault prints numbered lines. Finding them shows that the output before the stop
    // was kept.
    if (fault.startsWith(QLatin1String("tick")))
        QVERIFY(flasherLog().contains("Bootloader Version is 2.10\nretry 1\nretry 2\n"));
}

// A flasher printing new lines without end is stopped at the output limit of
// 8 MiB, and telling its lines apart takes no more memory than its log does.
void TestFlasherRuns::floodOfNewLinesIsStoppedInBoundedMemory()
{
    constexpr qint64 MiB = 1 << 20;
    m_charger->queueFault(QStringLiteral("count retry"));
    // Taken before the run is made, so that the comparison at the end includes whatever the run
    // leaves behind.
    const qint64 heldBefore = PeakMemory::heldBytes();

    auto *run = new UploadDownload::DownloadProfiles(m_charger->devicePath(), &m_runParent);
    QSignalSpy failed(run, &UploadDownload::DownloadProfiles::errorDownloading);
    // The run goes once it has reported, so its reason is taken as it fails.
    UploadDownload::FlasherStop stop;
    connect(run, &UploadDownload::DownloadProfiles::errorDownloading, this, [run, &stop] { stop = run->stopped(); });
    qint64 grown = 0;
    {
        const PeakMemory::HeldOnEveryTurn held;
        run->start();
        QVERIFY(failed.wait(RUN_LIMIT_MS));
        // Read inside the block, because the measuring object is gone after it.
        grown = held.mostGrown();
    }
    QCOMPARE(stop.reason, UploadDownload::FlasherStop::tooMuchOutput);

    // The flasher printed more than 8 MiB, so a program holding on to all of it could not stay
    // below this.
    QVERIFY2(grown < 8 * MiB, qPrintable(QString::number(grown)));
    // The run's own log still takes memory until the run is deleted, so the remainder is measured
    // only once it is gone.
    QTRY_VERIFY(m_runParent.children().isEmpty());
    const qint64 kept = PeakMemory::heldBytes() - heldBefore;
    QVERIFY2(kept < MiB, qPrintable(QString::number(kept)));
    // What the run printed, as its log tells it: the limit and what was under way in the pipe, no more.
    const QByteArray log = flasherLog();
    // Latin-1 turns every byte into exactly one character, so unusual bytes in the output cannot
    // upset the search.
    const QRegularExpressionMatch leftOut =
        QRegularExpression(QStringLiteral("\\[(\\d+) bytes of output left out\\]")).match(QString::fromLatin1(log));
    QVERIFY(leftOut.hasMatch());
    // The count in the notice leaves out the kept beginning and end, so both are added to get the
    // total printed.
    const qint64 printed = leftOut.captured(1).toLongLong() + 2 * UploadDownload::FlasherRunLog::keptBytes;
    QVERIFY2(printed > 8 * MiB && printed < 9 * MiB, qPrintable(QString::number(printed)));
    QVERIFY(log.startsWith("Bootloader Version is 2.10\nretry 1\nretry 2\n"));
}

// No window is shown here, so a QCoreApplication is enough for the event loop and the child
// processes. The moc file is included below because the Q_OBJECT class is declared in this source
// file.
QTEST_GUILESS_MAIN(TestFlasherRuns)
#include "tst_flasherruns.moc"
