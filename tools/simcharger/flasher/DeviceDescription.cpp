/*
 * Works out which flash area a firmware run erases by reading device.txt from the working
 * directory afresh on each call. The first line that yields a usable area wins. When the file
 * can't be opened or no line qualifies, the fixed area above the bootloader is returned, so the
 * caller gets an area either way.
 */
#include "DeviceDescription.h"

#include "ChargerState.h"
#include "FlasherCommand.h"
#include "GlobalConstants.h"

#include <QFile>
#include <QStringList>

namespace {

constexpr unsigned int BOOTLOADER_END_WORD = 0x400;
// 512-byte pages of 4-byte words, two addresses per word.
constexpr unsigned int DEFAULT_PAGE_WORDS = 0x100;

bool readArea(const QStringList &columns, EraseArea *area)
{
    unsigned int pageSize = 0;
    unsigned int wordSize = 0;
    unsigned int addressSize = 0;
    if (columns.size() < 11 || !FlasherCommand::parseNumber(columns.at(6), &area->startWord)
        || !FlasherCommand::parseNumber(columns.at(3), &area->endWord)
        || !FlasherCommand::parseNumber(columns.at(7), &pageSize)
        || !FlasherCommand::parseNumber(columns.at(9), &wordSize)
        || !FlasherCommand::parseNumber(columns.at(10), &addressSize) || wordSize == 0)
        return false;
    // Turns the page size in bytes into word addresses: 512 bytes times 2 addresses over 4 bytes
    // per word gives 256. A span of zero is refused below because erasePages divides by it.
    area->pageWords = pageSize * addressSize / wordSize;
    return area->pageWords > 0 && ChargerState::isValidRange(area->startWord, area->endWord);
}

} // namespace

namespace DeviceDescription {

bool isPresent()
{
    return QFile::exists(GlobalConstants::DEVICE_FILE_NAME);
}

EraseArea firmwareEraseArea()
{
    QFile file(GlobalConstants::DEVICE_FILE_NAME);
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            EraseArea area{0, 0, 0};
            if (readArea(line.trimmed().split(QLatin1Char('\t'), Qt::SkipEmptyParts), &area))
                return area;
        }
    }
    return {BOOTLOADER_END_WORD, ChargerState::FLASH_WORD_ADDRESSES, DEFAULT_PAGE_WORDS};
}

} // namespace DeviceDescription
