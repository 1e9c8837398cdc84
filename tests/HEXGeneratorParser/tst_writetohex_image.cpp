/*
 * Tests whole images: generator structs and profiles are written to a HEX file, then read back
 * through ReadFromHEX or compared byte by byte with structs packed one at a time. A test loads a
 * layout, often changed in its text first, fills a Profiles helper, sets values and calls
 * WriteToHEX. The limits are tested from both sides: the largest image that fits must read back
 * whole, while an image or a value that is too large must be refused with a message and leave the
 * existing file as it was.
 */
#include "ChemistryRef.h"
#include "Generator.h"
#include "HEXBuffer.h"
#include "HexUtility.h"
#include "ImageTestFixtures.h"
#include "ImportCode.h"
#include "ParsedFSElement.h"
#include "ProfileSettings.h"
#include "ReadFromHEX.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "WriteToHEX.h"
#include "XMLTagName.h"

#include <QtTest>

#include <memory>
#include <vector>

using HEXGeneratorParser::HEXBuffer;
using HEXGeneratorParser::HexUtility;
using HEXGeneratorParser::WriteToHEX;
using HParser::StructSettings;
using ImportProfiles::ParsedFSElement;
using namespace ImageTestFixtures;

namespace {

const QString imageVq = QStringLiteral("image.vq");

// Profiles made the way the importer makes them: a chemistry copy, and
// statistics when the charger kept some.
class Profiles
{
public:
    // The generator is borrowed, not owned, so it has to stay alive as long as profiles are being
    // added.
    explicit Profiles(HParser::Generator *generator) : m_generator(generator) {}

    // Returns null and keeps nothing if the chemistry cannot be created. Otherwise the helper owns
    // the profile, and the returned pointer stays valid while more are added, because the vector
    // moves only the unique_ptrs and not the profiles.
    ProfileSettings *add(const QString &chemistry, bool withStats)
    {
        auto profile = std::make_unique<ProfileSettings>();
        if (!profile->createFromChemistry(chemistry, m_generator))
            return nullptr;
        if (withStats) {
            auto *stats = new ChemistryRef;
            stats->init(QStringLiteral("Profile Stats"), m_generator);
            profile->setProfileStats(stats);
        }
        // The id is the list size before the insertion, so ids count from 0 and match the position
        // in chemistryStructs(). mostProfilesTheLayoutAllows relies on this when it looks for id
        // 44.
        profile->setProfileId(int(m_profiles.size()));
        m_profiles.push_back(std::move(profile));
        return m_profiles.back().get();
    }

    // The pointers are borrowed and must not be used after the Profiles object is gone.
    QList<ProfileSettings *> all() const
    {
        QList<ProfileSettings *> profiles;
        for (const auto &profile : m_profiles)
            profiles.append(profile.get());
        return profiles;
    }

    QList<StructSettings *> chemistryStructs() const
    {
        QList<StructSettings *> structs;
        for (const auto &profile : m_profiles)
            structs.append(profile->structSettings);
        return structs;
    }

    // Profiles without statistics are skipped, so this list can be shorter than
    // chemistryStructs(), and equal indexes in the two need not belong to the same profile.
    QList<StructSettings *> statsStructs() const
    {
        QList<StructSettings *> structs;
        for (const auto &profile : m_profiles) {
            if (profile->getProfileStats())
                structs.append(profile->getProfileStats()->structSettings);
        }
        return structs;
    }

private:
    HParser::Generator *m_generator;
    std::vector<std::unique_ptr<ProfileSettings>> m_profiles;
};

// Each struct packed alone, one after the other: what the image must hold.
QByteArray packedOneByOne(const QList<StructSettings *> &structs)
{
    // A new buffer for each struct makes its checksum and word filling start afresh. The whole
    // image must equal these pieces joined, which shows that neighbouring structs do not affect
    // each other.
    QByteArray bytes;
    for (const StructSettings *structSettings : structs) {
        HEXBuffer buffer(2048);
        WriteToHEX::writeStruct(&buffer, structSettings);
        bytes += buffer.bytes();
    }
    return bytes;
}

// A blank word is three FF bytes and the zero pad. The tests use it for the space between the last
// struct and the end of the 256-byte row.
QByteArray blankWords(int count)
{
    return QByteArray::fromHex("FFFFFF00").repeated(count);
}

// The structs as the image reader finds them; empty after a failed read.
QList<std::shared_ptr<ParsedFSElement>> parsedElements(const QString &path, HParser::Generator *generator)
{
    // Reading starts at the address the generator's layout names, so the image must have been
    // written for the same layout. A failure shows up in the tests as an empty list, which their
    // size or name comparisons then report.
    HEXGeneratorParser::ReadFromHEX reader;
    QList<std::shared_ptr<ParsedFSElement>> result;
    if (!reader.readHEXFile(path, generator->getProfileStartAddress()))
        return result;
    QList<ParsedFSElement *> elements;
    if (reader.parseFlashStack(generator, &elements) != ImportProfiles::ImportCode::success)
        return result;
    // The parser hands back raw pointers; wrapping them here frees the elements together with the
    // list.
    for (ParsedFSElement *element : elements)
        result.append(std::shared_ptr<ParsedFSElement>(element));
    return result;
}

// Gives the first element of that name, or null if there is none. The pointer belongs to the list,
// which must outlive it.
const ParsedFSElement *elementNamed(const QList<std::shared_ptr<ParsedFSElement>> &elements, const QString &name)
{
    for (const auto &element : elements) {
        if (element->value(QStringLiteral("name")) == name)
            return element.get();
    }
    return nullptr;
}

QStringList namesOf(const QList<std::shared_ptr<ParsedFSElement>> &elements)
{
    QStringList names;
    for (const auto &element : elements)
        names.append(element->value(QStringLiteral("name")));
    return names;
}

// Every stored setting reads back as the text of its value.
void compareValues(const StructSettings *structSettings, const ParsedFSElement *element)
{
    // A failed QCOMPARE returns only from this helper. The failure is recorded, but the calling
    // test carries on with its next statement.
    QCOMPARE(element->value(QStringLiteral("name")), structSettings->getDescriptiveName());
    for (const HParser::StructSetting *setting : structSettings->getSettingsList()) {
        const QString exportName = setting->exportName();
        // Calculated settings have no bytes in the image, and the checksum is worked out during
        // packing, so the text of its setting says nothing about the stored byte.
        if (exportName == QLatin1String("calculated") || exportName == QLatin1String("checksum"))
            continue;
        QCOMPARE(element->value(ImportProfiles::toXMLTagName(exportName)), setting->valueString());
    }
}

// The name must exist in the struct, as the setting is used without a null check. Limits and
// rounding are left to setValue, so a test that needs an unusual value to arrive unchanged should
// read it back.
void setNumber(StructSettings *structSettings, const char *name, double value)
{
    HParser::StructSetting *setting = structSettings->getSetting(QString::fromLatin1(name));
    setting->setAdvancedView(true);
    setting->setValue(value);
}

// The file name is fixed, so a second call with the same directory replaces the first layout.
// Returns an empty path if the file cannot be opened; otherwise the QFile destructor closes the
// file, and the text is on disk when the caller loads it.
QString writeTempVq(QTemporaryDir &directory, const QString &text)
{
    const QString path = directory.filePath(QStringLiteral("layout.vq"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text.toUtf8());
    return path;
}

} // namespace

// Each test loads its own generator and uses its own temporary directory, so values set in one
// test cannot reach another and the order of the tests does not matter.
class TestWriteToHexImage : public QObject
{
    Q_OBJECT

private slots:
    void emptyProfileListGivesGlobalStructsOnly();
    void structOrderOfTheImage();
    void valuesReadBackThroughTheImageReader();
    void profileListGivesTheSameImage();
    void modelLayoutWithoutIdentityStructs();
    void imageBeyond2048BytesIsRefused();
    void unwritableFileIsReported();
    void mostProfilesTheLayoutAllows();
    void sampleMasterLayout();
    void wideNumbersReadBackExactly();
    void valueItsFieldCannotHoldIsRefused();
    void valueItsBitsCannotHoldIsRefused_data();
    void valueItsBitsCannotHoldIsRefused();
};

void TestWriteToHexImage::emptyProfileListGivesGlobalStructsOnly()
{
    // Global statistics are not marked as loaded here, so their struct is missing from the image,
    // unlike in structOrderOfTheImage.
    const auto generator = loadGenerator(fixturePath(imageVq));
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("fs_to_write.hex"));
    QString error;
    QVERIFY(WriteToHEX().writeToHEX(path, {}, {}, generator.get(), &error));
    QVERIFY(error.isEmpty());

    const QByteArray expected = packedOneByOne({generator->getPageCounter(), generator->getVersionInfo(),
                                                generator->getGlobalSettings(), generator->getHardwareVersion(),
                                                generator->getBarcodeStruct()});
    // The five structs take 36 bytes, which leaves (256 - 36) / 4 = 55 blank words in the row.
    QCOMPARE(expected.size(), 8 + 4 + 8 + 4 + 12);
    QCOMPARE(imageOfHexFile(path, 0x9C00, 256), expected + blankWords((256 - expected.size()) / 4));
    QCOMPARE(namesOf(parsedElements(path, generator.get())),
             (QStringList{"Page Counter", "Version", "Device Settings", "Hardware Version", "Barcode"}));
}

void TestWriteToHexImage::structOrderOfTheImage()
{
    const auto generator = loadGenerator(fixturePath(imageVq));
    // Without this flag the struct of global statistics would not be part of the image.
    generator->setGlobalStatsLoaded(true);
    Profiles profiles(generator.get());
    profiles.add(QStringLiteral("Lithium"), true);
    profiles.add(QStringLiteral("Nickel"), false);
    profiles.add(QStringLiteral("Lithium"), true);

    const QList<StructSettings *> order = WriteToHEX::imageStructs(generator.get(), profiles.chemistryStructs(),
                                                                   profiles.statsStructs());
    // The order is fixed: three global structs, the statistics of all profiles, the chemistry of
    // all profiles, then global statistics, hardware version and barcode. Statistics and chemistry
    // are grouped by kind, not by profile.
    QList<StructSettings *> expected = {generator->getPageCounter(), generator->getVersionInfo(),
                                        generator->getGlobalSettings()};
    expected += profiles.statsStructs();
    expected += profiles.chemistryStructs();
    expected += {generator->getGlobalStats(), generator->getHardwareVersion(), generator->getBarcodeStruct()};
    QCOMPARE(order, expected);

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("fs_to_write.hex"));
    QVERIFY(WriteToHEX().writeToHEX(path, profiles.chemistryStructs(), profiles.statsStructs(), generator.get()));
    const QByteArray image = packedOneByOne(expected);
    // 164 bytes leave (256 - 164) / 4 = 23 blank words up to the end of the row.
    QCOMPARE(image.size(), 164);
    QCOMPARE(imageOfHexFile(path, 0x9C00, 256), image + blankWords((256 - image.size()) / 4));

    QStringList types;
    for (const auto &element : parsedElements(path, generator.get()))
        types.append(element->value(QStringLiteral("type")));
    // After 3 4 5 come two statistics structs (6 6) for three profiles, since the second has none.
    // The chemistries 8 9 8 keep the order in which they were added, and 7 11 12 close the image.
    QCOMPARE(types.join(QLatin1Char(' ')), QStringLiteral("3 4 5 6 6 8 9 8 7 11 12"));
}

void TestWriteToHexImage::valuesReadBackThroughTheImageReader()
{
    const auto generator = loadGenerator(fixturePath(imageVq));
    generator->setGlobalStatsLoaded(true);
    // The values below differ in kind on purpose: whole numbers wider than a byte, negative and
    // scaled numbers, texts, a list choice and flags, spread over global structs, statistics and
    // chemistries.
    setNumber(generator->getPageCounter(), "pages", 4660);
    setNumber(generator->getGlobalSettings(), "timeout", 99);
    generator->getGlobalSettings()->getSetting(QStringLiteral("flip_display"))->setBoolValue(false);
    setNumber(generator->getGlobalStats(), "total_Ah", 123456.7);
    setNumber(generator->getGlobalStats(), "lowest_T", -40);
    generator->getBarcodeStruct()->getSetting(QStringLiteral("serial"))->setStringValue(QStringLiteral("XY987"));

    Profiles profiles(generator.get());
    ProfileSettings *first = profiles.add(QStringLiteral("Lithium"), true);
    setNumber(first->structSettings, "bulk_I", 12.3);
    setNumber(first->structSettings, "min_T", -17);
    setNumber(first->structSettings, "cells", 13);
    first->structSettings->getSetting(QStringLiteral("title"))->setStringValue(QStringLiteral("Pack A"));
    first->structSettings->getSetting(QStringLiteral("defaultprofile"))->setBoolValue(true);
    setNumber(first->getProfileStats()->structSettings, "cycles", 513);
    ProfileSettings *second = profiles.add(QStringLiteral("Nickel"), false);
    second->structSettings->getSetting(QStringLiteral("termination"))->setStringValue(QStringLiteral("Timer"));
    second->structSettings->getSetting(QStringLiteral("active"))->setBoolValue(false);
    // Marking a profile for deletion does not take it out of chemistryStructs(), and its struct is
    // expected in the image like the others.
    second->setScheduledForDeletion(true);
    profiles.add(QStringLiteral("Lithium"), true);

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("fs_to_write.hex"));
    QVERIFY(WriteToHEX().writeToHEX(path, profiles.chemistryStructs(), profiles.statsStructs(), generator.get()));

    const QList<StructSettings *> structs = WriteToHEX::imageStructs(generator.get(), profiles.chemistryStructs(),
                                                                     profiles.statsStructs());
    const auto elements = parsedElements(path, generator.get());
    QCOMPARE(elements.size(), structs.size());
    // Structs and elements are matched by position, which works only because the sizes were
    // compared first and the reader keeps the image order.
    for (int index = 0; index < structs.size(); ++index)
        compareValues(structs.at(index), elements.at(index).get());
    // Index 5 is the first profile's chemistry: three global structs and two statistics structs
    // come before it. The elements are looked up by XML tag, so min_T and bulk_I are found as
    // min_temperature and charge_current.
    QCOMPARE(elements.at(5)->value(QStringLiteral("min_temperature")), QStringLiteral("-17"));
    QCOMPARE(elements.at(5)->value(QStringLiteral("charge_current")), QStringLiteral("12.3"));
}

void TestWriteToHexImage::profileListGivesTheSameImage()
{
    const auto generator = loadGenerator(fixturePath(imageVq));
    Profiles profiles(generator.get());
    profiles.add(QStringLiteral("Nickel"), true);
    profiles.add(QStringLiteral("Lithium"), false);

    QTemporaryDir directory;
    const QString fromStructs = directory.filePath(QStringLiteral("structs.hex"));
    const QString fromProfiles = directory.filePath(QStringLiteral("profiles.hex"));
    QVERIFY(WriteToHEX().writeToHEX(fromStructs, profiles.chemistryStructs(), profiles.statsStructs(),
                                    generator.get()));
    // Taking the profiles themselves must give the same file, byte for byte, as passing their two
    // struct lists separately. Only the first profile has statistics, so the lists differ in
    // length here too.
    QVERIFY(WriteToHEX().writeProfilesToHEX(fromProfiles, profiles.all(), generator.get()));
    QCOMPARE(fileContents(fromProfiles), fileContents(fromStructs));
    QCOMPARE(namesOf(parsedElements(fromProfiles, generator.get())),
             (QStringList{"Page Counter", "Version", "Device Settings", "Profile Stats", "Nickel", "Lithium",
                          "Hardware Version", "Barcode"}));
}

void TestWriteToHexImage::modelLayoutWithoutIdentityStructs()
{
    QString text = QString::fromUtf8(fileContents(fixturePath(imageVq)));
    text.remove(QStringLiteral("#define MASTERVQFILE"));
    // Cuts the layout off where the hardware struct begins, so that struct and whatever follows it
    // are gone. If the text were not found, left(-1) would keep everything, and the two checks for
    // null below would fail.
    text = text.left(text.indexOf(QStringLiteral("struct hw {")));
    QTemporaryDir directory;
    const auto generator = loadGenerator(writeTempVq(directory, text));
    QVERIFY(!generator->getHardwareVersion());
    QVERIFY(!generator->getBarcodeStruct());

    Profiles profiles(generator.get());
    profiles.add(QStringLiteral("Lithium"), true);
    const QString path = directory.filePath(QStringLiteral("fs_to_write.hex"));
    QVERIFY(WriteToHEX().writeToHEX(path, profiles.chemistryStructs(), profiles.statsStructs(), generator.get()));
    // Structs the generator does not have are left out of the image without an error, and the
    // reader copes with their absence.
    QCOMPARE(namesOf(parsedElements(path, generator.get())),
             (QStringList{"Page Counter", "Version", "Device Settings", "Profile Stats", "Lithium"}));
    // 2048 - 32 = 2016 bytes remain for profiles, and 2016 / 44 gives 45 after the integer
    // division drops the rest.
    QCOMPARE(HexUtility::getNumProfilesAllowed(generator.get()), (2048 - 8 - 12 - 4 - 8) / 44);
}

void TestWriteToHexImage::imageBeyond2048BytesIsRefused()
{
    QString text = QString::fromUtf8(fileContents(fixturePath(imageVq)));
    // A device-settings block of 1560 text bytes leaves no room for one more profile.
    text.replace(QStringLiteral("    unsigned char flip_display;"),
                 QStringLiteral("    char blob[1560]; // string, auto, \"Blob\", \"blob\", \"\", 3, basic\n"
                                "    unsigned char flip_display;"));
    QTemporaryDir directory;
    const auto generator = loadGenerator(writeTempVq(directory, text));
    Profiles profiles(generator.get());
    // With one pad byte for each three data bytes, the 1560 text bytes alone take 520 words or
    // 2080 bytes, so the image is past 2048 before these profiles are counted.
    for (int index = 0; index < 10; ++index)
        profiles.add(QStringLiteral("Lithium"), true);

    const QString existing = directory.filePath(QStringLiteral("fs_to_write.hex"));
    // An earlier file is put in place first, to show that the size is checked before the target is
    // opened for writing. Otherwise a refused image would cost the user the old file.
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("previous contents\r\n");
    file.close();
    QString error;
    QVERIFY(!WriteToHEX().writeToHEX(existing, profiles.chemistryStructs(), profiles.statsStructs(), generator.get(),
                                     &error));
    QVERIFY2(error.contains(QStringLiteral("2048")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("Nothing was written")), qPrintable(error));
    QCOMPARE(fileContents(existing), QByteArray("previous contents\r\n"));

    const QString fresh = directory.filePath(QStringLiteral("fresh.hex"));
    // The same refusal through the other entry point, this time without an error string, which is
    // optional. No empty file may be left behind either.
    QVERIFY(!WriteToHEX().writeProfilesToHEX(fresh, profiles.all(), generator.get()));
    QVERIFY(!QFile::exists(fresh));
}

void TestWriteToHexImage::unwritableFileIsReported()
{
    const auto generator = loadGenerator(fixturePath(imageVq));
    QTemporaryDir directory;
    // The parent folder does not exist, so the file cannot be created. This is a failure of the
    // file system and not of the image, and it must also give false and a message.
    const QString path = directory.filePath(QStringLiteral("no such folder/fs_to_write.hex"));
    QString error;
    QVERIFY(!WriteToHEX().writeToHEX(path, {}, {}, generator.get(), &error));
    QVERIFY(!error.isEmpty());
}

void TestWriteToHexImage::mostProfilesTheLayoutAllows()
{
    const auto generator = loadGenerator(fixturePath(imageVq));
    generator->setGlobalStatsLoaded(true);
    const int allowed = HexUtility::getNumProfilesAllowed(generator.get());
    QCOMPARE(allowed, 45);
    Profiles profiles(generator.get());
    for (int index = 0; index < allowed; ++index)
        profiles.add(index % 2 ? QStringLiteral("Nickel") : QStringLiteral("Lithium"), true);

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("fs_to_write.hex"));
    QVERIFY(WriteToHEX().writeProfilesToHEX(path, profiles.all(), generator.get()));
    const auto elements = parsedElements(path, generator.get());
    // Three global structs come first, then 45 statistics and 45 chemistry structs, then three
    // closing structs: 96 elements in all.
    QCOMPARE(elements.size(), 3 + 2 * allowed + 3);
    // Statistics take the indexes 3 to 47 and chemistries 48 to 92, so index 92 is the last
    // chemistry. Its id 44 shows that the last profile was not lost or cut short.
    QCOMPARE(elements.at(3 + allowed + 44)->value(QStringLiteral("profile_id")), QStringLiteral("44"));
}

void TestWriteToHexImage::sampleMasterLayout()
{
    const auto generator = loadGenerator(TestSupport::sourceDataDir() + QStringLiteral("/vq/master.vq"));
    generator->setGlobalStatsLoaded(true);
    const int allowed = HexUtility::getNumProfilesAllowed(generator.get());
    QCOMPARE(allowed, 18);
    const QStringList chemistries = {QStringLiteral("Lithium"), QStringLiteral("Nickel"), QStringLiteral("Lead")};
    Profiles profiles(generator.get());
    // The three chemistries take turns, six profiles each, so structs of all three kinds are
    // packed and read back.
    for (int index = 0; index < allowed; ++index)
        profiles.add(chemistries.at(index % 3), true);

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("fs_to_write.hex"));
    QVERIFY(WriteToHEX().writeProfilesToHEX(path, profiles.all(), generator.get()));
    const QList<StructSettings *> structs = WriteToHEX::imageStructs(generator.get(), profiles.chemistryStructs(),
                                                                     profiles.statsStructs());
    // The calculated charge power takes room in the capacity count but none in the image.
    QCOMPARE(packedOneByOne(structs).size(), 76 + 18 * (88 + 16));
    const auto elements = parsedElements(path, generator.get());
    // The sizes must match before the loop, as it uses the same index for both lists.
    QCOMPARE(elements.size(), structs.size());
    for (int index = 0; index < structs.size(); ++index)
        compareValues(structs.at(index), elements.at(index).get());

    // One profile more than allowed needs 2052 bytes: refused.
    profiles.add(QStringLiteral("Lead"), true);
    QString error;
    QVERIFY(!WriteToHEX().writeProfilesToHEX(path, profiles.all(), generator.get(), &error));
    // The 18 profiles gave 76 + 18 x 104 = 1948 bytes, and one more adds 88 + 16 = 104, which
    // makes 2052. The 100 bytes left under 2048 were not enough.
    QVERIFY2(error.contains(QStringLiteral("needs 2052 bytes")), qPrintable(error));
}

namespace {

// The lifetime statistics with counters wider than 32 bits.
QString wideCountersVq()
{
    // The new fields go in front of lowest_T, whose own line stays because the replacement ends
    // with the text it replaces. The field "small" allows values up to 300 although its type holds
    // only 255; valueItsFieldCannotHoldIsRefused depends on that gap.
    QString text = QString::fromUtf8(fileContents(fixturePath(imageVq)));
    text.replace(QStringLiteral("    signed char lowest_T;"),
                 QStringLiteral("    unsigned long charges; // num, auto, 0, 4294967295, x1, 0, \"Charges\", \"\", "
                                "\"charges\", 0, 2, basic\n"
                                "    long long energy; // num, auto, -9000000000000000, 9000000000000000, x1, 0, \"Energy\", \"J\", \"energy\", "
                                "0, 3, basic\n"
                                "    unsigned long long seconds; // num, auto, 0, 9100000000000000, x1, 0, \"Time\", \"s\", "
                                "\"seconds\", 0, 4, basic\n"
                                "    unsigned char small; // num, auto, 0, 300, x1, 0, \"Small Count\", \"\", "
                                "\"small\", 0, 5, basic\n"
                                "    signed char lowest_T;"));
    return text;
}

} // namespace

void TestWriteToHexImage::wideNumbersReadBackExactly()
{
    QTemporaryDir directory;
    const auto generator = loadGenerator(writeTempVq(directory, wideCountersVq()));
    // Needed for the statistics to be written at all; without it the lookup of "Lifetime Stats"
    // below would find nothing.
    generator->setGlobalStatsLoaded(true);
    StructSettings *stats = generator->getGlobalStats();
    // 3000000000 is above the signed 32-bit limit of 2147483647, so handling it as a signed int on
    // either side would change it. The negative energy needs more than 32 bits as well.
    setNumber(stats, "charges", 3000000000.0);
    setNumber(stats, "energy", -5e9);
    setNumber(stats, "seconds", 9007199254740991.0); // odd, beyond 2^52

    const QString path = directory.filePath(QStringLiteral("fs_to_write.hex"));
    QString error;
    QVERIFY2(WriteToHEX().writeToHEX(path, {}, {}, generator.get(), &error), qPrintable(error));
    const auto elements = parsedElements(path, generator.get());
    const ParsedFSElement *lifetime = elementNamed(elements, QStringLiteral("Lifetime Stats"));
    // Stops the test here if the struct is missing, before the pointer is used.
    QVERIFY(lifetime);
    QCOMPARE(lifetime->value(QStringLiteral("charges")), QStringLiteral("3000000000"));
    QCOMPARE(lifetime->value(QStringLiteral("energy")), QStringLiteral("-5000000000"));
    QCOMPARE(lifetime->value(QStringLiteral("seconds")), QStringLiteral("9007199254740991"));
    compareValues(stats, lifetime);
}

void TestWriteToHexImage::valueItsFieldCannotHoldIsRefused()
{
    QTemporaryDir directory;
    const auto generator = loadGenerator(writeTempVq(directory, wideCountersVq()));
    generator->setGlobalStatsLoaded(true);
    // The limit of 300 in the layout lets the setting take this value. Only the writer can notice
    // that one unsigned byte ends at 255.
    setNumber(generator->getGlobalStats(), "small", 300);

    const QString path = directory.filePath(QStringLiteral("fs_to_write.hex"));
    QVERIFY(TextFile::writeBytes(path, "previous contents\r\n"));
    QString error;
    QVERIFY(!WriteToHEX().writeToHEX(path, {}, {}, generator.get(), &error));
    // The message gives the value, the setting's label and name, its struct and the field type, so
    // the user can find the setting. The comparison is exact, so a change of wording in the writer
    // needs one here.
    QCOMPARE(error, QStringLiteral("The value 300 of \"Small Count\" (small in Lifetime Stats) does not fit its "
                                   "unsigned char field. Nothing was written."));
    // One bad value refuses the whole image, and the earlier file must not have been emptied or
    // partly written.
    QCOMPARE(fileContents(path), QByteArray("previous contents\r\n"));
}

namespace {

// The device settings with a 5-bit level whose limits go beyond its bits (31).
QString wideLimitsBitFieldVq()
{
    QString text = QString::fromUtf8(fileContents(fixturePath(imageVq)));
    // The 7-bit timeout gives way to a 5-bit and a 2-bit field. Since 5 + 2 = 7, the bits after
    // them keep their places.
    text.replace(QStringLiteral("    unsigned char timeout; // num, 7, 0, 100, x1, 0, \"Timeout\", \"min\", \"timeout\", 5, 2, basic"),
                 QStringLiteral("    unsigned char level; // num, 5, 0, 40, x1, 0, \"Charge Level\", \"\", \"level\", 0, 2, basic\n"
                                "    unsigned char spare; // num, 2, 0, 3, x1, 0, \"Spare\", \"\", \"spare\", 0, 3, basic"));
    return text;
}

} // namespace

void TestWriteToHexImage::valueItsBitsCannotHoldIsRefused_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("written");
    QTest::newRow("0") << 0.0 << true;
    // Five bits hold 0 to 31, so this row and the next test both sides of the limit. The layout
    // itself allows values up to 40.
    QTest::newRow("31, the largest the bits hold") << 31.0 << true;
    QTest::newRow("32, just past the bits") << 32.0 << false;
    QTest::newRow("40, the top limit") << 40.0 << false;
}

void TestWriteToHexImage::valueItsBitsCannotHoldIsRefused()
{
    QFETCH(double, value);
    QFETCH(bool, written);
    QTemporaryDir directory;
    const QString vq = writeTempVq(directory, wideLimitsBitFieldVq());
    // Makes sure the replacement took effect: had the timeout line not matched, the text would be
    // unchanged and setNumber would look for a setting that does not exist.
    QVERIFY(fileContents(vq).contains("level"));
    const auto generator = loadGenerator(vq);
    StructSettings *device = generator->getGlobalSettings();
    setNumber(device, "level", value);
    // 3 sets both bits of the neighbouring field, so a level that overwrote or cleared them would
    // be seen when the image is read back.
    setNumber(device, "spare", 3);
    // The setting must have kept 32 or 40 unchanged. If it had limited the value itself, the
    // refusal below would not be tested.
    QCOMPARE(device->getSetting(QStringLiteral("level"))->value(), value);

    const QString path = directory.filePath(QStringLiteral("fs_to_write.hex"));
    QVERIFY(TextFile::writeBytes(path, "previous contents\r\n"));
    QString error;
    QCOMPARE(WriteToHEX().writeToHEX(path, {}, {}, generator.get(), &error), written);
    if (!written) {
        // For a bit field the message names the width in bits, where a whole field is described by
        // its type. The value is printed without decimals, as in "The value 32 of".
        QCOMPARE(error, QStringLiteral("The value %1 of \"Charge Level\" (level in Device Settings) does not fit its "
                                       "5-bit field. Nothing was written.")
                            .arg(value));
        QCOMPARE(fileContents(path), QByteArray("previous contents\r\n"));
        // A refused image leaves only the old contents in the file, so there is nothing to read
        // back.
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto elements = parsedElements(path, generator.get());
    const ParsedFSElement *read = elementNamed(elements, QStringLiteral("Device Settings"));
    QVERIFY(read);
    QCOMPARE(read->value(QStringLiteral("level")), QString::number(value));
    // The bits beside it keep their own value.
    QCOMPARE(read->value(QStringLiteral("spare")), QStringLiteral("3"));
}

QTEST_GUILESS_MAIN(TestWriteToHexImage)
#include "tst_writetohex_image.moc"
