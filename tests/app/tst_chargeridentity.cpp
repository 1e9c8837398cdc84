// Which charger the window writes, through firmware flashes and failed writes,
// in the real window against the simulated charger on a pseudo-terminal: a
// flash makes the charger one to be read anew, a blank charger that cannot be
// told apart is never written and recovers with a reset, and what a failed
// write left on a charger vouches for that charger alone.
#include "BundleFixtures.h"
#include "ChargerImage.h"
#include "ChargerSession.h"

#include "GlobalValues.h"
#include "LoopbackHttpServer.h"
#include "MainWindow.h"
#include "ScopedEnvironment.h"
#include "UpdateInformation.h"
#include "UpdateServerSettings.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

const QStringList demoTitles{QStringLiteral("E-Bike 36V"), QStringLiteral("Scooter 48V"), QStringLiteral("Golf Cart"),
                             QStringLiteral("Drill Pack")};
const QStringList editedTitles{QStringLiteral("E-Bike 36V"), QStringLiteral("Scooter 48V**"),
                               QStringLiteral("Golf Cart"), QStringLiteral("Drill Pack")};
const QString noPageCount =
    QStringLiteral("No page count when reading from Brenmora! Please reset your Brenmora so it can recover.");
// The sample bundle's firmware is 1.010: the charger puts build 1010 into the version struct of its defaults.
const QString flashedBuild = QStringLiteral("Version.firmware=1010");

QByteArray erasedMemory(int size)
{
    return QByteArray::fromHex("FFFFFF00").repeated(size / 4);
}

} // namespace

class tst_ChargerIdentity : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void flashMakesTheChargerOneToReadAnew_data();
    void flashMakesTheChargerOneToReadAnew();
    void unknownBlankChargerRecoversAfterAReset();
    void failedWriteMarksOutliveTheDisconnect_data();
    void failedWriteMarksOutliveTheDisconnect();
    void failedWriteVouchesOnlyForTheDamagedCharger_data();
    void failedWriteVouchesOnlyForTheDamagedCharger();
    void connectForgetsTheDamageOfAFailedWrite();

private:
    // Connects, edits "Scooter 48V" and has Save Data fail with these faults of the charger.
    void failWrite(const QStringList &faults);
    // The box a blank charger that cannot be told apart gets on Connect; nothing written, nothing connected.
    void checkRefusedAsUnknown(int boxesBefore, const QStringList &titles);
    std::unique_ptr<ChargerSession> session;
};

void tst_ChargerIdentity::init()
{
    session = std::make_unique<ChargerSession>();
    QVERIFY2(session->problem().isEmpty(), qPrintable(session->problem()));
}

void tst_ChargerIdentity::cleanup()
{
    session.reset();
}

void tst_ChargerIdentity::checkRefusedAsUnknown(int boxesBefore, const QStringList &titles)
{
    QCOMPARE(session->boxes().size(), boxesBefore + 1);
    const DialogSeam::MessageBoxRecord &box = session->boxes().last();
    QCOMPARE(box.title, QStringLiteral("Import from HEX status"));
    QCOMPARE(box.text, noPageCount);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(!session->looksConnected());
    QVERIFY(session->toolAction(QStringLiteral("Connect"))->isEnabled());
    QCOMPARE(session->titles(), titles);
    QCOMPARE(session->profileMemory(), erasedMemory(session->profileMemory().size()));
}

void tst_ChargerIdentity::flashMakesTheChargerOneToReadAnew_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("hasDefaults");
    QTest::addColumn<bool>("erasedAfterwards");
    QTest::addColumn<QString>("atConnect"); // "profiles", "defaults" or "refused"

    QTest::newRow("profiles kept") << false << true << false << "profiles";
    QTest::newRow("profiles kept, then erased") << false << false << true << "refused";
    QTest::newRow("profiles overwritten, the charger writes its defaults") << true << true << false << "defaults";
    QTest::newRow("profiles overwritten, a charger without defaults") << true << false << false << "refused";
}

// Connect, flash, connect again: the charger is read as it is now, never taken
// for the one read before the flash, and Save Data writes its own identity.
void tst_ChargerIdentity::flashMakesTheChargerOneToReadAnew()
{
    QFETCH(bool, overwrite);
    QFETCH(bool, hasDefaults);
    QFETCH(bool, erasedAfterwards);
    QFETCH(QString, atConnect);
    if (hasDefaults)
        QVERIFY(session->giveDefaultProfiles());
    QVERIFY(session->connectCharger());
    const QStringList identityBefore = ChargerImage(session->readChargerImage()).identity();
    QVERIFY(!identityBefore.contains(flashedBuild));

    QVERIFY(session->flashFirmware(overwrite));
    QTRY_COMPARE_WITH_TIMEOUT(session->charger().state().resetCount(), 1, ChargerSession::RUN_LIMIT_MS);
    QVERIFY(!session->looksConnected());
    if (erasedAfterwards)
        QVERIFY(session->eraseProfileMemory());
    QVERIFY(session->charger().holdButtons());
    const int boxes = session->boxes().size();
    QVERIFY(session->tryConnect());

    if (atConnect == QLatin1String("refused")) {
        // The list read before the flash stays, and so does the blank charger.
        checkRefusedAsUnknown(boxes, demoTitles);
        return;
    }
    QCOMPARE(session->boxes().size(), boxes);
    QVERIFY(session->looksConnected());
    QCOMPARE(session->titles(), demoTitles);
    const QStringList identityNow = ChargerImage(session->readChargerImage()).identity();
    QCOMPARE(identityNow.contains(flashedBuild), atConnect == QLatin1String("defaults"));
    QVERIFY(session->editProfile(QStringLiteral("Scooter 48V"), QStringLiteral("bulk_I"), QStringLiteral("2.5")));
    QVERIFY(session->saveData());
    ChargerImage written(session->readChargerImage());
    QCOMPARE(written.code, ImportProfiles::ImportCode::success);
    QCOMPARE(written.identity(), identityNow);
    QCOMPARE(written.titles(), demoTitles);
}

// No charger was read in this run and its profile memory is blank: nothing
// tells which charger it is, so nothing is written and the user is told to
// reset it; reset, the charger writes its defaults and Connect reads them.
void tst_ChargerIdentity::unknownBlankChargerRecoversAfterAReset()
{
    QVERIFY(session->giveDefaultProfiles());
    QVERIFY(session->eraseProfileMemory());
    const QStringList titles = session->titles();
    const int flasherRuns = session->charger().calls().size();

    QVERIFY(session->tryConnect());
    checkRefusedAsUnknown(0, titles);
    if (QTest::currentTestFailed())
        return;
    // The read, and no write.
    QCOMPARE(session->charger().calls().size(), flasherRuns + 1);

    // As the box says: the user resets the charger by holding its buttons.
    QVERIFY(session->charger().holdButtons());
    QVERIFY(session->connectCharger());
    QCOMPARE(session->boxes().size(), 1);
    QCOMPARE(session->titles(), demoTitles);
    QVERIFY(session->saveData());
    ChargerImage charger(session->readChargerImage());
    QCOMPARE(charger.code, ImportProfiles::ImportCode::success);
    QCOMPARE(charger.titles(), demoTitles);
}

void tst_ChargerIdentity::failWrite(const QStringList &faults)
{
    QVERIFY(session->connectCharger());
    QVERIFY(session->editProfile(QStringLiteral("Scooter 48V"), QStringLiteral("bulk_I"), QStringLiteral("2.5")));
    for (const QString &fault : faults)
        session->charger().queueFault(fault);
    QVERIFY(!session->saveData());
    QVERIFY(session->looksConnected());
    QCOMPARE(session->titles(), editedTitles);
}

void tst_ChargerIdentity::failedWriteMarksOutliveTheDisconnect_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::newRow("erase refused") << QStringList{"none", "exit 1"};
    QTest::newRow("write run exits 0 without writing") << QStringList{"none", "none", "no-file"};
    QTest::newRow("read-back differs") << QStringList{"none", "none", "garble"};
}

// However a Save Data failed, the edits it did not put on the charger keep
// their marks through the next Disconnect.
void tst_ChargerIdentity::failedWriteMarksOutliveTheDisconnect()
{
    QFETCH(QStringList, faults);
    failWrite(faults);
    if (QTest::currentTestFailed())
        return;

    session->toolAction(QStringLiteral("Disconnect"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(session->charger().state().resetCount(), 1, ChargerSession::RUN_LIMIT_MS);
    QVERIFY(session->toolAction(QStringLiteral("Connect"))->isEnabled());
    QCOMPARE(session->titles(), editedTitles);
}

void tst_ChargerIdentity::failedWriteVouchesOnlyForTheDamagedCharger_data()
{
    QTest::addColumn<QString>("nowOnThePort"); // "damaged" or another charger's serial
    QTest::newRow("the damaged charger") << "damaged";
    QTest::newRow("another charger") << "DEMO-0002";
}

// A read-back that differs leaves a charger whose image does not parse; found
// unchanged, it is the charger just written and may be written again. Any
// other charger is refused, its memory untouched.
void tst_ChargerIdentity::failedWriteVouchesOnlyForTheDamagedCharger()
{
    QFETCH(QString, nowOnThePort);
    failWrite({"none", "none", "garble"});
    if (QTest::currentTestFailed())
        return;
    const bool damaged = nowOnThePort == QLatin1String("damaged");
    if (!damaged)
        QVERIFY(session->swapCharger(nowOnThePort));
    const QByteArray before = session->profileMemory();

    QCOMPARE(session->saveData(), damaged);

    QCOMPARE(session->looksConnected(), damaged);
    if (damaged) {
        QCOMPARE(ChargerImage(session->readChargerImage()).titles(), demoTitles);
        return;
    }
    QCOMPARE(session->profileMemory(), before);
    // Refused in the progress dialog: the failed write's box is the only one.
    QCOMPARE(session->boxes().size(), 1);
    QCOMPARE(session->titles(), editedTitles);
}

// The link ends without a Disconnect (a bundle downloaded while connected);
// Connect then reads another charger, so the damage a failed write left
// before vouches for no charger: one that holds the same damage is refused.
void tst_ChargerIdentity::connectForgetsTheDamageOfAFailedWrite()
{
    failWrite({"none", "none", "garble"});
    if (QTest::currentTestFailed())
        return;
    const QByteArray damage = session->charger().state().memory();

    LoopbackHttpServer server;
    QVERIFY(server.listen());
    server.answer(UpdateInformation::INFO_PATH, UpdateInformation::document(server, "1.300", "1.101"));
    server.answer(UpdateInformation::BUNDLE_PATH, BundleFixtures::sampleWithHeader("1.300", "1.100"));
    const ScopedEnvironment host(UpdateServerSettings::HOST_VARIABLE, server.host().toUtf8());
    QPointer<QDialog> checker;
    session->answerDialog([&checker](QDialog &dialog) {
        checker = &dialog;
        return DialogSeam::letItRun;
    });
    // The failed write's edits are unsaved work: the download that ends the link asks first.
    session->answerBoxes({QStringLiteral("Discard")});
    session->window()->findChild<QAction *>(QStringLiteral("actionCheckNewFirmware"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(session->boxTitles(1),
                              (QStringList{"Discard Unsaved Changes?", "New Firmware!", "Brenmora Disconnected"}),
                              ChargerSession::RUN_LIMIT_MS);
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QStringLiteral("1.300"));
    QVERIFY(!session->looksConnected());
    checker->findChild<QPushButton *>(QStringLiteral("mainButton"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!checker, ChargerSession::RUN_LIMIT_MS);

    QVERIFY(session->swapCharger(QStringLiteral("DEMO-0002")));
    session->answerBoxes({QStringLiteral("Discard")});
    QVERIFY(session->connectCharger());
    QCOMPARE(session->titles(), demoTitles);
    // Before Save Data the connected charger is swapped for one with the same damage.
    QVERIFY(session->charger().state().setMemory(damage));
    const int boxes = session->boxes().size();

    QVERIFY(!session->saveData());
    QCOMPARE(session->charger().state().memory(), damage);
    QVERIFY(!session->looksConnected());
    // Refused in the progress dialog, with no box of its own.
    QCOMPARE(session->boxes().size(), boxes);
}

QTEST_MAIN(tst_ChargerIdentity)
#include "tst_chargeridentity.moc"
