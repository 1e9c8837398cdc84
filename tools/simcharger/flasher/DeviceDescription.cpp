#include "DeviceDescription.h"

#include "ChargerState.h"
#include "FlasherCommand.h"

#include <QFile>
#include <QStringList>

namespace {

const QString DEVICE_FILE = QStringLiteral("device.txt");
constexpr unsigned int BOOTLOADER_END_WORD = 0x400;

} // namespace

namespace DeviceDescription {

bool isPresent()
{
    return QFile::exists(DEVICE_FILE);
}

EraseArea firmwareEraseArea()
{
    QFile file(DEVICE_FILE);
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const QStringList columns = line.trimmed().split(QLatin1Char('\t'), Qt::SkipEmptyParts);
            EraseArea area{0, 0};
            if (columns.size() >= 11 && FlasherCommand::parseNumber(columns.at(6), &area.startWord)
                && FlasherCommand::parseNumber(columns.at(3), &area.endWord)
                && ChargerState::isValidRange(area.startWord, area.endWord))
                return area;
        }
    }
    return {BOOTLOADER_END_WORD, ChargerState::FLASH_WORD_ADDRESSES};
}

} // namespace DeviceDescription
