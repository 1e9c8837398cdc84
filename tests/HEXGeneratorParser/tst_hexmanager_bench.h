#pragma once

// Shared by the HEX manager tests: the sample structure files copied into a
// temporary working directory, the real generator and importer, a profile list
// of real entries wired as the main window wires it, and charger images written
// from the sample structure.

#include "ChemistryRef.h"
#include "DialogSeam.h"
#include "Generator.h"
#include "GlobalConstants.h"
#include "HEXManager.h"
#include "ImageTestFixtures.h"
#include "ImportCode.h"
#include "ImportProfilesMain.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"
#include "WriteToHEX.h"
#include "tst_readfromhex_support.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <vector>

namespace HexManagerBench {

using HEXGeneratorParser::HEXManager;
using ImportProfiles::ImportProfilesMain;
namespace ImportCode = ImportProfiles::ImportCode;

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

class Bench
{
public:
    explicit Bench(const QList<VqEdit> &edits = {})
    {
        previousDirectory = QDir::currentPath();
        for (const QString &name : structureFiles() + QStringList{GlobalConstants::TOOLTIPS_FILE_NAME})
            copyStructureFile(name, edits);
        QDir::setCurrent(directory.path());

        generator.setFileName(GlobalConstants::MASTER_VQ_FILE_NAME);
        generator.setTooltipsFileName(GlobalConstants::TOOLTIPS_FILE_NAME);
        generator.parseVQFileAndTooltips();
        ProfileNameListWidget::list = &list;
        wireAsTheMainWindowDoes();
    }

    ~Bench()
    {
        list.clear();
        ProfileNameListWidget::list = nullptr;
        QDir::setCurrent(previousDirectory);
    }

    QString path(const QString &name) const { return directory.filePath(name); }

    // The profile list manager's part: an entry for every imported profile.
    ProfileName *addEntry(ProfileSettings *profile, bool active = false, bool isDefault = false)
    {
        profiles.emplace_back(profile);
        auto *item = new ProfileNameListWidget(profile);
        item->appendToList();
        item->profileNameWidget->setActive(active);
        item->profileNameWidget->setDefault(isDefault);
        return item->profileNameWidget;
    }

    // Entries for new profiles of the loaded structure.
    void addEntries(const QList<ProfileSpec> &specs)
    {
        for (const ProfileSpec &spec : specs)
            addEntry(makeProfile(spec, &generator));
    }

    // As the list manager moves an entry: a clone takes its place.
    void moveEntry(int from, int to)
    {
        ProfileNameListWidget *copy = static_cast<ProfileNameListWidget *>(list.item(from))->clone();
        delete list.takeItem(from);
        copy->insertIntoList(to);
    }

    ProfileName *entry(int row) const
    {
        return static_cast<ProfileNameListWidget *>(list.item(row))->profileNameWidget;
    }

    QStringList titles() const
    {
        QStringList shown;
        for (int row = 0; row < list.count(); ++row)
            shown << entry(row)->getTitle();
        return shown;
    }

    QList<int> ids() const
    {
        QList<int> found;
        for (int row = 0; row < list.count(); ++row)
            found << profileId(entry(row)->getProfileSettings());
        return found;
    }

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

    DialogSeam::ScopedAnswerer dialogs;
    QTemporaryDir directory;
    QString previousDirectory;
    HParser::Generator generator;
    std::vector<std::unique_ptr<ProfileSettings>> profiles;
    QWidget window;
    QListWidget list;
    ImportProfilesMain importer{&window, &generator};
    HEXManager manager{&window, &list, &generator, &importer};
    // Every signal of an import, in the order of emission.
    QStringList events;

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

    void wireAsTheMainWindowDoes()
    {
        // The log comes first at every signal, so it shows where each emission begins.
        QObject::connect(&manager, &HEXManager::sortedFSElements, &list, [this] { events << "sortedFSElements"; });
        QObject::connect(&manager, &HEXManager::sortedFSElements, &generator, &HParser::Generator::chooseNewVQFile);
        QObject::connect(&generator, &HParser::Generator::strictVQFileLoaded, &list,
                         [this] { events << "strictVQFileLoaded"; });
        QObject::connect(&generator, &HParser::Generator::strictVQFileLoaded, &manager, &HEXManager::importFSElements);
        QObject::connect(&manager, &HEXManager::deleteAllProfiles, &list, [this] {
            events << "deleteAllProfiles";
            list.clear();
        });
        QObject::connect(&manager, &HEXManager::unitSettingsRead_hex, &list,
                         [this](bool read) { events << (read ? "unitSettingsRead_hex(true)" : "unitSettingsRead_hex(false)"); });
        QObject::connect(&importer, &ImportProfilesMain::profileReadyForImport, &list,
                         [this](ProfileSettings *profile, bool active, bool isDefault) {
                             events << "profileReadyForImport";
                             addEntry(profile, active, isDefault);
                         });
    }
};

} // namespace HexManagerBench

Q_DECLARE_METATYPE(HexManagerBench::Charger)
Q_DECLARE_METATYPE(HexManagerBench::VqEdit)
