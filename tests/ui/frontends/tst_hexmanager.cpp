/*
 * Runs HEXManager on a Bench with real list entries and image files in the charger folder. Each
 * test fills the list or writes a charger image, calls the manager once or more, and then reads
 * the outcome from the list, the signals, the answered dialogs or the files. Signal spies are
 * created after the preparation, so that they count only the call under test.
 */
#include "HexManagerBench.h"

#include <QSignalSpy>
#include <QtTest>

using namespace HexManagerBench;

// The HEX manager between the profile list and the profile image: what it
// takes from the entries, what it does to them, and the signals it passes on.
class TestHEXManager : public QObject
{
    Q_OBJECT

private slots:
    void deviceReadReachesTheList();
    void writeNumbersTheEntriesAndEndsTheirEditing();
    void unsavedMarksStayUntilTheCallerTells();
    void exportBeyondTheAllowanceIsRefused_data();
    void exportBeyondTheAllowanceIsRefused();
    void identityCheckAnswersOnce_data();
    void identityCheckAnswersOnce();
};

void TestHEXManager::deviceReadReachesTheList()
{
    Bench bench;
    // An entry from before the read, which must disappear: the list is cleared before the read
    // profiles are added, not after and not at all.
    bench.addEntries({{QStringLiteral("Lithium"), QStringLiteral("Old entry"), 0, false}});
    QVERIFY(bench.writeChargerImage(Charger(), threeProfiles()));
    QSignalSpy deleted(&bench.manager, &HEXManager::deleteAllProfiles);
    QSignalSpy sorted(&bench.manager, &HEXManager::sortedFSElements);
    QSignalSpy unitRead(&bench.manager, &HEXManager::unitSettingsRead_hex);

    // By the time this returns, the connected signals have already rebuilt the list, so no event
    // loop is needed before the checks.
    QCOMPARE(bench.manager.importFSElements(), ImportCode::success);

    QCOMPARE(sorted.count(), 1);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(unitRead.count(), 1);
    // The import leaves the generator on the structure file that matches the image, chosen through
    // sortedFSElements.
    QCOMPARE(bench.generator.getFileName(), GlobalConstants::MODEL_VQ_FILE_NAME_2);
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Slow NiMH", "Car battery"}));
    QCOMPARE(bench.manager.getNumProfiles(), 3);
    // A successful read is silent; any message box would have been recorded here.
    QVERIFY(bench.dialogs.boxes.isEmpty());
}

void TestHEXManager::writeNumbersTheEntriesAndEndsTheirEditing()
{
    Bench bench;
    // The ids 5, 0 and 7 are neither in order nor consecutive, so the 0, 1, 2 expected below can
    // only come from renumbering by row.
    bench.addEntries({{QStringLiteral("Lithium"), QStringLiteral("A"), 5, true},
                      {QStringLiteral("Nickel"), QStringLiteral("B"), 0, true},
                      {QStringLiteral("Lead"), QStringLiteral("C"), 7, false}});
    bench.entry(1)->setEditing(true);

    QVERIFY(bench.manager.writeProfilesToHEX());

    QCOMPARE(bench.ids(), QList<int>({0, 1, 2}));
    QVERIFY(!bench.entry(1)->isEditing());
    // Called without a path, the manager writes to its default file name inside the charger
    // folder.
    QVERIFY(QFile::exists(bench.path(GlobalConstants::WRITE_HEX_FILE_NAME)));
}

void TestHEXManager::unsavedMarksStayUntilTheCallerTells()
{
    Bench bench;
    bench.addEntries(threeProfiles());
    ProfileName *entry = bench.entry(0);
    // The two asterisks are the unsaved mark and part of the title text itself, so they can be
    // followed with getTitle().
    entry->setTitle(QStringLiteral("Fast Li**"));
    entry->setEditing(true);

    // The folder does not exist, so the file cannot be created. A failed write must report false
    // and leave the mark, as the profile is still unsaved.
    QVERIFY(!bench.manager.writeProfilesToHEX(bench.path(QStringLiteral("no folder/profiles.hex"))));
    QCOMPARE(entry->getTitle(), QStringLiteral("Fast Li**"));

    QVERIFY(bench.manager.writeProfilesToHEX());
    // Even a successful write ends only the editing. Writing the file is not the whole save, so
    // the mark waits until the caller calls clearUnsavedMarks().
    QCOMPARE(entry->getTitle(), QStringLiteral("Fast Li**"));
    QVERIFY(!entry->isEditing());

    bench.manager.clearUnsavedMarks();
    // Only the asterisks go: "Fast Li**" becomes "Fast Li", while unmarked titles and the subtitle
    // stay as they were.
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Slow NiMH", "Car battery"}));
    QCOMPARE(entry->getSubtitle(), QStringLiteral("Li-ion pack"));
}

void TestHEXManager::exportBeyondTheAllowanceIsRefused_data()
{
    QTest::addColumn<int>("beyondAllowance");
    QTest::addColumn<bool>("written");

    // Tests both sides of the limit: 18 + 0 profiles are exported and 18 + 1 are refused.
    QTest::newRow("as many as allowed") << 0 << true;
    QTest::newRow("one more") << 1 << false;
}

void TestHEXManager::exportBeyondTheAllowanceIsRefused()
{
    QFETCH(int, beyondAllowance);
    QFETCH(bool, written);
    Bench bench;
    // Pinned because the refusal text below spells out 19 and 18; another allowance would fail
    // here first, with a clearer message.
    QCOMPARE(bench.manager.getNumProfilesAllowed(), 18);
    const int count = bench.manager.getNumProfilesAllowed() + beyondAllowance;
    for (int i = 0; i < count; ++i)
        bench.addEntries({{QStringLiteral("Lithium"), QStringLiteral("P%1").arg(i), 100 + i, true}});
    QCOMPARE(bench.manager.getNumProfiles(), count);

    // The answer is queued before the click, since the handler asks for the file name while it
    // runs.
    bench.dialogs.answerFileDialogs({bench.path(QStringLiteral("export.hex"))});
    bench.manager.on_exportAsHEXButtonClicked();
    // Success and refusal share one box with the same title and no icon, so only the text tells
    // them apart.
    QCOMPARE(bench.dialogs.boxes.size(), 1);
    QCOMPARE(bench.dialogs.boxes.first().title, QStringLiteral("Export to HEX status"));
    QCOMPARE(bench.dialogs.boxes.first().icon, QMessageBox::NoIcon);
    QCOMPARE(bench.dialogs.boxes.first().text,
             written ? QStringLiteral("The profiles have been successfully exported!")
                     : QStringLiteral("You currently have 19 profiles, but only 18 profiles can be exported to a "
                                      "single HEX file. Please delete some profiles and try again"));
    // A refused export must not leave a file behind, not even a partial one.
    QCOMPARE(QFile::exists(bench.path(QStringLiteral("export.hex"))), written);
}

void TestHEXManager::identityCheckAnswersOnce_data()
{
    QTest::addColumn<bool>("sameCharger");
    QTest::newRow("same charger") << true;
    QTest::newRow("other barcode") << false;
}

void TestHEXManager::identityCheckAnswersOnce()
{
    QFETCH(bool, sameCharger);
    Bench bench;
    QVERIFY(bench.writeChargerImage(Charger(), threeProfiles()));
    // The import gives the manager the identity of the first charger, against which the second
    // image is compared.
    QCOMPARE(bench.manager.importFSElements(), ImportCode::success);
    Charger now;
    // Only the serial differs between the two rows, so it alone must be enough to make the answer
    // false.
    if (!sameCharger)
        now.serial = QStringLiteral("SN0002");
    QVERIFY(bench.writeChargerImage(now, threeProfiles()));
    QSignalSpy answer(&bench.manager, &HEXManager::brenmoraAndVQMatch);

    bench.manager.compareBrenmoraAndVQ();

    // The result comes as a signal, not a return value. Exactly one is expected, as a listener
    // would otherwise act twice or wait for an answer that never comes.
    QCOMPARE(answer.count(), 1);
    QCOMPARE(answer.at(0).at(0).toBool(), sameCharger);
}

QTEST_MAIN(TestHEXManager)
#include "tst_hexmanager.moc"
