#include "ReadFromHEXStruct.h"

#include "HexBufferRead.h"
#include "HexUtility.h"
#include "ImportCode.h"
#include "ParsedFSElement.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "XMLTagName.h"

#include <QTextStream>

#include <charconv>
#include <cmath>

using HParser::StructSetting;
using ImportProfiles::ParsedFSElement;

namespace HEXGeneratorParser {

namespace {

// The key under which the struct's stored checksum byte is read.
const QString checksumExportName = QStringLiteral("checksum");

// Both conversions round correctly, as QString::number and toDouble do, without
// building a string on a path taken for every number of every profile.
double roundedToFifteenDigits(double value)
{
    char text[32];
    const std::to_chars_result printed = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    double rounded = value;
    std::from_chars(text, printed.ptr, rounded);
    return rounded;
}

// A stored integer times its scale factor, as text. The product carries the
// error of a binary fraction (999999 x 0.1 gives 99999.90000000001); below
// 1e15 fifteen significant digits hold every value the writer can have stored.
QString scaledValueText(qint64 raw, const StructSetting *setting)
{
    double value = HexUtility::applyMultiplier(raw, setting);
    // Whole numbers below 1e15 have fifteen digits at most already.
    if (std::fabs(value) < 1e15 && value != std::trunc(value))
        value = roundedToFifteenDigits(value);
    return StructSetting::numberText(value);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

ImportProfiles::ImportCode ReadFromHEXStruct::readStruct(HexBufferRead &cursor, const HParser::StructSettings *structSettings, int typeNumber,
                                  QMap<QString, QString> *values)
{
    int expectedChecksum = 0;
    for (const StructSetting *setting : structSettings->getSettingsList()) {
        const QString exportName = setting->exportName();
        // The cursor has read the type byte already.
        if (setting == structSettings->typeSetting()) {
            values->insert(ParsedFSElement::typeKey, QString::number(typeNumber));
            continue;
        }
        if (setting->isCalculated())
            continue;
        if (setting->isChecksum())
            expectedChecksum = HexUtility::getChecksumFromChecksumTotal(cursor.sumBytesStruct());
        values->insert(ImportProfiles::toXMLTagName(exportName), readValue(cursor, setting));
    }
    values->insert(ParsedFSElement::nameKey, structSettings->getDescriptiveName());
    if (cursor.isDamaged())
        return ImportProfiles::ImportCode::damagedImage;

    bool isInteger = false;
    int foundChecksum = values->value(checksumExportName).toInt(&isInteger);
    if (!isInteger)
        foundChecksum = 0;
    if (foundChecksum != expectedChecksum) {
        QTextStream(stdout) << "ERROR: Checksums dont match! "
                            << "Expected : " << expectedChecksum << ", Found : " << foundChecksum << '\n';
        return ImportProfiles::ImportCode::checksumMismatch;
    }
    return ImportProfiles::ImportCode::success;
}

QString ReadFromHEXStruct::readValue(HexBufferRead &cursor, const StructSetting *setting)
{
    if (!setting->isBitField())
        return readWholeBytesValue(cursor, setting);
    return readBitFieldValue(cursor, setting, setting->size().toInt());
}

QString ReadFromHEXStruct::readWholeBytesValue(HexBufferRead &cursor, const StructSetting *setting)
{
    switch (setting->settingType()) {
    case StructSetting::numType:
        return scaledValueText(cursor.readNumber(setting->dataType()), setting);
    case StructSetting::boolType:
        return boolText(cursor.readNumber(setting->dataType()) != 0);
    case StructSetting::stringType:
    case StructSetting::listType:
        return cursor.readString(setting->arraySize());
    }
    return QString();
}

QString ReadFromHEXStruct::readBitFieldValue(HexBufferRead &cursor, const StructSetting *setting, int bits)
{
    const QByteArray bytes = cursor.readBits(bits);
    switch (setting->settingType()) {
    case StructSetting::numType:
        return scaledValueText(qint64(HexUtility::bytesToInteger(bytes)), setting);
    case StructSetting::boolType:
        return boolText(HexUtility::bytesToBool(bytes));
    case StructSetting::stringType:
    case StructSetting::listType:
        break;
    }
    return QString();
}

} // namespace HEXGeneratorParser
