/*
 * Runs the communication dialog against a simulated charger and checks what the user is told, what
 * the profile memory holds and which titles keep their marks. A Save Data makes up to four flasher
 * calls in a fixed order: first read, erase, write and read-back. The tests queue one fault per
 * call, with "none" letting a call through, and so choose the step that goes wrong. Faults have to
 * be queued after the charger is connected, as connecting uses the flasher too. Up to the erase
 * the dialog may be closed and nothing is lost; from then on closing is refused and a failure
 * warns that the memory may be erased.
 */
#include "FlasherDeadlines.h"
#include "LinkBench.h"
#include "LinkMessages.h"
#include "OwnMethods.h"
#include "ScopedEnvironment.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

using namespace LinkTests;

namespace {


// What the charger's profile memory holds after a failed Save Data.
enum Memory { keepsOld, holdsNew, isErased };

// Just the start of the box text, compared with startsWith(), since the reason for the failure
// follows it.
const QString mayBeErased = QStringLiteral("<p><strong>The profile memory of the Brenmora may have been erased.");

// Takes the first argument of each recorded signal, so one comparison covers both how often it
// came and with what: a single settingsWrite(true) gives {true}.
QList<bool> boolsOf(const QSignalSpy &spy)
{
    QList<bool> values;
    for (const QList<QVariant> &arguments : spy)
        values << arguments.at(0).toBool();
    return values;
}

// Connects to a charger of three profiles and edits the second, as a user
// does before Save Data.
void connectAndEdit(LinkBench &bench)
{
    // A failing QVERIFY leaves this helper only; the calling test goes on with the failure
    // recorded.
    QVERIFY(bench.seedCharger(Charger(), threeProfiles()));
    bench.connectCharger();
    // The setting gets the plain title and the list the same title with "**". A test can then tell
    // a save that cleared the mark, "Edited NiMH", from one that left it, "Edited NiMH**".
    bench.entry(1)->getProfileSettings()->structSettings->getSetting(QStringLiteral("title"))->setStringValue(
        QStringLiteral("Edited NiMH"));
    bench.entry(1)->setTitle(QStringLiteral("Edited NiMH**"));
}

} // namespace

// The communication dialog in its modes, and every way Save Data can fail or
// be interrupted against the simulated charger.
class TestCommunicationDialog : public QObject
{
    Q_OBJECT

private slots:
    void signalsAndSlotsInTheirOrder();
    void modes_data();
    void modes();
    void failedSaveDataShowsOneBox_data();
    void failedSaveDataShowsOneBox();
    void saveDataWritesAnErasedChargerAgain();
    void closingIsRefusedWhileWriting();
    void closingDuringTheFirstReadWritesNothing();
    void writeThatNeverEndsIsStoppedAtItsDeadline();
};

// Order counts as well as content, so moving or renaming a signal or slot fails this test.
void TestCommunicationDialog::signalsAndSlotsInTheirOrder()
{
    QCOMPARE(ownMethods(CommunicationDialog::staticMetaObject),
             (QByteArrayList{"settingsRead()", "settingsWrite(bool)", "write()", "readSuccess()", "readFail()",
                             "writeSuccess()", "writeFail()"}));
}

void TestCommunicationDialog::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("okShown");
    QTest::addColumn<bool>("starts");
    // Reading is the one mode that hides the button.
    QTest::newRow("0 read") << 0 << "Reading from Brenmora" << false << true;
    QTest::newRow("1 settings") << 1 << "Writing Settings" << true << true;
    QTest::newRow("2 write") << 2 << "Writing" << true << true;
    QTest::newRow("3 save") << 3 << "Writing to Brenmora" << true << true;
    // A number the dialog has no mode for: it still shows itself with the button, but start() has
    // to refuse.
    QTest::newRow("4 unknown") << 4 << "Title" << true << false;
}

void TestCommunicationDialog::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(bool, okShown);
    QFETCH(bool, starts);
    QWidget window;
    // No port: a run started here only fails, which is not what this looks at.
    auto *dialog = new CommunicationDialog(&window, mode);
    // Nothing here calls show(), so the constructor has to do it.
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Progress"));
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(LinkBench::label(dialog, "title"), title);
    QCOMPARE(LinkBench::button(dialog)->isVisible(), okShown);
    QCOMPARE(LinkBench::label(dialog, "status"), QStringLiteral("Working..."));
    // Checked for the unknown mode alone, where start() must return false instead of beginning a
    // run.
    if (!starts)
        QVERIFY(!dialog->start());
    // The dialog was never closed, so WA_DeleteOnClose has not freed it. Should a check above fail
    // first, the window frees it as its parent.
    delete dialog;
}

void TestCommunicationDialog::failedSaveDataShowsOneBox_data()
{
    // The faults are used up in call order, so {"none", "none", "exit 3"} passes the first read
    // and the erase and fails the write.
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("hangs");
    // True from the erase on, whatever really became of the memory.
    QTest::addColumn<bool>("toldMayBeErased");
    // Held as int, because the enum is not registered as a type that test data can carry.
    QTest::addColumn<int>("memory");

    QTest::newRow("first read fails") << QStringList{"exit 1"} << false << false << int(keepsOld);
    QTest::newRow("first read crashes") << QStringList{"crash"} << false << false << int(keepsOld);
    QTest::newRow("first read writes no image") << QStringList{"no-file"} << false << false << int(keepsOld);
    QTest::newRow("first read hangs") << QStringList{"hang"} << true << false << int(keepsOld);
    QTest::newRow("first read prints once and hangs") << QStringList{"stall version"} << true << false
                                                      << int(keepsOld);
    // The simulated erase fails before it touches the memory, so the old profiles are still there.
    // The dialog cannot know that, hence a warning that says "may".
    QTest::newRow("erase fails") << QStringList{"none", "exit 1"} << false << true << int(keepsOld);
    QTest::newRow("erase hangs") << QStringList{"none", "hang"} << true << true << int(keepsOld);
    // The dialog cannot be closed while it erases: only the watchdog gets the user out.
    QTest::newRow("erase prints once and hangs") << QStringList{"none", "stall version"} << true << true
                                                 << int(keepsOld);
    QTest::newRow("write fails after the erase") << QStringList{"none", "none", "exit 3"} << false << true
                                                 << int(isErased);
    QTest::newRow("write crashes after the erase") << QStringList{"none", "none", "crash"} << false << true
                                                   << int(isErased);
    QTest::newRow("write hangs after the erase") << QStringList{"none", "none", "hang"} << true << true
                                                 << int(isErased);
    // The new profiles did arrive, but without the read-back nothing confirms it, so the user gets
    // the same warning and the marks stay.
    QTest::newRow("read-back fails") << QStringList{"none", "none", "none", "exit 1"} << false << true
                                     << int(holdsNew);
}

void TestCommunicationDialog::failedSaveDataShowsOneBox()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, hangs);
    QFETCH(bool, toldMayBeErased);
    QFETCH(int, memory);
    LinkBench bench;
    connectAndEdit(bench);
    // Taken after connecting and before the save, as the image that a harmless failure has to
    // leave behind.
    const QByteArray oldMemory = bench.profileArea();
    // Queued only now: connectAndEdit() runs the flasher itself and would have used up the first
    // fault.
    for (const QString &fault : faults)
        bench.charger.queueFault(fault);
    // A pointer, so that the 5 second time-out applies to the hanging rows alone and lasts until
    // the test ends.
    std::unique_ptr<ShortFlasherTimeout> shortTimeout;
    if (hangs)
        shortTimeout = std::make_unique<ShortFlasherTimeout>(std::chrono::seconds(5));
    QSignalSpy writtenSpy(&bench.link, &UploadDownloadManager::settingsWrite);
    QSignalSpy failedSpy(&bench.link, &UploadDownloadManager::writeFailed);
    QElapsedTimer seen;
    // Started before the button press, so the time measured covers the whole wait that the box can
    // name.
    seen.start();

    bench.letDialogsRun();
    bench.link.on_writeButtonPressed();
    // The press returns with the dialog already open and the run still going; the wait below lets
    // it proceed.
    QVERIFY(bench.openDialog<CommunicationDialog>());
    QTRY_VERIFY_WITH_TIMEOUT(!bench.openDialog<CommunicationDialog>(), RUN_LIMIT_MS);
    const qint64 seenMs = seen.elapsed();

    QCOMPARE(bench.dialogs.boxes.size(), 1);
    const DialogSeam::MessageBoxRecord box = bench.dialogs.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Failed!"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QStringList({"OK"}));
    QCOMPARE(box.text.startsWith(mayBeErased), toldMayBeErased);
    const int noAnswerFor = TestSupport::secondsNamedAfter(box.text, QStringLiteral("got no answer for "));
    // For a hang, the seconds named in the box are held against the 5 second time-out and the time
    // really seen. For the other faults the sentence must be missing, which gives a negative
    // number.
    QVERIFY2(hangs ? TestSupport::waitWithin(noAnswerFor, 5, seenMs) : noAnswerFor < 0, qPrintable(box.text));
    // The link stays for Save Data to be pressed again.
    QVERIFY(writtenSpy.isEmpty());
    QCOMPARE(failedSpy.size(), 1);
    switch (memory) {
    case keepsOld:
        QCOMPARE(bench.profileArea(), oldMemory);
        break;
    case isErased:
        QCOMPARE(bench.profileArea(), erasedImage());
        break;
    // Stands for holdsNew. The new image is not compared byte by byte, just shown to be neither
    // the old one nor an erased one.
    default:
        QVERIFY(bench.profileArea() != oldMemory);
        QVERIFY(bench.profileArea() != erasedImage());
        break;
    }
    // Only a write that was read back clears the marks; the list stays as it was.
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Edited NiMH**", "Car battery"}));
}

void TestCommunicationDialog::saveDataWritesAnErasedChargerAgain()
{
    LinkBench bench;
    connectAndEdit(bench);
    // The first read and the erase pass and the write fails, which leaves the memory erased for
    // the second attempt.
    bench.charger.queueFault(QStringLiteral("none"));
    bench.charger.queueFault(QStringLiteral("none"));
    bench.charger.queueFault(QStringLiteral("exit 1"));
    bench.letDialogsRun();
    bench.link.on_writeButtonPressed();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.openDialog<CommunicationDialog>(), RUN_LIMIT_MS);
    QCOMPARE(bench.profileArea(), erasedImage());
    // Created after the failed attempt, so it records the second one alone.
    QSignalSpy written(&bench.link, &UploadDownloadManager::settingsWrite);

    // As the failure box says: Save Data again.
    bench.letDialogsRun();
    bench.link.on_writeButtonPressed();
    CommunicationDialog *dialog = bench.openDialog<CommunicationDialog>();
    QVERIFY(dialog);
    // After a success the dialog stays open with its status until the button is clicked; after a
    // failure it goes by itself.
    QTRY_COMPARE_WITH_TIMEOUT(LinkBench::label(dialog, "status"), QStringLiteral("Success!"), RUN_LIMIT_MS);

    QCOMPARE(boolsOf(written), QList<bool>({true}));
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Edited NiMH", "Car battery"}));
    // Still the one box of the first attempt; the second added none.
    QCOMPARE(bench.dialogs.boxes.size(), 1);
    QVERIFY(bench.profileArea() != erasedImage());
    LinkBench::button(dialog)->click();
}

void TestCommunicationDialog::closingIsRefusedWhileWriting()
{
    LinkBench bench;
    connectAndEdit(bench);
    const QByteArray oldMemory = bench.profileArea();
    const int callsBefore = bench.flasherCalls();
    bench.charger.queueFault(QStringLiteral("none"));
    // The second call is the erase, the first step that closing must not interrupt.
    bench.charger.queueFault(QStringLiteral("hang"));
    ShortFlasherTimeout shortTimeout(std::chrono::seconds(5));

    bench.letDialogsRun();
    bench.link.on_writeButtonPressed();
    CommunicationDialog *dialog = bench.openDialog<CommunicationDialog>();
    QVERIFY(dialog);
    // Waits until the erase has been started. Closing any earlier would meet the first read, where
    // it is allowed.
    QTRY_COMPARE_WITH_TIMEOUT(bench.flasherCalls(), callsBefore + 2, RUN_LIMIT_MS);
    QCOMPARE(bench.charger.calls().last().value("exit").toString(), QStringLiteral("hang"));

    // Closing the window and pressing Escape reach the dialog by different ways, so both are
    // tried.
    QVERIFY(!dialog->close());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    // The refusal is a note inside the dialog and not a box, which would add to the one box
    // expected later.
    QCOMPARE(LinkBench::label(dialog, "errorMessage"), UploadDownload::LinkMessages::waitForWriteNote());
    QVERIFY(bench.dialogs.boxes.isEmpty());

    // The hanging erase is ended by its time-out, and the user hears what it means.
    QTRY_VERIFY_WITH_TIMEOUT(!bench.openDialog<CommunicationDialog>(), RUN_LIMIT_MS);
    QCOMPARE(bench.dialogs.boxes.size(), 1);
    QVERIFY(bench.dialogs.boxes.first().text.startsWith(mayBeErased));
    QCOMPARE(bench.profileArea(), oldMemory);
}

void TestCommunicationDialog::closingDuringTheFirstReadWritesNothing()
{
    LinkBench bench;
    connectAndEdit(bench);
    const QByteArray oldMemory = bench.profileArea();
    const int callsBefore = bench.flasherCalls();
    // No time-out is shortened here, so it is the closing that has to end the hanging read.
    bench.charger.queueFault(QStringLiteral("hang"));
    QSignalSpy written(&bench.link, &UploadDownloadManager::settingsWrite);

    bench.letDialogsRun();
    bench.link.on_writeButtonPressed();
    CommunicationDialog *dialog = bench.openDialog<CommunicationDialog>();
    QVERIFY(dialog);
    QTRY_COMPARE_WITH_TIMEOUT(bench.flasherCalls(), callsBefore + 1, RUN_LIMIT_MS);
    QVERIFY(dialog->close());
    // WA_DeleteOnClose deletes through the event loop, so the dialog is not gone the moment
    // close() returns.
    QTRY_VERIFY(!bench.openDialog<CommunicationDialog>());

    QVERIFY(written.isEmpty());
    QVERIFY(bench.dialogs.boxes.isEmpty());
    // One call in all: the erase was never started.
    QCOMPARE(bench.flasherCalls(), callsBefore + 1);
    QCOMPARE(bench.profileArea(), oldMemory);
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Edited NiMH**", "Car battery"}));
}

// A flasher printing a new line a second during the write never looks stuck,
// yet the run ends at its deadline: one box that says how long was waited,
// the list and its marks kept, the log on disk, and the dialog gone.
void TestCommunicationDialog::writeThatNeverEndsIsStoppedAtItsDeadline()
{
    LinkBench bench;
    connectAndEdit(bench);
    const int callsBefore = bench.flasherCalls();
    for (const char *fault : {"none", "none", "tick retry"})
        bench.charger.queueFault(QString::fromLatin1(fault));
    // In force before the run starts. It is the 4 second limit that the box text is checked
    // against below.
    const ScopedEnvironment deadline(FlasherDeadlines::PROFILE_AREA_VARIABLE, "4000");
    QSignalSpy failedSpy(&bench.link, &UploadDownloadManager::writeFailed);
    QElapsedTimer seen;
    seen.start();

    bench.letDialogsRun();
    bench.link.on_writeButtonPressed();
    CommunicationDialog *dialog = bench.openDialog<CommunicationDialog>();
    QVERIFY(dialog);
    // The third call is the write, the one that keeps printing.
    QTRY_COMPARE_WITH_TIMEOUT(bench.flasherCalls(), callsBefore + 3, RUN_LIMIT_MS);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());

    QTRY_VERIFY_WITH_TIMEOUT(!bench.openDialog<CommunicationDialog>(), RUN_LIMIT_MS);
    const qint64 seenMs = seen.elapsed();
    QCOMPARE(bench.dialogs.boxes.size(), 1);
    const QString text = bench.dialogs.boxes.first().text;
    QVERIFY2(text.startsWith(mayBeErased), qPrintable(text));
    // Another sentence than the "got no answer" of a silent flasher: this run did print, but went
    // on for too long.
    QVERIFY2(TestSupport::waitWithin(
                 TestSupport::secondsNamedAfter(text, QStringLiteral("The transfer had not ended after ")), 4, seenMs),
             qPrintable(text));
    QCOMPARE(failedSpy.size(), 1);
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Edited NiMH**", "Car battery"}));
    QFile log(UploadDownload::flasherLogFileName());
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The leading line break makes "retry 1" start a line, and both lines must follow each other
    // without a gap.
    QVERIFY(log.readAll().contains("\nretry 1\nretry 2\n"));
}

QTEST_MAIN(TestCommunicationDialog)
#include "tst_communicationdialog.moc"
