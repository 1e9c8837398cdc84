/*
 * Keeps a simulated charger's memory and settings in the files of one folder. The class holds no
 * copy of them: getters read the file afresh and setters write it back, so objects on the same
 * folder share one charger. Erasing and programming read the whole flash, change the bytes
 * concerned and store all of it again.
 */
#include "ChargerState.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>

namespace {
const QString BOOTLOADER_KEY = QStringLiteral("bootloader");
const QString FIRMWARE_VERSION_KEY = QStringLiteral("firmwareVersion");
const QString RESETS_KEY = QStringLiteral("resets");
const QString ECHOES_KEY = QStringLiteral("echoes");
const QString DEFAULT_FIRMWARE_VERSION = QStringLiteral("1.000");
} // namespace

ChargerState::ChargerState(const QString &folder)
    : m_folder(folder)
{
    QDir().mkpath(folder);
}

QString ChargerState::path(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

QByteArray ChargerState::blank(int bytes)
{
    QByteArray words;
    words.reserve(bytes);
    // Every fourth byte is 00: blank(8) gives FF FF FF 00 FF FF FF 00. The pattern counts from the
    // start of the result, so it fits the flash only at byte offsets divisible by four.
    for (int i = 0; i < bytes; ++i)
        words.append(i % 4 == 3 ? '\x00' : '\xFF');
    return words;
}

bool ChargerState::isValidRange(unsigned int startWord, unsigned int endWord)
{
    // Even word addresses double to byte offsets divisible by four, where blank's pattern starts.
    // endWord is exclusive and may equal FLASH_WORD_ADDRESSES; an empty range is refused.
    return startWord < endWord && endWord <= FLASH_WORD_ADDRESSES && startWord % 2 == 0
        && endWord % 2 == 0;
}

QByteArray ChargerState::stored(const QString &name, const QByteArray &blankContents) const
{
    QFile file(path(name));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // A file of another size counts as absent, so callers can rely on getting the full size.
        if (bytes.size() == blankContents.size())
            return bytes;
    }
    return blankContents;
}

bool ChargerState::store(const QString &name, const QByteArray &bytes, int size)
{
    if (bytes.size() != size)
        return false;
    // QSaveFile replaces the old file only at commit, so a failed write leaves the previous
    // contents whole.
    QSaveFile file(path(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QByteArray ChargerState::memory() const
{
    return stored(QStringLiteral("flash.bin"), blank(FLASH_BYTES));
}

bool ChargerState::setMemory(const QByteArray &memory)
{
    return store(QStringLiteral("flash.bin"), memory, FLASH_BYTES);
}

QByteArray ChargerState::eeprom() const
{
    return stored(QStringLiteral("eeprom.bin"), QByteArray(EEPROM_BYTES, '\xFF'));
}

bool ChargerState::setEeprom(const QByteArray &eeprom)
{
    return store(QStringLiteral("eeprom.bin"), eeprom, EEPROM_BYTES);
}

QByteArray ChargerState::read(unsigned int startWord, unsigned int endWord) const
{
    if (!isValidRange(startWord, endWord))
        return QByteArray();
    // Two bytes per word address: 0x400 to 0x800 returns 0x800 bytes from offset 0x800.
    return memory().mid(int(startWord * 2), int((endWord - startWord) * 2));
}

bool ChargerState::erase(unsigned int startWord, unsigned int endWord)
{
    if (!isValidRange(startWord, endWord))
        return false;
    QByteArray bytes = memory();
    const int length = int((endWord - startWord) * 2);
    bytes.replace(int(startWord * 2), length, blank(length));
    return setMemory(bytes);
}

bool ChargerState::program(const QByteArray &image, const QByteArray &covered)
{
    QByteArray bytes = memory();
    const int length = qMin(qMin(image.size(), covered.size()), bytes.size());
    for (int i = 0; i < length; ++i) {
        // The AND can only clear bits: 0x5A over an erased 0xFF gives 0x5A, but 0xA5 over that
        // gives 0x00, so new contents need an erase first. The fourth byte of an erased word stays
        // 00 whatever is written.
        if (covered.at(i))
            bytes[i] = char(bytes.at(i) & image.at(i));
    }
    return setMemory(bytes);
}

bool ChargerState::bootloaderMode() const
{
    // The default of true makes a fresh folder start in bootloader mode.
    return QSettings(path(QStringLiteral("charger.ini")), QSettings::IniFormat)
        .value(BOOTLOADER_KEY, true)
        .toBool();
}

void ChargerState::setBootloaderMode(bool on)
{
    // The temporary QSettings saves its change to the file when it is destroyed at the end of this
    // statement.
    QSettings(path(QStringLiteral("charger.ini")), QSettings::IniFormat).setValue(BOOTLOADER_KEY, on);
}

QString ChargerState::firmwareVersion() const
{
    return QSettings(path(QStringLiteral("charger.ini")), QSettings::IniFormat)
        .value(FIRMWARE_VERSION_KEY, DEFAULT_FIRMWARE_VERSION)
        .toString();
}

void ChargerState::setFirmwareVersion(const QString &version)
{
    QSettings(path(QStringLiteral("charger.ini")), QSettings::IniFormat)
        .setValue(FIRMWARE_VERSION_KEY, version);
}

void ChargerState::noteReset()
{
    QSettings settings(path(QStringLiteral("charger.ini")), QSettings::IniFormat);
    settings.setValue(BOOTLOADER_KEY, false);
    settings.setValue(RESETS_KEY, settings.value(RESETS_KEY, 0).toInt() + 1);
}

int ChargerState::resetCount() const
{
    return QSettings(path(QStringLiteral("charger.ini")), QSettings::IniFormat)
        .value(RESETS_KEY, 0)
        .toInt();
}

bool ChargerState::echoes() const
{
    return QSettings(path(QStringLiteral("charger.ini")), QSettings::IniFormat).value(ECHOES_KEY, false).toBool();
}

void ChargerState::setEchoes(bool on)
{
    QSettings(path(QStringLiteral("charger.ini")), QSettings::IniFormat).setValue(ECHOES_KEY, on);
}
