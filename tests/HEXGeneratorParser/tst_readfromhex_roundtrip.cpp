// Whatever the image writer writes, the reader and the importer read back.

#include "tst_readfromhex_support.h"

#include "ChemistryRef.h"
#include "ImportCode.h"
#include "ImportProfilesMain.h"
#include "ProfileSettings.h"
#include "ReadFromHEX.h"
#include "WriteToHEX.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace ReaderFixture;
using HParser::Generator;
using HParser::StructSettings;
using ImportProfiles::ImportProfilesMain;
using ImportProfiles::ParsedFSElement;
using ImportProfiles::ImportCode;

// Sends settings through WriteToHEX, ReadFromHEX and ImportProfilesMain and compares at two
// points: the parsed elements with the structs that were written, and the imported settings with
// those set at the start. Writing and importing use separate Generator objects, so a value can
// arrive only by way of the image.
class tst_ReadFromHEXRoundTrip : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    // Owns the profiles from makeProfile(); the tests and the writer see plain pointers, which are
    // valid until the next init().
    std::vector<std::unique_ptr<ProfileSettings>> made;

    QString hexPath() const { return dir.filePath(QStringLiteral("fs_to_read.hex")); }
    // Gives the structs outside the profiles values that are easy to tell apart.
    static void fillGlobalStructs(Generator &generator);
    ProfileSettings *makeProfile(Generator &generator, const QString &chemistry, int id, const QString &title);
    QList<ParsedFSElement *> writeAndRead(Generator &generator, const QList<ProfileSettings *> &profiles);
    // Compares the stored values of two structs. A mismatch returns only from this helper, so the
    // calling test carries on with the next struct although it has already failed.
    static void compareStructs(const StructSettings *read, const StructSettings *written);

private slots:
    void init();
    void globalStructsComeBackAlone();
    void profilesComeBack_data();
    void profilesComeBack();
    void titlesAreCutAtCharacters_data();
    void titlesAreCutAtCharacters();
};

// Qt Test calls this before each test and each data row, so no profile of an earlier row lives on.
void tst_ReadFromHEXRoundTrip::init()
{
    made.clear();
}

void tst_ReadFromHEXRoundTrip::fillGlobalStructs(Generator &generator)
{
    StructSettings *device = generator.getGlobalSettings();
    StructSettings *lifetime = generator.getGlobalStats();
    // The names are the field names of the structure, such as dim_brightness or serial, while the
    // parsed elements use the export names dimmed_brightness and serial_number. The values are
    // picked to show errors in width, sign and scale: counts above 65535, a negative temperature,
    // and numbers with one decimal.
    const struct
    {
        StructSettings *structSettings;
        const char *name;
        const char *text;
    } values[] = {
        {device, "brightness", "55"},
        {device, "dim_brightness", "12"},
        {device, "flip_display", "true"},
        {device, "key_beep", "false"},
        {device, "show_fahrenheit", "true"},
        {device, "screen_timeout", "17"},
        {device, "idle_power_off", "200"},
        {generator.getPageCounter(), "page_count", "1234567"},
        {generator.getVersionInfo(), "version", "2"},
        {generator.getVersionInfo(), "firmware", "513"},
        {lifetime, "total_cycles", "3000001"},
        {lifetime, "total_Ah", "123456.7"},
        {lifetime, "on_time", "99999.9"},
        {lifetime, "highest_T", "85"},
        {lifetime, "lowest_T", "-38"},
        {lifetime, "faults", "65535"},
        {generator.getHardwareVersion(), "version", "1"},
        {generator.getBarcodeStruct(), "serial", "BM-0012345"},
    };
    for (const auto &value : values)
        setText(value.structSettings, QLatin1String(value.name), QLatin1String(value.text));
    // globalStructsComeBackAlone() checks that the importing generator ends up with this flag set
    // too.
    generator.setGlobalStatsLoaded(true);
}

// Builds a profile whose values depend on its id, so that swapped or repeated profiles are
// noticed. Id 3, for example, gets charge timer 603, external thermistor true, auto restart false,
// and is neither active nor default. Returns null when the chemistry cannot be created.
ProfileSettings *tst_ReadFromHEXRoundTrip::makeProfile(Generator &generator, const QString &chemistry, int id,
                                                       const QString &title)
{
    auto *profile = new ProfileSettings;
    // Handed to its owner before anything can fail, so the early return below leaks nothing.
    made.emplace_back(profile);
    if (!profile->createFromChemistry(chemistry, &generator))
        return nullptr;
    StructSettings *settings = profile->structSettings;
    const QList<QPair<QString, QString>> values{
        {QStringLiteral("title"), title},
        {QStringLiteral("description"), QStringLiteral("pack %1").arg(id)},
        {QStringLiteral("bulk_I"), QStringLiteral("6.5")},
        {QStringLiteral("nominal_full_V"), QStringLiteral("36.6")},
        {QStringLiteral("full_V"), QStringLiteral("42.35")},
        {QStringLiteral("max_V"), QStringLiteral("43.5")},
        {QStringLiteral("term_I"), QStringLiteral("0.6")},
        {QStringLiteral("max_T"), QStringLiteral("50")},
        {QStringLiteral("min_T"), QStringLiteral("-15")},
        {QStringLiteral("dTdt"), QStringLiteral("1.5")},
        {QStringLiteral("charge_timer"), QStringLiteral("%1").arg(600 + id)},
        {QStringLiteral("topoff_timer"), QStringLiteral("45")},
        {QStringLiteral("termination"), QStringLiteral("Timer")},
        {QStringLiteral("external_thermistor"), id % 2 ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("auto_restart"), id % 3 ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("float_charge"), QStringLiteral("true")},
        {QStringLiteral("active"), id % 2 ? QStringLiteral("false") : QStringLiteral("true")},
        {QStringLiteral("defaultprofile"), id == 0 ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("modifiable"), id == 1 ? QStringLiteral("false") : QStringLiteral("true")},
    };
    // Goes by field name, so each name in the list has to exist in the structure of every
    // chemistry used.
    for (const auto &value : values)
        setText(settings, value.first, value.second);

    auto *stats = new ChemistryRef;
    stats->init(QStringLiteral("Profile Stats"), &generator);
    // Above 32767, so a reader that took the sixteen bits as signed would return a negative count.
    // The id keeps the statistics of the profiles apart.
    setText(stats->structSettings, QStringLiteral("charge_cycles"), QString::number(60000 + id));
    setText(stats->structSettings, QStringLiteral("charged_Ah"), QStringLiteral("1500000.5"));
    setText(stats->structSettings, QStringLiteral("charge_time"), QStringLiteral("6553.5"));
    profile->setProfileStats(stats);
    profile->setProfileId(id);
    return profile;
}

// Writes the image and parses it again with a fresh reader. If writing or reading fails, the list
// is empty and the size check in the caller reports it. The caller takes over the elements.
QList<ParsedFSElement *> tst_ReadFromHEXRoundTrip::writeAndRead(Generator &generator,
                                                                 const QList<ProfileSettings *> &profiles)
{
    HEXGeneratorParser::WriteToHEX writer;
    QString error;
    if (!writer.writeProfilesToHEX(hexPath(), profiles, &generator, &error)) {
        qWarning() << "write failed:" << error;
        return {};
    }
    HEXGeneratorParser::ReadFromHEX reader;
    // Reader and writer use the same generator, so both take the start address from one structure.
    if (!reader.readHEXFile(hexPath(), generator.getProfileStartAddress()))
        return {};
    QList<ParsedFSElement *> elements;
    const ImportCode code = reader.parseFlashStack(&generator, &elements);
    if (code != ImportCode::success)
        qWarning() << "parse failed with code" << code;
    return elements;
}

void tst_ReadFromHEXRoundTrip::compareStructs(const StructSettings *read, const StructSettings *written)
{
    QCOMPARE(storedValues(read), storedValues(written));
}

// The image without profiles: only the global structs may appear, and the importer must not find a
// profile or statistics in it.
void tst_ReadFromHEXRoundTrip::globalStructsComeBackAlone()
{
    Generator writing;
    QVERIFY(writing.loadVQFile(masterPath()));
    fillGlobalStructs(writing);

    const QList<ParsedFSElement *> elements = writeAndRead(writing, {});
    // imageStructs() gives the structs in the order in which the writer lays them out, so elements
    // and structs can be compared by index.
    const QList<StructSettings *> written = HEXGeneratorParser::WriteToHEX::imageStructs(&writing, {}, {});
    QCOMPARE(elements.size(), written.size());
    for (int index = 0; index < elements.size(); ++index)
        QCOMPARE(withoutChecksum(elements.at(index)), storedValues(written.at(index)));

    // A newly loaded generator holds none of the values set above, so a struct the importer skips
    // shows up as a difference.
    Generator reading;
    QVERIFY(reading.loadVQFile(masterPath()));
    ImportProfilesMain importer(&reading);
    QCOMPARE(importer.importFlashStack(elements), ImportCode::success);
    compareStructs(reading.getGlobalSettings(), writing.getGlobalSettings());
    compareStructs(reading.getPageCounter(), writing.getPageCounter());
    compareStructs(reading.getVersionInfo(), writing.getVersionInfo());
    compareStructs(reading.getGlobalStats(), writing.getGlobalStats());
    compareStructs(reading.getHardwareVersion(), writing.getHardwareVersion());
    compareStructs(reading.getBarcodeStruct(), writing.getBarcodeStruct());
    QVERIFY(reading.isGlobalStatsLoaded());
    QVERIFY(importer.getProfileElements().isEmpty());
    QVERIFY(importer.getStatsElements().isEmpty());
}

// The same list of 18 serves twice: with the master structure it leaves room in the image, with
// the longer barcode it leaves none, so the walk has to end without a mark.
void tst_ReadFromHEXRoundTrip::profilesComeBack_data()
{
    QTest::addColumn<QStringList>("chemistries");
    QTest::addColumn<bool>("fullImage");

    const QStringList each{QStringLiteral("Lithium"), QStringLiteral("Nickel"), QStringLiteral("Lead")};
    QStringList largest;
    // Going round the three chemistries gives six of each, and neighbours always differ, so a
    // mix-up in the order is noticed.
    for (int index = 0; index < 18; ++index)
        largest << each.at(index % 3);
    QTest::newRow("one of each chemistry") << each << false;
    QTest::newRow("the largest list that fits") << largest << false;
    QTest::newRow("a full 2048-byte image without end mark") << largest << true;
}

// Compares first the raw elements and then the imported profiles, which tells a fault in the
// reader from one in the importer.
void tst_ReadFromHEXRoundTrip::profilesComeBack()
{
    QFETCH(QStringList, chemistries);
    QFETCH(bool, fullImage);

    // A longer barcode makes the largest list fill the image to its last byte.
    const QString structure = fullImage ? writeMasterVariant(dir, {{QStringLiteral("char serial[12]"),
                                                                    QStringLiteral("char serial[33]")}})
                                        : masterPath();
    Generator writing;
    QVERIFY(writing.loadVQFile(structure));
    fillGlobalStructs(writing);
    // The limit is computed from the loaded structure, so a layout that grows too large for the
    // list stops the test here, before anything is written.
    QVERIFY(chemistries.size() <= HEXGeneratorParser::HexUtility::getNumProfilesAllowed(&writing));
    QList<ProfileSettings *> profiles;
    // The title has characters of two and three bytes. With a two-digit index it takes 13 bytes,
    // which is short enough to come back whole.
    for (int index = 0; index < chemistries.size(); ++index)
        profiles << makeProfile(writing, chemistries.at(index), index, QStringLiteral("Ström ✓ %1").arg(index));
    QVERIFY(!profiles.contains(nullptr));

    QList<StructSettings *> chemistryStructs;
    QList<StructSettings *> statsStructs;
    for (ProfileSettings *profile : profiles) {
        chemistryStructs << profile->structSettings;
        statsStructs << profile->getProfileStats()->structSettings;
    }
    const QList<StructSettings *> written =
        HEXGeneratorParser::WriteToHEX::imageStructs(&writing, chemistryStructs, statsStructs);
    // Adds up the sizes in the image and checks them both ways: the full row has to reach 2048
    // exactly and the others must not. If the structs change size, the barcode length above has to
    // be adjusted.
    int imageBytes = 0;
    for (const StructSettings *structSettings : written)
        imageBytes += HEXGeneratorParser::HexUtility::structSizeInImage(structSettings);
    QCOMPARE(imageBytes == HEXGeneratorParser::HexUtility::imageCapacity, fullImage);

    const QList<ParsedFSElement *> elements = writeAndRead(writing, profiles);
    QCOMPARE(elements.size(), written.size());
    for (int index = 0; index < elements.size(); ++index)
        QCOMPARE(withoutChecksum(elements.at(index)), storedValues(written.at(index)));

    Generator reading;
    QVERIFY(reading.loadVQFile(structure));
    ImportProfilesMain importer(&reading);
    QCOMPARE(importer.importFlashStack(elements), ImportCode::success);
    compareStructs(reading.getBarcodeStruct(), writing.getBarcodeStruct());
    // Collects the arguments of each signal, as the profiles are compared only after the import
    // has finished.
    struct Imported
    {
        ProfileSettings *profile;
        bool active;
        bool isDefault;
    };
    QList<Imported> imported;
    QSignalSpy notImported(&importer, &ImportProfilesMain::profilesNotImported);
    // Connected before importProfiles(), which hands the profiles over through this signal while
    // it runs.
    connect(&importer, &ImportProfilesMain::profileReadyForImport, this,
            [&imported](ProfileSettings *profile, bool active, bool isDefault) {
                imported.append({profile, active, isDefault});
            });
    // Works on the lists that importFlashStack() filled, so that call has to come first.
    importer.importProfiles(importer.getProfileElements(), importer.getStatsElements(), {});
    QVERIFY(notImported.isEmpty());
    QCOMPARE(imported.size(), profiles.size());
    for (int index = 0; index < imported.size(); ++index) {
        // Takes over the profile from the signal, so it is freed even when a comparison below
        // returns early.
        std::unique_ptr<ProfileSettings> profile(imported.at(index).profile);
        const ProfileSettings *original = profiles.at(index);
        QCOMPARE(profile->chemistryName, original->chemistryName);
        // Everything but the checksum, which the profile takes from the image.
        for (const HParser::StructSetting *setting : original->structSettings->getSettingsList()) {
            if (setting->exportName() == QLatin1String("checksum"))
                continue;
            QCOMPARE(profile->structSettings->getSetting(setting->name())->valueString(), setting->valueString());
        }
        // The values from makeProfile(): only profile 1 cannot be modified, even ids are active,
        // and only profile 0 is the default. Active and default arrive with the signal.
        QCOMPARE(profile->isModifiable(), index != 1);
        QCOMPARE(imported.at(index).active, index % 2 == 0);
        QCOMPARE(imported.at(index).isDefault, index == 0);
        QVERIFY(profile->getProfileStats());
        compareStructs(profile->getProfileStats()->structSettings, original->getProfileStats()->structSettings);
    }
}

// A title keeps 15 bytes of UTF-8, and a character that does not fit whole is left out. Ten
// two-byte characters need 20 bytes: seven take 14, and the eighth would end at 16. Of the eight
// three-byte characters five fit, exactly 15 bytes. The title with the four-byte character takes
// 12 and stays whole.
void tst_ReadFromHEXRoundTrip::titlesAreCutAtCharacters_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("two-byte characters") << QStringLiteral("Ström") << QStringLiteral("Ström");
    QTest::newRow("fifteen bytes of two-byte characters")
        << QStringLiteral("ÄÄÄÄÄÄÄÄÄÄ") << QStringLiteral("ÄÄÄÄÄÄÄ");
    QTest::newRow("three-byte characters") << QStringLiteral("日本語のタイトル") << QStringLiteral("日本語のタ");
    QTest::newRow("a character outside the basic plane")
        << QStringLiteral("Li 😀 fast") << QStringLiteral("Li 😀 fast");
}

void tst_ReadFromHEXRoundTrip::titlesAreCutAtCharacters()
{
    QFETCH(QString, title);
    QFETCH(QString, readBack);

    Generator generator;
    QVERIFY(generator.loadVQFile(masterPath()));
    // Made with an empty title first; the title under test is then set on the setting directly.
    ProfileSettings *profile = makeProfile(generator, QStringLiteral("Lithium"), 0, QString());
    HParser::StructSetting *titleSetting = profile->structSettings->getSetting(QStringLiteral("title"));
    titleSetting->setStringValue(title);

    const QList<ParsedFSElement *> elements = writeAndRead(generator, {profile});
    std::unique_ptr<ParsedFSElement> chemistry;
    for (ParsedFSElement *element : elements) {
        // Picks the chemistry struct by its name and deletes all other elements, which belong to
        // this test.
        if (element->value(QStringLiteral("name")) == QLatin1String("Lithium"))
            chemistry.reset(element);
        else
            delete element;
    }
    QVERIFY(chemistry);
    QCOMPARE(chemistry->value(QStringLiteral("title")), readBack);
    // Cutting the title must not disturb the other text of the struct.
    QCOMPARE(chemistry->value(QStringLiteral("description")), QStringLiteral("pack 0"));
}

// The included moc file carries the name of this source file, so the two have to be renamed
// together.
QTEST_MAIN(tst_ReadFromHEXRoundTrip)
#include "tst_readfromhex_roundtrip.moc"
