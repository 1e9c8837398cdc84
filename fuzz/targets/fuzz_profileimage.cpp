// A charger's profile image (the input, up to the image's size), as the
// flasher leaves it in a HEX file: walked under the sample master structure
// and imported into the charger's global structs and into profiles.
#include "FuzzSupport.h"
#include "Generator.h"
#include "HexUtility.h"
#include "ImportProfilesMain.h"
#include "ParsedFSElement.h"
#include "ProfileSettings.h"
#include "ReadFromHEX.h"
#include "hexfile.h"

#include <QFile>

#include <cstdio>

using ImportProfiles::ImportCode;

namespace {

// Bytes 0 and 2 of every word exchanged, blank words up to whole rows.
bool writeFlasherHexFile(const QString &path, QByteArray image, int startWordAddress)
{
    while (image.size() % 256 != 0)
        image.append(image.size() % 4 == 3 ? '\0' : '\xFF');
    HEXGeneratorParser::HexUtility::swapWordBytes(reinterpret_cast<unsigned char *>(image.data()), image.size());
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    writeIntelHexRecords(reinterpret_cast<const unsigned char *>(image.constData()), std::size_t(image.size()), file,
                         0xFFFFFF00u, 4, 256, 16, 2u * std::uint32_t(startWordAddress));
    writeIntelHexEndRecord(file);
    std::fclose(file);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > std::size_t(HEXGeneratorParser::HexUtility::imageCapacity))
        return 0;
    // Shared by every input: a parse takes longer than many walks. An import
    // fills the global structs, which no later walk or profile reads.
    HParser::Generator &generator = *FuzzSupport::sampleMasterStructure();
    const QString path = FuzzSupport::pathInFolder(QStringLiteral("fs_to_read.hex"));
    if (!writeFlasherHexFile(path, FuzzSupport::bytesOf(data, size), generator.getProfileStartAddress()))
        return 0;

    HEXGeneratorParser::ReadFromHEX reader;
    QList<ImportProfiles::ParsedFSElement *> elements;
    if (!reader.readHEXFile(path, generator.getProfileStartAddress())
        || reader.parseFlashStack(&generator, &elements) != ImportCode::success)
        return 0;
    ImportProfiles::ImportProfilesMain importer(&generator);
    QObject::connect(&importer, &ImportProfiles::ImportProfilesMain::profileReadyForImport,
                     [](ProfileSettings *profile) { delete profile; });
    if (importer.importFlashStack(elements) != ImportCode::success)
        return 0;
    importer.importProfiles(importer.getProfileElements(), importer.getStatsElements(), QList<int>());
    return 0;
}
