/*
 * Turns a HEX file into a 2048-byte profile image in memory and cuts that image into one element
 * of named texts per struct. readHEXFile() has to come first: image(), imageIsBlank() and
 * parseFlashStack() work on the buffer it leaves. parseFlashStack() walks the image from type byte
 * to type byte, a StructReadPlan giving the layout of each struct, and hands elements over only
 * when the whole walk succeeded.
 */
#include "ReadFromHEX.h"

#include "Generator.h"
#include "HexBufferRead.h"
#include "HexUtility.h"
#include "ImportCode.h"
#include "ParsedFSElement.h"
#include "ReadFromHEXStruct.h"
#include "StructReadPlan.h"
#include "StructSettings.h"
#include "hexfile.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <iterator>

using ImportProfiles::ParsedFSElement;
using ImportProfiles::ImportCode;

namespace HEXGeneratorParser {

namespace {

constexpr int imageSize = HexUtility::imageCapacity;
// Equal to the first byte of an unwritten word, so the walk stops where writing stopped; an erased
// image gives success with no elements.
constexpr unsigned char endOfImageType = 0xFF;
constexpr int newestOutdatedType = 2;
// An unwritten word of the charger's memory: what no HEX record sets reads as this.
constexpr unsigned char blankWord[4] = {0xFF, 0xFF, 0xFF, 0x00};

} // namespace

ReadFromHEX::ReadFromHEX(QObject *parent)
    : QObject(parent)
{
}

ReadFromHEX::~ReadFromHEX() = default;

bool ReadFromHEX::readHEXFile(const QString &fileName, int startWordAddress)
{
    // Dropped first, so a read that fails on the address or on opening leaves no earlier image
    // behind.
    fileBuffer.reset();
    imageStart = nullptr;

    // A word address counts two bytes: 0x1000 lies at offset 0x2000. The 64-bit type keeps the
    // doubling from overflowing an int.
    const qint64 imageOffset = 2 * qint64(startWordAddress);
    if (imageOffset < 0 || imageOffset + imageSize > qint64(INTEL_HEX_FLASH_BUFFER_SIZE)) {
        QTextStream(stdout) << "Profile image at word address " << startWordAddress
                            << " lies outside the flash buffer\n";
        return false;
    }
    FILE *file = std::fopen(QFile::encodeName(fileName).constData(), "rb");
    if (!file)
        return false;

    // Only the image is ever read from the buffer: there, what no record sets reads as unwritten memory.
    fileBuffer.reset(new unsigned char[INTEL_HEX_FLASH_BUFFER_SIZE]());
    // Has to come before the records are loaded, which overwrite it where the file has data.
    // Masking with 3 starts the four-byte pattern at the image's first byte.
    for (int index = 0; index < imageSize; ++index)
        fileBuffer[imageOffset + index] = blankWord[index & 3];
    std::unique_ptr<unsigned char[]> eepromArea(new unsigned char[INTEL_HEX_EEPROM_BUFFER_SIZE]());
    bool eepromUsed = false;
    std::uint32_t highestEepromOffset = 0;
    const int end = readIntelHexFile(fileBuffer.get(), eepromArea.get(), file, &eepromUsed, &highestEepromOffset, 0, 0);
    std::fclose(file);

    imageStart = fileBuffer.get() + imageOffset;
    // Each word A B C D becomes C B A D, in place; a second swap would undo it, so it is done once
    // per read.
    HexUtility::swapWordBytes(imageStart, imageSize);
    return end != 0;
}

QByteArray ReadFromHEX::image() const
{
    if (!imageStart)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(imageStart), imageSize);
}

bool ReadFromHEX::imageIsBlank() const
{
    if (!imageStart)
        return false;
    // Compared after the word swap of the read, as the image is kept.
    unsigned char blank[4];
    std::copy(std::begin(blankWord), std::end(blankWord), blank);
    HexUtility::swapWordBytes(blank, 4);
    for (int index = 0; index < imageSize; ++index) {
        if (imageStart[index] != blank[index & 3])
            return false;
    }
    return true;
}

ImportCode ReadFromHEX::parseFlashStack(HParser::Generator *generator, QList<ParsedFSElement *> *elements)
{
    if (!imageStart)
        return ImportCode::unreadableFile;
    QList<ParsedFSElement *> parsed;
    const ImportCode code = walkImage(generator, parsed);
    if (code != ImportCode::success) {
        qDeleteAll(parsed);
        return code;
    }
    // Run before the append, so only this image's elements are compared and not ones the caller's
    // list already held.
    keepLastIdentityStructs(generator, parsed);
    elements->append(parsed);
    return ImportCode::success;
}

ImportCode ReadFromHEX::walkImage(HParser::Generator *generator, QList<ParsedFSElement *> &elements)
{
    HexBufferRead cursor(imageStart, imageSize);
    StructReadPlans plans(generator);
    int typeNumber = 0;
    // A full image has no end mark: the walk also ends with the image.
    while (!cursor.atEnd()) {
        const ImportCode typeCode = readTypeByte(cursor, &typeNumber);
        if (typeCode != ImportCode::success)
            return typeCode;
        if (typeNumber == endOfImageType)
            break;

        const StructReadPlan *plan = plans.planForType(typeNumber);
        // Without a plan the struct's length is unknown, so the walk cannot skip it and go on.
        if (!plan) {
            QTextStream(stdout) << "Error! Invalid type\n";
            return ImportCode::invalidType;
        }
        QMap<QString, QString> values;
        const ImportCode structCode = ReadFromHEXStruct::readStruct(cursor, *plan, typeNumber, &values);
        if (structCode == ImportCode::damagedImage)
            QTextStream(stdout) << "Error! Damaged image: " << cursor.damageReason() << '\n';
        if (structCode != ImportCode::success)
            return structCode;

        // Created only after the struct passed its checksum; on a later failure parseFlashStack()
        // frees the elements gathered so far.
        auto *element = new ParsedFSElement;
        element->setValues(values);
        elements.append(element);
        // The next type byte stands at the start of a word, so the rest of a partly used word is
        // passed over.
        cursor.alignToWord();
    }
    return ImportCode::success;
}

ImportCode ReadFromHEX::readTypeByte(HexBufferRead &cursor, int *typeNumber)
{
    // An unsigned char: one byte as it stands.
    *typeNumber = cursor.readByte();
    if (*typeNumber <= newestOutdatedType)
        return ImportCode::outdatedImage;
    return ImportCode::success;
}

HParser::StructSettings *ReadFromHEX::findStructByType(HParser::Generator *generator, int typeNumber)
{
    // A loaded structure gives every struct its own type number.
    QList<HParser::StructSettings *> candidates{generator->getGlobalSettings(), generator->getGlobalStats(),
                                                generator->getPageCounter(),    generator->getVersionInfo(),
                                                generator->getProfileStats(),   generator->getHardwareVersion(),
                                                generator->getBarcodeStruct()};
    candidates += generator->getChemistrySettings();
    for (HParser::StructSettings *candidate : qAsConst(candidates)) {
        if (candidate && candidate->typeNumber() == typeNumber)
            return candidate;
    }
    return nullptr;
}

void ReadFromHEX::keepLastIdentityStructs(HParser::Generator *generator, QList<ParsedFSElement *> &elements)
{
    for (int index = 0; index < elements.size(); ++index) {
        const QString name = elements.at(index)->value(ParsedFSElement::nameKey);
        // Only identity structs are thinned out; others that share a name are all kept.
        if (!generator->findIdentityStruct(name))
            continue;
        for (int earlier = index - 1; earlier >= 0; --earlier) {
            if (elements.at(earlier)->value(ParsedFSElement::nameKey) == name) {
                delete elements.takeAt(earlier);
                // Taking out an earlier element moves the current one down. For names A, P, A with
                // A an identity struct, index 2 finds the A at 0, becomes 1, and the list is P, A.
                --index;
            }
        }
    }
}

} // namespace HEXGeneratorParser
