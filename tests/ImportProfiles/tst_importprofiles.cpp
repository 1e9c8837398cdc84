// The importer's rules: global structs, duplicate ids, deletion marks,
// incompatible profiles, free ids, statistics and values from elements.

#include "ChemistryRef.h"
#include "Generator.h"
#include "ImportCode.h"
#include "ImportProfilesMain.h"
#include "ParsedFSElement.h"
#include "ProfileSettings.h"
#include "StdoutCapture.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"
#include "XMLTagName.h"

#include <QPointer>
#include <QTest>

#include <memory>
#include <vector>

using HParser::Generator;
using HParser::StructSettings;
using ImportProfiles::ImportProfilesMain;
using ImportProfiles::ParsedFSElement;
using ImportProfiles::ImportCode;

using Values = QMap<QString, QString>;

namespace {

// The caller has to see to the ownership of the new element: the tests wrap it in own() or a
// unique_ptr, or pass it to importFlashStack() and do not delete it themselves.
ParsedFSElement *element(const Values &values)
{
    auto *made = new ParsedFSElement;
    made->setValues(values);
    return made;
}

// importFlashStack() answers noPageCounter without this element, so each flash import that is
// meant to succeed includes one.
ParsedFSElement *pageCounter()
{
    return element({{"name", "Page Counter"}, {"type", "3"}, {"page_count", "1234567"}});
}

// Derives the type from the name: Lithium gives 8, Nickel 9 and every other name 10. "Alkaline"
// therefore gets a type that is valid for Lead, which lets a test check the name alone.
ParsedFSElement *chemistry(const QString &name, int id, const Values &extra = {})
{
    const QString type = name == QLatin1String("Lithium") ? "8" : name == QLatin1String("Nickel") ? "9" : "10";
    Values values{{"name", name},
                  {"type", type},
                  {"profile_id", QString::number(id)},
                  {"title", QStringLiteral("Profile %1").arg(id)},
                  {"description", "stored"}};
    // insert() replaces the value of a key that is already there, so extra wins over the defaults
    // above: {"title", "first"} takes the place of "Profile 3", and even the type can be
    // overridden.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        values.insert(it.key(), it.value());
    return element(values);
}

// The id is what ties these statistics to a profile; the position in the list plays no part.
ParsedFSElement *statistics(int id, int cycles)
{
    return element({{"name", "Profile Stats"},
                    {"type", "6"},
                    {"profile_id", QString::number(id)},
                    {"charge_cycles", QString::number(cycles)}});
}

// The name has to be a setting of the struct, since the result of getSetting() is used unchecked.
// Code that may meet a missing struct or setting needs its own test first, as the lambda in init()
// has.
QString valueOf(const StructSettings *structSettings, const QString &name)
{
    return structSettings->getSetting(name)->valueString();
}

QString valueOf(const ProfileSettings *profile, const QString &name)
{
    return valueOf(profile->structSettings, name);
}

// One profileReadyForImport signal with its arguments. The profile belongs to the test from then
// on, and cleanup() deletes it.
struct Imported
{
    ProfileSettings *profile;
    bool active;
    bool isDefault;
};

} // namespace

// Each test feeds elements to a fresh importer and then looks at the generator's structs or at the
// lists below, which the connections made in init() fill from the importer's signals.
class tst_ImportProfiles : public QObject
{
    Q_OBJECT

private:
    // Declared before the importer, which is given a bare pointer to it: members are destroyed in
    // reverse order, so the importer goes first.
    std::unique_ptr<Generator> generator;
    std::unique_ptr<ImportProfilesMain> importer;
    // Each report of dropped profiles: the names, then the model voltage.
    QList<QStringList> notImported;
    // Each report of profiles that found no id: the names, then the largest number of profiles as
    // text.
    QList<QStringList> withoutFreeId;
    // Kept in the order the signals came, which the tests rely on when they use at().
    QList<Imported> imported;
    // What each profile sent to the uploader held while it was sent.
    struct Sent
    {
        // The texts are copied out because the profile's struct is gone once the upload call
        // returns. A missing struct or setting leaves the text empty.
        QString title;
        QString scheduledForDeletion;
        QString chargeCycles;
        // Turns null when the struct is deleted, which is how deletionMarks() sees that it was
        // freed.
        QPointer<StructSettings> chemistry;
    };
    QList<Sent> lastImported;
    // A std::vector because the unique_ptrs can be moved but not copied, which QList does not
    // support.
    std::vector<std::unique_ptr<ParsedFSElement>> ownElements;

    // Elements that stay with the test, as an XML reader's would.
    QList<ParsedFSElement *> own(const QList<ParsedFSElement *> &elements);
    QList<int> importedIds() const;

private slots:
    void init();
    void cleanup();

    void parsedElementStartsInitialised();
    void printDumpsFlagsAndValues();
    void tagNames_data();
    void tagNames();

    void globalStructsAreFilled();
    void noPageCounterChangesNothing();
    void laterDuplicatesReplaceEarlier();
    void chemistryOfAnotherTypeOrNameIsSkipped();

    void idsAreNumbered_data();
    void idsAreNumbered();
    void everyIdTaken();
    void deletionMarks();
    void incompatibleValues_data();
    void incompatibleValues();
    void valuePulledToWhatItHeldIsCompatible();
    void emptyValues();
    void advancedEditedFlag();
    void statisticsMatchedById();
    void modifiableFromFlagOrValue();
    void textsAreCutToTheirFieldSize();
    void applyElementValuesWithoutElement();
    void toStructSettings();
    void uploaderGetsTheLastChargerImage();
};

// Takes over the elements and returns the same list, so a call can be wrapped around an argument
// of importProfiles(). The elements then live until cleanup().
QList<ParsedFSElement *> tst_ImportProfiles::own(const QList<ParsedFSElement *> &elements)
{
    for (ParsedFSElement *made : elements)
        ownElements.emplace_back(made);
    return elements;
}

// Reads the ids from the finished profiles, so they are the numbers given by the import and not
// those stored in the elements.
QList<int> tst_ImportProfiles::importedIds() const
{
    QList<int> ids;
    for (const Imported &entry : imported)
        ids << valueOf(entry.profile, QStringLiteral("profile_id")).toInt();
    return ids;
}

// Qt Test runs this before each test function and each data row, so no struct value or signal
// carries over from one to the next.
void tst_ImportProfiles::init()
{
    generator = std::make_unique<Generator>();
    // A failed check in init() keeps the test function from running, so no test goes on with the
    // importer still null.
    QVERIFY(generator->loadVQFile(TestSupport::sourceDataDir() + QStringLiteral("/vq/master.vq")));
    importer = std::make_unique<ImportProfilesMain>(generator.get());
    // The voltage is appended as the last string so that one QStringList can be compared with the
    // whole report, such as {"Fast - Li cells", "48"}.
    connect(importer.get(), &ImportProfilesMain::profilesNotImported, this,
            [this](const QStringList &names, const QString &modelVoltage) { notImported << names + QStringList{modelVoltage}; });
    connect(importer.get(), &ImportProfilesMain::profilesWithoutFreeId, this,
            [this](const QStringList &names, int mostProfiles) { withoutFreeId << names + QStringList{QString::number(mostProfiles)}; });
    connect(importer.get(), &ImportProfilesMain::profileReadyForImport, this,
            [this](ProfileSettings *profile, bool active, bool isDefault) {
                imported.append({profile, active, isDefault});
            });
    // Sender and receiver share a thread, so the lambda runs inside the emit, while the profiles
    // still exist. Whatever a test wants to know about them has to be read here.
    connect(importer.get(), &ImportProfilesMain::profilesLastImported, this,
            [this](const QList<ProfileSettings *> &profiles) {
                // Gives an empty text for a null struct or an unknown setting, where valueOf()
                // would dereference null.
                const auto present = [](const StructSettings *structSettings, const QString &name) {
                    return structSettings && structSettings->getSetting(name) ? valueOf(structSettings, name) : QString();
                };
                for (ProfileSettings *profile : profiles) {
                    // Null for a profile without statistics.
                    ChemistryRef *stats = profile->getProfileStats();
                    lastImported.append({present(profile->structSettings, QStringLiteral("title")),
                                         present(profile->structSettings, QStringLiteral("scheduled_for_deletion")),
                                         present(stats ? stats->structSettings : nullptr, QStringLiteral("charge_cycles")),
                                         profile->structSettings});
                }
            });
}

void tst_ImportProfiles::cleanup()
{
    // The profiles go before the importer and the generator they were made with. The entries of
    // lastImported hold copied texts and guarded pointers, so there is nothing to delete for them.
    for (const Imported &entry : imported)
        delete entry.profile;
    imported.clear();
    lastImported.clear();
    ownElements.clear();
    notImported.clear();
    withoutFreeId.clear();
    // The importer was given the generator's pointer, so it has to go first.
    importer.reset();
    generator.reset();
}

// Reads an element on which no setter was called. Modifiable is the one flag that starts true, and
// a key that is absent gives an empty text.
void tst_ImportProfiles::parsedElementStartsInitialised()
{
    const ParsedFSElement fresh;
    QCOMPARE(fresh.getID(), ParsedFSElement::noID);
    QCOMPARE(fresh.getIsActive(), false);
    QCOMPARE(fresh.getIsDefault(), false);
    QCOMPARE(fresh.getIsModifiable(), true);
    QVERIFY(fresh.getValues().isEmpty());
    QCOMPARE(fresh.value(QStringLiteral("name")), QString());
}

void tst_ImportProfiles::printDumpsFlagsAndValues()
{
    ParsedFSElement dumped;
    dumped.setID(4);
    dumped.setIsDefault(true);
    // Given with type first but expected with name first, since a QMap is walked in the order of
    // its keys.
    dumped.setValues({{"type", "8"}, {"name", "Lithium"}});
    // Has to exist before print() is called, or the output would go past it.
    StdoutCapture capture;
    dumped.print();
    QCOMPARE(capture.text(), QByteArray("ID : 4\nisActive : 0\nisDefault : 1\nisModifiable : 1\n"
                                        "name : Lithium\ntype : 8\n"));
}

void tst_ImportProfiles::tagNames_data()
{
    QTest::addColumn<QString>("exportName");
    QTest::addColumn<QString>("tag");

    QTest::newRow("blank") << "Charge Current" << "charge_current";
    // The slash, both angle brackets, the ampersand, the percent sign and the blank each become
    // one underscore, and the letters become lower case.
    QTest::newRow("every replaced character") << "A/B<C>D&E%F G" << "a_b_c_d_e_f_g";
    // The dash, the point and the parentheses are kept; only the capital T changes.
    QTest::newRow("others stay") << "dT-dt.(x)" << "dt-dt.(x)";
}

void tst_ImportProfiles::tagNames()
{
    QFETCH(QString, exportName);
    QFETCH(QString, tag);
    QCOMPARE(ImportProfiles::toXMLTagName(exportName), tag);
}

// One element for each global struct, all in a single import. The loaded flag of the global
// statistics is checked before and after, so it has to be the import that sets it.
void tst_ImportProfiles::globalStructsAreFilled()
{
    QVERIFY(!generator->isGlobalStatsLoaded());
    const ImportCode code = importer->importFlashStack(
        {element({{"name", "Device Settings"}, {"type", "5"}, {"brightness", "70"}, {"flip_display", "true"}}),
         pageCounter(),
         element({{"name", "Lifetime Stats"}, {"type", "7"}, {"total_cycles", "3000001"}, {"lowest_temperature", "-38"}}),
         element({{"name", "Version"}, {"type", "4"}, {"version", "2"}}),
         element({{"name", "Hardware Version"}, {"type", "11"}, {"hardware_version", "4"}}),
         element({{"name", "Barcode"}, {"type", "12"}, {"serial_number", "BM-0012345"}})});
    QCOMPARE(code, ImportCode::success);
    QCOMPARE(valueOf(generator->getGlobalSettings(), "brightness"), QStringLiteral("70"));
    QCOMPARE(valueOf(generator->getGlobalSettings(), "flip_display"), QStringLiteral("true"));
    // A value the element does not carry stays at its default.
    QCOMPARE(valueOf(generator->getGlobalSettings(), "idle_power_off"), QStringLiteral("60"));
    QCOMPARE(valueOf(generator->getPageCounter(), "page_count"), QStringLiteral("1234567"));
    QCOMPARE(valueOf(generator->getGlobalStats(), "total_cycles"), QStringLiteral("3000001"));
    // The element's key is not always the setting's name: lowest_temperature lands in lowest_T,
    // hardware_version in version and serial_number in serial.
    QCOMPARE(valueOf(generator->getGlobalStats(), "lowest_T"), QStringLiteral("-38"));
    QCOMPARE(valueOf(generator->getVersionInfo(), "version"), QStringLiteral("2"));
    QCOMPARE(valueOf(generator->getHardwareVersion(), "version"), QStringLiteral("4"));
    QCOMPARE(valueOf(generator->getBarcodeStruct(), "serial"), QStringLiteral("BM-0012345"));
    QVERIFY(generator->isGlobalStatsLoaded());
}

// A first import brings the importer to a known state; the second one lacks the page counter and
// must leave all of that as it was, although its other elements are usable.
void tst_ImportProfiles::noPageCounterChangesNothing()
{
    QCOMPARE(importer->importFlashStack({element({{"name", "Device Settings"}, {"brightness", "55"}}), pageCounter(),
                                         chemistry("Lithium", 0), statistics(0, 10)}),
             ImportCode::success);
    // These lists hold pointers, so the comparison at the end shows that the very same elements
    // are still kept, not just equal ones.
    const QList<ParsedFSElement *> profiles = importer->getProfileElements();
    const QList<ParsedFSElement *> stats = importer->getStatsElements();

    const ImportCode code = importer->importFlashStack({element({{"name", "Device Settings"}, {"brightness", "90"}}),
                                                 element({{"name", "Version"}, {"version", "7"}}),
                                                 chemistry("Lead", 4), statistics(4, 40)});
    QCOMPARE(code, ImportCode::noPageCounter);
    QCOMPARE(valueOf(generator->getGlobalSettings(), "brightness"), QStringLiteral("55"));
    // No element of the first import sets the version, so 2 is the default and the 7 was not
    // taken.
    QCOMPARE(valueOf(generator->getVersionInfo(), "version"), QStringLiteral("2"));
    QCOMPARE(importer->getProfileElements(), profiles);
    QCOMPARE(importer->getStatsElements(), stats);
}

// Only the id decides what a duplicate is: the Lead profile with id 3 replaces the Lithium one.
void tst_ImportProfiles::laterDuplicatesReplaceEarlier()
{
    QCOMPARE(importer->importFlashStack({pageCounter(), statistics(3, 1), chemistry("Lithium", 3, {{"title", "first"}}),
                                         chemistry("Nickel", 1), statistics(1, 11), statistics(3, 2),
                                         chemistry("Lead", 3, {{"title", "second"}})}),
             ImportCode::success);
    // The replacement takes the place of the earlier element, so the order stays 3, 1 and "second"
    // comes before Nickel. The statistics follow the same rule: 3 with 2 cycles, then 1 with 11.
    const QList<ParsedFSElement *> profiles = importer->getProfileElements();
    QCOMPARE(profiles.size(), 2);
    QCOMPARE(profiles.at(0)->value("title"), QStringLiteral("second"));
    QCOMPARE(profiles.at(0)->value("name"), QStringLiteral("Lead"));
    QCOMPARE(profiles.at(1)->value("name"), QStringLiteral("Nickel"));
    const QList<ParsedFSElement *> stats = importer->getStatsElements();
    QCOMPARE(stats.size(), 2);
    QCOMPARE(stats.at(0)->value("charge_cycles"), QStringLiteral("2"));
    QCOMPARE(stats.at(1)->value("charge_cycles"), QStringLiteral("11"));
}

// The first element has a known name with a type that does not fit it, the second a fitting type
// with an unknown name. Both are left out, and the import still succeeds.
void tst_ImportProfiles::chemistryOfAnotherTypeOrNameIsSkipped()
{
    QCOMPARE(importer->importFlashStack({pageCounter(), chemistry("Lithium", 0, {{"type", "7"}}),
                                         chemistry("Alkaline", 1), chemistry("Nickel", 2)}),
             ImportCode::success);
    QCOMPARE(importer->getProfileElements().size(), 1);
    QCOMPARE(importer->getProfileElements().first()->value("name"), QStringLiteral("Nickel"));
}

void tst_ImportProfiles::idsAreNumbered_data()
{
    QTest::addColumn<QList<int>>("storedIds");
    QTest::addColumn<QList<int>>("idsInUse");
    QTest::addColumn<QList<int>>("ids");

    // 255 marks a profile without an id of its own; it gets the lowest free one, here 2.
    QTest::newRow("0, 1 and a new profile") << QList<int>{0, 1, 255} << QList<int>{} << QList<int>{0, 1, 2};
    // The stored 0 is in use and so is 1, so that profile moves to 2, while 5 is free and stays.
    QTest::newRow("ids in use") << QList<int>{0, 5} << QList<int>{0, 1} << QList<int>{2, 5};
    // The first one keeps 3, and the second gets the lowest free id, 0.
    QTest::newRow("the same id twice") << QList<int>{3, 3} << QList<int>{} << QList<int>{3, 0};
    // Ids 0 to 253 are taken, which leaves 254, the highest id a profile can have.
    QTest::newRow("only 254 free") << QList<int>{255} << [] {
        QList<int> taken;
        for (int id = 0; id < 254; ++id)
            taken << id;
        return taken;
    }() << QList<int>{254};
}

void tst_ImportProfiles::idsAreNumbered()
{
    QFETCH(QList<int>, storedIds);
    QFETCH(QList<int>, idsInUse);
    QFETCH(QList<int>, ids);

    QList<ParsedFSElement *> profiles;
    for (int id : storedIds)
        profiles << chemistry("Lithium", id);
    importer->importProfiles(own(profiles), {}, idsInUse);
    QCOMPARE(importedIds(), ids);
    // Getting another id is no incompatibility, so nothing is reported.
    QVERIFY(notImported.isEmpty());
}

void tst_ImportProfiles::everyIdTaken()
{
    QList<int> taken;
    // Takes 0 to 254, which is every id there is, as 255 stands for a new profile.
    for (int id = 0; id < 255; ++id)
        taken << id;
    importer->importProfiles(own({chemistry("Lithium", 7, {{"title", "Fast"}, {"description", "Li cells"}}),
                                  chemistry("Lead", 300, {{"title", "Slow"}, {"description", "AGM"}})}),
                             {}, taken);
    QVERIFY(imported.isEmpty());
    // Not the model's voltage limits: the charger's number of profiles.
    QVERIFY(notImported.isEmpty());
    // Both profiles are named in a single report, each as title and description joined by a dash.
    QCOMPARE(withoutFreeId, QList<QStringList>({{"Fast - Li cells", "Slow - AGM", "255"}}));
}

void tst_ImportProfiles::deletionMarks()
{
    QCOMPARE(importer->importFlashStack({pageCounter(), chemistry("Lithium", 0),
                                         chemistry("Nickel", 1, {{"scheduled_for_deletion", "true"}}),
                                         chemistry("Lead", 2, {{"active", "false"}, {"defaultprofile", "true"}})}),
             ImportCode::success);
    // These elements come from the importer's own lists and stay with it, so they must not be
    // passed through own().
    importer->importProfiles(importer->getProfileElements(), importer->getStatsElements(), {});
    // Nickel is marked for deletion and is left out here, so Lead moves up to index 1.
    QCOMPARE(imported.size(), 2);
    QCOMPARE(imported.at(0).profile->chemistryName, QStringLiteral("Lithium"));
    // This element has no "active" value and still counts as active; Lead needs an explicit
    // "false" to be inactive.
    QCOMPARE(imported.at(0).active, true);
    QCOMPARE(imported.at(0).isDefault, false);
    QCOMPARE(imported.at(1).profile->chemistryName, QStringLiteral("Lead"));
    QCOMPARE(imported.at(1).active, false);
    QCOMPARE(imported.at(1).isDefault, true);

    importer->sendProfilesToUploader();
    // The uploader also gets the profile marked for deletion, with its mark, unlike the import
    // above.
    QCOMPARE(lastImported.size(), 3);
    QCOMPARE(lastImported.at(1).scheduledForDeletion, QStringLiteral("true"));
    // Built for the one write and freed once it was sent.
    for (const Sent &sent : qAsConst(lastImported))
        QVERIFY(!sent.chemistry);
}

void tst_ImportProfiles::incompatibleValues_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");

    QTest::newRow("above the maximum") << "charge_current" << "9";
    QTest::newRow("below the minimum") << "charge_current" << "0.2";
    // NaN compares false with both limits, so a plain range check would let it through.
    QTest::newRow("nan") << "charge_current" << "nan";
    QTest::newRow("inf") << "max_temperature" << "inf";
    QTest::newRow("-inf") << "min_temperature" << "-inf";
    QTest::newRow("beyond the double range") << "charge_timer" << "1e999";
    // charge_current accepts a 6, as advancedEditedFlag() shows; here the limit depends on what
    // another setting holds.
    QTest::newRow("limit from another setting") << "termination_current" << "6";
}

void tst_ImportProfiles::incompatibleValues()
{
    QFETCH(QString, setting);
    QFETCH(QString, value);

    // The sound Nickel profile shows that one incompatible value drops its own profile and not the
    // rest of the import.
    importer->importProfiles(own({chemistry("Lithium", 0, {{"title", "Fast"}, {"description", "Li cells"}, {setting, value}}),
                                  chemistry("Nickel", 1)}),
                             {}, {});
    QCOMPARE(imported.size(), 1);
    QCOMPARE(imported.first().profile->chemistryName, QStringLiteral("Nickel"));
    QCOMPARE(notImported, QList<QStringList>({{"Fast - Li cells", "48"}}));
}

void tst_ImportProfiles::valuePulledToWhatItHeldIsCompatible()
{
    // The id's maximum is its default, 255: 300 is pulled back to what it held.
    importer->importProfiles(own({chemistry("Lithium", 300)}), {}, {});
    QVERIFY(notImported.isEmpty());
    // After the pull back to 255 the profile counts as new and gets the lowest free id, 0.
    QCOMPARE(importedIds(), QList<int>{0});
}

// An empty text is a value for a text setting and clears it, whereas for a number it is no value,
// so the current stays at its default of 5.
void tst_ImportProfiles::emptyValues()
{
    importer->importProfiles(own({chemistry("Lithium", 0, {{"title", ""}, {"description", ""}, {"charge_current", ""}})}),
                             {}, {});
    QCOMPARE(imported.size(), 1);
    QCOMPARE(valueOf(imported.first().profile, "title"), QString());
    QCOMPARE(valueOf(imported.first().profile, "description"), QString());
    QCOMPARE(valueOf(imported.first().profile, "bulk_I"), QStringLiteral("5"));
}

// Both values differ from what the struct held, but only the temperature is an advanced setting,
// so only the second profile gets the flag.
void tst_ImportProfiles::advancedEditedFlag()
{
    importer->importProfiles(own({chemistry("Lithium", 0, {{"charge_current", "6"}}),
                                  chemistry("Lithium", 1, {{"max_temperature", "55"}})}),
                             {}, {});
    QCOMPARE(imported.size(), 2);
    QCOMPARE(imported.at(0).profile->structSettings->isAdvancedEdited(), false);
    QCOMPARE(imported.at(1).profile->structSettings->isAdvancedEdited(), true);
}

void tst_ImportProfiles::statisticsMatchedById()
{
    // The statistics are listed in another order than the profiles, and those of id 9 fit none of
    // them. Matching by position would give Lithium 100 cycles instead of 200.
    importer->importProfiles(own({chemistry("Lithium", 2), chemistry("Lead", 1), chemistry("Nickel", 4)}),
                             own({statistics(1, 100), statistics(2, 200), statistics(9, 900)}), {});
    QCOMPARE(imported.size(), 3);
    QCOMPARE(valueOf(imported.at(0).profile->getProfileStats()->structSettings, "charge_cycles"), QStringLiteral("200"));
    QCOMPARE(valueOf(imported.at(1).profile->getProfileStats()->structSettings, "charge_cycles"), QStringLiteral("100"));
    // No statistics carry id 4, so the profile has a null pointer here and not an empty struct.
    QVERIFY(!imported.at(2).profile->getProfileStats());
}

// Either source is enough to lock a profile: the second has the flag cleared and no value, the
// third the value "false" while its flag is still at the initial true.
void tst_ImportProfiles::modifiableFromFlagOrValue()
{
    ParsedFSElement *flagOnly = chemistry("Lithium", 1);
    flagOnly->setIsModifiable(false);
    importer->importProfiles(own({chemistry("Lithium", 0), flagOnly,
                                  chemistry("Lithium", 2, {{"modifiable", "false"}})}),
                             {}, {});
    QCOMPARE(imported.size(), 3);
    QCOMPARE(imported.at(0).profile->isModifiable(), true);
    QCOMPARE(imported.at(1).profile->isModifiable(), false);
    QCOMPARE(imported.at(2).profile->isModifiable(), false);
}

void tst_ImportProfiles::textsAreCutToTheirFieldSize()
{
    // The title is cut to 15 characters. The description is cut by bytes: ö and ü take two each,
    // so its 21 remaining characters fill 23 bytes.
    importer->importProfiles(own({chemistry("Lithium", 0, {{"title", "A title far too long"},
                                                           {"description", "Ströme über 23 Zeichen hinaus"}})}),
                             {}, {});
    QCOMPARE(imported.size(), 1);
    QCOMPARE(valueOf(imported.first().profile, "title"), QStringLiteral("A title far too"));
    // 23 bytes in UTF-8, as the image's field holds them.
    QCOMPARE(valueOf(imported.first().profile, "description"), QStringLiteral("Ströme über 23 Zeiche"));

    const std::unique_ptr<ParsedFSElement> barcode(element({{"name", "Barcode"}, {"serial_number", "BM-0123456789"}}));
    // Cutting a text is no failure, so the result is still 0. The serial number keeps 11
    // characters.
    QCOMPARE(ImportProfilesMain::applyElementValues(barcode.get(), generator->getBarcodeStruct()), 0);
    QCOMPARE(valueOf(generator->getBarcodeStruct(), "serial"), QStringLiteral("BM-01234567"));
}

void tst_ImportProfiles::applyElementValuesWithoutElement()
{
    StructSettings *device = generator->getGlobalSettings();
    // Moves the brightness off its default of 80, so that a reset can be seen.
    device->getSetting("brightness")->setValue(30);
    // Without an element the result is -1, and the struct is put back to its defaults instead of
    // being left alone.
    QCOMPARE(ImportProfilesMain::applyElementValues(nullptr, device), -1);
    QCOMPARE(valueOf(device, "brightness"), QStringLiteral("80"));
}

void tst_ImportProfiles::toStructSettings()
{
    const std::unique_ptr<ParsedFSElement> unknown(element({{"name", "Alkaline"}, {"type", "13"}}));
    // A name that fits no struct gives null, so callers have to check the result.
    QVERIFY(!unknown->toStructSettings(generator.get()));

    generator->getVersionInfo()->getSetting("firmware")->setAdvancedViewFlag(true);
    // A value that is not the element's, to show that the copy starts from what the generator's
    // struct holds now: the empty firmware_build leaves 513 in place.
    generator->getVersionInfo()->getSetting("firmware")->setValue(513);
    const std::unique_ptr<ParsedFSElement> version(element({{"name", "Version"}, {"version", "3"}, {"firmware_build", ""}}));
    const std::unique_ptr<StructSettings> copy(version->toStructSettings(generator.get()));
    QVERIFY(copy);
    // The caller owns and deletes the result, so it must not be the generator's own struct.
    QVERIFY(copy.get() != generator->getVersionInfo());
    QCOMPARE(valueOf(copy.get(), "version"), QStringLiteral("3"));
    QCOMPARE(valueOf(copy.get(), "firmware"), QStringLiteral("513"));
}

// sendProfilesToUploader() works from the elements of the last importFlashStack() and not from
// those handed to importProfiles().
void tst_ImportProfiles::uploaderGetsTheLastChargerImage()
{
    QCOMPARE(importer->importFlashStack({pageCounter(), chemistry("Lead", 0, {{"title", "From charger"}}),
                                         statistics(0, 5)}),
             ImportCode::success);
    // An XML import in between leaves the image's elements alone.
    importer->importProfiles(own({chemistry("Nickel", 0, {{"title", "From file"}})}), {}, {0});
    QCOMPARE(imported.size(), 1);
    // Id 0 was passed as being in use, so the profile from the file becomes 1.
    QCOMPARE(importedIds(), QList<int>{1});

    importer->sendProfilesToUploader();
    QCOMPARE(lastImported.size(), 1);
    QCOMPARE(lastImported.first().title, QStringLiteral("From charger"));
    // The statistics of the flash image are matched to the profile for the upload too.
    QCOMPARE(lastImported.first().chargeCycles, QStringLiteral("5"));
}

// The include below brings in the moc output, which is needed here because the Q_OBJECT class is
// defined in a source file and not in a header.
QTEST_MAIN(tst_ImportProfiles)
#include "tst_importprofiles.moc"
