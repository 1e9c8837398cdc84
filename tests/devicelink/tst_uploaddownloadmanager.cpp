/*
 * Drives UploadDownloadManager through its dialogs against a simulated charger and checks the
 * signals, message boxes, profile list and charger memory that result. Each test seeds the charger
 * with profiles, mostly connects once, and then presses a button as a user would. Saving is a
 * chain of four flasher runs: read and compare, erase, write, read back. A refusal or a failed
 * import has to leave both the user's list and the charger as they were. Spies and call counts are
 * taken after the connect where only the later step is to be judged.
 */
#include "LinkBench.h"
#include "ImportStatusBoxes.h"
#include "OwnMethods.h"
#include "UpdateServerSettings.h"

#include <QSignalSpy>
#include <QtTest>

using namespace LinkTests;
using DialogSeam::MessageBoxRecord;

namespace {

const QString importStatus = QStringLiteral("Import from HEX status");

// How a test spoils the image in the charger before it is read.
enum ImageChange { unchanged, outdatedType, unknownType, flippedData, erased, unknownHardware };

// A box as the tests compare it: title, icon and text.
QString boxSummary(const MessageBoxRecord &box)
{
    // The icon goes in as its number: Warning is 2 and Critical is 3, so a summary reads "Import
    // from HEX status | 2 | ...".
    return QStringLiteral("%1 | %2 | %3").arg(box.title).arg(int(box.icon)).arg(box.text);
}

// Comparing whole lists checks the number and order of the boxes along with their content.
QStringList boxSummaries(const QList<MessageBoxRecord> &boxes)
{
    QStringList summaries;
    for (const MessageBoxRecord &box : boxes)
        summaries << boxSummary(box);
    return summaries;
}

// The first argument of every emission, oldest first. A read that works but cannot be imported
// gives {true, false}.
QList<bool> boolsOf(const QSignalSpy &spy)
{
    QList<bool> values;
    for (const QList<QVariant> &arguments : spy)
        values << arguments.at(0).toBool();
    return values;
}

} // namespace

// Connecting, reading and saving through the real dialogs against the simulated charger.
class TestUploadDownloadManager : public QObject
{
    Q_OBJECT

private slots:
    void signalsAndSlotsInTheirOrder();
    void connectReadsTheCharger();
    void readDataReadsAgain();
    void boxOfEveryImportCode_data();
    void boxOfEveryImportCode();
    void importFailuresKeepTheList_data();
    void importFailuresKeepTheList();
    void saveDataWritesAndRebuildsFromTheReadBack();
    void saveDataRefusesAChangedCharger();
    void tooManyProfilesSendNothing_data();
    void tooManyProfilesSendNothing();
    void deviceSettingsSaveChecksAndVerifies();
};

void TestUploadDownloadManager::signalsAndSlotsInTheirOrder()
{
    // Connections made by name break only at run time when a slot is renamed. Comparing the full
    // list of signatures shows such a change here.
    QCOMPARE(ownMethods(UploadDownloadManager::staticMetaObject),
             (QByteArrayList{"deleteAllProfiles()", "unitSettingsRead(bool)", "settingsRead(bool)",
                             "settingsWrite(bool)", "unitSettingsWrite(bool)", "continueWrite()", "writeFailed()",
                             "chargerHoldsNoProfiles()", "profileMemoryBlank()", "chargerProfilesRead()",
                             "on_connectButtonPressed()", "on_COMPortChosen(QString)", "on_writeButtonPressed()",
                             "continueWithWrite(bool)", "saveUnitSettingsToBren(QList<ProfileSettings*>)",
                             "on_readButtonPressed()", "importFSElements()", "on_disconnectButtonPressed()",
                             "onResetFromFirmware(QString)", "onResetFinished(int,QProcess::ExitStatus)",
                             "onResetFailed(QProcess::ProcessError)"}));
}

void TestUploadDownloadManager::connectReadsTheCharger()
{
    LinkBench bench;
    QVERIFY(bench.seedCharger(Charger(), threeProfiles()));
    // This entry must be gone after the connect, because the charger's profiles replace the list
    // and are not added to it.
    bench.addEntries({{QStringLiteral("Lithium"), QStringLiteral("Before the connect"), 0, false}});
    QSignalSpy read(&bench.link, &UploadDownloadManager::settingsRead);
    QSignalSpy unitRead(&bench.link, &UploadDownloadManager::unitSettingsRead);

    // Has to come before the button is pressed. on_connectButtonPressed() then returns with the
    // dialog still open, so the test can find it and click in it.
    bench.letDialogsRun();
    bench.link.on_connectButtonPressed();
    ConnectDialog *dialog = bench.openDialog<ConnectDialog>();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Connect"));
    LinkBench::button(dialog)->click();
    // The dialog closes by itself once the read and the import are done, so its absence marks the
    // end of the connect.
    QTRY_VERIFY_WITH_TIMEOUT(!bench.openDialog<ConnectDialog>(), RUN_LIMIT_MS);

    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Slow NiMH", "Car battery"}));
    // One report from each signal: a second one would make the list longer and fail the
    // comparison.
    QCOMPARE(boolsOf(read), QList<bool>({true}));
    QCOMPARE(boolsOf(unitRead), QList<bool>({true}));
    QCOMPARE(bench.generator.getFileName(), GlobalConstants::MODEL_VQ_FILE_NAME_2);
    // No box may appear when all goes well. If one does, its summary becomes the failure message.
    QVERIFY2(bench.dialogs.boxes.isEmpty(), qPrintable(boxSummaries(bench.dialogs.boxes).join('\n')));
    const QJsonObject call = bench.charger.calls().last();
    QCOMPARE(call.value("args").toVariant().toStringList(),
             UploadDownload::flasherArguments(UploadDownload::FlasherRun::readProfileArea,
                                              QStringLiteral("\\\\.\\COM7")));
}

void TestUploadDownloadManager::readDataReadsAgain()
{
    LinkBench bench;
    QVERIFY(bench.seedCharger(Charger(), threeProfiles()));
    bench.connectCharger();
    // The same charger with other contents: only the profiles differ, so the new list can come
    // only from a second read.
    QVERIFY(bench.seedCharger(Charger(), {{QStringLiteral("Lead"), QStringLiteral("Only one now"), 0, false}}));
    // Set up after the connect, so the report of that first read is not counted.
    QSignalSpy read(&bench.link, &UploadDownloadManager::settingsRead);

    bench.letDialogsRun();
    bench.link.on_readButtonPressed();
    CommunicationDialog *dialog = bench.openDialog<CommunicationDialog>();
    QVERIFY(dialog);
    QCOMPARE(LinkBench::label(dialog, "title"), QStringLiteral("Reading from Brenmora"));
    // While reading there is nothing to confirm: the button stays hidden and the dialog closes
    // without a click.
    QVERIFY(!LinkBench::button(dialog)->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!bench.openDialog<CommunicationDialog>(), RUN_LIMIT_MS);

    QCOMPARE(bench.titles(), QStringList({"Only one now"}));
    QCOMPARE(boolsOf(read), QList<bool>({true}));
    QVERIFY(bench.dialogs.boxes.isEmpty());
}

// Only the start of each text is compared here. importFailuresKeepTheList() compares full texts
// for the codes a charger image can bring about.
void TestUploadDownloadManager::boxOfEveryImportCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QString>("textStart");
    QTest::newRow("5: damaged image") << 5 << importStatus << QMessageBox::Warning
                                      << "An error occured while importing profiles from HEX. Please try again.";
    QTest::newRow("7: unknown code") << 7 << importStatus << QMessageBox::Critical
                                     << "An error occurred while importing profiles from HEX. Please try again.";
    QTest::newRow("6: unknown hardware version") << 6 << importStatus << QMessageBox::Warning
                                                 << "The profiles could not be imported";
    QTest::newRow("3: no page counter") << 3 << importStatus << QMessageBox::Critical << "No page count";
    QTest::newRow("4: outdated") << 4 << "Outdated Profiles" << QMessageBox::Warning
                                 << "An error occurred while importing profiles.<br/><br/>";
}

// Codes the simulated charger cannot make are given straight to the box.
void TestUploadDownloadManager::boxOfEveryImportCode()
{
    QFETCH(int, code);
    QFETCH(QString, title);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, textStart);
    // Must exist before the box is shown, since it takes the box in place of a user and keeps a
    // record of it.
    DialogSeam::ScopedAnswerer dialogs;
    QWidget window;

    // The cast lets a plain number through, so the row for 7 can test how a code without its own
    // meaning is shown.
    UploadDownload::showImportFailure(&window, static_cast<ImportProfiles::ImportCode>(code));

    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes.first().title, title);
    QCOMPARE(dialogs.boxes.first().icon, icon);
    QVERIFY2(dialogs.boxes.first().text.startsWith(textStart), qPrintable(dialogs.boxes.first().text));
}

void TestUploadDownloadManager::importFailuresKeepTheList_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("imageChange");
    QTest::addColumn<QString>("expectedBox");

    const QString warning = QString::number(QMessageBox::Warning);
    const QString critical = QString::number(QMessageBox::Critical);
    // The flasher exits normally here but leaves no file, so the failure comes from the import and
    // not from the run.
    QTest::newRow("0: no file written") << "no-file" << int(unchanged)
        << importStatus + " | " + warning + " | An error occurred while reading profiles from HEX. Please try again.";
    QTest::newRow("1: checksum") << QString() << int(flippedData)
        << importStatus + " | " + warning + " | An error occurred while importing profiles from HEX: Invalid Checksum. "
                                            "Please check firmware version and try again.";
    QTest::newRow("2: type") << QString() << int(unknownType)
        << importStatus + " | " + warning + " | An error occurred while importing profiles from HEX: Invalid Type "
                                            "Field. Please try again.";
    // Never read before, an erased charger cannot be told apart from another one: nothing may be written to
    // it, and a reset has it write its default profiles.
    QTest::newRow("3: erased, identity unknown") << QString() << int(erased)
        << importStatus + " | " + critical + " | No page count when reading from Brenmora! Please reset your "
                                             "Brenmora so it can recover.";
    // The address in the text depends on the update server in use, so it is put together from the
    // settings and not written out.
    QTest::newRow("4: outdated") << QString() << int(outdatedType)
        << "Outdated Profiles | " + warning + " | An error occurred while importing profiles.<br/><br/>This can happen "
           "when trying to connect to a Brenmora with outdated firmware or outdated profiles. Please click <a href=\""
           + UpdateServerSettings::baseUrl() + "/outdated-profiles\">here</a> for more information on how to upgrade "
           "to the latest firmware correctly.";
    QTest::newRow("6: unknown hardware version") << QString() << int(unknownHardware)
        << importStatus + " | " + warning + " | The profiles could not be imported: the hardware version of this "
           "Brenmora is not known to this software. Your profile list was not changed. Please install the latest "
           "Brenmora Software Suite and try again.";
}

void TestUploadDownloadManager::importFailuresKeepTheList()
{
    QFETCH(QString, fault);
    QFETCH(int, imageChange);
    QFETCH(QString, expectedBox);
    LinkBench bench;
    Charger chargerSpec;
    // Set before seeding, because it belongs to the image that the charger is given. The switch
    // below therefore has nothing to do for this row.
    if (imageChange == unknownHardware)
        chargerSpec.hardwareVersion = QStringLiteral("9");
    QVERIFY(bench.seedCharger(chargerSpec, threeProfiles()));
    // Spoils the image in the charger before it is read, so the fault passes through the flasher
    // and the HEX file on its way to the import.
    QVERIFY(bench.changeChargerImage([imageChange](QByteArray &image) {
        switch (imageChange) {
        case outdatedType:
            image[0] = 1;
            break;
        case unknownType:
            image[0] = 0x30;
            break;
        case flippedData:
            image[1] = char(image.at(1) ^ 0x01);
            // Flips the lowest bit of one byte, and flipping always changes it. The data no longer
            // agrees with the checksum, while the first byte stays as it was.
            break;
        case erased:
            // The pattern is four bytes long, so it is repeated size / 4 times to fill the image
            // without changing its length: 4096 bytes would take 1024 repeats.
            image = QByteArray::fromHex("FFFFFF00").repeated(image.size() / 4);
            break;
        default:
            break;
        }
    }));
    if (!fault.isEmpty())
        bench.charger.queueFault(fault);
    bench.addEntries({{QStringLiteral("Lithium"), QStringLiteral("Kept**"), 0, false}});
    // Taken after the image was spoiled, so the comparison at the end shows whether the connect
    // itself wrote anything.
    const QByteArray memoryBefore = bench.profileArea();
    QSignalSpy read(&bench.link, &UploadDownloadManager::settingsRead);

    bench.connectCharger();

    QCOMPARE(boxSummaries(bench.dialogs.boxes), QStringList({expectedBox}));
    QCOMPARE(bench.titles(), QStringList({"Kept**"}));
    // The read succeeds first and reports true. The import that follows fails and takes it back
    // with false, so listeners end in the unconnected state.
    QCOMPARE(boolsOf(read), QList<bool>({true, false}));
    QCOMPARE(bench.profileArea(), memoryBefore);
}

void TestUploadDownloadManager::saveDataWritesAndRebuildsFromTheReadBack()
{
    LinkBench bench;
    QVERIFY(bench.seedCharger(Charger(), threeProfiles()));
    bench.connectCharger();
    // The connect has already made calls, so only those after this count belong to the save.
    const int callsBefore = bench.flasherCalls();
    // The user edits a profile: its entry shows the unsaved mark.
    bench.entry(1)->getProfileSettings()->structSettings->getSetting(QStringLiteral("title"))->setStringValue(
        QStringLiteral("Edited NiMH"));
    bench.entry(1)->setTitle(QStringLiteral("Edited NiMH**"));
    // Kept to tell a rebuilt entry from one that merely got a new title.
    ProfileName *editedBefore = bench.entry(1);
    // Both signals are watched, since a save ends with a read back that reports through
    // settingsRead as well.
    QSignalSpy written(&bench.link, &UploadDownloadManager::settingsWrite);
    QSignalSpy read(&bench.link, &UploadDownloadManager::settingsRead);

    bench.letDialogsRun();
    bench.link.on_writeButtonPressed();
    CommunicationDialog *dialog = bench.openDialog<CommunicationDialog>();
    QVERIFY(dialog);
    QCOMPARE(LinkBench::label(dialog, "title"), QStringLiteral("Writing to Brenmora"));
    // Unlike a read, a save leaves its dialog open on the result, and the user closes it.
    QTRY_COMPARE_WITH_TIMEOUT(LinkBench::label(dialog, "status"), QStringLiteral("Success!"), RUN_LIMIT_MS);

    QVERIFY(LinkBench::button(dialog)->isEnabled());
    QCOMPARE(boolsOf(written), QList<bool>({true}));
    QCOMPARE(boolsOf(read), QList<bool>({true}));
    QVERIFY2(bench.dialogs.boxes.isEmpty(), qPrintable(boxSummaries(bench.dialogs.boxes).join('\n')));
    QStringList runs;
    // Index 4 holds the action, after the port and the two fixed switches.
    for (const QJsonObject &call : bench.charger.calls().mid(callsBefore))
        runs << call.value("args").toArray().at(4).toString();
    // The first read checks that the charger is still the one connected before anything is erased.
    // The last one fetches what was really stored.
    QCOMPARE(runs, QStringList({"-l", "-E", "-w", "-l"}));
    // The list was rebuilt from what the charger holds now.
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Edited NiMH", "Car battery"}));
    QVERIFY(bench.entry(1) != editedBefore);
    // From here on no charger is there, so closing the dialog cannot depend on one.
    bench.charger.detach();

    LinkBench::button(dialog)->click();
    QTRY_VERIFY(!bench.openDialog<CommunicationDialog>());
}

void TestUploadDownloadManager::saveDataRefusesAChangedCharger()
{
    LinkBench bench;
    QVERIFY(bench.seedCharger(Charger(), threeProfiles()));
    bench.connectCharger();
    Charger another;
    // Only the serial differs and the hardware version stays the same, so one of the two is enough
    // to refuse the save.
    another.serial = QStringLiteral("SN0002");
    QVERIFY(bench.seedCharger(another, {{QStringLiteral("Lead"), QStringLiteral("Other charger"), 0, false}}));
    const QByteArray otherMemory = bench.profileArea();
    // The mark for unsaved changes, which has to survive the refusal.
    bench.entry(0)->setTitle(QStringLiteral("Fast Li**"));
    QSignalSpy written(&bench.link, &UploadDownloadManager::settingsWrite);
    const int callsBefore = bench.flasherCalls();

    bench.letDialogsRun();
    bench.link.on_writeButtonPressed();
    CommunicationDialog *dialog = bench.openDialog<CommunicationDialog>();
    QVERIFY(dialog);
    // The false report is the end of the attempt. The labels are read only after it.
    QTRY_COMPARE_WITH_TIMEOUT(boolsOf(written), QList<bool>({false}), RUN_LIMIT_MS);

    QCOMPARE(LinkBench::label(dialog, "status"), QStringLiteral("Failed!"));
    QCOMPARE(LinkBench::label(dialog, "errorMessage"),
             QStringLiteral("This Brenmora doesn't match either the hardware version or the barcode of the Brenmora "
                            "previously connected!"));
    QVERIFY(LinkBench::button(dialog)->isEnabled());
    QVERIFY(bench.dialogs.boxes.isEmpty());
    // Just one run, the read that found the mismatch. Neither an erase nor a write was started,
    // which is why the other charger's memory is unchanged.
    QCOMPARE(bench.flasherCalls(), callsBefore + 1);
    QCOMPARE(bench.profileArea(), otherMemory);
    // The user's edit is still there with its mark and can be saved once the right charger is
    // back.
    QCOMPARE(bench.titles(), QStringList({"Fast Li**", "Slow NiMH", "Car battery"}));
    LinkBench::button(dialog)->click();
    QTRY_VERIFY(!bench.openDialog<CommunicationDialog>());
}

// The two sides of the limit: 18 profiles pass and 19 are refused.
void TestUploadDownloadManager::tooManyProfilesSendNothing_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("refused");
    QTest::newRow("as many as allowed") << 0 << false;
    QTest::newRow("one more") << 1 << true;
}

void TestUploadDownloadManager::tooManyProfilesSendNothing()
{
    QFETCH(int, extra);
    QFETCH(bool, refused);
    LinkBench bench;
    QVERIFY(bench.seedCharger(Charger(), threeProfiles()));
    bench.connectCharger();
    const int allowed = bench.manager.getNumProfilesAllowed();
    // The number is fixed here because the text of the box below names it.
    QCOMPARE(allowed, 18);
    // The list starts with the three profiles read, so 15 are added to reach 18 and 16 to reach
    // 19.
    while (bench.list.count() < allowed + extra)
        bench.addEntries({{QStringLiteral("Lead"), QStringLiteral("More"), 0, false}});
    const int callsBefore = bench.flasherCalls();

    bench.letDialogsRun();
    bench.link.on_writeButtonPressed();

    // The refusal comes before any dialog or flasher run, so its box is already there when the
    // call returns and nothing has to be waited for.
    if (refused) {
        QCOMPARE(bench.dialogs.boxes.size(), 1);
        QCOMPARE(bench.dialogs.boxes.first().title, QStringLiteral("Upload profiles status"));
        QCOMPARE(bench.dialogs.boxes.first().icon, QMessageBox::NoIcon);
        QCOMPARE(bench.dialogs.boxes.first().text,
                 QStringLiteral("You currently have 19 profiles, but only 18 profiles can be exported to the "
                                "Brenmora. Please delete some profiles and try again"));
        QVERIFY(!bench.openDialog<CommunicationDialog>());
        QCOMPARE(bench.flasherCalls(), callsBefore);
        // Nothing was started, so there is no dialog to follow for this row.
        return;
    }
    CommunicationDialog *dialog = bench.openDialog<CommunicationDialog>();
    QVERIFY(dialog);
    QTRY_COMPARE_WITH_TIMEOUT(LinkBench::label(dialog, "status"), QStringLiteral("Success!"), RUN_LIMIT_MS);
    // The list was rebuilt from the read back, so an equal count means that all 18 profiles fitted
    // into the charger.
    QCOMPARE(bench.list.count(), allowed);
    QVERIFY(bench.dialogs.boxes.isEmpty());
}

void TestUploadDownloadManager::deviceSettingsSaveChecksAndVerifies()
{
    LinkBench bench;
    QVERIFY(bench.seedCharger(Charger(), threeProfiles()));
    bench.connectCharger();
    // The settings of every entry in list order. They are handed over as last read, because the
    // device settings are saved together with the profiles.
    QList<ProfileSettings *> lastRead;
    for (int row = 0; row < bench.list.count(); ++row)
        lastRead << bench.entry(row)->getProfileSettings();
    // Changes only the program's copy. The charger learns of it through the save.
    bench.generator.getGlobalSettings()->getSetting(QStringLiteral("idle_power_off"))->setValue(120);
    QSignalSpy unitWritten(&bench.link, &UploadDownloadManager::unitSettingsWrite);
    const int callsBefore = bench.flasherCalls();

    bench.letDialogsRun();
    bench.link.saveUnitSettingsToBren(lastRead);
    CommunicationDialog *dialog = bench.openDialog<CommunicationDialog>();
    QVERIFY(dialog);
    QCOMPARE(LinkBench::label(dialog, "title"), QStringLiteral("Writing Settings"));
    QTRY_COMPARE_WITH_TIMEOUT(LinkBench::label(dialog, "status"), QStringLiteral("Success!"), RUN_LIMIT_MS);
    QCOMPARE(boolsOf(unitWritten), QList<bool>({true}));
    // Read and checked first, read back after.
    QStringList runs;
    for (const QJsonObject &call : bench.charger.calls().mid(callsBefore))
        runs << call.value("args").toArray().at(4).toString();
    // The same four steps as saving profiles: device settings share the profile area, which is
    // erased and written as a whole.
    QCOMPARE(runs, QStringList({"-l", "-E", "-w", "-l"}));
    LinkBench::button(dialog)->click();
    QTRY_VERIFY(!bench.openDialog<CommunicationDialog>());

    // What the charger holds now: read it again.
    bench.generator.getGlobalSettings()->getSetting(QStringLiteral("idle_power_off"))->setValue(60);
    bench.letDialogsRun();
    bench.link.on_readButtonPressed();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.openDialog<CommunicationDialog>(), RUN_LIMIT_MS);
    // The program's copy was set to 60 before this read, so 120 can only have come from the
    // charger.
    QCOMPARE(bench.generator.getGlobalSettings()->getSetting(QStringLiteral("idle_power_off"))->valueString(),
             QStringLiteral("120"));
    // Saving device settings rewrote the area, and the profiles in it had to come through
    // unchanged.
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Slow NiMH", "Car battery"}));
    QVERIFY(bench.dialogs.boxes.isEmpty());
}

// Dialogs and list entries are widgets and need the full QApplication that this macro sets up.
QTEST_MAIN(TestUploadDownloadManager)
#include "tst_uploaddownloadmanager.moc"
