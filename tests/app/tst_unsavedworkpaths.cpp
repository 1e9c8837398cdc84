// The user's work on the paths that note or end it only now and then: a link
// that dropped, the automatic update check, the list's own buttons, an export
// that failed, Cancel in the device settings, and Escape while Save Data
// writes. Through the real window against the simulated charger; closing the
// window asks "Discard Unsaved Changes?" exactly while work is unsaved.
#include "BundleFixtures.h"
#include "ChargerImage.h"
#include "ChargerSession.h"
#include "CommunicationDialog.h"
#include "EditorTestData.h"

#include "GlobalValues.h"
#include "HEXManager.h"
#include "LinkMessages.h"
#include "LoopbackHttpServer.h"
#include "MainWindow.h"
#include "ProfileName.h"
#include "ScopedEnvironment.h"
#include "UpdateInformation.h"
#include "UpdateServerSettings.h"
#include "UploadProfiles.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using EditorTestData::clickBox;

namespace {

const QString discardQuestion = QStringLiteral("Discard Unsaved Changes?");
const QString scooter = QStringLiteral("Scooter 48V");

// Closes the window, answering Cancel should it ask; true when it asked, and
// then only that, and stayed.
bool closingAsks(ChargerSession &session)
{
    const int from = session.boxes().size();
    session.answerBoxes({QStringLiteral("Cancel")});
    session.window()->close();
    return session.boxTitles(from) == QStringList{discardQuestion} && session.window()->isVisible();
}

bool closesWithoutAsking(ChargerSession &session)
{
    const int from = session.boxes().size();
    session.window()->close();
    return session.boxTitles(from).isEmpty() && !session.window()->isVisible();
}

void toggleActive(ChargerSession &session, const QString &title)
{
    QTest::mouseClick(session.entry(title)->findChild<QPushButton *>(QStringLiteral("activeProfileButton")),
                      Qt::LeftButton);
}

QString deviceSetting(const ChargerSession &session, const QString &name)
{
    return session.window()->settingsGenerator()->getGlobalSettings()->getSetting(name)->valueString();
}

// The device settings shown, a checkbox clicked, the profile view back.
void clickDeviceSetting(ChargerSession &session, const QString &name)
{
    session.button("viewDeviceSettings")->click();
    QVERIFY(clickBox(session.widget("unitSettingsDisplay"), name));
    session.button("viewDeviceSettings")->click();
}

} // namespace

class tst_UnsavedWorkPaths : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void droppedLinkKeepsTheWork_data();
    void droppedLinkKeepsTheWork();
    void automaticCheckAsksBeforeTheDownload_data();
    void automaticCheckAsksBeforeTheDownload();
    void listButtonsMakeWork_data();
    void listButtonsMakeWork();
    void failedExportKeepsTheWork_data();
    void failedExportKeepsTheWork();
    void deviceSettingsCancelReturnsToTheBackup_data();
    void deviceSettingsCancelReturnsToTheBackup();
    void escapeWaitsForTheWriteJustStarting();

private:
    std::unique_ptr<ChargerSession> session;
};

void tst_UnsavedWorkPaths::init()
{
    session = std::make_unique<ChargerSession>();
    QVERIFY2(session->problem().isEmpty(), qPrintable(session->problem()));
}

void tst_UnsavedWorkPaths::cleanup()
{
    session.reset();
}

void tst_UnsavedWorkPaths::droppedLinkKeepsTheWork_data()
{
    QTest::addColumn<bool>("swapped");
    QTest::newRow("read failed") << false;
    QTest::newRow("another charger refused") << true;
}

// A link dropped by a read that failed, or by Save Data refusing another
// charger, writes nothing: the edit is still only the window's.
void tst_UnsavedWorkPaths::droppedLinkKeepsTheWork()
{
    QFETCH(bool, swapped);
    QVERIFY(session->connectCharger());
    QVERIFY(session->editProfile(scooter, QStringLiteral("bulk_I"), QStringLiteral("2.5")));
    if (swapped) {
        QVERIFY(session->swapCharger(QStringLiteral("DEMO-0002")));
        QVERIFY(!session->saveData());
        QCOMPARE(session->boxTitles(), QStringList());
    } else {
        session->charger().queueFault(QStringLiteral("exit 1"));
        // The read would replace the list; it fails before it does.
        session->answerBoxes({QStringLiteral("Discard"), QStringLiteral("OK")});
        QVERIFY(session->readCharger());
        QCOMPARE(session->boxTitles(), (QStringList{discardQuestion, QStringLiteral("Failed!")}));
    }
    QVERIFY(!session->looksConnected());
    QVERIFY(session->titles().contains(scooter + QStringLiteral("**")));

    QVERIFY(closingAsks(*session));
}

void tst_UnsavedWorkPaths::automaticCheckAsksBeforeTheDownload_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancel") << "Cancel";
    QTest::newRow("discard") << "Discard";
}

// The automatic check, turned on by the user while connected with an edit,
// finds a newer bundle: Yes to "New Firmware!" asks before anything is
// fetched, since the bundle ends the connection.
void tst_UnsavedWorkPaths::automaticCheckAsksBeforeTheDownload()
{
    QFETCH(QString, answer);
    QVERIFY(session->connectCharger());
    QVERIFY(session->editProfile(scooter, QStringLiteral("bulk_I"), QStringLiteral("2.5")));
    const QStringList marked = session->titles();
    LoopbackHttpServer server;
    QVERIFY(server.listen());
    server.answer(UpdateInformation::INFO_PATH, UpdateInformation::document(server, "1.300", "1.101"));
    server.answer(UpdateInformation::BUNDLE_PATH, BundleFixtures::sampleWithHeader("1.300", "1.100"));
    const ScopedEnvironment host(UpdateServerSettings::HOST_VARIABLE, server.host().toUtf8());
    const QString bundleVersion = GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY);
    session->answerBoxes({QStringLiteral("Yes"), answer});

    session->chooseAutomaticUpdates();
    QTRY_VERIFY_WITH_TIMEOUT(session->boxes().size() >= 2, ChargerSession::RUN_LIMIT_MS);
    QCOMPARE(session->boxTitles().mid(0, 2), (QStringList{QStringLiteral("New Firmware!"), discardQuestion}));

    if (answer == QLatin1String("Cancel")) {
        QCoreApplication::processEvents();
        QCOMPARE(session->boxTitles().size(), 2);
        QCOMPARE(server.requestsMade(), 1);
        QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), bundleVersion);
        QVERIFY(session->looksConnected());
        QCOMPARE(session->titles(), marked);
        QVERIFY(closingAsks(*session));
        return;
    }
    // Downloaded, loaded, the connection ended; the edit stays the user's.
    QTRY_COMPARE_WITH_TIMEOUT(session->boxTitles(),
                              (QStringList{"New Firmware!", discardQuestion, "New Firmware!", "Brenmora Disconnected"}),
                              ChargerSession::RUN_LIMIT_MS);
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QStringLiteral("1.300"));
    QVERIFY(!session->looksConnected());
}

void tst_UnsavedWorkPaths::listButtonsMakeWork_data()
{
    QTest::addColumn<bool>("move");
    QTest::newRow("active flag of a profile not shown") << false;
    QTest::newRow("move of an inactive profile that is not the default") << true;
}

// The list's own buttons change what Save Data writes, whichever profile the pane shows.
void tst_UnsavedWorkPaths::listButtonsMakeWork()
{
    QFETCH(bool, move);
    const QString golfCart = QStringLiteral("Golf Cart");
    QVERIFY(session->connectCharger());
    if (move) {
        // Saved inactive first, so nothing but the move is work.
        toggleActive(*session, golfCart);
        QVERIFY(session->saveData());
        session->showProfile(golfCart);
        QVERIFY(!session->entry(golfCart)->isActive());
        QVERIFY(!session->entry(golfCart)->isDefault());
        session->button("profileNameUpButton")->click();
        QCOMPARE(session->titles().indexOf(golfCart), 1);
    } else {
        session->showProfile(QStringLiteral("E-Bike 36V"));
        toggleActive(*session, QStringLiteral("Drill Pack"));
        QVERIFY(!session->entry(QStringLiteral("Drill Pack"))->isActive());
        QVERIFY(session->entry(QStringLiteral("E-Bike 36V"))->isActive());
    }

    QVERIFY(closingAsks(*session));
}

void tst_UnsavedWorkPaths::failedExportKeepsTheWork_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("deviceSettingsEdited");
    QTest::newRow("profiles") << "actionExportXMLProfiles" << false;
    QTest::newRow("profiles and device settings") << "actionExportXMLProfilesAndSettings" << true;
}

// A file that could not be written holds none of the work.
void tst_UnsavedWorkPaths::failedExportKeepsTheWork()
{
    QFETCH(QString, action);
    QFETCH(bool, deviceSettingsEdited);
    QVERIFY(session->connectCharger());
    QVERIFY(session->editProfile(scooter, QStringLiteral("bulk_I"), QStringLiteral("2.5")));
    if (deviceSettingsEdited)
        clickDeviceSetting(*session, QStringLiteral("key_beep"));
    if (QTest::currentTestFailed())
        return;
    const QString target = QDir(session->charger().stateDir()).filePath(QStringLiteral("missing/profiles.xml"));
    QVERIFY(!QFileInfo::exists(QFileInfo(target).path()));
    session->answerFileDialogs({target});

    session->window()->findChild<QAction *>(action)->trigger();

    QCOMPARE(session->boxTitles(), QStringList{QStringLiteral("Export to XML Status")});
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(closingAsks(*session));
}

void tst_UnsavedWorkPaths::deviceSettingsCancelReturnsToTheBackup_data()
{
    QTest::addColumn<bool>("editedBefore");
    QTest::newRow("an edit cancelled") << false;
    QTest::newRow("an edit cancelled back to unsaved edits") << true;
}

// Cancel puts the device settings back as they were when the charger was read
// or the link dropped, and with them whether they were the user's work.
void tst_UnsavedWorkPaths::deviceSettingsCancelReturnsToTheBackup()
{
    QFETCH(bool, editedBefore);
    const QString keyBeep = QStringLiteral("key_beep");
    QVERIFY(session->connectCharger());
    const QString read = deviceSetting(*session, keyBeep);
    if (editedBefore) {
        clickDeviceSetting(*session, keyBeep);
        if (QTest::currentTestFailed())
            return;
        // The edit goes through the disconnect, and Cancel now returns to it.
        session->toolAction(QStringLiteral("Disconnect"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(session->charger().state().resetCount(), 1, ChargerSession::RUN_LIMIT_MS);
    }
    const QString before = deviceSetting(*session, keyBeep);
    QCOMPARE(before != read, editedBefore);

    session->button("viewDeviceSettings")->click();
    QVERIFY(clickBox(session->widget("unitSettingsDisplay"), keyBeep));
    QVERIFY(deviceSetting(*session, keyBeep) != before);
    session->button("cancelChangesButton")->click();

    QCOMPARE(deviceSetting(*session, keyBeep), before);
    if (editedBefore)
        QVERIFY(closingAsks(*session));
    else
        QVERIFY(closesWithoutAsking(*session));
}

// Escape while Save Data's write run is just starting, after the erase: the
// dialog stays until the write ended, and the charger holds the list.
void tst_UnsavedWorkPaths::escapeWaitsForTheWriteJustStarting()
{
    QVERIFY(session->connectCharger());
    QVERIFY(session->editProfile(scooter, QStringLiteral("bulk_I"), QStringLiteral("2.5")));
    QProcess::ProcessState writeAtEscape = QProcess::NotRunning;
    bool stayed = false;
    QString note;
    // The write follows the erase at once, from the erase run's end.
    const auto escapeAfterErase = [&] {
        auto *dialog = session->window()->findChild<UploadDownload::CommunicationDialog *>();
        auto *upload = dialog ? dialog->findChild<UploadDownload::UploadProfiles *>() : nullptr;
        QProcess *erase = upload ? upload->findChild<QProcess *>() : nullptr;
        QVERIFY(erase);
        QObject::connect(erase, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), dialog, [=, &writeAtEscape, &stayed, &note] {
            const QList<QProcess *> runs = upload->findChildren<QProcess *>();
            writeAtEscape = runs.size() == 2 ? runs.last()->state() : QProcess::NotRunning;
            QTest::keyClick(dialog, Qt::Key_Escape);
            stayed = dialog->isVisible();
            note = dialog->findChild<QLabel *>(QStringLiteral("errorMessage"))->text();
        });
    };
    // The charger was checked and the erase started.
    auto *hexManager = session->window()->findChild<HEXGeneratorParser::HEXManager *>();
    const QMetaObject::Connection checked =
        QObject::connect(hexManager, &HEXGeneratorParser::HEXManager::brenmoraAndVQMatch, escapeAfterErase);

    const bool saved = session->saveData();
    QObject::disconnect(checked);

    QCOMPARE(writeAtEscape, QProcess::Starting);
    QVERIFY(stayed);
    QCOMPARE(note, UploadDownload::LinkMessages::waitForWriteNote());
    QVERIFY(saved);
    ChargerImage charger(session->readChargerImage());
    QCOMPARE(charger.code, ImportProfiles::ImportCode::success);
    QCOMPARE(ChargerImage::valueOf(charger.profileTitled(scooter), QStringLiteral("bulk_I")).toDouble(), 2.5);
    QVERIFY(closesWithoutAsking(*session));
}

QTEST_MAIN(tst_UnsavedWorkPaths)
#include "tst_unsavedworkpaths.moc"
