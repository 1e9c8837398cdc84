#include "ReadFromHEXStruct.h"

#include "HexBufferRead.h"
#include "HexUtility.h"
#include "ImportCode.h"
#include "ParsedFSElement.h"
#include "StructSetting.h"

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

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

ImportProfiles::ImportCode ReadFromHEXStruct::readStruct(HexBufferRead &cursor, const StructReadPlan &plan,
                                                         int typeNumber, QMap<QString, QString> *values)
{
    int expectedChecksum = 0;
    for (const StructReadPlan::Setting &setting : plan.settings()) {
        switch (setting.role) {
        case StructReadPlan::Role::typeNumber:
            // The cursor has read the type byte already.
            values->insert(ParsedFSElement::typeKey, QString::number(typeNumber));
            continue;
        case StructReadPlan::Role::notStored:
            continue;
        case StructReadPlan::Role::checksum:
            expectedChecksum = HexUtility::getChecksumFromChecksumTotal(cursor.sumBytesStruct());
            break;
        case StructReadPlan::Role::value:
            break;
        }
        values->insert(setting.key, readValue(cursor, setting));
    }
    values->insert(ParsedFSElement::nameKey, plan.descriptiveName());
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

QString ReadFromHEXStruct::scaledValueText(qint64 raw, double scale)
{
    double value = double(raw) * scale;
    // Whole numbers below 1e15 are written with all their digits, as
    // QString::number writes them, which takes the long way through the locale.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        char text[24];
        const std::to_chars_result printed = std::to_chars(text, text + sizeof text, qint64(value));
        return QString::fromLatin1(text, int(printed.ptr - text));
    }
    if (std::fabs(value) < 1e15) {
        // The product carries the error of a binary fraction; below 1e15 fifteen
        // significant digits hold every value the writer can have stored.
        value = roundedToFifteenDigits(value);
    }
    return StructSetting::numberText(value);
}

QString ReadFromHEXStruct::readValue(HexBufferRead &cursor, const StructReadPlan::Setting &setting)
{
    if (!setting.isBitField)
        return readWholeBytesValue(cursor, setting);
    return readBitFieldValue(cursor, setting);
}

QString ReadFromHEXStruct::readWholeBytesValue(HexBufferRead &cursor, const StructReadPlan::Setting &setting)
{
    switch (setting.kind) {
    case StructSetting::numType:
        return scaledValueText(cursor.readNumber(setting.width, setting.isSigned, setting.setting->dataType()),
                               setting.scale);
    case StructSetting::boolType:
        return boolText(cursor.readNumber(setting.width, setting.isSigned, setting.setting->dataType()) != 0);
    case StructSetting::stringType:
    case StructSetting::listType:
        return cursor.readString(setting.setting->arraySize());
    }
    return QString();
}

QString ReadFromHEXStruct::readBitFieldValue(HexBufferRead &cursor, const StructReadPlan::Setting &setting)
{
    const QByteArray bytes = cursor.readBits(setting.bits);
    switch (setting.kind) {
    case StructSetting::numType:
        return scaledValueText(qint64(HexUtility::bytesToInteger(bytes)), setting.scale);
    case StructSetting::boolType:
        return boolText(HexUtility::bytesToBool(bytes));
    case StructSetting::stringType:
    case StructSetting::listType:
        break;
    }
    return QString();
}

} // namespace HEXGeneratorParser
