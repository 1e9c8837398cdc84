#include "WriteToHEX.h"

#include "ChemistryRef.h"
#include "Fatal.h"
#include "Formula.h"
#include "Generator.h"
#include "HEXBuffer.h"
#include "HexUtility.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <cmath>
#include <limits>

using HParser::StructSetting;
using HParser::StructSettings;

namespace HEXGeneratorParser {

namespace {

// The rounding the charger's tools have always used, kept inside the int range.
int scaledInteger(double value, double scale)
{
    const double scaled = value * (1.0 / scale);
    if (std::isnan(scaled))
        return 0;
    if (scaled >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (scaled <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return qRound(scaled);
}

bool isDecimalDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar character : text) {
        if (character < QLatin1Char('0') || character > QLatin1Char('9'))
            return false;
    }
    return true;
}

QByteArray encodedValue(const StructSetting *setting, bool isTypeSetting, const StructSettings *structSettings)
{
    switch (setting->settingType()) {
    case StructSetting::numType: {
        const double scale = setting->multiplierFormula()->evaluate();
        // An imported profile must not relabel a struct on the charger.
        const double value = isTypeSetting ? HexUtility::structTypeNumber(structSettings) : setting->value();
        return WriteToHEX::numberToBytes(setting->dataType(), value, scale);
    }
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
    const qint64 stored = scaledInteger(value, scale);
    QByteArray bytes;
    for (int index = 0; index < numBytes; ++index)
        bytes.append(static_cast<char>((quint64(stored) >> (8 * index)) & 0xFF));
    return bytes;
}

QByteArray WriteToHEX::stringToBytes(const QString &text, int length)
{
    if (length <= 0)
        return QByteArray();
    QByteArray bytes;
    for (const uint codePoint : text.toUcs4()) {
        const QByteArray character = QString::fromUcs4(&codePoint, 1).toUtf8();
        if (bytes.size() + character.size() > length - 1)
            break;
        bytes.append(character);
    }
    bytes.append(QByteArray(length - bytes.size(), '\0'));
    return bytes;
}

QByteArray WriteToHEX::boolToBytes(bool value)
{
    return QByteArray(1, value ? '\x01' : '\x00');
}

void WriteToHEX::writeStruct(HEXBuffer *buffer, const StructSettings *structSettings)
{
    const QList<StructSetting *> settings = structSettings->getSettingsList();
    for (int index = 0; index < settings.size(); ++index) {
        const StructSetting *setting = settings.at(index);
        if (setting->isCalculated())
            continue;
        if (setting->isChecksum()) {
            buffer->addByte(static_cast<char>(HexUtility::getChecksumFromChecksumTotal(buffer->sumBytesStruct())));
            break;
        }
        const QByteArray bytes = encodedValue(setting, index == 0, structSettings);
        if (!setting->isBitField()) {
            buffer->addBytes(bytes);
        } else {
            const QString sizeText = setting->size();
            const bool sizeIsDecimalDigits = isDecimalDigits(sizeText);
            FATAL_CHECK(sizeIsDecimalDigits, "WriteToHEX.cpp");
            buffer->addBits(bytes, sizeText.toInt());
        }
    }
    buffer->endStruct();
}

QList<StructSettings *> WriteToHEX::imageStructs(HParser::Generator *generator,
                                                 const QList<StructSettings *> &chemistryStructs,
                                                 const QList<StructSettings *> &statsStructs)
{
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
    for (const StructSettings *structSettings : structs)
        writeStruct(&hexBuffer, structSettings);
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
        if (profile->getProfileStats() && profile->getProfileStats()->structSettings)
            statsStructs.append(profile->getProfileStats()->structSettings);
    }
    return writeToHEX(fileName, chemistryStructs, statsStructs, generator, error);
}

} // namespace HEXGeneratorParser
