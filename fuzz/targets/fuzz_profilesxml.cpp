// A profiles XML file: read whole, then its profiles imported under the
// sample master structure and its device settings given to a copy of the
// device-settings struct.
#include "FuzzSupport.h"
#include "Generator.h"
#include "ImportProfilesMain.h"
#include "ParsedFSElement.h"
#include "ProfileSettings.h"
#include "ReadFromXML.h"
#include "StructSettings.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = FuzzSupport::inputFile(QStringLiteral("profiles.xml"), data, size);
    if (path.isEmpty())
        return 0;
    XMLGeneratorParser::ReadFromXML reader;
    if (!reader.read(path))
        return 0;
    HParser::Generator *generator = FuzzSupport::sampleMasterStructure();
    if (ImportProfiles::ParsedFSElement *deviceSettings = reader.getGlobalSettings()) {
        std::unique_ptr<HParser::StructSettings> copy(
            generator->newStructSettings(generator->getGlobalSettings()->getDescriptiveName()));
        ImportProfiles::ImportProfilesMain::applyElementValues(deviceSettings, copy.get());
    }
    ImportProfiles::ImportProfilesMain importer(generator);
    QObject::connect(&importer, &ImportProfiles::ImportProfilesMain::profileReadyForImport,
                     [](ProfileSettings *profile) { delete profile; });
    importer.importProfiles(reader.getProfileElements(), {}, QList<int>());
    return 0;
}
