#pragma once

// Shared by the profile image tests and the HEX manager's: the sample structure
// files copied into a temporary working directory with the real generator,
// charger images written from the sample structure, and a profile list of
// values that takes what the importer hands over.

#include "ChemistryRef.h"
#include "Generator.h"
#include "GlobalConstants.h"
#include "ImageTestFixtures.h"
#include "ImportCode.h"
#include "ImportProfilesMain.h"
#include "ListedProfile.h"
#include "ProfileImageFiles.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"
#include "WriteToHEX.h"
#include "tst_readfromhex_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace ProfileImageBench {

using HEXGeneratorParser::ProfileImageFiles;
using ImportProfiles::ImportCode;
using ImportProfiles::ImportProfilesMain;

constexpr int startAddress = 0x9C00;
constexpr int imageSize = 2048;

// What a charger image says about the charger.
struct Charger
{
    QString layoutVersion = QStringLiteral("2");
    QString hardwareVersion = QStringLiteral("1");
    QString serial = QStringLiteral("SN0001");
    QString firmwareBuild = QStringLiteral("17");
};

struct ProfileSpec
{
    QString chemistry;
    QString title;
    int id;
    bool withStats;
};

inline QList<ProfileSpec> threeProfiles()
{
    return {{QStringLiteral("Lithium"), QStringLiteral("Fast Li"), 0, true},
            {QStringLiteral("Nickel"), QStringLiteral("Slow NiMH"), 1, true},
            {QStringLiteral("Lead"), QStringLiteral("Car battery"), 2, false}};
}

// A text edit of the copied structure files; an empty file name edits every one.
struct VqEdit
{
    QString fileName;
    QString from;
    QString to;
};

// The sample's textual barcode as a 32-bit number, to see identities at full precision.
inline VqEdit numericBarcode()
{
    return {QString(), QStringLiteral("char serial[12]; // string, auto, \"Serial Number\", \"serial_number\", \"\", 0, advanced"),
            QStringLiteral("unsigned long serial; // num, auto, 0, 2147483647, x1, 0, \"Serial Number\", \"\", "
                           "\"serial_number\", 0, 0, advanced")};
}

inline QStringList structureFiles()
{
    return {GlobalConstants::MASTER_VQ_FILE_NAME, GlobalConstants::MODEL_VQ_FILE_NAME_1,
            GlobalConstants::MODEL_VQ_FILE_NAME_2, GlobalConstants::MODEL_VQ_FILE_NAME_3,
            GlobalConstants::MODEL_VQ_FILE_NAME_4};
}

// A new profile of the generator's structure; null for an unknown chemistry.
inline ProfileSettings *makeProfile(const ProfileSpec &spec, HParser::Generator *generator)
{
    auto profile = std::make_unique<ProfileSettings>();
    if (!profile->createFromChemistry(spec.chemistry, generator))
        return nullptr;
    profile->structSettings->getSetting(QStringLiteral("title"))->setStringValue(spec.title);
    if (spec.withStats) {
        auto *stats = new ChemistryRef;
        if (!stats->init(QStringLiteral("Profile Stats"), generator)) {
            delete stats;
            return nullptr;
        }
        profile->setProfileStats(stats);
    }
    profile->setProfileId(spec.id);
    return profile.release();
}

inline int profileId(const ProfileSettings *profile)
{
    return profile->structSettings->getSetting(QStringLiteral("profile_id"))->valueString().toInt();
}

// The image of a HEX file back in image order; empty when it cannot be read.
inline QByteArray imageOf(const QString &path)
{
    return ImageTestFixtures::imageOfHexFile(path, startAddress, imageSize);
}

// Erased profile memory as the flasher reads it.
inline QByteArray erasedImage()
{
    return QByteArray::fromHex("FFFFFF00").repeated(imageSize / 4);
}

// The sample structure files in a temporary working directory, the generator
// that has loaded the master file, and the charger images written there.
class ChargerFolder
{
public:
    explicit ChargerFolder(const QList<VqEdit> &edits = {})
    {
        previousDirectory = QDir::currentPath();
        for (const QString &name : structureFiles() + QStringList{GlobalConstants::TOOLTIPS_FILE_NAME})
            copyStructureFile(name, edits);
        QDir::setCurrent(directory.path());

        generator.setFileName(GlobalConstants::MASTER_VQ_FILE_NAME);
        generator.setTooltipsFileName(GlobalConstants::TOOLTIPS_FILE_NAME);
        generator.parseVQFileAndTooltips();
    }

    ~ChargerFolder() { QDir::setCurrent(previousDirectory); }

    QString path(const QString &name) const { return directory.filePath(name); }

    // What a charger with these profiles leaves in a HEX file after a read. A
    // charger of layout version 1 keeps no hardware version and no barcode.
    bool writeChargerImage(const Charger &charger, const QList<ProfileSpec> &specs,
                           const QString &fileName = GlobalConstants::READ_HEX_FILE_NAME) const
    {
        HParser::Generator chargerStructure;
        chargerStructure.loadVQFile(charger.layoutVersion == QLatin1String("1") ? GlobalConstants::MODEL_VQ_FILE_NAME_1
                                                                                : GlobalConstants::MASTER_VQ_FILE_NAME);
        ReaderFixture::setText(chargerStructure.getVersionInfo(), QStringLiteral("version"), charger.layoutVersion);
        ReaderFixture::setText(chargerStructure.getVersionInfo(), QStringLiteral("firmware"), charger.firmwareBuild);
        ReaderFixture::setText(chargerStructure.getPageCounter(), QStringLiteral("page_count"), QStringLiteral("42"));
        if (chargerStructure.getHardwareVersion())
            ReaderFixture::setText(chargerStructure.getHardwareVersion(), QStringLiteral("version"),
                                   charger.hardwareVersion);
        if (chargerStructure.getBarcodeStruct())
            ReaderFixture::setText(chargerStructure.getBarcodeStruct(), QStringLiteral("serial"), charger.serial);

        std::vector<std::unique_ptr<ProfileSettings>> made;
        QList<ProfileSettings *> stored;
        for (const ProfileSpec &spec : specs) {
            made.emplace_back(makeProfile(spec, &chargerStructure));
            if (!made.back())
                return false;
            stored << made.back().get();
        }
        HEXGeneratorParser::WriteToHEX writer;
        return writer.writeProfilesToHEX(path(fileName), stored, &chargerStructure);
    }

    // Rewrites an image in place through `change`, which gets it in image order.
    template<typename Change>
    bool changeImage(const QString &fileName, Change change) const
    {
        QByteArray image = imageOf(path(fileName));
        if (image.isEmpty())
            return false;
        change(image);
        return ReaderFixture::writeImageHex(path(fileName), image, startAddress);
    }

    QTemporaryDir directory;
    QString previousDirectory;
    HParser::Generator generator;

private:
    void copyStructureFile(const QString &name, const QList<VqEdit> &edits) const
    {
        const QString sourceFolder = name == GlobalConstants::TOOLTIPS_FILE_NAME ? TestSupport::sourceDataDir()
                                                                                 : TestSupport::sourceDataDir() + QStringLiteral("/vq");
        QString text = ReaderFixture::readText(sourceFolder + QLatin1Char('/') + name);
        for (const VqEdit &edit : edits) {
            if (edit.fileName.isEmpty() || edit.fileName == name)
                text.replace(edit.from, edit.to);
        }
        QFile copy(path(name));
        if (copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
            copy.write(text.toUtf8());
    }
};

// The profile image with the real importer, wired as the main window wires the
// HEX manager, and the profile list as values: what the importer hands over
// joins it, deleteAllProfiles() empties it.
class Bench : public ChargerFolder
{
public:
    explicit Bench(const QList<VqEdit> &edits = {})
        : ChargerFolder(edits)
    {
        wireAsTheMainWindowDoes();
    }

    void addEntry(ProfileSettings *profile, bool active = false, bool isDefault = false)
    {
        profiles.emplace_back(profile);
        list << ListedProfile{profile, active, isDefault};
    }

    // New profiles of the loaded structure.
    void addEntries(const QList<ProfileSpec> &specs)
    {
        for (const ProfileSpec &spec : specs)
            addEntry(makeProfile(spec, &generator));
    }

    ProfileSettings *profile(int row) const { return list.at(row).profile; }

    QList<ProfileSettings *> listedSettings() const
    {
        QList<ProfileSettings *> settings;
        for (const ListedProfile &listed : list)
            settings << listed.profile;
        return settings;
    }

    // The list written as the HEX manager writes it, numbered by position.
    bool write(const QString &fileName = GlobalConstants::WRITE_HEX_FILE_NAME)
    {
        return files.writeNumbered(fileName, listedSettings());
    }

    QStringList titles() const
    {
        QStringList shown;
        for (const ListedProfile &listed : list)
            shown << listed.profile->structSettings->getSetting(QStringLiteral("title"))->valueString();
        return shown;
    }

    QList<int> ids() const
    {
        QList<int> found;
        for (const ListedProfile &listed : list)
            found << profileId(listed.profile);
        return found;
    }

    std::vector<std::unique_ptr<ProfileSettings>> profiles;
    QList<ListedProfile> list;
    ImportProfilesMain importer{&generator};
    ProfileImageFiles files{&generator, &importer};
    // Every signal of an import, in the order of emission.
    QStringList events;

private:
    void wireAsTheMainWindowDoes()
    {
        // The log comes first at every signal, so it shows where each emission begins.
        QObject::connect(&files, &ProfileImageFiles::sortedFSElements, &files, [this] { events << "sortedFSElements"; });
        QObject::connect(&files, &ProfileImageFiles::sortedFSElements, &generator, &HParser::Generator::chooseNewVQFile);
        QObject::connect(&generator, &HParser::Generator::strictVQFileLoaded, &files,
                         [this] { events << "strictVQFileLoaded"; });
        QObject::connect(&generator, &HParser::Generator::strictVQFileLoaded, &files,
                         &ProfileImageFiles::importFSElements);
        QObject::connect(&files, &ProfileImageFiles::deleteAllProfiles, &files, [this] {
            events << "deleteAllProfiles";
            list.clear();
        });
        QObject::connect(&files, &ProfileImageFiles::unitSettingsRead_hex, &files, [this](bool read) {
            events << (read ? "unitSettingsRead_hex(true)" : "unitSettingsRead_hex(false)");
        });
        QObject::connect(&importer, &ImportProfilesMain::profileReadyForImport, &files,
                         [this](ProfileSettings *profile, bool active, bool isDefault) {
                             events << "profileReadyForImport";
                             addEntry(profile, active, isDefault);
                         });
    }
};

} // namespace ProfileImageBench

Q_DECLARE_METATYPE(ProfileImageBench::Charger)
Q_DECLARE_METATYPE(ProfileImageBench::VqEdit)
