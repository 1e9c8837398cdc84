/*
 * Encodes settings as bytes, packs whole structs into a memory buffer and hands the finished image
 * to the buffer to be written as a file. Control runs from profiles to struct lists, to the
 * ordered image, to writeStruct for each struct, and from there to the encoders. A number that
 * does not fit travels back as an empty byte array, which writeStruct turns into an error text and
 * a false result. The file is written only after every struct has been packed and the total size
 * checked, so a refusal on the way leaves nothing half written.
 */
#include "WriteToHEX.h"

#include "ChemistryRef.h"
#include "Fatal.h"
#include "FieldText.h"
#include "Formula.h"
#include "Generator.h"
#include "HEXBuffer.h"
#include "HexUtility.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <cmath>

using HParser::StructSetting;
using HParser::StructSettings;

namespace HEXGeneratorParser {

namespace {

// The reciprocal first, as the charger's tools have always scaled.
double scaledInteger(double value, double scale)
{
    const double scaled = value * (1.0 / scale);
    // A zero value with a zero scale gives 0 x infinity, which is not a number, and is stored as
    // 0. Any other value with a zero scale becomes infinite and is later refused by typeHolds.
    return std::isnan(scaled) ? 0.0 : StructSetting::roundHalfUp(scaled);
}

// Whether a field of the declared type holds the integer. Eight-byte fields end where
// the image reader's signed 64-bit numbers do.
bool typeHolds(const QString &dataType, int numBytes, double integer)
{
    // The lower bound is exclusive and one below the smallest value: for one byte the number must
    // be above -129 and below 128, which admits -128 to 127.
    const int bits = 8 * numBytes;
    if (HexUtility::signedOrUnsigned(dataType) == HexUtility::signedType)
        return integer > -std::ldexp(1.0, bits - 1) - 1.0 && integer < std::ldexp(1.0, bits - 1);
    // One byte admits 0 to 255. The cap at 63 bits keeps the number within qint64, to which
    // numberToBytes converts it.
    return integer >= 0.0 && integer < std::ldexp(1.0, qMin(bits, 63));
}

// Whether a bit field of `bits` bits keeps the encoded value: the image reader takes
// those bits back as a number without sign, so every bit above them must be 0.
bool bitsHold(const QByteArray &bytes, int bits)
{
    // Widths of 64 and more return before the shift, which would be undefined for a 64-bit number.
    // With 3 bits, 7 >> 3 is 0 and fits, while 8 >> 3 is 1 and does not. A negative number has its
    // high bits set, so a field narrower than its type refuses it.
    return bits >= 64 || (HexUtility::bytesToInteger(bytes) >> bits) == 0;
}

bool isDecimalDigits(const QString &text)
{
    // Empty text is refused here because the loop below would accept it. Signs and spaces fail
    // too, although toInt would read some of those texts.
    if (text.isEmpty())
        return false;
    for (const QChar character : text) {
        if (character < QLatin1Char('0') || character > QLatin1Char('9'))
            return false;
    }
    return true;
}

QByteArray encodedValue(const StructSetting *setting, const StructSettings *structSettings)
{
    switch (setting->settingType()) {
    case StructSetting::numType:
        // An imported profile must not relabel a struct on the charger.
        if (setting == structSettings->typeSetting())
            return WriteToHEX::numberToBytes(setting->dataType(), structSettings->typeNumber(), 1.0);
        // The scale is worked out from the setting's formula at the time of writing: 14.56 with a
        // scale of 0.01 is stored as 1456.
        return WriteToHEX::numberToBytes(setting->dataType(), setting->value(),
                                         setting->multiplierFormula()->evaluate());
    case StructSetting::boolType:
        return WriteToHEX::boolToBytes(setting->boolValue());
    case StructSetting::stringType:
    case StructSetting::listType:
        return WriteToHEX::stringToBytes(setting->stringValue(), setting->arraySize());
    }
    return QByteArray();
}

} // namespace

WriteToHEX::WriteToHEX(QObject *parent)
    : QObject(parent)
{
}

QByteArray WriteToHEX::numberToBytes(const QString &dataType, double value, double scale)
{
    const int numBytes = HexUtility::numBytesOfType(dataType);
    const double integer = scaledInteger(value, scale);
    // The range test has to come before the cast, since converting a double outside the range of
    // qint64 is undefined. As an example, 300 for a one-byte unsigned type returns empty here.
    if (!typeHolds(dataType, numBytes, integer))
        return QByteArray();
    const qint64 stored = qint64(integer);
    QByteArray bytes;
    // The lowest byte goes first: 1456 is 0x05B0 and gives B0, 05. A negative number keeps its
    // two's complement pattern through quint64, so -2 in two bytes gives FE, FF.
    for (int index = 0; index < numBytes; ++index)
        bytes.append(static_cast<char>((quint64(stored) >> (8 * index)) & 0xFF));
    return bytes;
}

QByteArray WriteToHEX::stringToBytes(const QString &text, int length)
{
    return FieldText::bytes(text, length);
}

QByteArray WriteToHEX::boolToBytes(bool value)
{
    return QByteArray(1, value ? '\x01' : '\x00');
}

bool WriteToHEX::writeStruct(HEXBuffer *buffer, const StructSettings *structSettings, QString *error)
{
    for (const StructSetting *setting : structSettings->getSettingsList()) {
        if (setting->isCalculated())
            continue;
        // The checksum is computed from what the buffer has summed for this struct, not taken from
        // the setting's value, so it must follow the fields it covers. It also ends the struct:
        // settings declared after it are not written.
        if (setting->isChecksum()) {
            buffer->addByte(static_cast<char>(HexUtility::getChecksumFromChecksumTotal(buffer->sumBytesStruct())));
            break;
        }
        const QByteArray bytes = encodedValue(setting, structSettings);
        int bits = 0;
        // The size is checked as plain digits before toInt, which would return 0 for text it
        // cannot read and so hide a broken declaration.
        if (setting->isBitField()) {
            const QString sizeText = setting->size();
            const bool sizeIsDecimalDigits = isDecimalDigits(sizeText);
            FATAL_CHECK(sizeIsDecimalDigits, "WriteToHEX.cpp");
            bits = sizeText.toInt();
        }
        // Only numbers can be refused; an empty result for another kind passes. The emptiness test
        // stands first so that bitsHold gets bytes to examine.
        if (setting->settingType() == StructSetting::numType
            && (bytes.isEmpty() || (setting->isBitField() && !bitsHold(bytes, bits)))) {
            if (error) {
                const QString field = bytes.isEmpty() ? setting->dataType() : QStringLiteral("%1-bit").arg(bits);
                *error = QStringLiteral("The value %1 of \"%2\" (%3 in %4) does not fit its %5 field. "
                                        "Nothing was written.")
                             .arg(setting->valueString(), setting->displayName(), setting->name(),
                                  structSettings->getDescriptiveName(), field);
            }
            // Leaves the buffer with the fields added so far and without endStruct, so a caller
            // must discard it after a failure, as writeImage does.
            return false;
        }
        if (setting->isBitField())
            buffer->addBits(bytes, bits);
        else
            buffer->addBytes(bytes);
    }
    // Reached both after a checksum and at the end of a struct that has none, so each completed
    // struct is closed once.
    buffer->endStruct();
    return true;
}

QList<StructSettings *> WriteToHEX::imageStructs(HParser::Generator *generator,
                                                 const QList<StructSettings *> &chemistryStructs,
                                                 const QList<StructSettings *> &statsStructs)
{
    // These three are listed without a test, and writeStruct dereferences each entry, so the
    // generator must have them all. Statistics go in before chemistry, the reverse of the
    // parameter order.
    QList<StructSettings *> structs{generator->getPageCounter(), generator->getVersionInfo(),
                                    generator->getGlobalSettings()};
    structs += statsStructs;
    structs += chemistryStructs;
    if (generator->isGlobalStatsLoaded())
        structs.append(generator->getGlobalStats());
    if (generator->getHardwareVersion())
        structs.append(generator->getHardwareVersion());
    if (generator->getBarcodeStruct())
        structs.append(generator->getBarcodeStruct());
    return structs;
}

bool WriteToHEX::writeImage(const QString &fileName, const QList<StructSettings *> &structs, int startWordAddress,
                            QString *error)
{
    HEXBuffer hexBuffer(HexUtility::imageCapacity);
    for (const StructSettings *structSettings : structs) {
        if (!writeStruct(&hexBuffer, structSettings, error))
            return false;
    }
    // Tested after packing, so that the message can name the full size needed. An image of exactly
    // the capacity is accepted.
    if (hexBuffer.size() > HexUtility::imageCapacity) {
        if (error) {
            *error = QStringLiteral("The profile image needs %1 bytes, but the charger's profile memory holds "
                                    "only %2. Nothing was written.")
                         .arg(hexBuffer.size())
                         .arg(HexUtility::imageCapacity);
        }
        return false;
    }
    return hexBuffer.writeHEXFile(fileName, startWordAddress, error);
}

bool WriteToHEX::writeToHEX(const QString &fileName, const QList<StructSettings *> &chemistryStructs,
                            const QList<StructSettings *> &statsStructs, HParser::Generator *generator,
                            QString *error)
{
    return writeImage(fileName, imageStructs(generator, chemistryStructs, statsStructs),
                      generator->getProfileStartAddress(), error);
}

bool WriteToHEX::writeProfilesToHEX(const QString &fileName, const QList<ProfileSettings *> &profiles,
                                    HParser::Generator *generator, QString *error)
{
    QList<StructSettings *> chemistryStructs;
    QList<StructSettings *> statsStructs;
    for (const ProfileSettings *profile : profiles) {
        chemistryStructs.append(profile->structSettings);
        // A profile without statistics adds nothing here, so the two lists can differ in length
        // and equal positions need not belong to the same profile.
        if (profile->getProfileStats() && profile->getProfileStats()->structSettings)
            statsStructs.append(profile->getProfileStats()->structSettings);
    }
    return writeToHEX(fileName, chemistryStructs, statsStructs, generator, error);
}

} // namespace HEXGeneratorParser
