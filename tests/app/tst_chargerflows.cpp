// Whole user flows through one main window against the simulated charger on a
// pseudo-terminal, with the real stand-in flasher as "vrel.exe": connect, read,
// edit, Save Data, the new-profile wizard, a failed write and the disconnect.
// What the charger holds afterwards is read back through the flasher and
// decoded with the program's own image reader.
#include "BundleFixtures.h"
#include "ChargerImage.h"
#include "ChargerSession.h"
#include "EditorTestData.h"

#include "BrenmoraFirmwareToolWindow.h"
#include "FirmwareFlasher.h"
#include "FlasherDeadlines.h"
#include "FlasherRun.h"
#include "FlasherRunLog.h"
#include "Generator.h"
#include "GlobalValues.h"
#include "LoopbackHttpServer.h"
#include "MainWindow.h"
#include "OwnTerminal.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ScopedEnvironment.h"
#include "TestSupport.h"
#include "UpdateInformation.h"
#include "UpdateServerSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using EditorTestData::clickBox;
using EditorTestData::typeInto;

namespace {

// The demo's profiles after editScooterAndKeyBeep(), the edit not yet on the charger.
const QStringList markedTitles{QStringLiteral("E-Bike 36V"), QStringLiteral("Scooter 52V**"), QStringLiteral("Golf Cart"),
                               QStringLiteral("Drill Pack")};
// The same once on the charger.
const QStringList savedTitles{QStringLiteral("E-Bike 36V"), QStringLiteral("Scooter 52V"), QStringLiteral("Golf Cart"),
                              QStringLiteral("Drill Pack")};
const QStringList demoTitles{QStringLiteral("E-Bike 36V"), QStringLiteral("Scooter 48V"), QStringLiteral("Golf Cart"),
                             QStringLiteral("Drill Pack")};
// A check for new firmware and its download on 127.0.0.1, from the menu to the closed dialog.
constexpr int DOWNLOAD_LIMIT_MS = 60000;

QString valueOf(ProfileSettings *profile, const QString &name)
{
    return profile->structSettings->getSetting(name)->valueString();
}

} // namespace

class tst_ChargerFlows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editedProfileReachesTheCharger();
    void wizardProfileReachesTheCharger();
    void failedWriteKeepsTheMarks_data();
    void failedWriteKeepsTheMarks();
    void deviceSettingsSave_data();
    void deviceSettingsSave();
    void erasedChargerKeepsTheList_data();
    void erasedChargerKeepsTheList();
    void erasedChargerIdentityRefusesAnother();
    void disconnectResetsTheCharger();
    void disconnectSendsTheResetFrame();
    void flashFromTheMainWindowResetsTheCharger();
    void readFreesTheProfilesItReplaced();
    void cancelledEditWritesTheFlagsShown_data();
    void cancelledEditWritesTheFlagsShown();
    void movedProfileKeepsItsMarkUntilWritten();
    void bundleReloadWhileConnectedEndsTheConnection();

private:
    // Edits "Scooter 48V" into "Scooter 52V" through its widgets.
    void editScooter();
    // Changes a device setting through its widget.
    void changeKeyBeep();
    void editScooterAndKeyBeep();
    void connectAndEdit();

    std::unique_ptr<ChargerSession> session;
};

void tst_ChargerFlows::init()
{
    session = std::make_unique<ChargerSession>();
    QVERIFY2(session->problem().isEmpty(), qPrintable(session->problem()));
}

void tst_ChargerFlows::cleanup()
{
    session.reset();
}

void tst_ChargerFlows::editScooterAndKeyBeep()
{
    editScooter();
    if (!QTest::currentTestFailed())
        changeKeyBeep();
}

void tst_ChargerFlows::editScooter()
{
    session->showProfile(QStringLiteral("Scooter 48V"));
    QWidget *pane = session->widget("containerScroll");
    session->button("editProfileButton")->click();
    auto *name = qobject_cast<QLineEdit *>(session->widget("profileSettingsName"));
    QVERIFY(name->isEnabled());
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Scooter 52V"));
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(typeInto(pane, QStringLiteral("bulk_I"), QStringLiteral("2.5")));
    QVERIFY(typeInto(pane, QStringLiteral("nominal_full_V"), QStringLiteral("44.4")));
    // Leaving edit mode saves the edit into the list.
    session->button("editProfileButton")->click();
    QCOMPARE(session->titles(), (QStringList{QStringLiteral("E-Bike 36V"), QStringLiteral("Scooter 52V**"),
                                             QStringLiteral("Golf Cart"), QStringLiteral("Drill Pack")}));
}

void tst_ChargerFlows::changeKeyBeep()
{
    session->button("viewDeviceSettings")->click();
    QVERIFY(clickBox(session->widget("unitSettingsDisplay"), QStringLiteral("key_beep")));
    QCOMPARE(session->deviceSettingsMarks(), (QStringList{"Device Settings*", "Save Settings to Brenmora*", "View Device Settings*"}));
}

void tst_ChargerFlows::connectAndEdit()
{
    QVERIFY(session->connectCharger());
    editScooterAndKeyBeep();
}

void tst_ChargerFlows::editedProfileReachesTheCharger()
{
    QVERIFY(session->connectCharger());
    QVERIFY(session->readCharger());
    QCOMPARE(session->titles(), demoTitles);
    editScooterAndKeyBeep();
    if (QTest::currentTestFailed())
        return;

    QVERIFY(session->saveData());
    QCOMPARE(session->titles(), (QStringList{QStringLiteral("E-Bike 36V"), QStringLiteral("Scooter 52V"),
                                             QStringLiteral("Golf Cart"), QStringLiteral("Drill Pack")}));
    QCOMPARE(session->deviceSettingsMarks(), (QStringList{"Device Settings", "Save to Brenmora", "View Device Settings"}));
    QVERIFY(session->boxes().isEmpty());

    ChargerImage charger(session->readChargerImage());
    QCOMPARE(charger.code, ImportProfiles::ImportCode::success);
    QCOMPARE(charger.titles(), (QStringList{QStringLiteral("E-Bike 36V"), QStringLiteral("Scooter 52V"),
                                            QStringLiteral("Golf Cart"), QStringLiteral("Drill Pack")}));
    ProfileSettings *scooter = charger.profileTitled(QStringLiteral("Scooter 52V"));
    QCOMPARE(valueOf(scooter, QStringLiteral("bulk_I")).toDouble(), 2.5);
    QCOMPARE(valueOf(scooter, QStringLiteral("nominal_full_V")).toDouble(), 44.4);
    QCOMPARE(valueOf(scooter, QStringLiteral("description")), QStringLiteral("Folding scooter"));
    // What was not edited is as the charger held it.
    ProfileSettings *bike = charger.profileTitled(QStringLiteral("E-Bike 36V"));
    QCOMPARE(valueOf(bike, QStringLiteral("bulk_I")).toDouble(), 4.0);
    QCOMPARE(valueOf(bike, QStringLiteral("defaultprofile")), QStringLiteral("true"));
    QCOMPARE(charger.deviceSetting(QStringLiteral("key_beep")), QStringLiteral("false"));
    QCOMPARE(charger.deviceSetting(QStringLiteral("brightness")).toDouble(), 80.0);
}

void tst_ChargerFlows::wizardProfileReachesTheCharger()
{
    QVERIFY(session->connectCharger());
    session->answerDialog([](QDialog &wizard) {
        for (QPushButton *chemistry : wizard.findChild<QWidget *>(QStringLiteral("setChem"))->findChildren<QPushButton *>()) {
            if (chemistry->text() == QLatin1String("Nickel"))
                chemistry->click();
        }
        typeInto(&wizard, QStringLiteral("title"), QStringLiteral("Camera Pack"));
        typeInto(&wizard, QStringLiteral("description"), QStringLiteral("Six cells"));
        typeInto(&wizard, QStringLiteral("bulk_I"), QStringLiteral("0.8"));
        wizard.findChild<QPushButton *>(QStringLiteral("finishButton"))->click();
        return DialogSeam::letItRun;
    });
    session->button("addProfileButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(session->titles().size(), 5, ChargerSession::RUN_LIMIT_MS);
    QCOMPARE(session->titles().last(), QStringLiteral("Camera Pack"));

    QVERIFY(session->saveData());
    QCOMPARE(session->titles(), demoTitles + QStringList{QStringLiteral("Camera Pack")});

    ChargerImage charger(session->readChargerImage());
    QCOMPARE(charger.code, ImportProfiles::ImportCode::success);
    QCOMPARE(charger.titles(), demoTitles + QStringList{QStringLiteral("Camera Pack")});
    ProfileSettings *made = charger.profileTitled(QStringLiteral("Camera Pack"));
    QCOMPARE(made->structSettings->getDescriptiveName(), QStringLiteral("Nickel"));
    QCOMPARE(valueOf(made, QStringLiteral("description")), QStringLiteral("Six cells"));
    QCOMPARE(valueOf(made, QStringLiteral("bulk_I")).toDouble(), 0.8);
    // Numbered after the charger's own four.
    QCOMPARE(valueOf(made, QStringLiteral("profile_id")).toInt(), 4);
}

// What the charger holds after a failed write.
enum Memory { keepsOld, isErased, holdsOther };

const QString mayBeErased = QStringLiteral("<p><strong>The profile memory of the Brenmora may have been erased.");
const QString notHeld = QStringLiteral("<p><strong>The Brenmora does not hold your profile list:</strong>");
const QString bootloaderHelp = QStringLiteral("<p>Please make sure to select the correct COM port");
const QString flooded = QStringLiteral("<p>The flasher printed far more than a transfer does and was stopped.</p>");

QByteArray erasedMemory(int size)
{
    return QByteArray::fromHex("FFFFFF00").repeated(size / 4);
}

// The charger's profile memory after a write, against the memory before it.
void checkMemory(int memory, const QByteArray &before, const QByteArray &now)
{
    switch (memory) {
    case keepsOld:
        QCOMPARE(now, before);
        break;
    case isErased:
        QCOMPARE(now, erasedMemory(before.size()));
        break;
    default:
        QVERIFY(now != before);
        QVERIFY(now != erasedMemory(before.size()));
        break;
    }
}

void tst_ChargerFlows::failedWriteKeepsTheMarks_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("boxStart");
    QTest::addColumn<int>("memory");

    QTest::newRow("charger refuses the erase") << QStringList{"none", "exit 1"} << mayBeErased << int(keepsOld);
    QTest::newRow("charger detached") << QStringList{"detached"} << bootloaderHelp << int(keepsOld);
    QTest::newRow("write run exits 0 without writing") << QStringList{"none", "none", "no-file"} << notHeld
                                                        << int(isErased);
    QTest::newRow("read-back differs") << QStringList{"none", "none", "garble"} << notHeld << int(holdsOther);
    QTest::newRow("read-back fails") << QStringList{"none", "none", "none", "exit 1"} << mayBeErased
                                     << int(holdsOther);
    QTest::newRow("write run prints without end")
        << QStringList{"none", "none", "repeat no stx char! retrying"} << mayBeErased << int(isErased);
    QTest::newRow("write run prints a new line a second without end")
        << QStringList{"none", "none", "tick retry"} << mayBeErased << int(isErased);
}

// Save Data fails in every way the charger can fail it: one box, the charger
// still connected with Save Data ready, every mark and edit kept; pressing
// Save Data again, as the box says, puts the list on the charger.
void tst_ChargerFlows::failedWriteKeepsTheMarks()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, boxStart);
    QFETCH(int, memory);
    connectAndEdit();
    if (QTest::currentTestFailed())
        return;
    const QByteArray before = session->profileMemory();

    // Set short here, as the program reads it: a run that never ends is stopped at its deadline.
    const bool endless = faults.last().startsWith(QLatin1String("tick"));
    const ScopedEnvironment deadline(FlasherDeadlines::PROFILE_AREA_VARIABLE, endless ? "4000" : "");
    const bool detached = faults == QStringList{"detached"};
    if (detached) {
        session->charger().detach();
    } else {
        for (const QString &fault : faults)
            session->charger().queueFault(fault);
    }
    QElapsedTimer seen;
    seen.start();
    QVERIFY(!session->saveData());
    const qint64 seenMs = seen.elapsed();

    QCOMPARE(session->boxes().size(), 1);
    QCOMPARE(session->boxes().first().title, QStringLiteral("Failed!"));
    QVERIFY2(session->boxes().first().text.startsWith(boxStart), qPrintable(session->boxes().first().text));
    const bool floods = faults.last().startsWith(QLatin1String("repeat"));
    QCOMPARE(session->boxes().first().text.contains(flooded), floods);
    QVERIFY(session->looksConnected());
    QCOMPARE(session->titles(), markedTitles);
    QCOMPARE(session->deviceSettingsMarks(),
             (QStringList{"Device Settings*", "Save Settings to Brenmora*", "View Device Settings*"}));
    QCOMPARE(valueOf(session->listedProfile(QStringLiteral("Scooter 52V")), QStringLiteral("bulk_I")).toDouble(), 2.5);
    checkMemory(memory, before, session->profileMemory());
    if (QTest::currentTestFailed())
        return;
    // A flooding flasher leaves a bounded log that keeps how the run began and ended.
    QFile log(UploadDownload::flasherLogFileName());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray logText = log.readAll();
    QVERIFY(logText.size() < 3 * UploadDownload::FlasherRunLog::keptBytes);
    QCOMPARE(logText.contains("bytes of output left out"), floods);
    if (floods) {
        QVERIFY(logText.right(100).contains("no stx char! retrying\n"));
        // Stopped at its limit of 8 MiB, with no more than the pipe held on top.
        const QRegularExpressionMatch leftOut =
            QRegularExpression(QStringLiteral("\\[(\\d+) bytes of output left out\\]")).match(QString::fromLatin1(logText));
        const qint64 printed = leftOut.captured(1).toLongLong() + 2 * UploadDownload::FlasherRunLog::keptBytes;
        QVERIFY2(printed > (8 << 20) && printed < (9 << 20), qPrintable(QString::number(printed)));
    }
    if (endless)
        QVERIFY(TestSupport::waitWithin(TestSupport::secondsNamedAfter(session->boxes().first().text,
                                                                       QStringLiteral("The transfer had not ended after ")),
                                        4, seenMs));

    // As the box says: Save Data again.
    if (detached)
        QVERIFY(session->charger().attach());
    QVERIFY(session->saveData());
    QCOMPARE(session->boxes().size(), 1);
    QCOMPARE(session->titles(), (QStringList{QStringLiteral("E-Bike 36V"), QStringLiteral("Scooter 52V"),
                                             QStringLiteral("Golf Cart"), QStringLiteral("Drill Pack")}));
    ChargerImage charger(session->readChargerImage());
    QCOMPARE(charger.code, ImportProfiles::ImportCode::success);
    QCOMPARE(valueOf(charger.profileTitled(QStringLiteral("Scooter 52V")), QStringLiteral("bulk_I")).toDouble(), 2.5);
    QCOMPARE(charger.deviceSetting(QStringLiteral("key_beep")), QStringLiteral("false"));
}

void tst_ChargerFlows::deviceSettingsSave_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("boxStart");
    QTest::addColumn<int>("memory");

    QTest::newRow("written and read back") << QStringList() << QString() << int(holdsOther);
    QTest::newRow("write run exits 0 without writing") << QStringList{"none", "none", "no-file"} << notHeld
                                                        << int(isErased);
    QTest::newRow("erase refused") << QStringList{"none", "exit 1"} << mayBeErased << int(keepsOld);
    QTest::newRow("another charger") << QStringList{"swap"} << QString() << int(keepsOld);
}

// The device settings go to the charger only after the charger was read and
// found to be the one connected, and count only once read back; a failure
// keeps the charger connected and every mark.
void tst_ChargerFlows::deviceSettingsSave()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, boxStart);
    QFETCH(int, memory);
    connectAndEdit();
    if (QTest::currentTestFailed())
        return;
    const bool swapped = faults == QStringList{"swap"};
    if (swapped) {
        QVERIFY(session->swapCharger(QStringLiteral("DEMO-0002")));
    } else {
        for (const QString &fault : faults)
            session->charger().queueFault(fault);
    }
    const QByteArray before = session->profileMemory();

    const bool saved = session->saveDeviceSettings();

    QCOMPARE(saved, faults.isEmpty());
    QCOMPARE(session->boxes().size(), boxStart.isEmpty() ? 0 : 1);
    if (!boxStart.isEmpty())
        QVERIFY2(session->boxes().first().text.startsWith(boxStart), qPrintable(session->boxes().first().text));
    // The profiles written are the charger's own, so the edited one keeps its mark in every case.
    QCOMPARE(session->titles(), markedTitles);
    QCOMPARE(session->deviceSettingsMarks().first(),
             saved ? QStringLiteral("Device Settings") : QStringLiteral("Device Settings*"));
    // Another charger is refused and the link dropped; any other failure leaves Save Data ready.
    QCOMPARE(session->looksConnected(), !swapped);
    checkMemory(memory, before, session->profileMemory());
    if (saved) {
        ChargerImage charger(session->readChargerImage());
        QCOMPARE(charger.code, ImportProfiles::ImportCode::success);
        QCOMPARE(charger.titles(), demoTitles);
        QCOMPARE(charger.deviceSetting(QStringLiteral("key_beep")), QStringLiteral("false"));
    }
}

// A charger whose profile memory was erased never empties the list: known
// from a read earlier in this run, also through a disconnect, it stays
// connected for Save Data to write the list back with its identity.
void tst_ChargerFlows::erasedChargerKeepsTheList_data()
{
    QTest::addColumn<bool>("failedWrite");
    QTest::addColumn<QStringList>("titlesAtConnect");

    QTest::newRow("erased by a failed write") << true << markedTitles;
    QTest::newRow("erased while disconnected") << false << savedTitles;
}

void tst_ChargerFlows::erasedChargerKeepsTheList()
{
    QFETCH(bool, failedWrite);
    QFETCH(QStringList, titlesAtConnect);
    const QStringList firstIdentity = ChargerImage(session->readChargerImage()).identity();
    connectAndEdit();
    if (QTest::currentTestFailed())
        return;
    int boxes = 0;
    if (failedWrite) {
        session->charger().queueFault(QStringLiteral("none"));
        session->charger().queueFault(QStringLiteral("none"));
        session->charger().queueFault(QStringLiteral("no-file"));
        QVERIFY(!session->saveData());
        QCOMPARE(session->profileMemory(), erasedMemory(session->profileMemory().size()));
        // Read in the same connection; it first asks before it may replace the marked list.
        session->answerBoxes({QStringLiteral("Discard")});
        QVERIFY(session->readCharger());
        boxes = 3;
        QCOMPARE(session->boxTitles(1), (QStringList{QStringLiteral("Discard Unsaved Changes?"),
                                                     QStringLiteral("No Profiles on the Brenmora")}));
        QVERIFY(session->boxes().last().text.contains(QStringLiteral("press Save Data to write it back")));
        QVERIFY(session->looksConnected());
        QCOMPARE(session->titles(), markedTitles);
    }

    // Connected again later in this run, the charger is known from the first read.
    session->toolAction(QStringLiteral("Disconnect"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(session->charger().state().resetCount(), 1, ChargerSession::RUN_LIMIT_MS);
    QVERIFY(session->eraseProfileMemory());
    const QByteArray erased = session->profileMemory();
    // The user puts it into bootloader mode again.
    session->charger().state().setBootloaderMode(true);
    QCOMPARE(session->titles(), titlesAtConnect);
    // The edits not on the charger went through the disconnect, so Connect first asks.
    session->answerBoxes({QStringLiteral("Discard")});
    ++boxes;
    QVERIFY(session->tryConnect());
    QCOMPARE(session->boxes().size(), boxes + 1);
    QCOMPARE(session->boxes().last().title, QStringLiteral("No Profiles on the Brenmora"));
    QVERIFY2(session->boxes().last().text.contains(QStringLiteral("press Save Data to write it back")),
             qPrintable(session->boxes().last().text));
    QVERIFY(session->looksConnected());
    QCOMPARE(session->titles(), titlesAtConnect);
    const auto *generator = session->window()->findChild<HParser::Generator *>();
    QVERIFY(!generator->isMasterFile());
    const QString keyBeepShown = generator->getGlobalSettings()->getSetting(QStringLiteral("key_beep"))->valueString();
    // A device-settings edit not yet taken as read goes through the disconnect and the connect.
    if (!failedWrite)
        QCOMPARE(keyBeepShown, QStringLiteral("false"));
    QCOMPARE(session->profileMemory(), erased);

    QVERIFY(session->saveData());
    QCOMPARE(session->boxes().size(), boxes + 1);
    QCOMPARE(session->titles(), savedTitles);
    const QByteArray restored = session->profileMemory();
    {
        ChargerImage charger(session->readChargerImage());
        QCOMPARE(charger.code, ImportProfiles::ImportCode::success);
        QCOMPARE(charger.titles(), savedTitles);
        QCOMPARE(valueOf(charger.profileTitled(QStringLiteral("Scooter 52V")), QStringLiteral("bulk_I")).toDouble(),
                 2.5);
        QCOMPARE(charger.deviceSetting(QStringLiteral("key_beep")), keyBeepShown);
        QCOMPARE(charger.identity(), firstIdentity);
    }
    // A Save Data of the charger as read from it now writes the very same.
    QVERIFY(session->saveData());
    QCOMPARE(session->profileMemory(), restored);
}

// The identity put back is checked as one read: another charger, swapped in
// after the erased one was connected, is refused and keeps its memory.
void tst_ChargerFlows::erasedChargerIdentityRefusesAnother()
{
    QVERIFY(session->connectCharger());
    session->toolAction(QStringLiteral("Disconnect"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(session->charger().state().resetCount(), 1, ChargerSession::RUN_LIMIT_MS);
    QVERIFY(session->eraseProfileMemory());
    session->charger().state().setBootloaderMode(true);
    QVERIFY(session->tryConnect());
    QVERIFY(session->looksConnected());

    QVERIFY(session->swapCharger(QStringLiteral("DEMO-0002")));
    const QByteArray other = session->profileMemory();
    QVERIFY(!session->saveData());
    QCOMPARE(session->profileMemory(), other);
    QVERIFY(!session->looksConnected());
    QCOMPARE(session->boxes().size(), 1);
}

void tst_ChargerFlows::disconnectResetsTheCharger()
{
    QVERIFY(session->connectCharger());
    QVERIFY(session->charger().state().bootloaderMode());
    QCOMPARE(session->charger().state().resetCount(), 0);

    session->toolAction(QStringLiteral("Disconnect"))->trigger();

    // The simulated charger takes exactly the reset frame off its port.
    QTRY_COMPARE_WITH_TIMEOUT(session->charger().state().resetCount(), 1, ChargerSession::RUN_LIMIT_MS);
    QVERIFY(!session->charger().state().bootloaderMode());
    QVERIFY(session->toolAction(QStringLiteral("Connect"))->isEnabled());
    QVERIFY(!session->toolAction(QStringLiteral("Save Data"))->isEnabled());
    QVERIFY(session->boxes().isEmpty());
}

// The frame itself, read off the line: the charger's port is a terminal of the
// test's own by the time the user disconnects.
void tst_ChargerFlows::disconnectSendsTheResetFrame()
{
    QVERIFY(session->connectCharger());
    session->charger().detach();
    OwnTerminal terminal(session->charger().portName());
    QVERIFY(terminal.isValid());
    ObservedLine observed;

    std::thread watcher = watchForFrame(terminal, observed);
    session->toolAction(QStringLiteral("Disconnect"))->trigger();
    watcher.join();

    QCOMPARE(observed.speed.load(), (unsigned int)B38400);
    QCOMPARE(observed.bytes.toHex(' '), QByteArray("55 55 00 00 00 04"));
    QVERIFY(session->toolAction(QStringLiteral("Connect"))->isEnabled());
    QVERIFY(session->boxes().isEmpty());
}

void tst_ChargerFlows::flashFromTheMainWindowResetsTheCharger()
{
    QVERIFY(session->connectCharger());
    const QByteArray profiles = session->profileMemory();
    QSignalSpy reparsed(session->window()->settingsGenerator(), &HParser::Generator::masterVQFileLoaded);

    session->window()->findChild<QAction *>(QStringLiteral("actionFlashFirmware"))->trigger();
    auto *tool = session->window()->findChild<FirmwareTool::BrenmoraFirmwareToolWindow *>();
    QVERIFY(tool);
    QVERIFY(QTest::qWaitForWindowExposed(tool));
    QSignalSpy ended(tool->flasher(), &FirmwareTool::FirmwareFlasher::flashEnded);
    session->answerFileDialogs({TestSupport::buildDataDir() + QStringLiteral("/v1.010.brenmora")});
    tool->findChild<QPushButton *>(QStringLiteral("selectFileButton"))->click();
    auto *ports = tool->findChild<QComboBox *>(QStringLiteral("comPortsDropdown"));
    ports->setCurrentIndex(ports->findText(session->charger().portName()));
    QVERIFY(!tool->findChild<QCheckBox *>(QStringLiteral("deleteProfilesCB"))->isChecked());
    tool->findChild<QPushButton *>(QStringLiteral("submitButton"))->click();

    QVERIFY(ended.wait(ChargerSession::RUN_LIMIT_MS));
    QCOMPARE(ended.first().first().toBool(), true);
    QCOMPARE(session->charger().state().firmwareVersion(), QStringLiteral("1.010"));
    // The reset after the flash took the charger out of its bootloader.
    QTRY_COMPARE_WITH_TIMEOUT(session->charger().state().resetCount(), 1, ChargerSession::RUN_LIMIT_MS);
    QVERIFY(!session->charger().state().bootloaderMode());
    // The stored profiles were kept, and the window left the connected look.
    QCOMPARE(session->profileMemory(), profiles);
    QVERIFY(session->toolAction(QStringLiteral("Connect"))->isEnabled());
    // The bundle reload and the disconnect each load the master structure: no more.
    QCOMPARE(reparsed.count(), 2);
    QVERIFY(session->boxes().isEmpty());
    tool->close();
}


// Every read replaces the list; the profiles of the replaced one, the one the
// settings pane showed included, are freed rather than kept for the window's life.
void tst_ChargerFlows::readFreesTheProfilesItReplaced()
{
    QVERIFY(session->connectCharger());
    QVERIFY(session->readCharger());
    QCOMPARE(session->titles(), demoTitles);
    session->showProfile(QStringLiteral("Scooter 48V"));
    QList<QPointer<HParser::StructSettings>> replaced;
    for (const QString &title : demoTitles)
        replaced << session->listedProfile(title)->structSettings;

    QVERIFY(session->readCharger());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(session->titles(), demoTitles);
    for (int index = 0; index < replaced.size(); ++index)
        QVERIFY2(replaced.at(index).isNull(), qPrintable(demoTitles.at(index)));
    for (const QString &title : demoTitles)
        QVERIFY(session->listedProfile(title)->structSettings);
}

void tst_ChargerFlows::cancelledEditWritesTheFlagsShown_data()
{
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("madeDefault");
    QTest::newRow("edited profile made default") << "Scooter 48V" << "Scooter 48V";
    QTest::newRow("default profile edited, another made default") << "E-Bike 36V" << "Golf Cart";
}

// Flags changed while editing, then Cancel: the charger gets the flags the list shows.
void tst_ChargerFlows::cancelledEditWritesTheFlagsShown()
{
    QFETCH(QString, edited);
    QFETCH(QString, madeDefault);
    QVERIFY(session->connectCharger());
    session->showProfile(edited);
    session->button("editProfileButton")->click();
    QVERIFY(typeInto(session->widget("containerScroll"), QStringLiteral("bulk_I"), QStringLiteral("2.5")));
    const auto entries = [this] {
        return ProfileNameListWidget::entriesOf(session->window()->findChild<QListWidget *>(QStringLiteral("profileNamesList")));
    };
    for (ProfileName *entry : entries()) {
        if (entry->getProfileSettings() == session->listedProfile(madeDefault))
            QTest::mouseClick(entry->findChild<QPushButton *>(QStringLiteral("defaultProfileButton")), Qt::LeftButton);
    }
    session->button("cancelChangesButton")->click();
    QVERIFY(session->listedProfile(madeDefault)->structSettings->getSetting(QStringLiteral("defaultprofile"))->boolValue());
    QVERIFY(session->saveData());

    ChargerImage charger(session->readChargerImage());
    QCOMPARE(charger.code, ImportProfiles::ImportCode::success);
    QCOMPARE(charger.titles(), demoTitles);
    int defaults = 0;
    for (const ListedProfile &written : charger.list) {
        const QString title = valueOf(written.profile, QStringLiteral("title"));
        const ProfileName *shown = nullptr;
        for (const ProfileName *entry : entries())
            shown = entry->getTitle() == title ? entry : shown;
        QVERIFY2(shown, qPrintable(title));
        QCOMPARE(written.active, shown->findChild<QPushButton *>(QStringLiteral("activeProfileButton"))->toolTip()
                                     == QLatin1String("Active"));
        QCOMPARE(written.isDefault, shown->findChild<QPushButton *>(QStringLiteral("defaultProfileButton"))->toolTip()
                                        == QLatin1String("Default"));
        QCOMPARE(written.isDefault, title == madeDefault);
        defaults += written.isDefault ? 1 : 0;
        // The cancelled edit itself did not reach the charger.
        QVERIFY(valueOf(written.profile, QStringLiteral("bulk_I")).toDouble() != 2.5);
    }
    QCOMPARE(defaults, 1);
}

void tst_ChargerFlows::movedProfileKeepsItsMarkUntilWritten()
{
    QVERIFY(session->connectCharger());
    editScooter();
    if (QTest::currentTestFailed())
        return;
    session->button("profileNameUpButton")->click();
    QCOMPARE(session->titles(), (QStringList{QStringLiteral("Scooter 52V**"), QStringLiteral("E-Bike 36V"),
                                             QStringLiteral("Golf Cart"), QStringLiteral("Drill Pack")}));
    // Shown again and edited further, it is still judged against what was read.
    session->showProfile(QStringLiteral("Golf Cart"));
    session->showProfile(QStringLiteral("Scooter 52V**"));
    session->button("editProfileButton")->click();
    QVERIFY(typeInto(session->widget("containerScroll"), QStringLiteral("bulk_I"), QStringLiteral("2.6")));
    session->button("editProfileButton")->click();
    QCOMPARE(session->titles().first(), QStringLiteral("Scooter 52V**"));
    QVERIFY(session->saveData());
    QCOMPARE(session->titles(), (QStringList{QStringLiteral("Scooter 52V"), QStringLiteral("E-Bike 36V"),
                                             QStringLiteral("Golf Cart"), QStringLiteral("Drill Pack")}));
}

// A bundle downloaded while connected: the window leaves the connected look and
// says to connect again; a new connection reads the charger under the new structure.
void tst_ChargerFlows::bundleReloadWhileConnectedEndsTheConnection()
{
    QVERIFY(session->connectCharger());
    editScooter();
    if (QTest::currentTestFailed())
        return;
    LoopbackHttpServer server;
    QVERIFY(server.listen());
    server.answer(UpdateInformation::INFO_PATH, UpdateInformation::document(server, "1.300", "1.101"));
    server.answer(UpdateInformation::BUNDLE_PATH, BundleFixtures::sampleWithHeader("1.300", "1.100"));
    // Put back however the test ends; a server that misbehaves ends the check
    // in its error well within this test's own limit.
    const ScopedEnvironment host(UpdateServerSettings::HOST_VARIABLE, server.host().toUtf8());
    const ScopedEnvironment silence(UpdateServerSettings::TIMEOUT_VARIABLE, QByteArray::number(DOWNLOAD_LIMIT_MS / 6));
    const ScopedEnvironment deadline(UpdateServerSettings::DEADLINE_VARIABLE, QByteArray::number(DOWNLOAD_LIMIT_MS / 3));
    QPointer<QDialog> checker;
    session->answerDialog([&checker](QDialog &dialog) {
        checker = &dialog;
        return DialogSeam::letItRun;
    });
    const QByteArray memory = session->profileMemory();
    // Loading the bundle ends the connection: the unsaved edit is asked about before the download.
    session->answerBoxes({QStringLiteral("Discard")});

    const QDeadlineTimer limit(DOWNLOAD_LIMIT_MS);
    session->window()->findChild<QAction *>(QStringLiteral("actionCheckNewFirmware"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(checker, int(limit.remainingTime()));
    auto *mainButton = checker->findChild<QPushButton *>(QStringLiteral("mainButton"));
    QTRY_COMPARE_WITH_TIMEOUT(mainButton->text(), QStringLiteral("Close"), int(limit.remainingTime()));
    // In the order things happened: the download, then the connection its bundle ended.
    QCOMPARE(session->boxTitles(),
             (QStringList{"Discard Unsaved Changes?", "New Firmware!", "Brenmora Disconnected"}));
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QStringLiteral("1.300"));
    QVERIFY(session->toolAction(QStringLiteral("Connect"))->isEnabled());
    QVERIFY(!session->toolAction(QStringLiteral("Save Data"))->isEnabled());
    QVERIFY(!session->window()->findChild<QAction *>(QStringLiteral("actionWriteProfiles"))->isEnabled());
    // The edit is still the user's, and still not on the charger.
    QCOMPARE(session->titles().at(1), QStringLiteral("Scooter 52V**"));
    QCOMPARE(session->profileMemory(), memory);
    mainButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!checker, int(limit.remainingTime()));

    session->answerBoxes({QStringLiteral("Discard")});
    QVERIFY(session->connectCharger());
    QCOMPARE(session->titles(), demoTitles);
    QVERIFY(session->saveData());
    QCOMPARE(session->boxTitles(), (QStringList{"Discard Unsaved Changes?", "New Firmware!", "Brenmora Disconnected",
                                                "Discard Unsaved Changes?"}));
}

QTEST_MAIN(tst_ChargerFlows)
#include "tst_chargerflows.moc"
