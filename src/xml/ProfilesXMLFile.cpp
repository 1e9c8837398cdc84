/*
 * Passes profiles to the XML writer and keeps a finished reader between read() and the import
 * calls. Device settings must be imported before the profiles, because importProfiles() lets the
 * reader go.
 */
#include "ProfilesXMLFile.h"

#include "Generator.h"
#include "ImportProfilesMain.h"
#include "WriteToXML.h"

namespace XMLGeneratorParser {

ProfilesXMLFile::ProfilesXMLFile(HParser::Generator *generator, ImportProfiles::ImportProfilesMain *importer)
    : generator(generator)
    , importer(importer)
{
}

bool ProfilesXMLFile::write(const QString &fileName, const QList<ListedProfile> &profiles, bool withDeviceSettings)
{
    WriteToXML writer;
    const bool written =
        writer.writeProfiles(fileName, profiles, withDeviceSettings ? generator->getGlobalSettings() : nullptr);
    lastError = writer.errorString();
    return written;
}

bool ProfilesXMLFile::read(const QString &fileName)
{
    // A new reader for each file, so values of an earlier one cannot be imported after a failed
    // read.
    reader = std::make_unique<ReadFromXML>();
    const bool wasRead = reader->read(fileName);
    // The error text is copied before letGo() destroys the reader holding it.
    lastError = reader->errorString();
    if (!wasRead)
        letGo();
    return wasRead;
}

bool ProfilesXMLFile::importDeviceSettings()
{
    // Null both when no file is held and when the file has no device settings.
    ImportProfiles::ParsedFSElement *deviceSettings = reader ? reader->getGlobalSettings() : nullptr;
    if (!deviceSettings)
        return false;
    ImportProfiles::ImportProfilesMain::applyElementValues(deviceSettings, generator->getGlobalSettings());
    return true;
}

void ProfilesXMLFile::importProfiles()
{
    if (!reader)
        return;
    // Ids are renumbered before every write, so none count as taken.
    importer->importProfiles(reader->getProfileElements(), {}, QList<int>());
    letGo();
}

void ProfilesXMLFile::letGo()
{
    reader.reset();
}

} // namespace XMLGeneratorParser
