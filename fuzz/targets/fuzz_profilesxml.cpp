// A profiles XML file: read whole, then its profiles imported under the
// sample master structure and its device settings given to a copy of the
// device-settings struct. What the plain token reader reads must be what
// QXmlStreamReader reads, without error.
#include "FuzzSupport.h"
#include "Generator.h"
#include "ImportProfilesMain.h"
#include "ParsedFSElement.h"
#include "PlainXmlTokens.h"
#include "ProfileSettings.h"
#include "ReadFromXML.h"
#include "StructSettings.h"
#include "XmlTokenTranscript.h"

#include <memory>

namespace {

void comparePlainTokens(const QByteArray &document)
{
    XMLGeneratorParser::PlainXmlTokens plain(document);
    const QStringList plainTokens = xmlTokenTranscript(plain);
    if (plain.gaveUp())
        return;
    QXmlStreamReader stream(document);
    if (xmlTokenTranscript(stream) != plainTokens)
        FuzzSupport::finding("the plain token reader read other tokens than QXmlStreamReader");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    comparePlainTokens(FuzzSupport::bytesOf(data, size));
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
