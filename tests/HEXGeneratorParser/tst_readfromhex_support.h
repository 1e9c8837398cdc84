#pragma once

// Shared by the image reader tests: the sample structure, structure variants,
// hand-made images written as HEX files, and setting values by text.

#include "Generator.h"
#include "HEXBuffer.h"
#include "HexUtility.h"
#include "ParsedFSElement.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"
#include "XMLTagName.h"
#include "hexfile.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>

namespace ReaderFixture {

constexpr int sampleStartAddress = 0x9C00;

inline QString masterPath()
{
    return TestSupport::sourceDataDir() + QStringLiteral("/vq/master.vq");
}

inline QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The sample master file with each key of `replacements` replaced by its value.
inline QString writeMasterVariant(const QTemporaryDir &dir, const QMap<QString, QString> &replacements)
{
    QString text = readText(masterPath());
    for (auto it = replacements.constBegin(); it != replacements.constEnd(); ++it)
        text.replace(it.key(), it.value());
    const QString path = dir.filePath(QStringLiteral("variant.vq"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
    return path;
}

// An image in image order, written as the charger's flasher would leave it:
// blank words up to whole rows, bytes 0 and 2 of every word exchanged.
inline bool writeImageHex(const QString &path, QByteArray image, int startWordAddress = sampleStartAddress,
                          bool withEndRecord = true)
{
    while (image.size() % 4 != 0)
        image.append('\xFF');
    while (image.size() % 256 != 0)
        image.append(QByteArray::fromHex("FFFFFF00"));
    HEXGeneratorParser::HexUtility::swapWordBytes(reinterpret_cast<unsigned char *>(image.data()), image.size());
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    writeIntelHexRecords(reinterpret_cast<const unsigned char *>(image.constData()), image.size(), file, 0xFFFFFF00u,
                         4, 256, 16, 2u * startWordAddress);
    if (withEndRecord)
        writeIntelHexEndRecord(file);
    std::fclose(file);
    return true;
}

// One struct of whole bytes: its data bytes, then its checksum (off by `checksumError`).
inline void addStruct(HEXGeneratorParser::HEXBuffer &buffer, const QByteArray &dataBytes, int checksumError = 0,
                      bool withChecksum = true)
{
    buffer.addBytes(dataBytes);
    if (withChecksum)
        buffer.addByte(char(HEXGeneratorParser::HexUtility::getChecksumFromChecksumTotal(buffer.sumBytesStruct())
                            + checksumError));
    buffer.endStruct();
}

// Sets a setting from its text form, the way an editor would.
inline void setText(HParser::StructSettings *structSettings, const QString &name, const QString &text)
{
    HParser::StructSetting *setting = structSettings->getSetting(name);
    QVERIFY2(setting, qPrintable(name));
    setting->setAdvancedViewFlag(true);
    switch (setting->settingType()) {
    case HParser::StructSetting::numType:
        setting->setValue(text.toDouble());
        break;
    case HParser::StructSetting::boolType:
        setting->setBoolValue(text == QLatin1String("true"));
        break;
    default:
        setting->setStringValue(text);
        break;
    }
    QCOMPARE(setting->valueString(), text);
}

// What a reader should find for a struct: every stored setting's text by tag,
// "type" and "name"; the checksum is left out.
inline QMap<QString, QString> storedValues(const HParser::StructSettings *structSettings)
{
    QMap<QString, QString> values;
    for (const HParser::StructSetting *setting : structSettings->getSettingsList()) {
        const QString exportName = setting->exportName();
        if (exportName == QLatin1String("calculated") || exportName == QLatin1String("checksum"))
            continue;
        values.insert(ImportProfiles::toXMLTagName(exportName), setting->valueString());
    }
    values.insert(QStringLiteral("type"),
                  QString::number(structSettings->typeNumber()));
    values.insert(QStringLiteral("name"), structSettings->getDescriptiveName());
    return values;
}

inline QMap<QString, QString> withoutChecksum(const ImportProfiles::ParsedFSElement *element)
{
    QMap<QString, QString> values = element->getValues();
    values.remove(QStringLiteral("checksum"));
    return values;
}

} // namespace ReaderFixture
