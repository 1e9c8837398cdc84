/*
 * Runs ProfileImageFiles against image files on disk and then checks the profile list, the emitted
 * signals and the image content. A Bench holds the generator, the list, the files object and a log
 * of events. writeChargerImage puts an image under the read name for importFSElements; write puts
 * the list under the write name, and tests that import their own output copy it to the read name
 * first. How an import runs depends on the structure loaded at that moment: two passes from the
 * master, one from the model. A failed import or a refused write must leave the list as it was.
 */
#include "ProfileImageBench.h"

#include "HexUtility.h"
#include "ParsedFSElement.h"
#include "ReadFromHEX.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using namespace ProfileImageBench;

// Writing the profile list into the image, and importing a charger's image in
// its two passes, under the sample structure files.
class TestProfileImageFiles : public QObject
{
    Q_OBJECT

private slots:
    void deviceReadRunsTwoPasses();
    void readBackUnderTheModelRunsOnePass();
    void writeNumbersProfilesByListPosition_data();
    void writeNumbersProfilesByListPosition();
    void profileWithoutStatsWritesOnlyItsChemistry();
    void settingsWriteKeepsIdsAndList();
    void allowance_data();
    void allowance();
    void failedImportKeepsTheList_data();
    void failedImportKeepsTheList();
    void repeatedReadsHoldTheTemplatesFlat();

private:
    static QMap<QString, int> structCounts(Bench &bench, const QString &fileName);
};

// Counts the structs of an image by name, parsed under the structure the generator holds at the
// time. If reading or parsing fails the map is empty and `value()` gives 0 for any name, so a
// check for 0 proves something only beside a check for a count above 0.
QMap<QString, int> TestProfileImageFiles::structCounts(Bench &bench, const QString &fileName)
{
    QMap<QString, int> counts;
    HEXGeneratorParser::ReadFromHEX reader;
    if (!reader.readHEXFile(bench.path(fileName), bench.generator.getProfileStartAddress()))
        return counts;
    QList<ImportProfiles::ParsedFSElement *> elements;
    if (reader.parseFlashStack(&bench.generator, &elements) != ImportCode::success)
        return counts;
    for (const ImportProfiles::ParsedFSElement *element : qAsConst(elements))
        ++counts[element->value(QStringLiteral("name"))];
    // The parsed elements belong to the caller and are freed once their names are counted.
    qDeleteAll(elements);
    return counts;
}

void TestProfileImageFiles::deviceReadRunsTwoPasses()
{
    Bench bench;
    // The list starts with an entry of its own, so the titles checked below show that the import
    // replaces the list and does not append to it.
    bench.addEntries({{QStringLiteral("Lithium"), QStringLiteral("Old entry"), 0, false}});
    QVERIFY(bench.writeChargerImage(Charger(), threeProfiles()));
    // The spies have to be in place before the import, which emits its signals while the call is
    // still running.
    QSignalSpy deleted(&bench.files, &ProfileImageFiles::deleteAllProfiles);
    QSignalSpy sorted(&bench.files, &ProfileImageFiles::sortedFSElements);
    QSignalSpy unitRead(&bench.files, &ProfileImageFiles::unitSettingsRead_hex);

    QCOMPARE(bench.files.importFSElements(), ImportCode::success);

    // The second pass runs inside sortedFSElements(); the list goes only once the image proved good.
    QCOMPARE(bench.events, QStringList({"sortedFSElements", "strictVQFileLoaded", "deleteAllProfiles",
                                        "unitSettingsRead_hex(true)", "profileReadyForImport",
                                        "profileReadyForImport", "profileReadyForImport"}));
    QCOMPARE(sorted.count(), 1);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(unitRead.count(), 1);
    QCOMPARE(unitRead.at(0).at(0).toBool(), true);
    // The second pass leaves the model structure loaded, and the next import starts from there.
    QCOMPARE(bench.generator.getFileName(), GlobalConstants::MODEL_VQ_FILE_NAME_2);
    QVERIFY(!bench.generator.isMasterFile());
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Slow NiMH", "Car battery"}));
    QCOMPARE(bench.ids(), QList<int>({0, 1, 2}));
    // The third profile has no statistics; those of the others must not end up with it.
    QVERIFY(bench.profile(0)->getProfileStats());
    QVERIFY(!bench.profile(2)->getProfileStats());
    QCOMPARE(bench.generator.getBarcodeStruct()->getSetting(QStringLiteral("serial"))->valueString(),
             QStringLiteral("SN0001"));
}

void TestProfileImageFiles::readBackUnderTheModelRunsOnePass()
{
    Bench bench;
    QVERIFY(bench.writeChargerImage(Charger(), threeProfiles()));
    // This first import switches the generator from the master to the model structure, which is
    // what lets the second one do with a single pass.
    QCOMPARE(bench.files.importFSElements(), ImportCode::success);
    // The order becomes Car battery, Fast Li, Slow NiMH. The new title on the first entry proves
    // that the second import reads the written file and not the old image.
    bench.list.move(2, 0);
    bench.profile(0)->structSettings->getSetting(QStringLiteral("title"))->setStringValue(QStringLiteral("Moved up"));
    QVERIFY(bench.write());
    // QFile::copy does not overwrite, so the charger image has to go first.
    QFile::remove(bench.path(GlobalConstants::READ_HEX_FILE_NAME));
    QVERIFY(QFile::copy(bench.path(GlobalConstants::WRITE_HEX_FILE_NAME),
                        bench.path(GlobalConstants::READ_HEX_FILE_NAME)));
    // Drops the events of the first import, so that the log compared below holds the second one
    // alone.
    bench.events.clear();

    QCOMPARE(bench.files.importFSElements(), ImportCode::success);

    // sortedFSElements and strictVQFileLoaded are missing, since the right structure is already
    // loaded.
    QCOMPARE(bench.events, QStringList({"deleteAllProfiles", "unitSettingsRead_hex(true)", "profileReadyForImport",
                                        "profileReadyForImport", "profileReadyForImport"}));
    QCOMPARE(bench.titles(), QStringList({"Moved up", "Fast Li", "Slow NiMH"}));
    QCOMPARE(bench.ids(), QList<int>({0, 1, 2}));
    // The statistics travelled with their profiles.
    QVERIFY(!bench.profile(0)->getProfileStats());
    // Fast Li moved from position 0 to 1 and kept its statistics, while the entry now at 0 never
    // had any.
    QVERIFY(bench.profile(1)->getProfileStats());
}

// Position in the list must decide the id no matter where the profiles came from or whether
// profile_id is a basic setting.
void TestProfileImageFiles::writeNumbersProfilesByListPosition_data()
{
    QTest::addColumn<bool>("basicProfileId");
    QTest::addColumn<bool>("madeByWizard");

    QTest::newRow("imported ids 5, 0, 7") << true << false;
    QTest::newRow("wizard profiles, basic profile_id") << true << true;
    QTest::newRow("wizard profiles, profile_id not basic") << false << true;
}

void TestProfileImageFiles::writeNumbersProfilesByListPosition()
{
    QFETCH(bool, basicProfileId);
    QFETCH(bool, madeByWizard);
    const QString basicLine = QStringLiteral("\"Profile Number\", \"\", \"profile_id\", 255, 99, basic");
    QList<VqEdit> edits;
    if (!basicProfileId)
        edits << VqEdit{QString(), basicLine, QStringLiteral("\"Profile Number\", \"\", \"profile_id\", 255, 99, advanced")};
    Bench bench(edits);
    // Makes sure the edit took hold; if its text no longer matched the structure file, the "not
    // basic" row would quietly test the basic case again.
    QCOMPARE(bench.generator.getChemistrySettings().first()->getSetting(QStringLiteral("profile_id"))->isBasic(),
             basicProfileId);

    // The ids are out of order and have gaps, so 0, 1, 2 cannot come from keeping them. Nor would
    // sorting do: B has the lowest id and must still end up second, with id 1.
    bench.addEntries({{QStringLiteral("Lithium"), QStringLiteral("A"), 5, true},
                      {QStringLiteral("Nickel"), QStringLiteral("B"), 0, true},
                      {QStringLiteral("Lead"), QStringLiteral("C"), 7, false}});
    if (madeByWizard) {
        for (const auto &profile : bench.profiles)
            profile->markAsNew();
    }

    QVERIFY(bench.write());

    QCOMPARE(bench.ids(), QList<int>({0, 1, 2}));
    // The chemistry and its statistics each store the id. Both have to change in the same write,
    // or one profile would carry two different numbers.
    QCOMPARE(profileId(bench.profile(1)), 1);
    const auto *stats = bench.profile(1)->getProfileStats()->structSettings;
    QCOMPARE(stats->getSetting(QStringLiteral("profile_id"))->valueString(), QStringLiteral("1"));

    // The image carries them too: reading it back keeps all three, in list order.
    QVERIFY(QFile::copy(bench.path(GlobalConstants::WRITE_HEX_FILE_NAME),
                        bench.path(GlobalConstants::READ_HEX_FILE_NAME)));
    QCOMPARE(bench.files.importFSElements(), ImportCode::success);
    QCOMPARE(bench.titles(), QStringList({"A", "B", "C"}));
}

// threeProfiles() gives statistics to two of its three profiles, hence 2 statistics structs beside
// 3 chemistry structs. The chemistry counts are summed because the profiles differ in chemistry.
void TestProfileImageFiles::profileWithoutStatsWritesOnlyItsChemistry()
{
    Bench bench;
    bench.addEntries(threeProfiles());

    QVERIFY(bench.write());

    const QMap<QString, int> counts = structCounts(bench, GlobalConstants::WRITE_HEX_FILE_NAME);
    QCOMPARE(counts.value(QStringLiteral("Profile Stats")), 2);
    QCOMPARE(counts.value(QStringLiteral("Lithium")) + counts.value(QStringLiteral("Nickel"))
                 + counts.value(QStringLiteral("Lead")),
             3);
    QCOMPARE(counts.value(QStringLiteral("Device Settings")), 1);
}

void TestProfileImageFiles::settingsWriteKeepsIdsAndList()
{
    Bench bench;
    bench.addEntries({{QStringLiteral("Lithium"), QStringLiteral("In list"), 4, false}});
    // This profile stands outside the list and stays owned here; write() just borrows the pointer,
    // and the profile is still used after the call.
    std::unique_ptr<ProfileSettings> lastRead(makeProfile({QStringLiteral("Lead"), QStringLiteral("Read"), 7, true},
                                                          &bench.generator));

    // With profiles passed in, these are written in place of the list and nothing is renumbered:
    // id 7 stays 7, where bench.write() would have numbered it from 0.
    QVERIFY(bench.files.write(GlobalConstants::WRITE_HEX_FILE_NAME, {lastRead.get()}));

    QCOMPARE(profileId(lastRead.get()), 7);
    QCOMPARE(bench.ids(), QList<int>({4}));
    const QMap<QString, int> counts = structCounts(bench, GlobalConstants::WRITE_HEX_FILE_NAME);
    // The Lead count also proves that the image was parsed, without which the 0 for Lithium would
    // mean nothing.
    QCOMPARE(counts.value(QStringLiteral("Lead")), 1);
    QCOMPARE(counts.value(QStringLiteral("Lithium")), 0);
}

void TestProfileImageFiles::allowance_data()
{
    QTest::addColumn<int>("beyondAllowance");
    QTest::addColumn<bool>("written");

    QTest::newRow("as many as allowed") << 0 << true;
    QTest::newRow("one more") << 1 << false;
}

void TestProfileImageFiles::allowance()
{
    QFETCH(int, beyondAllowance);
    QFETCH(bool, written);
    Bench bench;
    // 76 bytes of global structs leave room for 18 profiles of 108 bytes.
    QCOMPARE(bench.files.profilesAllowed(), 18);
    // 18 * 108 = 1944 bytes fit into the 2048 - 76 = 1972 that are left; 19 * 108 = 2052 do not.
    const int count = bench.files.profilesAllowed() + beyondAllowance;
    // Ids start at 100, so the first one tells afterwards whether the list was renumbered (0) or
    // left alone (100).
    for (int i = 0; i < count; ++i)
        bench.addEntries({{QStringLiteral("Lithium"), QStringLiteral("P%1").arg(i), 100 + i, true}});

    QCOMPARE(bench.write(), written);

    // A refused write must neither leave a file behind nor touch the ids in the list.
    QCOMPARE(QFile::exists(bench.path(GlobalConstants::WRITE_HEX_FILE_NAME)), written);
    QCOMPARE(bench.ids().first(), written ? 0 : 100);
    if (written)
        QCOMPARE(structCounts(bench, GlobalConstants::WRITE_HEX_FILE_NAME).value(QStringLiteral("Lithium")), count);
}

// Charger, ImportCode and the edit list can be table columns only because they are known to Qt's
// meta type system.
void TestProfileImageFiles::failedImportKeepsTheList_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<Charger>("charger");
    QTest::addColumn<QList<VqEdit>>("edits");
    QTest::addColumn<ImportCode>("code");

    const Charger charger;
    Charger unknownModel;
    // The image itself is sound here; the import fails because no model structure goes with this
    // hardware version.
    unknownModel.hardwareVersion = QStringLiteral("3");
    // Under a changed model structure the image only fails in the second pass.
    const QList<VqEdit> leadRetyped{{GlobalConstants::MODEL_VQ_FILE_NAME_2,
                                     QStringLiteral("num, auto, 10, 10, x1, 0, \"Type\", \"\", \"type\", 10, 99"),
                                     QStringLiteral("num, auto, 13, 13, x1, 0, \"Type\", \"\", \"type\", 13, 99")}};
    const QList<VqEdit> narrowerFirmware{{GlobalConstants::MODEL_VQ_FILE_NAME_2, QStringLiteral("unsigned short firmware;"),
                                          QStringLiteral("unsigned char firmware;")}};

    // These first five rows spoil the file itself after it is written. The remaining rows leave it
    // as written and fail through the charger's version or the edited model structure.
    QTest::newRow("no file") << "remove" << charger << QList<VqEdit>() << ImportCode::unreadableFile;
    QTest::newRow("checksum") << "checksum" << charger << QList<VqEdit>() << ImportCode::checksumMismatch;
    QTest::newRow("type") << "type" << charger << QList<VqEdit>() << ImportCode::invalidType;
    QTest::newRow("no page counter") << "no page counter" << charger << QList<VqEdit>() << ImportCode::noPageCounter;
    QTest::newRow("outdated") << "outdated" << charger << QList<VqEdit>() << ImportCode::outdatedImage;
    QTest::newRow("unknown hardware version") << "" << unknownModel << QList<VqEdit>()
                                              << ImportCode::unknownHardwareVersion;
    // The edit narrows one field by a byte in the model file alone. The first pass still accepts
    // the image under the master, and the checksum fails when the model lays the same bytes out
    // differently.
    QTest::newRow("checksum, second pass") << "" << charger << narrowerFirmware << ImportCode::checksumMismatch;
    // The model now declares type 13 where the image still holds 10, so the second pass meets a
    // type it does not know.
    QTest::newRow("type, second pass") << "" << charger << leadRetyped << ImportCode::invalidType;
}

void TestProfileImageFiles::failedImportKeepsTheList()
{
    QFETCH(QString, damage);
    QFETCH(Charger, charger);
    QFETCH(QList<VqEdit>, edits);
    QFETCH(ImportCode, code);
    Bench bench(edits);
    bench.addEntries({{QStringLiteral("Lithium"), QStringLiteral("Kept"), 0, false},
                      {QStringLiteral("Lead"), QStringLiteral("Kept too"), 1, false}});
    QVERIFY(bench.writeChargerImage(charger, threeProfiles()));
    const QString image = GlobalConstants::READ_HEX_FILE_NAME;
    // The global structs fill bytes 0 to 27, so byte 28 is the type byte of the struct that
    // follows. The checksum case raises byte 17, inside the device settings, without correcting
    // their checksum. Dropping the page counter moves the rest up by 8 bytes, and 8 erased bytes
    // at the end keep the length.
    const int firstAfterGlobals = 28; // page counter 8, version 8, device settings 12
    if (damage == QLatin1String("remove"))
        QVERIFY(QFile::remove(bench.path(image)));
    else if (damage == QLatin1String("checksum"))
        QVERIFY(bench.changeImage(image, [](QByteArray &bytes) { bytes[17] = char(bytes.at(17) + 1); }));
    else if (damage == QLatin1String("type"))
        QVERIFY(bench.changeImage(image, [&](QByteArray &bytes) { bytes[firstAfterGlobals] = char(0x20); }));
    else if (damage == QLatin1String("outdated"))
        QVERIFY(bench.changeImage(image, [&](QByteArray &bytes) { bytes[firstAfterGlobals] = char(0x01); }));
    else if (damage == QLatin1String("no page counter"))
        QVERIFY(bench.changeImage(image, [](QByteArray &bytes) { bytes = bytes.mid(8) + erasedImage().left(8); }));
    QSignalSpy deleted(&bench.files, &ProfileImageFiles::deleteAllProfiles);
    QSignalSpy unitRead(&bench.files, &ProfileImageFiles::unitSettingsRead_hex);

    QCOMPARE(bench.files.importFSElements(), code);

    // For the rows that fail in the second pass this shows that the list is not cleared between
    // the passes.
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(unitRead.count(), 0);
    QCOMPARE(bench.titles(), QStringList({"Kept", "Kept too"}));
    QVERIFY(!bench.events.contains(QStringLiteral("profileReadyForImport")));
}

// Every read parses the master and the model structure again; the templates
// they replace must not pile up.
void TestProfileImageFiles::repeatedReadsHoldTheTemplatesFlat()
{
    // Memory is judged by counting live templates: QPointer turns null when its object is
    // destroyed, so the collected list may keep dead entries without harm.
    Bench bench;
    QVERIFY(bench.writeChargerImage(Charger(), threeProfiles()));
    // Every template any load made, as long as it lives.
    QList<QPointer<HParser::StructSettings>> made;
    connect(&bench.generator, &HParser::Generator::finished, this, [&] {
        for (HParser::StructSettings *held : bench.generator.getAllStructs())
            made << held;
    });
    // Objects released with deleteLater() go when control returns to the event loop, which does
    // not happen inside the test body. Without delivering these events by hand, replaced templates
    // would still count as alive.
    const auto liveTemplates = [&made] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(std::count_if(made.cbegin(), made.cend(), [](const auto &held) { return !held.isNull(); }));
    };

    QList<int> counts;
    for (int read = 0; read < 5; ++read) {
        // Going back to the master forces two passes, so in each round the model templates replace
        // those of the master. A leak would show as a count that grows from round to round.
        bench.generator.loadMasterVQFile();
        QCOMPARE(bench.files.importFSElements(), ImportCode::success);
        QCOMPARE(bench.generator.getFileName(), GlobalConstants::MODEL_VQ_FILE_NAME_2);
        counts << liveTemplates();
    }
    // The model structure file declares ten structs.
    QCOMPARE(counts, QList<int>({10, 10, 10, 10, 10}));
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Slow NiMH", "Car battery"}));
}

QTEST_MAIN(TestProfileImageFiles)
#include "tst_profileimagefiles.moc"
