#pragma once

#include "ChargerIdentity.h"
#include "ImportCode.h"

#include <QList>
#include <QObject>
#include <QString>

class ProfileSettings;

namespace HParser {
class Generator;
class StructSettings;
}

namespace ImportProfiles {
class ImportProfilesMain;
class ParsedFSElement;
}

namespace HEXGeneratorParser {

// The charger's profile image in its HEX files: writes profiles with the
// device settings, imports an image, checks that a charger is the one read
// before, and counts the profiles the image takes. The profiles come as values
// from the caller; failures go back as ImportCode values and error texts.
//
// A charger read under the master structure runs in two passes: the first fills
// the charger's global structs and emits sortedFSElements(), the generator then
// loads the charger's model structure and its strictVQFileLoaded() runs
// importFSElements() again, inside that emission. The second pass's code
// reaches the caller of the first. The profile list is to be replaced
// (deleteAllProfiles()) only once an import has succeeded.
class ProfileImageFiles : public QObject
{
    Q_OBJECT

public:
    ProfileImageFiles(HParser::Generator *generator, ImportProfiles::ImportProfilesMain *importer,
                      QObject *parent = nullptr);

    // Computed from the structure loaded now.
    int profilesAllowed() const;

    // Numbers the profiles by position (their list order) and writes them; false,
    // with nothing renumbered or written, when more profiles come than fit.
    bool writeNumbered(const QString &fileName, const QList<ProfileSettings *> &profiles);
    // These profiles as they are (ids untouched).
    bool write(const QString &fileName, const QList<ProfileSettings *> &profiles);
    // Why the last write failed.
    QString errorString() const { return lastError; }

    // Imports the image of a HEX file; replaceList asks for deleteAllProfiles()
    // once the image proved good.
    ImportProfiles::ImportCode importImage(const QString &fileName, bool replaceList);
    // The second pass of the import under way, else an import of "fs_to_read.hex",
    // whose identity, once imported, is kept for restoreChargerIdentity().
    ImportProfiles::ImportCode importFSElements();
    // The identity of the last charger imported from "fs_to_read.hex" goes back
    // into the loaded structure, and the hardware-model structure chosen from it
    // is loaded (through sortedFSElements(), as an import does), keeping the
    // device settings shown. False when no charger was imported yet or its
    // model structure cannot be loaded.
    bool restoreChargerIdentity();
    // The charger's firmware may have changed: its version structs no longer
    // tell which charger it is, so a blank charger is not taken for it.
    void forgetChargerIdentity() { lastCharger.forget(); }

    // No identity struct in "fs_to_read.hex" differs, value for value, from the
    // one read before; an erased image, which holds none, answers whether the
    // last charger read is still known. False when the file cannot be read or parsed.
    bool chargerIdentityMatches() const;
    // The charger's read-back in "fs_to_read.hex" equals, byte for byte, the
    // image last written to "fs_to_write.hex"; false when either cannot be read.
    bool chargerHoldsWrittenImage() const;
    // "fs_to_read.hex" holds an erased profile area.
    bool chargerProfileAreaBlank() const;
    // The profile area in "fs_to_read.hex"; empty when it cannot be read.
    QByteArray chargerProfileArea() const;

signals:
    void deleteAllProfiles();
    void unitSettingsRead_hex(bool read);
    void sortedFSElements();

private:
    // The import under way while the structure change runs its second pass.
    struct FirstPass
    {
        QString fileName;
        bool replaceList = true;
        bool secondPassRan = false;
        ImportProfiles::ImportCode secondPassResult = ImportProfiles::ImportCode::success;
    };

    ImportProfiles::ImportCode continueUnderModelStructure(const QString &fileName, bool replaceList);
    ImportProfiles::ImportCode readImage(const QString &fileName,
                                         QList<ImportProfiles::ParsedFSElement *> *elements) const;

    HParser::Generator *generator;
    ImportProfiles::ImportProfilesMain *importer;
    QString lastError;
    FirstPass *firstPass = nullptr;
    ChargerIdentity lastCharger;
    // The structure change of restoreChargerIdentity() is under way: the device
    // settings shown before it, which the new structure takes over.
    const HParser::StructSettings *carriedDeviceSettings = nullptr;
};

} // namespace HEXGeneratorParser
