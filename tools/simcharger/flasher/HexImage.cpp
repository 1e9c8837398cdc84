#include "HexImage.h"

#include "hexfile.h"

#include <QFile>

#include <cstdio>

namespace {

// The phantom byte of every stored word is 00, so no row of flash ever
// matches this pattern: the writer then leaves out no row.
constexpr std::uint32_t NEVER_BLANK = 0xFFFFFF01;

bool readInto(const QString &path, unsigned char fill, QByteArray *bytes)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return false;
    bytes->fill(char(fill), INTEL_HEX_FLASH_BUFFER_SIZE);
    QByteArray eeprom(INTEL_HEX_EEPROM_BUFFER_SIZE, '\0');
    bool eepromUsed = false;
    std::uint32_t highestEepromOffset = 0;
    const int end = readIntelHexFile(reinterpret_cast<unsigned char *>(bytes->data()),
                                     reinterpret_cast<unsigned char *>(eeprom.data()), file,
                                     &eepromUsed, &highestEepromOffset, 0, 0);
    std::fclose(file);
    return end != 0;
}

} // namespace

HexLoad loadHexImage(const QString &path, FlashImage *image)
{
    if (!QFile::exists(path))
        return HexLoad::Missing;
    // Read once over FF and once over 00: a byte the file holds reads the same both times.
    QByteArray overOnes;
    QByteArray overZeros;
    if (!readInto(path, 0xFF, &overOnes) || !readInto(path, 0x00, &overZeros))
        return HexLoad::Unreadable;
    image->bytes = overOnes;
    image->covered.fill('\0', overOnes.size());
    for (int i = 0; i < overOnes.size(); ++i) {
        if (overOnes.at(i) == overZeros.at(i))
            image->covered[i] = 1;
    }
    return HexLoad::Loaded;
}

bool saveHexImage(const QString &path, const QByteArray &bytes, unsigned int startByteAddress)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    writeIntelHexRecords(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()),
                         file, NEVER_BLANK, 4, 256, 16, startByteAddress);
    writeIntelHexEndRecord(file);
    return std::fclose(file) == 0;
}
