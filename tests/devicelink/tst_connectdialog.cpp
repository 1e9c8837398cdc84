/*
 * Runs the connect dialog against a simulated charger: its form, its port list and what happens
 * when a read fails, is tried again or is cut short. Pressing the button starts a read through the
 * flasher; a success closes the dialog and fills the profile list, a failure shows one box.
 * Answering that box with Cancel closes the dialog, while OK keeps it open for another try, so
 * tests choose the answer before they start. An empty port list, the message about it and the
 * disabled button go together, but the button also stays disabled while a read runs.
 */
#include "LinkBench.h"
#include "DownloadProfiles.h"
#include "LinkMessages.h"
#include "OwnMethods.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QPointer>
#include <QProgressBar>
#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>

using namespace LinkTests;

namespace {


// Looked up by object name, so renaming the box in the form gives null here.
QComboBox *ports(QWidget *dialog)
{
    return dialog->findChild<QComboBox *>(QStringLiteral("comPortsDropdown"));
}

QStringList portRows(QWidget *dialog)
{
    QStringList rows;
    for (int row = 0; row < ports(dialog)->count(); ++row)
        rows << ports(dialog)->itemText(row);
    return rows;
}

// The machine's own serial ports are unplugged too, so that what the list
// shows does not depend on the ports of the machine the test runs on.
void unplugMachinePorts(ConnectDialog *dialog)
{
    dialog->onDevicesDisconnected(Platform::systemPorts());
}

// Fills in the name alone, which is enough for the dialog to find the port in its list.
QextPortInfo portOf(const SimulatedCharger &charger)
{
    QextPortInfo port;
    port.portName = charger.portName();
    return port;
}

const QString noPort = QStringLiteral("No COM Port available!");

// What the charger's port and flasher are like before the user presses Connect.
enum Setup { faultOnly, deviceFileMissing, portBusy, notInBootloader, hanging };

} // namespace

// The connect dialog: its form, the port list kept by the watcher, and every
// way a connect attempt can fail against the simulated charger.
class TestConnectDialog : public QObject
{
    Q_OBJECT

private slots:
    void signalsAndSlotsInTheirOrder();
    void formAsBuilt();
    void portListFollowsTheCable();
    void noPortMessageFollowsTheListThroughARead();
    void failedConnectShowsOneBox_data();
    void failedConnectShowsOneBox();
    void tryAgainAfterAFailure();
    void closingDuringTheReadEndsIt();
};

// Order counts as well as content, so moving or renaming a signal or slot fails this test.
void TestConnectDialog::signalsAndSlotsInTheirOrder()
{
    QCOMPARE(ownMethods(ConnectDialog::staticMetaObject),
             (QByteArrayList{"settingsRead()", "COMPortChosen(QString)", "settingsWrite(bool)", "on_okButtonPressed()",
                             "connectSuccess()", "connectFail()", "onDevicesConnected(QList<QextPortInfo>)",
                             "onDevicesDisconnected(QList<QextPortInfo>)"}));
}

void TestConnectDialog::formAsBuilt()
{
    LinkBench bench;
    bench.letDialogsRun();
    bench.link.on_connectButtonPressed();
    ConnectDialog *dialog = bench.openDialog<ConnectDialog>();
    QVERIFY(dialog);

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Connect"));
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    // Equal minimum and maximum sizes: the user cannot resize the dialog.
    QCOMPARE(dialog->minimumSize(), QSize(353, 236));
    QCOMPARE(dialog->maximumSize(), QSize(353, 236));
    QCOMPARE(LinkBench::label(dialog, "dialogTitleLabel"), QStringLiteral("Connect to Brenmora"));
    QCOMPARE(LinkBench::label(dialog, "dropdownLabel"), QStringLiteral("Choose a COM Port:"));
    QCOMPARE(LinkBench::label(dialog, "statusLabel"), QStringLiteral("Stopped"));
    QCOMPARE(LinkBench::label(dialog, "errorMessage"), QString());
    QCOMPARE(dialog->findChild<QProgressBar *>(QStringLiteral("progressBar"))->value(), 0);
    QCOMPARE(LinkBench::button(dialog)->text(), QStringLiteral("Connect"));
    QCOMPARE(LinkBench::button(dialog)->focusPolicy(), Qt::NoFocus);
    QCOMPARE(ports(dialog)->currentIndex(), 0);
    // Asks for COM7 among the rows and not for an exact list, as the machine may have ports of its
    // own.
    QVERIFY(portRows(dialog).contains(QStringLiteral("COM7")));
}

void TestConnectDialog::portListFollowsTheCable()
{
    LinkBench bench;
    // Detached before the dialog is built, so that COM7 is not in the list it starts with.
    bench.charger.detach();
    ConnectDialog *dialog = new ConnectDialog(&bench.window);
    dialog->show();
    QVERIFY(!portRows(dialog).contains(QStringLiteral("COM7")));
    unplugMachinePorts(dialog);
    QVERIFY(portRows(dialog).isEmpty());
    // With no row left, the message appears and the button is disabled.
    QCOMPARE(LinkBench::label(dialog, "errorMessage"), noPort);
    QVERIFY(!LinkBench::button(dialog)->isEnabled());

    QVERIFY(bench.charger.attach());
    // Nothing is called on the dialog here; its watcher has to notice the port while the event
    // loop runs.
    QTRY_VERIFY_WITH_TIMEOUT(portRows(dialog).contains(QStringLiteral("COM7")), RUN_LIMIT_MS);
    // Listed once, not again with each later poll.
    QCOMPARE(portRows(dialog).count(QStringLiteral("COM7")), 1);
    QVERIFY(LinkBench::button(dialog)->isEnabled());
    QCOMPARE(LinkBench::label(dialog, "errorMessage"), QString());
    // An empty list has no current row (-1), so the first port to arrive must become the selected
    // one.
    QCOMPARE(ports(dialog)->currentIndex(), 0);

    unplugMachinePorts(dialog);
    bench.charger.detach();
    QTRY_VERIFY_WITH_TIMEOUT(!portRows(dialog).contains(QStringLiteral("COM7")), RUN_LIMIT_MS);
    QVERIFY(portRows(dialog).isEmpty());
    QCOMPARE(LinkBench::label(dialog, "errorMessage"), noPort);
    QVERIFY(!LinkBench::button(dialog)->isEnabled());
    dialog->close();
}

// The cable is pulled and plugged in again while a read runs, and the read then fails.
void TestConnectDialog::noPortMessageFollowsTheListThroughARead()
{
    LinkBench bench;
    QVERIFY(bench.seedCharger(Charger(), threeProfiles()));
    // The hang keeps the read going while the list changes; the 2 second time-out then makes it
    // fail.
    bench.charger.queueFault(QStringLiteral("hang"));
    ShortFlasherTimeout shortTimeout(std::chrono::seconds(2));
    // OK keeps the dialog open after the failure, so its labels and button can still be checked.
    bench.dialogs.answerBoxes({QStringLiteral("OK")});
    bench.letDialogsRun();
    bench.link.on_connectButtonPressed();
    ConnectDialog *dialog = bench.openDialog<ConnectDialog>();
    QVERIFY(dialog);
    // Starts the read without a click and returns true once it is under way.
    QVERIFY(dialog->connectToPort(bench.charger.portName()));

    unplugMachinePorts(dialog);
    // The slots are called directly, so the list changes at once, without waiting for a poll.
    dialog->onDevicesDisconnected({portOf(bench.charger)});
    QCOMPARE(LinkBench::label(dialog, "errorMessage"), noPort);
    dialog->onDevicesConnected({portOf(bench.charger)});
    QVERIFY(portRows(dialog).contains(bench.charger.portName()));
    QCOMPARE(LinkBench::label(dialog, "errorMessage"), QString());
    // The read still runs: no second one may start.
    QVERIFY(!LinkBench::button(dialog)->isEnabled());

    QTRY_COMPARE_WITH_TIMEOUT(bench.dialogs.boxes.size(), 1, RUN_LIMIT_MS);
    QCOMPARE(LinkBench::label(dialog, "statusLabel"), QStringLiteral("Failed!"));
    // The port is back in the list, so the failure must not bring the old message with it.
    QCOMPARE(LinkBench::label(dialog, "errorMessage"), QString());
    // With the read over and a port listed, the button can be used again.
    QVERIFY(LinkBench::button(dialog)->isEnabled());
    dialog->close();
}

void TestConnectDialog::failedConnectShowsOneBox_data()
{
    // Held as int, because the enum is not registered as a type that test data can carry.
    QTest::addColumn<int>("setup");
    QTest::addColumn<QString>("fault");

    QTest::newRow("exit code 1") << int(faultOnly) << "exit 1";
    QTest::newRow("crash") << int(faultOnly) << "crash";
    QTest::newRow("device file error") << int(faultOnly) << "error device-file";
    QTest::newRow("comport error") << int(faultOnly) << "error comport";
    QTest::newRow("bootloader timeout") << int(faultOnly) << "error timeout";
    QTest::newRow("bootloader timeout in two writes") << int(faultOnly) << "split timeout";
    // An empty fault queues nothing: in this row and the next two, the surroundings make the
    // flasher fail.
    QTest::newRow("device file missing") << int(deviceFileMissing) << QString();
    QTest::newRow("port busy") << int(portBusy) << QString();
    QTest::newRow("charger not in bootloader mode") << int(notInBootloader) << QString();
    QTest::newRow("hang") << int(hanging) << "hang";
}

void TestConnectDialog::failedConnectShowsOneBox()
{
    QFETCH(int, setup);
    QFETCH(QString, fault);
    LinkBench bench;
    QVERIFY(bench.seedCharger(Charger(), threeProfiles()));
    // An entry with an unsaved mark, there to show that a failed connect does not touch the list.
    bench.addEntries({{QStringLiteral("Lithium"), QStringLiteral("Kept**"), 0, false}});
    const QByteArray memoryBefore = bench.profileArea();
    if (!fault.isEmpty())
        bench.charger.queueFault(fault);
    if (setup == deviceFileMissing)
        QVERIFY(QFile::remove(QStringLiteral("device.txt")));
    // Opened just for the busy row, and kept to the end of the test so that the port is taken
    // during the whole run.
    QSerialPort holder(bench.charger.portPath());
    if (setup == portBusy)
        QVERIFY(holder.open(QIODevice::ReadWrite));
    if (setup == notInBootloader) {
        ChargerState state = bench.charger.state();
        state.setBootloaderMode(false);
    }
    std::unique_ptr<ShortFlasherTimeout> shortTimeout;
    if (setup == hanging)
        shortTimeout = std::make_unique<ShortFlasherTimeout>(std::chrono::seconds(5));
    QSignalSpy read(&bench.link, &UploadDownloadManager::settingsRead);
    // Cancel makes the dialog close after the failure, which is what the wait below looks for.
    bench.dialogs.answerBoxes({QStringLiteral("Cancel")});

    QElapsedTimer seen;
    seen.start();

    bench.letDialogsRun();
    bench.link.on_connectButtonPressed();
    ConnectDialog *dialog = bench.openDialog<ConnectDialog>();
    QVERIFY(dialog);
    // On this dialog settingsWrite reports the failed connect. The spy keeps its record after the
    // dialog is deleted, so it can be read at the end.
    QSignalSpy failed(dialog, &ConnectDialog::settingsWrite);
    LinkBench::button(dialog)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.openDialog<ConnectDialog>(), RUN_LIMIT_MS);
    const qint64 seenMs = seen.elapsed();

    QCOMPARE(bench.dialogs.boxes.size(), 1);
    const DialogSeam::MessageBoxRecord box = bench.dialogs.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Failed!"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QStringList({"OK", "Cancel"}));
    // The closing advice is the same for all the rows; what differs is the start of the text,
    // checked next.
    QVERIFY(box.text.endsWith(QStringLiteral(
        "<p>If this is a reoccurring issue, turn off the Brenmora fully and double check every cable connection. "
        "Once all the cables are fully connected, turn on the Brenmora and then enter bootloader mode.</p>")));
    const QString noAnswer = QStringLiteral("<p>The transfer got no answer for ");
    // A hang names the seconds waited, which must fit the 5 second time-out and the time really
    // seen. The other failures point to the choice of port instead.
    if (setup == hanging)
        QVERIFY2(box.text.startsWith(noAnswer)
                     && TestSupport::waitWithin(TestSupport::secondsNamedAfter(box.text, noAnswer), 5, seenMs),
                 qPrintable(box.text));
    else
        QVERIFY(box.text.startsWith(QStringLiteral("<p>Please make sure to select the correct COM port")));
    QCOMPARE(failed.size(), 1);
    // No settings were passed on, so the list and the charger's memory have to be as before.
    QVERIFY(read.isEmpty());
    QCOMPARE(bench.titles(), QStringList({"Kept**"}));
    QCOMPARE(bench.profileArea(), memoryBefore);
}

void TestConnectDialog::tryAgainAfterAFailure()
{
    LinkBench bench;
    QVERIFY(bench.seedCharger(Charger(), threeProfiles()));
    // One fault for one call: the second click finds the queue empty and reads normally.
    bench.charger.queueFault(QStringLiteral("exit 1"));
    bench.dialogs.answerBoxes({QStringLiteral("OK")});
    QSignalSpy chosen(&bench.link, &UploadDownloadManager::settingsRead);

    bench.letDialogsRun();
    bench.link.on_connectButtonPressed();
    ConnectDialog *dialog = bench.openDialog<ConnectDialog>();
    QVERIFY(dialog);
    LinkBench::button(dialog)->click();
    QTRY_COMPARE_WITH_TIMEOUT(bench.dialogs.boxes.size(), 1, RUN_LIMIT_MS);
    QVERIFY(dialog->isVisible());
    QCOMPARE(LinkBench::label(dialog, "statusLabel"), QStringLiteral("Failed!"));
    // The new text tells the user that the same button repeats the read.
    QCOMPARE(LinkBench::button(dialog)->text(), QStringLiteral("Try Again"));
    QVERIFY(LinkBench::button(dialog)->isEnabled());

    LinkBench::button(dialog)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.openDialog<ConnectDialog>(), RUN_LIMIT_MS);
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Slow NiMH", "Car battery"}));
    // Still the box of the first attempt; the second needed none.
    QCOMPARE(bench.dialogs.boxes.size(), 1);
}

void TestConnectDialog::closingDuringTheReadEndsIt()
{
    LinkBench bench;
    QVERIFY(bench.seedCharger(Charger(), threeProfiles()));
    const int callsBefore = bench.flasherCalls();
    bench.charger.queueFault(QStringLiteral("hang"));

    bench.letDialogsRun();
    bench.link.on_connectButtonPressed();
    ConnectDialog *dialog = bench.openDialog<ConnectDialog>();
    QVERIFY(dialog);
    LinkBench::button(dialog)->click();
    // Waits for the flasher to start, so that the run exists when it is looked up below.
    QTRY_COMPARE_WITH_TIMEOUT(bench.flasherCalls(), callsBefore + 1, RUN_LIMIT_MS);
    QCOMPARE(bench.charger.calls().last().value("exit").toString(), QStringLiteral("hang"));
    // The run belongs to the main window; its end reaches nobody once the dialog is gone.
    QPointer<UploadDownload::DownloadProfiles> run = bench.window.findChild<UploadDownload::DownloadProfiles *>();
    QVERIFY(run);
    int ended = 0;
    // Starts with a value other than the expected none, so that none can only come from the
    // handler.
    UploadDownload::FlasherStop stopped = UploadDownload::FlasherStop::noProgress;
    // The connection has no tie to the dialog, so it still works after the dialog is gone.
    QObject::connect(run, &UploadDownload::DownloadProfiles::errorDownloading, [&] {
        ++ended;
        stopped = run->stopped();
    });
    QVERIFY(dialog->close());
    QTRY_VERIFY(!bench.openDialog<ConnectDialog>());

    // The hanging flasher was ended at once, well before its time-out, and the port is free again.
    QTRY_COMPARE_WITH_TIMEOUT(ended, 1, RUN_LIMIT_MS);
    // A time-out would have left another value here: it was the closing that ended the run.
    QCOMPARE(stopped, UploadDownload::FlasherStop::none);
    // The run went once it had ended, and its process with it.
    QTRY_VERIFY(!run);
    QVERIFY(!bench.window.findChild<QProcess *>());
    // A complete connect on the same port, which would fail if the ended flasher still held it.
    bench.connectCharger();
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Slow NiMH", "Car battery"}));
    // Closing on purpose is no failure, so the user is shown no box.
    QVERIFY(bench.dialogs.boxes.isEmpty());
}

QTEST_MAIN(TestConnectDialog)
#include "tst_connectdialog.moc"
