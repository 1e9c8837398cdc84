#pragma once

#include "ListedProfile.h"
#include "ReadFromXML.h"

#include <QList>
#include <QString>

#include <memory>

namespace HParser {
class Generator;
}

namespace ImportProfiles {
class ImportProfilesMain;
}

namespace XMLGeneratorParser {

// The profiles XML file for the rest of the program: writes listed profiles
// (with the device settings when asked), and reads a file whole before any of
// it is imported, so that the caller can still ask the user in between.
class ProfilesXMLFile
{
public:
    ProfilesXMLFile(HParser::Generator *generator, ImportProfiles::ImportProfilesMain *importer);

    // In the list's order; false, with nothing written, on failure.
    bool write(const QString &fileName, const QList<ListedProfile> &profiles, bool withDeviceSettings);

    // False, with nothing kept, when the file is no complete profiles file.
    // The file's values are kept until its profiles are imported or it is let go.
    bool read(const QString &fileName);
    // The device settings of the file last read, when it holds them, become the
    // charger's; false when it holds none.
    bool importDeviceSettings();
    // Whether the file last read holds device settings.
    bool holdsDeviceSettings() const { return reader && reader->getGlobalSettings(); }
    // The profiles of the file last read go to the importer, which hands them
    // on with profileReadyForImport; then the file is let go.
    void importProfiles();
    // Keeps nothing of the file last read: the profiles took only what their
    // settings hold of its values (a title its first characters), and a file
    // not imported is not needed at all.
    void letGo();

    // Why the last write or read failed.
    QString errorString() const { return lastError; }

private:
    HParser::Generator *generator;
    ImportProfiles::ImportProfilesMain *importer;
    std::unique_ptr<ReadFromXML> reader;
    QString lastError;
};

} // namespace XMLGeneratorParser
