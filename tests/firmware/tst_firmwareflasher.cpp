/*
 * Runs whole firmware flashes against a simulated charger and checks what the user is left with:
 * message boxes, stage marks, progress bars, buttons, the log file and the charger's memory. A
 * test usually queues a fault for the flasher, starts a run through the bench and compares the
 * results once the run has ended. The fault and any environment variable must be set before the
 * start, since they shape the process that is launched. A true result from flash() means just that
 * the run ended; success is asked for separately through lastFlashSucceeded().
 */
#include "BrenmoraFirmwareToolWindow.h"
#include "DialogSeam.h"
#include "FlasherDeadlines.h"
#include "FirmwareFlasher.h"
#include "FirmwareTestBench.h"
#include "FirmwareToolWindowForm.h"
#include "GlobalConstants.h"
#include "OnEveryTurn.h"
#include "PeakMemory.h"
#include "ScopedEnvironment.h"
#include "StdoutCapture.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

using FirmwareTool::FirmwareFlasher;

namespace {

// U+221A, the square root sign, is the character the form uses as its tick; the tests write it as
// "v".
const QString CHECK_MARK = QString(QChar(0x221A));
// Used both as the section name inside a bundle and as the file name the flasher is called with.
const QString FIRMWARE_IMAGE = QStringLiteral("brenmora_fw_1.010.hex");

// Marks by row: erase, load, upload, verify.
QStringList marks(const char *erase, const char *load, const char *upload, const char *verify)
{
    QStringList row;
    // Text other than "v" is taken as it stands. An empty string therefore stands for a visible
    // label without text, which differs from the "<no mark>" that marksByRow() gives for a missing
    // label.
    for (const char *mark : {erase, load, upload, verify})
        row << (qstrcmp(mark, "v") == 0 ? CHECK_MARK : QString::fromUtf8(mark));
    return row;
}

// Gives the wording of boxes that point to the log. Boxes for a recognised error phrase carry the
// bare reason instead.
QString logNamed(const QString &reason, const QString &logPath)
{
    return reason + QStringLiteral("<br><br>The log file \"") + logPath
        + QStringLiteral("\"<br>will contain more information");
}

// The most the window may read between two turns of its event loop: the pipe
// holds some KB, and a window that reads more than this before it turns again
// has stopped answering its user.
constexpr qint64 MOST_READ_PER_TURN = qint64(1) << 20;

// The log of a sound run of the sample bundle, keeping the profiles: its
// header, then the whole of what the flasher printed.
QByteArray soundRunLog(const QString &logPath)
{
    // The header names the bundle by its full path but the log by its file name alone, hence the
    // QFileInfo. The lines of the header end in CR LF.
    return "FLASHING BRENMORA FIRMWARE\r\nHex File Name: " + FirmwareTestBench::sampleBundle().toUtf8()
        + "\r\nOutput File Log Name : " + QFileInfo(logPath).fileName().toUtf8()
        + "\r\n---------------------\r\n\r\n"
        + FirmwareTestBench::fileBytes(QStringLiteral(BRENMORA_TEST_SOURCE_DIR "/fixtures/verified.txt"));
}

// The run is stopped once the phrase was read; the rest of its line may have
// come in with it, as much as the machine's timing let through.
bool endsAtThePhrase(const QByteArray &log, const QByteArray &phrase, const QByteArray &restOfLine)
{
    // The last occurrence counts, because the log must end there.
    const int phraseAt = log.lastIndexOf(phrase);
    if (phraseAt < 0)
        return false;
    const QByteArray after = log.mid(phraseAt + phrase.size());
    // An empty rest passes too. For the phrase "no stx char" and the rest "!\r\n", a log ending in
    // "char", "char!", "char!\r\n" or "char!\n" is accepted, while one more byte after the line
    // end is not.
    return restOfLine.startsWith(after) || QByteArray(restOfLine).replace("\r\n", "\n").startsWith(after);
}

} // namespace

// Qt Test calls the private slots in turn and runs a test once for each row of its "_data"
// partner. init() and cleanup() surround each row, so no window, charger or queued fault is
// carried from one row to the next.
class TestFirmwareFlasher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void verifiedFlashKeepsOrOverwritesTheProfiles_data();
    void verifiedFlashKeepsOrOverwritesTheProfiles();
    void flasherCommandLine();
    void errorPhraseShowsItsBox_data();
    void errorPhraseShowsItsBox();
    void flasherThatFailsIsReportedAtOnce_data();
    void flasherThatFailsIsReportedAtOnce();
    void flasherThatCannotStartIsReportedAtOnce();
    void watchdogStopsARunWithoutProgress_data();
    void watchdogStopsARunWithoutProgress();
    void closingTheWindowEndsTheFlasher();
    void failedUnpackStartsNothing_data();
    void failedUnpackStartsNothing();
    void logHoldsTheHeaderAndTheWholeOutput();
    void logOfAFailedRunEndsWithItsErrorPhrase();
    void watchdogKeepsThePartsTiming();
    void progressKeepsASlowUploadAlive();
    void newRunStartsWithoutMarks();
    void endlessOutputEndsTheRunWithItsBox_data();
    void endlessOutputEndsTheRunWithItsBox();
    void flasherErrorsWithoutEndTakeNoMemory();
    void longProgressRunsSucceedOneAfterAnother();
    void progressWithoutEndIsStoppedAtTheDeadline();

private:
    // Handed out by reference, so a test with two runs can clear the list between them.
    QList<DialogSeam::MessageBoxRecord> &boxes() { return m_bench->answerer().boxes; }

    std::unique_ptr<FirmwareTestBench> m_bench;
};

void TestFirmwareFlasher::init()
{
    m_bench = std::make_unique<FirmwareTestBench>();
    // When this fails, Qt Test does not enter the test function, which would otherwise work on a
    // null window.
    QVERIFY(m_bench->isValid());
    // Without a known pattern in the profile area, a test could not tell kept profiles from erased
    // ones.
    m_bench->storeProfiles();
}

void TestFirmwareFlasher::cleanup()
{
    // Closes the window, ends a flasher that still hangs and restores the current folder before
    // the next bench is made.
    m_bench.reset();
}

void TestFirmwareFlasher::verifiedFlashKeepsOrOverwritesTheProfiles_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("fault");
    QTest::newRow("keep") << false << "none";
    QTest::newRow("overwrite") << true << "none";
    // The split rows give the same result as "keep" or "overwrite": a phrase that arrives in
    // pieces must be recognised like one that arrives whole.
    QTest::newRow("erase phrase split") << false << "split erased";
    QTest::newRow("load phrase split") << false << "split loaded";
    QTest::newRow("write phrase split") << true << "split written";
    QTest::newRow("verify phrase split") << false << "split verified";
    // Success has to come from the verify phrase here. The watchdog's 120 s lie beyond the bench's
    // 60 s wait, so a window that waited on would fail the test.
    QTest::newRow("stall after the verify") << false << "stall verify";
}

void TestFirmwareFlasher::verifiedFlashKeepsOrOverwritesTheProfiles()
{
    QFETCH(bool, overwrite);
    QFETCH(QString, fault);
    m_bench->charger().queueFault(fault);
    auto *window = m_bench->window();
    // The spies and the capture must exist before the run, or they would miss its early signals
    // and output.
    QSignalSpy flashed(window, &FirmwareTool::BrenmoraFirmwareToolWindow::flashed);
    QSignalSpy reset(window, &FirmwareTool::BrenmoraFirmwareToolWindow::resetBrenmoraSignalFT);
    StdoutCapture output;

    QVERIFY(m_bench->flash(FirmwareTestBench::sampleBundle(), overwrite));

    // The complete text is compared, so a stage entered twice or an added error tag fails the test
    // as well.
    QCOMPARE(output.text(), QByteArray("Entering loading state\nEntering uploading state\nEntering verifying state\n"));

    QCOMPARE(boxes().size(), 0);
    QVERIFY(window->lastFlashSucceeded());
    QCOMPARE(flashed.size(), 1);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(reset.at(0).at(0).toString(), m_bench->charger().devicePath());
    QCOMPARE(m_bench->charger().state().firmwareVersion(), QStringLiteral("1.010"));
    // Compares two booleans: when keeping, the area must equal the pattern (true and true); when
    // overwriting, it must differ (false and false). Differing is not enough for an overwrite, so
    // the next check asks for a blank area.
    QCOMPARE(m_bench->profileArea() == FirmwareTestBench::storedProfiles(), !overwrite);
    if (overwrite)
        QCOMPARE(m_bench->profileArea(), ChargerState::blank(FirmwareTestBench::PROFILE_AREA_BYTES));
    // The chosen description is the one the flasher found.
    QCOMPARE(FirmwareTestBench::fileBytes(GlobalConstants::DEVICE_FILE_NAME),
             FirmwareTestBench::fileBytes(overwrite ? GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME
                                 : GlobalConstants::DEVICE_KEEP_PROFILES_FILE_NAME));

    auto *submit = window->findChild<QPushButton *>(QStringLiteral("submitButton"));
    auto *close = window->findChild<QPushButton *>(QStringLiteral("closeButton"));
    QVERIFY(submit->isEnabled());
    QVERIFY(close->isEnabled());
    QCOMPARE(m_bench->marksByRow(), marks("v", "v", "v", "v"));
    for (const char *bar : {"eraseFlashPB", "loadFilePB", "uploadPB", "verifyPB"}) {
        auto *progress = window->findChild<QProgressBar *>(QString::fromLatin1(bar));
        // A QProgressBar whose minimum and maximum are both 0 shows a busy animation, so the
        // maximum is checked along with the value.
        QCOMPARE(progress->maximum(), 100);
        QCOMPARE(progress->value(), 100);
    }
}

void TestFirmwareFlasher::flasherCommandLine()
{
    // A flasher that holds still logs its call at once; closing the window ends it.
    m_bench->charger().queueFault(QStringLiteral("hang"));
    m_bench->startFlash(FirmwareTestBench::sampleBundle(), false);
    // startFlash() returns while the process is still coming up. The macro keeps the event loop
    // turning until the call is logged, for at most 20 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_bench->charger().calls().size(), 1, 20000);
    const QList<QJsonObject> calls = m_bench->charger().calls();
    const QStringList expected{"-s", m_bench->charger().devicePath(), "-h", "-V", "-e", "-w", FIRMWARE_IMAGE,
                               "-v", FIRMWARE_IMAGE};
    // The whole list is compared, so the order counts too. The image is passed by bare name, which
    // works because the flasher runs in the data folder, as the next check confirms.
    QCOMPARE(calls.at(0).value(QStringLiteral("args")).toVariant().toStringList(), expected);
    // Canonical paths resolve symbolic links, so two spellings of the same folder compare equal.
    QCOMPARE(QFileInfo(calls.at(0).value(QStringLiteral("cwd")).toString()).canonicalFilePath(),
             QFileInfo(m_bench->charger().dataDir()).canonicalFilePath());
}

void TestFirmwareFlasher::errorPhraseShowsItsBox_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // Where the form shows the failure: the marks by row, and the erase and
    // load bars as value and maximum afterwards.
    QTest::addColumn<QStringList>("marksShown");
    QTest::addColumn<QList<int>>("eraseAndLoadBars");
    const QString flashingError = QStringLiteral("Flashing Error!");
    // Reads as erase value 0 of 100 and load value 0 of 100: both bars empty, and neither left
    // busy.
    const QList<int> emptyErase{0, 100, 0, 100};
    const QStringList none = marks("", "", "", "");
    QTest::newRow("not in bootloader") << "error timeout" << QByteArray("Error1") << flashingError
                                       << "Incorrect COM port or Brenmora is not in Bootloader" << none << emptyErase;
    // The same phrase as in the row before, delivered in pieces; box, tag and marks must not
    // change.
    QTest::newRow("not in bootloader, split") << "split timeout" << QByteArray("Error1") << flashingError
                                              << "Incorrect COM port or Brenmora is not in Bootloader" << none
                                              << emptyErase;
    // The erase was already done when the image turned out to be missing, so its bar is full and
    // the "!" stands at the load. This title has no exclamation mark, unlike the other rows.
    QTest::newRow("image missing") << "error missing-input" << QByteArray("Error2") << "Flashing Error"
                                   << "Firmware file not found!" << marks("v", "!", "", "")
                                   << QList<int>{100, 100, 0, 100};
    QTest::newRow("no device description") << "error device-file" << QByteArray("Error3") << flashingError
                                           << "\"device.txt\" not found! Please reinstall the program." << none
                                           << emptyErase;
    QTest::newRow("port busy") << "error comport" << QByteArray("Error4") << flashingError
                               << "Cannot open COM port. Please try selecting a different one." << none << emptyErase;
    // The three stages before the verify were completed, so they keep their ticks and only the
    // last row shows the failure.
    QTest::newRow("verify failed") << "error verify" << QByteArray("Error5") << flashingError
                                   << "Verification Failed. The firmware file could be corrupted."
                                   << marks("v", "v", "v", "!") << QList<int>{100, 100, 100, 100};
    QTest::newRow("no stx") << "error no-stx" << QByteArray("Error13") << flashingError
                            << "\"no stx char!\" - Known bug. Please try again." << none << emptyErase;
}

void TestFirmwareFlasher::errorPhraseShowsItsBox()
{
    QFETCH(QString, fault);
    QFETCH(QByteArray, tag);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QStringList, marksShown);
    QFETCH(QList<int>, eraseAndLoadBars);
    m_bench->charger().queueFault(fault);
    QSignalSpy flashed(m_bench->window(), &FirmwareTool::BrenmoraFirmwareToolWindow::flashed);
    StdoutCapture output;

    QVERIFY(m_bench->flash(FirmwareTestBench::sampleBundle(), false));

    // Split into lines so that the tag must be a whole line: a plain search for "Error1" would
    // also be satisfied by "Error13".
    QVERIFY(output.text().split('\n').contains(tag));
    QCOMPARE(boxes().size(), 1);
    QCOMPARE(boxes().at(0).title, title);
    QCOMPARE(boxes().at(0).text, text);
    QVERIFY(!m_bench->window()->lastFlashSucceeded());
    // The signal is for successful runs, so a failed one must not send it.
    QCOMPARE(flashed.size(), 0);
    auto *window = m_bench->window();
    QVERIFY(window->findChild<QPushButton *>(QStringLiteral("submitButton"))->isEnabled());
    // Only a run that ends by success or by the watchdog gives "Close" back.
    QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("closeButton"))->isEnabled());
    QCOMPARE(m_bench->marksByRow(), marksShown);
    auto *erase = window->findChild<QProgressBar *>(QStringLiteral("eraseFlashPB"));
    auto *load = window->findChild<QProgressBar *>(QStringLiteral("loadFilePB"));
    // The outer parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    QCOMPARE((QList<int>{erase->value(), erase->maximum(), load->value(), load->maximum()}), eraseAndLoadBars);
}

void TestFirmwareFlasher::flasherThatFailsIsReportedAtOnce_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("crash") << "crash" << "\"vrel.exe\" crashed before the firmware was verified.";
    // No error phrase was read in these rows, so the box reports how the process ended and names
    // the log.
    QTest::newRow("exit code") << "exit 3" << "\"vrel.exe\" ended with exit code 3 before the firmware was verified.";
    // Exit code 0 does not count as success by itself; without the verify phrase the run has
    // failed.
    QTest::newRow("nothing done") << "no-file"
                                  << "\"vrel.exe\" ended with exit code 0 before the firmware was verified.";
    // Only what the flasher itself printed is given as the cause.
    QTest::newRow("exit code, cause named") << "exit 1 verify fail at row address 400"
                                            << "\"vrel.exe\" ended with exit code 1 before the firmware was verified. "
                                               "It said: Verification Failed. The firmware file could be corrupted.";
}

// The watchdog here would wait two minutes: only the flasher's end can report these.
void TestFirmwareFlasher::flasherThatFailsIsReportedAtOnce()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    m_bench->charger().queueFault(fault);

    QVERIFY(m_bench->flash(FirmwareTestBench::sampleBundle(), false));

    QCOMPARE(boxes().size(), 1);
    QCOMPARE(boxes().at(0).title, QStringLiteral("Flashing Error!"));
    // The path holds a part that changes from run to run, so its fixed beginning is checked and
    // the whole is then taken from the flasher.
    QVERIFY(m_bench->window()->flasher()->logPath().startsWith(QStringLiteral("logs/outputlog-")));
    QCOMPARE(boxes().at(0).text, logNamed(reason, m_bench->window()->flasher()->logPath()));
    QVERIFY(!m_bench->window()->lastFlashSucceeded());
    // The erase stage failed: its mark says so and its bar no longer looks busy.
    QCOMPARE(m_bench->marksByRow(), marks("!", "", "", ""));
    QCOMPARE(m_bench->window()->findChild<QProgressBar *>(QStringLiteral("eraseFlashPB"))->maximum(), 100);
    // "Close" is given back here as well, unlike after an error phrase, where it stays disabled.
    for (const char *button : {"submitButton", "closeButton"})
        QVERIFY(m_bench->window()->findChild<QPushButton *>(QString::fromLatin1(button))->isEnabled());
}

void TestFirmwareFlasher::flasherThatCannotStartIsReportedAtOnce()
{
    // The relative name works because the bench made the data folder the current one.
    QVERIFY(QFile::remove(QStringLiteral("vrel.exe")));

    QVERIFY(m_bench->flash(FirmwareTestBench::sampleBundle(), false));

    QCOMPARE(boxes().size(), 1);
    // Only the beginning and the closing advice are compared; the text between them is left open.
    // The full text is printed if the check fails.
    QVERIFY2(boxes().at(0).text.startsWith(QStringLiteral("\"vrel.exe\" could not be started")),
             qPrintable(boxes().at(0).text));
    QVERIFY(boxes().at(0).text.contains(QStringLiteral("Please try reinstalling the program.")));
    QVERIFY(!m_bench->window()->lastFlashSucceeded());
}

void TestFirmwareFlasher::watchdogStopsARunWithoutProgress_data()
{
    QTest::addColumn<QString>("fault");
    // Each row stands still at a different stage, so the stall has to be noticed before the first
    // progress as well as after it.
    QTest::newRow("hang") << "hang";
    QTest::newRow("stall after the erase") << "stall erase";
    QTest::newRow("stall after the load") << "stall load";
    QTest::newRow("stall after the upload") << "stall upload";
}

void TestFirmwareFlasher::watchdogStopsARunWithoutProgress()
{
    QFETCH(QString, fault);
    m_bench->charger().queueFault(fault);
    StdoutCapture output;

    m_bench->startFlash(FirmwareTestBench::sampleBundle(), false);
    // Once the flasher stands still (it logs that first), a short watchdog finds it.
    QTRY_COMPARE_WITH_TIMEOUT(m_bench->charger().calls().size(), 1, 20000);
    QVERIFY(m_bench->window()->flasher()->isRunning());
    // A look every 50 ms for 300 ms without progress. Set any earlier, so short a limit could run
    // out while the process was still being started.
    m_bench->window()->flasher()->setWatchdog(50, 300);
    QVERIFY(m_bench->waitForEnd());

    QVERIFY(output.text().split('\n').contains("Error9"));
    QCOMPARE(boxes().size(), 1);
    QCOMPARE(boxes().at(0).title, QStringLiteral("Unknown Error!"));
    // The run of 19 spaces is part of the box's text and has to match exactly.
    QCOMPARE(boxes().at(0).text,
             QStringLiteral("Please make sure you selected a valid Brenmora firmware file, the correct COM port, "
                            "<br>and it is in bootloader mode.<br><br>")
                 + QString(19, QLatin1Char(' ')) + QStringLiteral("The log file \"")
                 + m_bench->window()->flasher()->logPath() + QStringLiteral("\"<br>will contain more information"));
    QVERIFY(m_bench->window()->flasher()->logPath().startsWith(QStringLiteral("logs/outputlog-")));
    for (const char *button : {"submitButton", "closeButton"})
        QVERIFY(m_bench->window()->findChild<QPushButton *>(QString::fromLatin1(button))->isEnabled());

    // The stopped flasher let go of the port: the next run gets it.
    boxes().clear();
    // The 300 ms limit would otherwise stay in force and could stop the sound run that follows.
    m_bench->window()->flasher()->setWatchdog(FirmwareFlasher::WATCHDOG_TICK_MS, 120000);
    // No fault is queued for this run. The earlier one was used up by the stopped run, so the
    // flash can succeed.
    QVERIFY(m_bench->flash(FirmwareTestBench::sampleBundle(), false));
    QCOMPARE(boxes().size(), 0);
    QVERIFY(m_bench->window()->lastFlashSucceeded());
}

void TestFirmwareFlasher::closingTheWindowEndsTheFlasher()
{
    m_bench->charger().queueFault(QStringLiteral("hang"));
    m_bench->startFlash(FirmwareTestBench::sampleBundle(), false);
    QTRY_COMPARE_WITH_TIMEOUT(m_bench->charger().calls().size(), 1, 20000);
    // A QPointer turns null when its object is destroyed, which is how the test sees the window
    // go.
    QPointer<FirmwareTool::BrenmoraFirmwareToolWindow> open = m_bench->window();
    QVERIFY(open->flasher()->isRunning());

    open->exitProgram();
    // The window may be destroyed on a later turn of the event loop, so this is polled and not
    // checked once.
    QTRY_VERIFY(open.isNull());

    // The port is free again: a new window's run gets it.
    m_bench->openWindow();
    // Goes through the new window, since the bench's pointer was replaced when it was opened.
    QVERIFY(m_bench->flash(FirmwareTestBench::sampleBundle(), false));
    QVERIFY(m_bench->window()->lastFlashSucceeded());
}

void TestFirmwareFlasher::failedUnpackStartsNothing_data()
{
    QTest::addColumn<QString>("bundle");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("reason");
    // No bundle of this name is written, so opening the chosen file fails.
    QTest::newRow("no such file") << "missing.brenmora" << false
                                  << "\"missing.brenmora\" cannot be read, or is not a complete firmware bundle";
    QTest::newRow("no firmware image") << "noimage.brenmora" << true << "\"noimage.brenmora\" holds no firmware image";
    // The keeping description is missed only when the profiles are to be kept, so this row must
    // not overwrite.
    QTest::newRow("no keeping description")
        << "nokeep.brenmora" << false << "\"device_keep_profiles.txt\" could not be put in place as \"device.txt\"";
    QTest::newRow("download broken off in its last section")
        << "cut.brenmora" << true << "\"cut.brenmora\" cannot be read, or is not a complete firmware bundle";
}

void TestFirmwareFlasher::failedUnpackStartsNothing()
{
    QFETCH(QString, bundle);
    QFETCH(bool, overwrite);
    QFETCH(QString, reason);
    const QByteArray description = "BRENMORA\t0\tBrenmora\t0x9C00\t0\t0\t0x400\t512\t384\t4\t2\r\n";
    const QByteArray image = FirmwareTestBench::fileBytes(TestSupport::sourceDataDir() + "/firmware/" + FIRMWARE_IMAGE);
    // The incomplete bundles are written for each row, but a row chooses just one of them. The
    // names in the rows are relative and resolve in the data folder.
    m_bench->writeBundle(QStringLiteral("noimage.brenmora"),
                         {{GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME, description},
                          {GlobalConstants::DEVICE_KEEP_PROFILES_FILE_NAME, description}});
    m_bench->writeBundle(QStringLiteral("nokeep.brenmora"),
                         {{GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME, description},
                          {FIRMWARE_IMAGE, image}});
    const QString cut = m_bench->writeBundle(QStringLiteral("cut.brenmora"),
                                             {{GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME, description},
                                              {GlobalConstants::DEVICE_KEEP_PROFILES_FILE_NAME, description},
                                              {FIRMWARE_IMAGE, image}});
    const QByteArray whole = FirmwareTestBench::fileBytes(cut);
    // Cuts inside the last end marker, so the last section never closes. Sections are sorted by
    // name, which puts the image, "brenmora_fw_1.010.hex", before "device_keep_profiles.txt": the
    // image is whole and a device description is the one broken off.
    QVERIFY(FirmwareTestBench::writeFile(cut, whole.left(whole.lastIndexOf("END FILE"))));
    // Taken after the bundles are written and before the run. A file that does not exist reads as
    // empty, so the later comparison also catches one that was newly created.
    const QByteArray deviceFileBefore = FirmwareTestBench::fileBytes(GlobalConstants::DEVICE_FILE_NAME);
    const QByteArray keepingBefore = FirmwareTestBench::fileBytes(GlobalConstants::DEVICE_KEEP_PROFILES_FILE_NAME);

    // A refused bundle still has to report an end, though no process ran; otherwise this would
    // wait the full 60 s and fail.
    QVERIFY(m_bench->flash(bundle, overwrite));

    QCOMPARE(boxes().size(), 1);
    QCOMPARE(boxes().at(0).title, QStringLiteral("Flashing Error!"));
    QCOMPARE(boxes().at(0).text, QStringLiteral("The firmware file could not be unpacked: ") + reason
                                     + QStringLiteral(". Nothing was flashed. Please choose a valid .brenmora file "
                                                      "and try again."));
    // No logged call means the flasher was never started, and the untouched profile pattern shows
    // that the charger was not erased.
    QVERIFY(m_bench->charger().calls().isEmpty());
    QCOMPARE(m_bench->profileArea(), FirmwareTestBench::storedProfiles());
    // Nothing of a bundle that cannot be read whole is put in place, not even its whole sections.
    if (bundle == QStringLiteral("missing.brenmora") || bundle == QStringLiteral("cut.brenmora")) {
        QCOMPARE(FirmwareTestBench::fileBytes(GlobalConstants::DEVICE_FILE_NAME), deviceFileBefore);
        QCOMPARE(FirmwareTestBench::fileBytes(GlobalConstants::DEVICE_KEEP_PROFILES_FILE_NAME), keepingBefore);
    }
    for (const char *button : {"submitButton", "closeButton"})
        QVERIFY(m_bench->window()->findChild<QPushButton *>(QString::fromLatin1(button))->isEnabled());
}

void TestFirmwareFlasher::logHoldsTheHeaderAndTheWholeOutput()
{
    QVERIFY(m_bench->flash(FirmwareTestBench::sampleBundle(), false));
    const QString logPath = m_bench->window()->flasher()->logPath();
    // Rebuilding the path from its file name shows that the log lies directly in "logs", relative
    // to the data folder, and not in a folder below it.
    QCOMPARE(logPath, QStringLiteral("logs/") + QFileInfo(logPath).fileName());
    // Compared byte for byte, so lost, repeated or converted line ends would show.
    QCOMPARE(FirmwareTestBench::fileBytes(logPath), soundRunLog(logPath));
}

void TestFirmwareFlasher::logOfAFailedRunEndsWithItsErrorPhrase()
{
    m_bench->charger().queueFault(QStringLiteral("error missing-input"));
    QVERIFY(m_bench->flash(FirmwareTestBench::sampleBundle(), false));
    const QByteArray log = FirmwareTestBench::fileBytes(m_bench->window()->flasher()->logPath());
    QVERIFY(log.startsWith("FLASHING BRENMORA FIRMWARE\r\n"));
    // The flasher's first line must follow the header's separator directly, with nothing lost or
    // put in between.
    QVERIFY(log.contains("---------------------\r\n\r\nBootloader Version is 2.10"));
    // trimmed() drops the line end after the phrase, which may or may not have been read before
    // the run was stopped.
    QVERIFY2(log.trimmed().endsWith("failed to find input file " + FIRMWARE_IMAGE.toUtf8()), log.constData());
}

void TestFirmwareFlasher::watchdogKeepsThePartsTiming()
{
    // Written as plain numbers on purpose of the check: compared with the constants themselves, a
    // changed value would pass unnoticed.
    QCOMPARE(FirmwareFlasher::WATCHDOG_TICK_MS, 5000);
    QCOMPARE(FirmwareFlasher::STALL_LIMIT_MS, 3000);
    // Made apart from the bench, whose window gets a patient watchdog, so the timer still has the
    // interval the constructor gave it.
    FirmwareFlasher flasher(nullptr, nullptr);
    auto *watchdog = flasher.findChild<QTimer *>();
    QVERIFY(watchdog);
    QCOMPARE(watchdog->interval(), 5000);
}

// A real upload takes longer than the stall limit; its percentages keep it going.
void TestFirmwareFlasher::progressKeepsASlowUploadAlive()
{
    constexpr int STEP_MS = 400;
    constexpr int PERCENTAGES = 11;
    // 400 ms times 11 is 4400 ms, above the limit of 3000 ms, while a single step stays well below
    // it. Without this the run could pass even if progress did not restart the stall count.
    QVERIFY(STEP_MS * PERCENTAGES > FirmwareFlasher::STALL_LIMIT_MS);
    // Set before the start, because a process takes its environment when it is launched. The old
    // value returns at the end of the scope.
    const ScopedEnvironment slowSteps("BRENMORA_SIM_STEP_MS", QByteArray::number(STEP_MS));
    // The real stall limit with a quick tick: a look every 100 ms leaves little room for a stall
    // to go unseen.
    m_bench->window()->flasher()->setWatchdog(100, FirmwareFlasher::STALL_LIMIT_MS);

    QVERIFY(m_bench->flash(FirmwareTestBench::sampleBundle(), false));

    QCOMPARE(boxes().size(), 0);
    QVERIFY(m_bench->window()->lastFlashSucceeded());
    QCOMPARE(m_bench->charger().state().firmwareVersion(), QStringLiteral("1.010"));
}

void TestFirmwareFlasher::newRunStartsWithoutMarks()
{
    QVERIFY(m_bench->flash(FirmwareTestBench::sampleBundle(), false));
    // Makes sure there are marks to clear, or the empty row at the end would prove nothing.
    QCOMPARE(m_bench->marksByRow(), marks("v", "v", "v", "v"));
    // Queued after the first run, so that it applies to the second.
    m_bench->charger().queueFault(QStringLiteral("hang"));

    m_bench->startFlash(FirmwareTestBench::sampleBundle(), false);
    // The hanging flasher logs its call before it holds still.
    QTRY_VERIFY_WITH_TIMEOUT(!m_bench->charger().calls().isEmpty()
                                 && m_bench->charger().calls().last().value(QStringLiteral("exit")) == "hang",
                             20000);

    QVERIFY(m_bench->window()->flasher()->isRunning());
    // Checked while the second run hangs before its first progress, so ticks seen here could only
    // be left over from the first.
    QCOMPARE(m_bench->marksByRow(), marks("", "", "", ""));
}

void TestFirmwareFlasher::endlessOutputEndsTheRunWithItsBox_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marksShown");
    // The output reached the limit: the box names the log, which is capped.
    QTest::addColumn<bool>("tooMuch");
    const QString tooMuch = QStringLiteral("\"vrel.exe\" printed more than 64 MB, far more than any firmware run, and "
                                           "was stopped before the firmware was verified.");
    // The flood begins in the upload, after the erase and the load were done, so the failure
    // stands in the third row. The junk never completes a stage, so there it stands in the first.
    QTest::newRow("progress without end") << "flood progress" << tooMuch << marks("v", "v", "!", "") << true;
    QTest::newRow("binary junk") << "flood junk" << tooMuch << marks("!", "", "", "") << true;
    // Arriving one byte at a time, the phrase must still be put together. It ends the run long
    // before the limit, with its usual box and without naming the log.
    QTest::newRow("error phrase byte by byte")
        << "drip no-stx" << "\"no stx char!\" - Known bug. Please try again." << marks("", "", "", "") << false;
}

void TestFirmwareFlasher::endlessOutputEndsTheRunWithItsBox()
{
    QFETCH(QString, fault);
    QFETCH(QString, text);
    QFETCH(QStringList, marksShown);
    QFETCH(bool, tooMuch);
    m_bench->charger().queueFault(fault);

    m_bench->startFlash(FirmwareTestBench::sampleBundle(), false);
    // Counted in bytes the window read between turns of its event loop, not
    // in time, which a busy machine stretches.
    const qint64 readBefore = TestSupport::bytesReadByThisThread();
    qint64 readByLastTurn = readBefore;
    qint64 mostReadInATurn = 0;
    // Adds nothing up over turns: it takes the bytes read since the last look, keeps the largest
    // such step and moves the starting point on.
    const auto lookAtTheTurn = [&] {
        const qint64 read = TestSupport::bytesReadByThisThread();
        mostReadInATurn = qMax(mostReadInATurn, read - readByLastTurn);
        readByLastTurn = read;
    };
    auto *flasher = m_bench->window()->flasher()->findChild<QProcess *>();
    QVERIFY(flasher);
    // The process's end is a further point of measurement, so what was read before it is not
    // counted together with what is read afterwards.
    QObject::connect(flasher, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), lookAtTheTurn);
    {
        // The watcher lives for this block alone, which covers the wait and nothing after it.
        const OnEveryTurn look(lookAtTheTurn);
        QVERIFY(m_bench->waitForEnd());
    }
    // The turn that ended the run, with its box.
    lookAtTheTurn();

    const QString logPath = m_bench->window()->flasher()->logPath();
    QCOMPARE(boxes().size(), 1);
    // A run stopped by the limit points to its log; one stopped by a phrase shows the phrase's
    // text alone.
    QCOMPARE(boxes().at(0).text, tooMuch ? logNamed(text, logPath) : text);
    QVERIFY(!m_bench->window()->lastFlashSucceeded());
    QCOMPARE(m_bench->marksByRow(), marksShown);
    QVERIFY(m_bench->window()->findChild<QPushButton *>(QStringLiteral("submitButton"))->isEnabled());
    // The log holds its header and the first and last MiB of the output up to the limit.
    const QByteArray log = FirmwareTestBench::fileBytes(logPath);
    const QByteArray headerEnd = "---------------------\r\n\r\n";
    const int output = log.indexOf(headerEnd) + headerEnd.size();
    // If the separator is missing, indexOf() gives -1 and the sum comes out one below the
    // separator's size, which fails here.
    QVERIFY(output >= headerEnd.size());
    constexpr int MiB = 1 << 20;
    // 64 MiB less the 2 MiB kept is 65011712, so the note reads "[65011712 bytes of output left
    // out]".
    const QByteArray leftOut = "\r\n[" + QByteArray::number(64 * MiB - 2 * MiB) + " bytes of output left out]\r\n";
    // After the header come the first MiB, the note and the last MiB, with nothing more.
    if (tooMuch)
        QCOMPARE(log.size() - output, 2 * MiB + leftOut.size());
    // The note must begin exactly one MiB into the output, which also fixes the length of the part
    // kept before it.
    if (tooMuch)
        QCOMPARE(log.mid(output + MiB, leftOut.size()), leftOut);
    else
        QVERIFY2(endsAtThePhrase(log, "no stx char", "!\r\n"), log.constData());
    // The window kept answering while it read all of it.
    const qint64 taken = tooMuch ? FirmwareFlasher::MOST_OUTPUT_BYTES : log.size() - output;
    // Shows that the counter really saw the output. If it had missed the reading, the small steps
    // checked next would mean nothing.
    QVERIFY(readByLastTurn - readBefore >= taken);
    QVERIFY2(mostReadInATurn <= MOST_READ_PER_TURN, qPrintable(QString::number(mostReadInATurn)));
}

// Standard error is not the flasher's output: one writing to it without end
// fails the run as any other, and leaves the program's memory as it was.
void TestFirmwareFlasher::flasherErrorsWithoutEndTakeNoMemory()
{
    // Shortens how long the simulated flasher may hang, so the test need not wait for the bench's
    // patient watchdog.
    const ScopedEnvironment shortHang("BRENMORA_SIM_HANG_LIMIT_S", "3");
    m_bench->charger().queueFault(QStringLiteral("flood stderr"));
    // The peak is reset before it is read, so memory used by earlier tests does not hide growth in
    // this run.
    PeakMemory::restart();
    const qint64 before = PeakMemory::bytes();

    m_bench->startFlash(FirmwareTestBench::sampleBundle(), false);
    QVERIFY(m_bench->waitForEnd());

    QCOMPARE(boxes().size(), 1);
    QVERIFY(!m_bench->window()->lastFlashSucceeded());
    // The peak is compared and not the present use, so memory taken during the run and released
    // before its end is found too.
    QVERIFY2(PeakMemory::bytes() - before < 32 * 1024 * 1024, qPrintable(QString::number(PeakMemory::bytes() - before)));
}

// A verbose flasher may print far more than the stand-in's few KB: runs of
// 10 MiB of progress each are flashed and verified, one after another in the
// same window, each judged by its own output, in bounded memory, each log
// keeping the run's first and last MiB; a short run after them logs all of its own.
void TestFirmwareFlasher::longProgressRunsSucceedOneAfterAnother()
{
    constexpr qint64 MiB = 1 << 20;
    constexpr int RUNS = 7; // more than the output limit, all together
    // 7 runs of 10 MiB make 70 MiB against a limit of 64. A count carried over from run to run
    // would reach 60 MiB after the sixth and stop the seventh.
    QVERIFY(RUNS * 10 * MiB > FirmwareFlasher::MOST_OUTPUT_BYTES);
    qint64 grown = 0;
    {
        // Held across all the runs, so growth that adds up from one run to the next is measured as
        // well.
        const PeakMemory::HeldOnEveryTurn held;
        for (int run = 0; run < RUNS; ++run) {
            m_bench->charger().queueFault(QStringLiteral("flood progress 10"));
            QVERIFY(m_bench->flash(FirmwareTestBench::sampleBundle(), false));
            // The message may be built even when the check passes, so first() is kept away from an
            // empty list.
            QVERIFY2(boxes().isEmpty(), qPrintable(boxes().isEmpty() ? QString() : boxes().first().text));
            QVERIFY(m_bench->window()->lastFlashSucceeded());
            QCOMPARE(m_bench->marksByRow(), marks("v", "v", "v", "v"));
            const QByteArray log = FirmwareTestBench::fileBytes(m_bench->window()->flasher()->logPath());
            // Each log must open with its own run's first line, which a tail left from the run
            // before would displace.
            QVERIFY(log.contains("---------------------\r\n\r\nBootloader Version is 2.10\n"));
            QVERIFY(log.contains(" bytes of output left out]\r\n"));
            // Two MiB of output are kept; the third leaves room for the header and the note.
            QVERIFY(log.size() < 3 * MiB);
            // The end of the output is the part that tells how the run went, so it must survive
            // the shortening.
            QVERIFY(log.trimmed().endsWith("Verified Flash OK"));
        }
        // Taken inside the block, because the measuring object is gone after it.
        grown = held.mostGrown();
    }
    // Its kept end of the log (up to 2 MiB) and a read, far less than one run's output.
    QVERIFY2(grown < 8 * MiB, qPrintable(QString::number(grown)));

    // A short run after them logs all it printed, from its first line, with nothing left out.
    QVERIFY(m_bench->flash(FirmwareTestBench::sampleBundle(), false));
    const QString logPath = m_bench->window()->flasher()->logPath();
    // The same expected log as for a first run: anything kept from the long runs would make it
    // differ.
    QCOMPARE(FirmwareTestBench::fileBytes(logPath), soundRunLog(logPath));
}

// A flasher that prints the same percentage once a second is never idle;
// the run's deadline ends it with one box, and the window is free again.
void TestFirmwareFlasher::progressWithoutEndIsStoppedAtTheDeadline()
{
    // The window is already open when this is set, so the deadline has to be picked up at the
    // start of the run.
    const ScopedEnvironment deadline(FlasherDeadlines::FIRMWARE_VARIABLE, "4000");
    // Repeated progress keeps the stall watchdog quiet, which leaves the deadline to end the run.
    m_bench->charger().queueFault(QStringLiteral("slow progress"));
    QElapsedTimer seen;
    // Started before the run and read right after it, so the time seen here includes the whole
    // wait that the box speaks of.
    seen.start();

    QVERIFY(m_bench->flash(FirmwareTestBench::sampleBundle(), false));

    const qint64 seenMs = seen.elapsed();
    const QString logPath = m_bench->window()->flasher()->logPath();
    QCOMPARE(boxes().size(), 1);
    const QString after = QStringLiteral("\"vrel.exe\" had not finished after ");
    // A busy machine may end the run somewhat later than 4 s, so the number is taken from the box,
    // checked against the deadline and the time seen, and then put back into the expected text.
    const int waited = TestSupport::secondsNamedAfter(boxes().at(0).text, after);
    QVERIFY2(TestSupport::waitWithin(waited, 4, seenMs), qPrintable(boxes().at(0).text));
    QCOMPARE(boxes().at(0).text,
             logNamed(after + QString::number(waited)
                          + QStringLiteral(" seconds, far longer than a firmware flash takes, and was stopped before "
                                           "the firmware was verified."),
                      logPath));
    QVERIFY(!m_bench->window()->lastFlashSucceeded());
    // The erase and the load were done and the upload was still going on, so the upload carries
    // the failure.
    QCOMPARE(m_bench->marksByRow(), marks("v", "v", "!", ""));
    for (const char *button : {"submitButton", "closeButton"})
        QVERIFY(m_bench->window()->findChild<QPushButton *>(QString::fromLatin1(button))->isEnabled());
    const QByteArray log = FirmwareTestBench::fileBytes(logPath);
    QVERIFY(log.startsWith("FLASHING BRENMORA FIRMWARE\r\n"));
    // The percentage directly after the loaded line shows that the run got into the upload before
    // it was stopped.
    QVERIFY(log.contains("hex file loaded\nFlash Write Progress  5%"));
    // Kept in a QPointer because the click may destroy the window. An enabled button is not proof
    // enough; it must also close the window.
    QPointer<FirmwareTool::BrenmoraFirmwareToolWindow> open = m_bench->window();
    open->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
    QTRY_VERIFY(open.isNull());
}

// Supplies main() with the application object that widgets need. The include after it brings in
// the meta-object code, which is needed because the class is declared in a source file.
QTEST_MAIN(TestFirmwareFlasher)
#include "tst_firmwareflasher.moc"
