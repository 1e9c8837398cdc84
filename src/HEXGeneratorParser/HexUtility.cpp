/*
 * Holds the arithmetic shared by reading and writing images: byte and number conversion,
 * checksums, and the space structs take up. Multi-byte values are least significant byte first.
 * Sizes are computed from the structure loaded in the generator, rounded up to whole words per
 * struct, and getNumProfilesAllowed() builds on them to find how many profiles fit.
 */
#include "HexUtility.h"

#include "CTypes.h"
#include "Fatal.h"
#include "Formula.h"
#include "Generator.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <QStringList>

namespace HEXGeneratorParser {

namespace {

int imageBytesForDataBytes(int dataBytes)
{
    // Each started group of three takes a full word: 3 data bytes need 4, 4 need 8, and 0 need
    // none.
    return (dataBytes + 2) / 3 * 4;
}

} // namespace

int HexUtility::numBytesOfType(const QString &dataType)
{
    const int numBytes = HParser::CTypes::byteWidth(dataType);
    // A width of 0 means the type is not known.
    FATAL_CHECK(numBytes != 0, "HexUtility.cpp");
    return numBytes;
}

HexUtility::Signedness HexUtility::signedOrUnsigned(const QString &dataType)
{
    if (HParser::CTypes::firstWord(dataType).isEmpty())
        Fatal::fail(QStringLiteral("!words.isEmpty()"), QStringLiteral("HexUtility.cpp"));
    return HParser::CTypes::isSigned(dataType) ? signedType : unsignedType;
}

// Two's complement in place: invert, then add one. The carry moves to the next byte only when a
// byte wraps to zero, so 00 01 becomes 00 FF.
void HexUtility::negateBytes(unsigned char *bytes, int count)
{
    for (int index = 0; index < count; ++index)
        bytes[index] = static_cast<unsigned char>(~bytes[index]);
    for (int index = 0; index < count; ++index) {
        bytes[index] = static_cast<unsigned char>(bytes[index] + 1);
        if (bytes[index] != 0)
            break;
    }
}

quint64 HexUtility::bytesToInteger(const QByteArray &bytes)
{
    return bytesToInteger(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
}

quint64 HexUtility::bytesToInteger(const unsigned char *bytes, int count)
{
    quint64 number = 0;
    // Starts at the highest byte, so 34 12 gives 0x1234. Bytes beyond the eighth are ignored.
    for (int index = qMin(count, 8) - 1; index >= 0; --index)
        number = (number << 8) | bytes[index];
    return number;
}

bool HexUtility::bytesToBool(const QByteArray &bytes)
{
    FATAL_CHECK(!bytes.isEmpty(), "HexUtility.cpp");
    return bytes.at(0) != 0;
}

double HexUtility::applyMultiplier(qint64 raw, const HParser::StructSetting *setting)
{
    return double(raw) * scaleOf(setting);
}

double HexUtility::scaleOf(const HParser::StructSetting *setting)
{
    // The text, not the value: a scale written as an expression reads as 0.
    bool isNumber = false;
    const double scale = setting->multiplierFormula()->getText().toDouble(&isNumber);
    return isNumber ? scale : 0.0;
}

// Yields the byte that brings the total to a multiple of 256: for 395 it is 117, as 395 + 117 =
// 512. The outer remainder turns 256 into 0 when the total is already a multiple.
unsigned char HexUtility::getChecksumFromChecksumTotal(int checksumTotal)
{
    FATAL_CHECK(checksumTotal >= 0, "HexUtility.cpp");
    return static_cast<unsigned char>((256 - checksumTotal % 256) % 256);
}

bool HexUtility::machineIsLittleEndian()
{
    const quint16 probe = 1;
    return *reinterpret_cast<const unsigned char *>(&probe) == 1;
}

void HexUtility::swapWordBytes(unsigned char *data, int size)
{
    FATAL_CHECK(size%4 == 0, "HexUtility.cpp");
    // Exchanges the first and third data bytes of each word; the middle byte and the pad keep
    // their places.
    for (int word = 0; word + 3 < size; word += 4)
        qSwap(data[word], data[word + 2]);
}

// Bits are totalled over the whole struct and must come to full bytes, so 3 + 5 bits count as one
// byte.
int HexUtility::structSizeInImage(const HParser::StructSettings *structSettings)
{
    int numBitsOccupied = 0;
    int numBytesOccupied = 0;
    for (const HParser::StructSetting *setting : structSettings->getSettingsList()) {
        if (setting->isBitField())
            numBitsOccupied += setting->size().toInt();
        else if (setting->isArray())
            numBytesOccupied += setting->arraySize();
        else
            numBytesOccupied += numBytesOfType(setting->dataType());
    }
    FATAL_CHECK(numBitsOccupied%8 == 0, "HexUtility.cpp");
    return imageBytesForDataBytes(numBitsOccupied / 8 + numBytesOccupied);
}

// Every profile is charged for the largest chemistry struct plus its statistics, so the count
// holds for any mix of chemistries.
int HexUtility::getNumProfilesAllowed(HParser::Generator *generator)
{
    int largestChemistry = 0;
    for (const HParser::StructSettings *chemistry : generator->getChemistrySettings())
        largestChemistry = qMax(largestChemistry, structSizeInImage(chemistry));
    const int profileStats = structSizeInImage(generator->getProfileStats());

    // global_stats counts whether or not it will be written.
    int free = imageCapacity - structSizeInImage(generator->getGlobalSettings())
               - structSizeInImage(generator->getGlobalStats()) - structSizeInImage(generator->getVersionInfo())
               - structSizeInImage(generator->getPageCounter());
    // These two structs are optional and take space only when the loaded structure has them.
    if (generator->getHardwareVersion())
        free -= structSizeInImage(generator->getHardwareVersion());
    if (generator->getBarcodeStruct())
        free -= structSizeInImage(generator->getBarcodeStruct());
    // Rounds down: 1000 free bytes at 300 per profile allow 3.
    return free / (largestChemistry + profileStats);
}

} // namespace HEXGeneratorParser
