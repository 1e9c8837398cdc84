/*
 * Runs the flasher program as a child process against a simulated charger and compares what it
 * prints, its exit code, the files it leaves and the charger's memory. A test puts a hex file in
 * the charger's data folder, may queue a fault, starts the program there, then looks at the output
 * and at the state object. Runs that end by themselves go through call; runs that hang, flood or
 * pause go through startHeld and are then killed or resumed by the test. The tests share no
 * charger: init builds one and cleanup destroys it, so memory, call log and fault queue start
 * afresh.
 */
#include "FlasherCall.h"
#include "ScopedEnvironment.h"
#include "SimulatedCharger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QtTest>

namespace {

// These are flash addresses, not byte offsets. A 4-byte word takes two addresses, so the byte
// offset is twice the address: 0x9C00 lies at byte 0x13800.
constexpr unsigned int PROFILE_START = 0x9C00;
// First address past the range: 0xA000 - 0x9C00 = 0x400 addresses, which is 512 words.
constexpr unsigned int PROFILE_END = 0xA000;
// Must agree with the two addresses above: 512 words of 4 bytes are 2048 bytes.
constexpr int PROFILE_BYTES = 2048;

// A profile image with a different value in every stored byte; the fourth byte
// of each word is 00, as in every image the suite writes.
QByteArray sampleImage()
{
    QByteArray image(PROFILE_BYTES, '\0');
    // The formula gives 1, 8, 15 for the first word, and 29 for the byte at index 4. Its values
    // stay within 0 to 250, so no stored byte equals the FF of an erased one and the image can't
    // be mistaken for blank flash.
    for (int i = 0; i < image.size(); ++i)
        image[i] = i % 4 == 3 ? '\0' : char((i * 7 + 1) % 251);
    return image;
}

// Polls the condition and returns false once the limit has passed. The condition is tested before
// the clock, so it gets one more chance after the last wait, even if that wait overran the limit.
bool waitFor(const std::function<bool()> &condition, int limitMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs)
            return false;
        // qWait runs the event loop, so QProcess objects in the calling test keep receiving output
        // and state changes between polls. A plain sleep would stop that.
        QTest::qWait(20);
    }
    return true;
}

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each one and around each
// row of a data-driven one. A slot whose name ends in _data supplies the rows for the slot of the
// same name without that ending. The helpers below the slots are ordinary members, so they are not
// run as tests.
class TestSimCharger : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void attachAnnouncesThePortAndDetachWithdrawsIt();
    void readAfterWriteReturnsWhatWasWritten();
    void readWritesEveryRowOfTheRangeWithOneAddressRecord();
    void eraseLeavesBlankWords();
    void writeWithoutEraseOnlyClearsBits();
    void otherCommandLinesAreRefused_data();
    void otherCommandLinesAreRefused();
    void missingDeviceFileFails();
    void portThatCannotBeOpenedFails();
    void chargerOutsideBootloaderModeTimesOut_data();
    void chargerOutsideBootloaderModeTimesOut();
    void resetFrameLeavesBootloaderMode();
    void heldButtonsBringBootloaderModeBack();
    void firmwareRunPrintsEveryStageInOrder();
    void firmwareRunErasesTheDeviceRecordsArea();
    void missingImageFailsWhileLoading();
    void callsAreLogged();
    void exitCodeFault();
    void crashFault();
    void hangFaultHoldsThePort();
    void noFileFault();
    void stderrFault();
    void errorPhraseFaults_data();
    void errorPhraseFaults();
    void splitFault_data();
    void splitFault();
    void stallFault_data();
    void stallFault();
    void dripFaultWritesThePhraseByteByByte();
    void floodFault_data();
    void floodFault();
    void repeatFaultPrintsWithoutEnd();
    void garbleFaultWritesOneBitWrong();
    void pauseFaultHoldsTheRunUntilResumed();
    void unknownFaultIsRefused();

private:
    // For runs that come to an end within the limit. A test that has to look at the charger while
    // the program is still running uses startHeld instead.
    FlasherCall call(const QStringList &arguments, int limitMs = 20000)
    {
        return FlasherCall::run(m_charger->dataDir(), arguments, limitMs);
    }
    QString dataFile(const QString &name) const { return QDir(m_charger->dataDir()).filePath(name); }
    // The image is placed at PROFILE_START whatever the name. The default name is the file that a
    // run with writeArguments loads, so most tests leave it out.
    bool writeImage(const QByteArray &image, const QString &name = QStringLiteral("fs_to_write.hex"))
    {
        return writeHexFile(dataFile(name), image, PROFILE_START);
    }
    // Starts a call that is expected not to end by itself.
    void startHeld(QProcess &process, const QStringList &arguments);

    // Set only between init and cleanup; it is null while the _data slots run.
    std::unique_ptr<SimulatedCharger> m_charger;
};

// The charger is attached here, so a test that needs an absent port has to call detach itself. If
// a check fails, Qt Test skips the test body.
void TestSimCharger::init()
{
    m_charger = std::make_unique<SimulatedCharger>();
    QVERIFY(m_charger->isValid());
    QVERIFY(m_charger->attach());
}

// Destroys the old charger before the next init. Without this, the assignment in init would build
// the new one while the old one still existed, because make_unique runs before the old object is
// released.
void TestSimCharger::cleanup()
{
    m_charger.reset();
}

// The caller owns the process and must kill it, or let it finish, before the test ends. A failing
// check here marks the test as failed but returns only from this helper.
void TestSimCharger::startHeld(QProcess &process, const QStringList &arguments)
{
    process.setWorkingDirectory(m_charger->dataDir());
    process.start(dataFile(QStringLiteral("vrel.exe")), arguments);
    QVERIFY(process.waitForStarted(5000));
}

// The announcement file holds one line, the port name and the path behind it separated by a tab.
// Detaching empties the file but leaves it in place, since the second open must succeed.
void TestSimCharger::attachAnnouncesThePortAndDetachWithdrawsIt()
{
    const QString announcements = qEnvironmentVariable("BRENMORA_SIM_PORTS");
    QFile file(announcements);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("COM7\t" + m_charger->portPath().toLocal8Bit() + "\n"));
    QVERIFY(QFile::exists(m_charger->portPath()));
    // An open QFile refuses a second open, so it has to be closed before it can be read again
    // after the detach.
    file.close();

    m_charger->detach();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray());
}

// Checks the round trip twice: through the file the read run produces and directly in the
// charger's memory, so a matching error in writing and reading would still show.
void TestSimCharger::readAfterWriteReturnsWhatWasWritten()
{
    QVERIFY(writeImage(sampleImage()));
    QCOMPARE(call(eraseArguments(m_charger->devicePath())).exitCode, 0);
    QCOMPARE(call(writeArguments(m_charger->devicePath())).exitCode, 0);
    const FlasherCall read = call(readArguments(m_charger->devicePath()));
    QVERIFY(read.ended);
    QCOMPARE(read.exitStatus, QProcess::NormalExit);
    QCOMPARE(read.exitCode, 0);

    const QByteArray flash = readHexFile(dataFile(QStringLiteral("fs_to_read.hex")));
    // readHexFile returns bytes indexed from flash byte 0, so the profile area starts at 0x9C00 *
    // 2 = 0x13800.
    QCOMPARE(flash.mid(PROFILE_START * 2, PROFILE_BYTES), sampleImage());
    QCOMPARE(m_charger->state().read(PROFILE_START, PROFILE_END), sampleImage());
}

// Pins the exact text of the file a read produces, including checksums and CR LF line ends.
// Splitting at the line feed leaves the carriage return on each line and one empty element after
// the last.
void TestSimCharger::readWritesEveryRowOfTheRangeWithOneAddressRecord()
{
    QCOMPARE(call(readArguments(m_charger->devicePath())).exitCode, 0);
    QFile file(dataFile(QStringLiteral("fs_to_read.hex")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // 128 records of 16 bytes for 2048 bytes, blank rows included, and the last line end.
    QCOMPARE(lines.size(), 1 + 128 + 1 + 1);
    // Sets the upper 16 address bits to 1, so the records that follow start from 0x10000.
    QCOMPARE(lines.at(0), QByteArray(":020000040001F9\r"));
    // 0x10000 + 0x3800 = 0x13800, the byte offset of PROFILE_START. An erased word reads FF FF FF
    // 00.
    QCOMPARE(lines.at(1), QByteArray(":10380000FFFFFF00FFFFFF00FFFFFF00FFFFFF00C4\r"));
    // The last row covers 0x13FF0 up to 0x14000, which is twice PROFILE_END.
    QCOMPARE(lines.at(128), QByteArray(":103FF000FFFFFF00FFFFFF00FFFFFF00FFFFFF00CD\r"));
    QCOMPARE(lines.at(129), QByteArray(":00000001FF\r"));
    for (int i = 1; i <= 128; ++i)
        QVERIFY(lines.at(i).startsWith(":10"));
}

// The image is written first because a new charger is blank already: without it the test would
// pass even if the erase did nothing.
void TestSimCharger::eraseLeavesBlankWords()
{
    QVERIFY(writeImage(sampleImage()));
    QCOMPARE(call(writeArguments(m_charger->devicePath())).exitCode, 0);
    QCOMPARE(call(eraseArguments(m_charger->devicePath())).exitCode, 0);
    QCOMPARE(m_charger->state().read(PROFILE_START, PROFILE_END), ChargerState::blank(PROFILE_BYTES));
    QCOMPARE(call(readArguments(m_charger->devicePath())).exitCode, 0);
    QCOMPARE(readHexFile(dataFile(QStringLiteral("fs_to_read.hex"))).mid(PROFILE_START * 2, PROFILE_BYTES),
             ChargerState::blank(PROFILE_BYTES));
}

// Writing can turn a 1 bit into 0 but not back, so two writes without an erase between them leave
// the AND of both values: 0x0F (00001111) and 0x3C (00111100) give 0x0C (00001100).
void TestSimCharger::writeWithoutEraseOnlyClearsBits()
{
    QByteArray first(PROFILE_BYTES, '\0');
    QByteArray second(PROFILE_BYTES, '\0');
    for (int i = 0; i < PROFILE_BYTES; i += 4) {
        first[i] = '\x0F';
        second[i] = '\x3C';
    }
    QVERIFY(writeImage(first));
    QCOMPARE(call(writeArguments(m_charger->devicePath())).exitCode, 0);
    QVERIFY(writeImage(second));
    QCOMPARE(call(writeArguments(m_charger->devicePath())).exitCode, 0);
    QCOMPARE(m_charger->state().read(PROFILE_START, PROFILE_END).at(0), '\x0C');
}

void TestSimCharger::otherCommandLinesAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Spelled out because Qt Test calls the _data slots before init, when m_charger is still null.
    const QString device = QStringLiteral("\\\\.\\COM7");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("no -h") << QStringList{"-s", device, "-V", "-E", "0x9C00", "0xA000"};
    QTest::newRow("read without file") << QStringList{"-s", device, "-h", "-V", "-l", "0x9C00", "0xA000"};
    // G is not a hexadecimal digit, so the start address can't be parsed although the shape of the
    // command line is right.
    QTest::newRow("bad address") << QStringList{"-s", device, "-h", "-V", "-E", "0x9G00", "0xA000"};
    QTest::newRow("firmware without -v") << QStringList{"-s", device, "-h", "-V", "-e", "-w", "fw.hex"};
    QTest::newRow("unknown option") << QStringList{"-s", device, "-h", "-V", "-x"};
    // A complete, accepted command line with one word added, which shows that the whole line has
    // to match and not just its beginning.
    QTest::newRow("extra argument") << (writeArguments(device) << QStringLiteral("more"));
}

// Exit code 2 stands for a call that is refused outright. Runs that start properly and then fail
// give 1, as the tests below show.
void TestSimCharger::otherCommandLinesAreRefused()
{
    QFETCH(QStringList, arguments);
    const FlasherCall refused = call(arguments);
    QCOMPARE(refused.exitCode, 2);
    QVERIFY(refused.output.startsWith("usage:"));
}

// The complete output is compared, so the program must stop before it prints anything about the
// bootloader. The data folder is new, so a result file could only come from this run.
void TestSimCharger::missingDeviceFileFails()
{
    QVERIFY(QFile::remove(dataFile(QStringLiteral("device.txt"))));
    const FlasherCall failed = call(readArguments(m_charger->devicePath()));
    QCOMPARE(failed.exitCode, 1);
    QCOMPARE(failed.output, QByteArray("Could not find device.txt file\n"));
    QVERIFY(!QFile::exists(dataFile(QStringLiteral("fs_to_read.hex"))));
}

void TestSimCharger::portThatCannotBeOpenedFails()
{
    m_charger->detach();
    const FlasherCall failed = call(eraseArguments(m_charger->devicePath()));
    QCOMPARE(failed.exitCode, 1);
    QCOMPARE(failed.output, QByteArray("Can not open comport\n"));
}

void TestSimCharger::chargerOutsideBootloaderModeTimesOut_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no fault") << QString();
    // This fault splits a phrase that the run never reaches, so the timeout text must still arrive
    // whole.
    QTest::newRow("split of another phrase") << "split erased";
}

void TestSimCharger::chargerOutsideBootloaderModeTimesOut()
{
    QFETCH(QString, fault);
    QVERIFY(writeImage(sampleImage()));
    QCOMPARE(call(writeArguments(m_charger->devicePath())).exitCode, 0);
    // Done after the write, since that run itself needs the charger in bootloader mode.
    m_charger->state().setBootloaderMode(false);
    if (!fault.isEmpty())
        m_charger->queueFault(fault);
    const FlasherCall failed = call(eraseArguments(m_charger->devicePath()));
    QCOMPARE(failed.exitCode, 1);
    // Comparing the list of pieces, not the joined output, requires the version line and the
    // timeout to arrive together in a single write.
    QCOMPARE(failed.pieces, QList<QByteArray>{"Bootloader Version is \nTimeout!\n"});
    QCOMPARE(m_charger->state().read(PROFILE_START, PROFILE_END), sampleImage());
}

// Sends the 6-byte frame straight to the port, without the flasher.
void TestSimCharger::resetFrameLeavesBootloaderMode()
{
    QSerialPort port(m_charger->portPath());
    QVERIFY(port.open(QIODevice::ReadWrite));
    port.write(QByteArray::fromHex("555500000004"));
    QVERIFY(port.waitForBytesWritten(5000));
    // waitForBytesWritten only tells that the bytes have left this side. The charger acts on them
    // in its own time, so the mode can't be checked until the reset has been counted.
    QVERIFY(waitFor([&] { return m_charger->state().resetCount() == 1; }));
    QVERIFY(!m_charger->state().bootloaderMode());
}

// After a reset the flasher finds no bootloader until the user holds the buttons.
void TestSimCharger::heldButtonsBringBootloaderModeBack()
{
    QVERIFY(writeImage(sampleImage()));
    QCOMPARE(call(writeArguments(m_charger->devicePath())).exitCode, 0);
    QSerialPort port(m_charger->portPath());
    QVERIFY(port.open(QIODevice::ReadWrite));
    port.write(QByteArray::fromHex("555500000004"));
    QVERIFY(port.waitForBytesWritten(5000));
    QVERIFY(waitFor([&] { return m_charger->state().resetCount() == 1; }));
    // The flasher needs the port for itself. Left open here, it would make the next call fail with
    // the same exit code 1, but for the wrong reason.
    port.close();
    QCOMPARE(call(readArguments(m_charger->devicePath())).exitCode, 1);

    const FlasherCall held = call({QStringLiteral("--hold-buttons")});
    QCOMPARE(held.exitCode, 0);
    QCOMPARE(held.output, QByteArray("The simulated charger is in bootloader mode: connect to it again.\n"));
    QVERIFY(m_charger->state().bootloaderMode());
    // The same call that failed before the buttons were held now succeeds, and the profiles
    // written before the reset are still there.
    QCOMPARE(call(readArguments(m_charger->devicePath())).exitCode, 0);
    QCOMPARE(readHexFile(dataFile(QStringLiteral("fs_to_read.hex"))).mid(2 * PROFILE_START, PROFILE_BYTES),
             sampleImage());

    // The program finds the charger's state through this variable, and without it the call is
    // refused with 2. It is removed last because the calls above depend on it.
    qunsetenv("BRENMORA_SIM_STATE");
    const FlasherCall without = call({QStringLiteral("--hold-buttons")});
    QCOMPARE(without.exitCode, 2);
}

// Two words at 0x800 carry data and the rest of the image is blank. They span four addresses, so
// reading 0x800 to 0x804 returns all 8 bytes.
void TestSimCharger::firmwareRunPrintsEveryStageInOrder()
{
    QByteArray firmware = ChargerState::blank(PROFILE_BYTES);
    firmware.replace(0, 8, QByteArray::fromHex("0102030004050600"));
    QVERIFY(writeHexFile(dataFile(QStringLiteral("brenmora_fw_2.07.hex")), firmware, 0x800));
    const FlasherCall run = call(firmwareArguments(m_charger->devicePath(), QStringLiteral("brenmora_fw_2.07.hex")));
    QCOMPARE(run.exitCode, 0);

    const QList<QByteArray> phrases{"Bootloader Version is 2.10", "All flash above bldr erased",
                                    "hex file loaded", "Flash Write Progress   0%",
                                    "Flash Write Progress 100%", "Flash Write success",
                                    "Verify Progress  50%", "Verify Progress 100%", "Verified Flash OK"};
    // Each search starts where the previous match ended, so a phrase that is printed too early
    // counts as missing. The percentages in the phrases are padded to three characters.
    int from = 0;
    for (const QByteArray &phrase : phrases) {
        const int at = run.output.indexOf(phrase, from);
        QVERIFY2(at >= 0, phrase.constData());
        from = at + phrase.size();
    }
    QVERIFY(!run.output.contains("Timeout"));
    // Progress goes out as separate writes, each ending in backspaces.
    QVERIFY(run.pieces.size() >= 20);
    QCOMPARE(m_charger->state().read(0x800, 0x804), QByteArray::fromHex("0102030004050600"));
    // The version comes from the file name; nothing in the image spells it out.
    QCOMPARE(m_charger->state().firmwareVersion(), QStringLiteral("2.07"));
}

void TestSimCharger::firmwareRunErasesTheDeviceRecordsArea()
{
    QVERIFY(writeImage(sampleImage()));
    QCOMPARE(call(writeArguments(m_charger->devicePath())).exitCode, 0);
    // With the range ending at PROFILE_START the profiles lie outside it: 0x9C00 - 0x400 = 0x9800
    // addresses, which is 0x98 pages. The page count is printed in hexadecimal.
    QVERIFY(m_charger->writeDeviceFile(0x400, PROFILE_START));
    QVERIFY(writeHexFile(dataFile(QStringLiteral("fw.hex")), QByteArray::fromHex("11223300"), 0x800));
    const FlasherCall run = call(firmwareArguments(m_charger->devicePath(), QStringLiteral("fw.hex")));
    QCOMPARE(run.exitCode, 0);
    // Pages of 512 bytes, 4-byte words, two addresses a word: 0x100 addresses a page.
    QVERIFY(run.output.contains("\nErasing 98 pages from 400 to 9c00"));
    QCOMPARE(m_charger->state().read(PROFILE_START, PROFILE_END), sampleImage());

    // Now the range runs to the end of the flash at 0x18000 and takes in the profiles. The first
    // command covers 0xFF pages, 0x400 + 0xFF00 = 0x10300, and the remaining 0x7D pages reach
    // 0x18000.
    QVERIFY(m_charger->writeDeviceFile(0x400, ChargerState::FLASH_WORD_ADDRESSES));
    const FlasherCall whole = call(firmwareArguments(m_charger->devicePath(), QStringLiteral("fw.hex")));
    QCOMPARE(whole.exitCode, 0);
    // 0x17C pages: one erase command carries at most 255 of them.
    QVERIFY(whole.output.contains("\nErasing ff pages from 400 to 10300\nErasing 7d pages from 10300 to 18000"));
    QCOMPARE(m_charger->state().read(PROFILE_START, PROFILE_END), ChargerState::blank(PROFILE_BYTES));
}

// The erase comes before the image is opened, so by the time the missing file is noticed the old
// firmware is already gone.
void TestSimCharger::missingImageFailsWhileLoading()
{
    const FlasherCall run = call(firmwareArguments(m_charger->devicePath(), QStringLiteral("missing.hex")));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.output.contains("All flash above bldr erased"));
    QVERIFY(run.output.contains("failed to find input file missing.hex"));
    QVERIFY(!run.output.contains("hex file loaded"));
}

void TestSimCharger::callsAreLogged()
{
    call(readArguments(m_charger->devicePath()));
    m_charger->queueFault(QStringLiteral("exit 5"));
    call(eraseArguments(m_charger->devicePath()));
    // The log is the file the environment names, kept out of the data folder the suite works in.
    const QFileInfo log(qEnvironmentVariable("BRENMORA_SIM_CALL_LOG"));
    QVERIFY(log.exists());
    // The slash is added so that a neighbouring folder whose name merely begins with the data
    // folder's name doesn't count as being inside it.
    QVERIFY(!log.absoluteFilePath().startsWith(QDir(m_charger->dataDir()).absolutePath() + QLatin1Char('/')));
    const QList<QJsonObject> calls = m_charger->calls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(0).value("args").toVariant().toStringList(), readArguments(m_charger->devicePath()));
    // Canonical paths resolve symbolic links, so a data folder reached through a link still
    // compares equal.
    QCOMPARE(QDir(calls.at(0).value("cwd").toString()).canonicalPath(), QDir(m_charger->dataDir()).canonicalPath());
    // The default of -1 keeps a missing or non-numeric entry from passing as exit code 0.
    QCOMPARE(calls.at(0).value("exit").toInt(-1), 0);
    QCOMPARE(calls.at(1).value("args").toVariant().toStringList(), eraseArguments(m_charger->devicePath()));
    QCOMPARE(calls.at(1).value("exit").toInt(-1), 5);
}

// A run with this fault ends with the given code before it writes anything, so the memory is still
// blank afterwards.
void TestSimCharger::exitCodeFault()
{
    QVERIFY(writeImage(sampleImage()));
    m_charger->queueFault(QStringLiteral("exit 3"));
    QCOMPARE(call(writeArguments(m_charger->devicePath())).exitCode, 3);
    QCOMPARE(m_charger->state().read(PROFILE_START, PROFILE_END), ChargerState::blank(PROFILE_BYTES));
    // One entry per run: the next run is sound again.
    QCOMPARE(call(writeArguments(m_charger->devicePath())).exitCode, 0);
    QCOMPARE(m_charger->state().read(PROFILE_START, PROFILE_END), sampleImage());
}

void TestSimCharger::crashFault()
{
    m_charger->queueFault(QStringLiteral("crash"));
    const FlasherCall crashed = call(eraseArguments(m_charger->devicePath()));
    QVERIFY(crashed.ended);
    QCOMPARE(crashed.exitStatus, QProcess::CrashExit);
    // The log holds a word here where a completed run has a number, hence toString.
    QCOMPARE(m_charger->calls().last().value("exit").toString(), QStringLiteral("crash"));
    // The port is free again for the next run.
    QCOMPARE(call(eraseArguments(m_charger->devicePath())).exitCode, 0);
}

void TestSimCharger::hangFaultHoldsThePort()
{
    m_charger->queueFault(QStringLiteral("hang"));
    QProcess hanging;
    startHeld(hanging, eraseArguments(m_charger->devicePath()));
    // The log is empty at the start of a test, so the first entry shows that the run has reached
    // its hang. It is written while the process is still alive.
    QVERIFY(waitFor([&] { return !m_charger->calls().isEmpty(); }));
    QCOMPARE(m_charger->calls().last().value("exit").toString(), QStringLiteral("hang"));
    QCOMPARE(hanging.state(), QProcess::Running);

    QSerialPort port(m_charger->portPath());
    QVERIFY(!port.open(QIODevice::ReadWrite));
    // The error has to be the one for a port in use, which tells a held port from one that has
    // vanished.
    QCOMPARE(port.error(), QSerialPort::PermissionError);
    QCOMPARE(call(eraseArguments(m_charger->devicePath())).output, QByteArray("Can not open comport\n"));

    hanging.kill();
    // The port is released when the process ends, so the open below must wait for that and not
    // just for the kill request.
    QVERIFY(hanging.waitForFinished(5000));
    QVERIFY(port.open(QIODevice::ReadWrite));
}

// The run reports success and leaves no file, so exit code 0 alone doesn't prove that there is
// something to read.
void TestSimCharger::noFileFault()
{
    m_charger->queueFault(QStringLiteral("no-file"));
    const FlasherCall read = call(readArguments(m_charger->devicePath()));
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(read.exitStatus, QProcess::NormalExit);
    QVERIFY(!QFile::exists(dataFile(QStringLiteral("fs_to_read.hex"))));
}

// The text goes to the error channel alone, and the read still completes with its file and exit
// code 0.
void TestSimCharger::stderrFault()
{
    m_charger->queueFault(QStringLiteral("stderr bad things happened"));
    const FlasherCall read = call(readArguments(m_charger->devicePath()));
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(read.errors, QByteArray("bad things happened\n"));
    QVERIFY(!read.output.contains("bad things"));
    QVERIFY(QFile::exists(dataFile(QStringLiteral("fs_to_read.hex"))));
}

void TestSimCharger::errorPhraseFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("phrase");
    // Empty means that the run fails before any stage, so its output must begin with the error
    // phrase. Otherwise this phrase has to come first.
    QTest::addColumn<QByteArray>("lastStagePhrase");
    QTest::newRow("device file") << "error device-file" << QByteArray("Could not find device.txt file") << QByteArray();
    QTest::newRow("comport") << "error comport" << QByteArray("Can not open comport") << QByteArray();
    QTest::newRow("timeout") << "error timeout" << QByteArray("Bootloader Version is \nTimeout!") << QByteArray();
    QTest::newRow("no stx") << "error no-stx" << QByteArray("no stx char") << QByteArray("Erasing");
    QTest::newRow("missing input") << "error missing-input" << QByteArray("failed to find input file")
                                   << QByteArray("All flash above bldr erased");
    QTest::newRow("verify") << "error verify" << QByteArray("verify fail at row address")
                            << QByteArray("Flash Write success");
}

void TestSimCharger::errorPhraseFaults()
{
    QFETCH(QString, fault);
    QFETCH(QByteArray, phrase);
    QFETCH(QByteArray, lastStagePhrase);
    // The image exists for every row, so even the "missing input" message comes from the fault and
    // not from a real gap.
    QVERIFY(writeHexFile(dataFile(QStringLiteral("fw.hex")), QByteArray::fromHex("11223300"), 0x800));
    m_charger->queueFault(fault);
    const FlasherCall run = call(firmwareArguments(m_charger->devicePath(), QStringLiteral("fw.hex")));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains(phrase), run.output.constData());
    if (lastStagePhrase.isEmpty()) {
        QVERIFY(run.output.startsWith(phrase));
    } else {
        QVERIFY(run.output.contains(lastStagePhrase));
        QVERIFY(run.output.indexOf(lastStagePhrase) < run.output.indexOf(phrase));
    }
    QVERIFY(!run.output.contains("Verified Flash OK"));
}

void TestSimCharger::dripFaultWritesThePhraseByteByByte()
{
    // Must be set before the call, because a child process takes its environment when it starts.
    // The pauses keep the bytes from being gathered into one read.
    const ScopedEnvironment steps("BRENMORA_SIM_STEP_MS", "30");
    QVERIFY(writeHexFile(dataFile(QStringLiteral("fw.hex")), QByteArray::fromHex("11223300"), 0x800));
    m_charger->queueFault(QStringLiteral("drip no-stx"));
    const FlasherCall run = call(firmwareArguments(m_charger->devicePath(), QStringLiteral("fw.hex")));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.endsWith("\nno stx char!\n"), run.output.constData());
    // The end of the joined output shows that the phrase is complete; this loop shows that no
    // single read contained it.
    for (const QByteArray &piece : run.pieces)
        QVERIFY2(!piece.contains("no stx char"), piece.constData());
}

void TestSimCharger::floodFault_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("before");
    // Empty where the flood has no fixed pattern to compare with.
    QTest::addColumn<QByteArray>("repeated");
    QTest::newRow("progress") << "flood progress" << QByteArray("hex file loaded\n")
                              << QByteArray("Flash Write Progress  5%") + QByteArray(20, '\b');
    QTest::newRow("junk") << "flood junk" << QByteArray("Bootloader Version is 2.10\n") << QByteArray();
}

// Prints without end until killed; megabytes are read here, then it is ended.
void TestSimCharger::floodFault()
{
    QFETCH(QString, fault);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, repeated);
    constexpr int READ_BYTES = 4 << 20;
    QVERIFY(writeHexFile(dataFile(QStringLiteral("fw.hex")), QByteArray::fromHex("11223300"), 0x800));
    m_charger->queueFault(fault);
    QProcess flooding;
    startHeld(flooding, firmwareArguments(m_charger->devicePath(), QStringLiteral("fw.hex")));
    QByteArray output;
    // Stops at 4 << 20 = 4194304 bytes, or when nothing arrives for 5 seconds; the size check
    // after the kill tells the two apart.
    while (output.size() < READ_BYTES && flooding.waitForReadyRead(5000))
        output += flooding.readAllStandardOutput();
    QCOMPARE(flooding.state(), QProcess::Running);
    flooding.kill();
    QVERIFY(flooding.waitForFinished(5000));

    QVERIFY(output.size() >= READ_BYTES);
    QCOMPARE(m_charger->calls().last().value("exit").toString(), QStringLiteral("flood"));
    // If the text is missing, indexOf gives -1 and the sum falls one short of the length: for the
    // 16 bytes of "hex file loaded\n" it is 15, which the next check rejects. A match at 0 gives
    // exactly 16.
    const int floodStart = output.indexOf(before) + before.size();
    QVERIFY(floodStart >= before.size());
    // Compares the second copy, not the first. A copy is 24 characters and 20 backspaces, so it
    // starts 44 bytes into the flood.
    if (!repeated.isEmpty())
        QCOMPARE(output.mid(floodStart + repeated.size(), repeated.size()), repeated);
    // Searched only from the start of the flood, since "erased" rightly appears before it. None of
    // these may turn up by chance, or a reader would take the flood for a finished stage.
    for (const char *phrase : {"erased", "Timeout", "no stx", "success", "Verified"})
        QVERIFY2(output.indexOf(phrase, floodStart) < 0, phrase);
}

void TestSimCharger::splitFault_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::newRow("erased") << "split erased" << QByteArray("All flash above ") << QByteArray("bldr erased");
    QTest::newRow("loaded") << "split loaded" << QByteArray("hex file ") << QByteArray("loaded");
    QTest::newRow("written") << "split written" << QByteArray("Flash Write ") << QByteArray("success");
    QTest::newRow("verified") << "split verified" << QByteArray("Verified Flash ") << QByteArray("OK");
    // The two halves stand on different lines here, so the joined text has a line feed between
    // them.
    QTest::newRow("timeout") << "split timeout" << QByteArray("Bootloader Version is ") << QByteArray("Timeout!");
}

void TestSimCharger::splitFault()
{
    QFETCH(QString, fault);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    // Long enough pauses that every write arrives on its own.
    const ScopedEnvironment steps("BRENMORA_SIM_STEP_MS", "150");
    QVERIFY(writeHexFile(dataFile(QStringLiteral("fw.hex")), QByteArray::fromHex("11223300"), 0x800));
    m_charger->queueFault(fault);
    // Twice the usual limit, because the longer pauses stretch the whole run.
    const FlasherCall run = call(firmwareArguments(m_charger->devicePath(), QStringLiteral("fw.hex")), 40000);
    QVERIFY(run.ended);
    // The second form serves the timeout row; the others continue on the same line.
    QVERIFY(run.output.contains(first + second) || run.output.contains(first + "\n" + second));
    for (const QByteArray &piece : run.pieces)
        QVERIFY2(!(piece.contains(first) && piece.contains(second)), piece.constData());
}

// Each row names the last thing printed before the run goes silent, a text from a later point that
// must not appear, and whether the port stays taken.
void TestSimCharger::stallFault_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("lastPhrase");
    QTest::addColumn<QByteArray>("neverPrinted");
    QTest::addColumn<bool>("portHeld");
    QTest::newRow("erase") << "stall erase" << QByteArray("All flash above bldr erased") << QByteArray("hex file")
                           << true;
    QTest::newRow("load") << "stall load" << QByteArray("hex file loaded") << QByteArray("Progress") << true;
    QTest::newRow("upload") << "stall upload" << QByteArray("Flash Write success") << QByteArray("Verify") << true;
    // The suite sends the reset frame as soon as it reads the closing phrase.
    QTest::newRow("verify") << "stall verify" << QByteArray("Verified Flash OK") << QByteArray("fail") << false;
    QTest::newRow("version") << "stall version" << QByteArray("Bootloader Version is 2.10") << QByteArray("Erasing")
                             << true;
}

void TestSimCharger::stallFault()
{
    QFETCH(QString, fault);
    QFETCH(QByteArray, lastPhrase);
    QFETCH(QByteArray, neverPrinted);
    QFETCH(bool, portHeld);
    QVERIFY(writeHexFile(dataFile(QStringLiteral("fw.hex")), QByteArray::fromHex("11223300"), 0x800));
    m_charger->queueFault(fault);
    QProcess stalled;
    startHeld(stalled, firmwareArguments(m_charger->devicePath(), QStringLiteral("fw.hex")));
    QVERIFY(waitFor([&] { return !m_charger->calls().isEmpty(); }));
    QCOMPARE(m_charger->calls().last().value("exit").toString(), QStringLiteral("hang"));
    QByteArray output;
    // Output is gathered across polls, since a phrase may arrive in parts. Requiring it at the
    // very end, line feed included, shows that nothing follows it.
    QVERIFY(waitFor([&] {
        output += stalled.readAllStandardOutput();
        return output.endsWith(lastPhrase + "\n");
    }));
    QVERIFY(!output.contains(neverPrinted));
    QCOMPARE(stalled.state(), QProcess::Running);
    QSerialPort port(m_charger->portPath());
    // Opening succeeds just for the "verify" row, where the run has let go of the port although
    // the process still lives.
    QCOMPARE(port.open(QIODevice::ReadWrite), !portHeld);
    port.close();
    stalled.kill();
    QVERIFY(stalled.waitForFinished(5000));
}

void TestSimCharger::repeatFaultPrintsWithoutEnd()
{
    // What follows the first word is the text to print, one line at a time.
    m_charger->queueFault(QStringLiteral("repeat no stx char! retrying"));
    QProcess flooding;
    startHeld(flooding, eraseArguments(m_charger->devicePath()));
    QByteArray output;
    QVERIFY(waitFor([&] {
        output += flooding.readAllStandardOutput();
        return output.size() > 100000;
    }));
    QCOMPARE(flooding.state(), QProcess::Running);
    const QByteArray version("Bootloader Version is 2.10\n");
    QVERIFY(output.startsWith(version));
    const QByteArray line("no stx char! retrying\n");
    const QByteArray repeated = output.mid(version.size());
    // The last read may end in the middle of a line, so the incomplete tail is cut off before
    // comparing. With 22-byte lines, 100010 bytes hold 4545 whole lines and 20 bytes left over.
    QCOMPARE(repeated.left(repeated.size() - repeated.size() % line.size()),
             line.repeated(repeated.size() / line.size()));
    flooding.kill();
    QVERIFY(flooding.waitForFinished(5000));
}

// The run exits with 0 and prints the success phrase, so the damage shows only when the memory is
// compared with the image.
void TestSimCharger::garbleFaultWritesOneBitWrong()
{
    const QByteArray image = sampleImage();
    QVERIFY(writeImage(image));
    QCOMPARE(call(eraseArguments(m_charger->devicePath())).exitCode, 0);
    m_charger->queueFault(QStringLiteral("garble"));
    const FlasherCall write = call(writeArguments(m_charger->devicePath()));
    QCOMPARE(write.exitCode, 0);
    QVERIFY(write.output.contains("Flash Write success"));

    const QByteArray held = m_charger->state().read(PROFILE_START, PROFILE_END);
    // Counts differing bytes position by position; 0 would mean that the fault had no effect.
    int differing = 0;
    for (int i = 0; i < held.size(); ++i)
        differing += held.at(i) != image.at(i) ? 1 : 0;
    QCOMPARE(differing, 1);
}

void TestSimCharger::pauseFaultHoldsTheRunUntilResumed()
{
    QVERIFY(writeImage(sampleImage()));
    QCOMPARE(call(writeArguments(m_charger->devicePath())).exitCode, 0);
    m_charger->queueFault(QStringLiteral("pause"));
    QProcess paused;
    startHeld(paused, eraseArguments(m_charger->devicePath()));
    // The checks that follow are valid only while the run is held, so the test waits for the pause
    // itself and not merely for the process to start.
    QVERIFY(waitFor([&] { return m_charger->runPaused(); }));
    // Held after the version line, with the port open and nothing erased yet.
    const QByteArray version("Bootloader Version is 2.10\n");
    QByteArray output;
    // Waits for enough bytes and then compares exactly, so anything printed beyond the version
    // line fails the test.
    QVERIFY(waitFor([&] {
        output += paused.readAllStandardOutput();
        return output.size() >= version.size();
    }));
    QCOMPARE(output, version);
    QCOMPARE(paused.state(), QProcess::Running);
    // The queued fault belongs to the first run, so this one isn't paused: it fails at once
    // because the port is taken.
    QCOMPARE(call(eraseArguments(m_charger->devicePath())).output, QByteArray("Can not open comport\n"));
    QCOMPARE(m_charger->state().read(PROFILE_START, PROFILE_END), sampleImage());

    m_charger->resumeRun();
    QVERIFY(paused.waitForFinished(10000));
    QCOMPARE(paused.exitCode(), 0);
    QVERIFY(!m_charger->runPaused());
    QCOMPARE(m_charger->state().read(PROFILE_START, PROFILE_END), ChargerState::blank(PROFILE_BYTES));
    // A paused run is logged when it ends, after the refused one, so the last entry is its own.
    QCOMPARE(m_charger->calls().last().value("exit").toInt(), 0);
}

// Exit code 2 as for a bad command line, but with its own message in place of the usage text. The
// command line itself is valid here.
void TestSimCharger::unknownFaultIsRefused()
{
    m_charger->queueFault(QStringLiteral("explode"));
    const FlasherCall refused = call(readArguments(m_charger->devicePath()));
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.output, QByteArray("unknown fault\n"));
}

// Creates a QCoreApplication, so the tests get the event loop that qWait relies on without needing
// a display. The include below supplies the meta-object code that a Q_OBJECT class defined in a
// .cpp file needs.
QTEST_GUILESS_MAIN(TestSimCharger)
#include "tst_simcharger.moc"
