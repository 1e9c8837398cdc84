#pragma once

#include <QByteArray>
#include <QString>

// The simulated charger kept in a folder: its flash memory ("flash.bin", byte
// addresses as in the flasher's HEX files, each word FF FF FF 00 when erased),
// its EEPROM ("eeprom.bin", FF when blank) and "charger.ini" (bootloader mode,
// firmware version, resets received, whether its port echoes).
class ChargerState
{
public:
    // Bytes of the whole flash: 0x18000 word addresses, two bytes per address.
    static constexpr int FLASH_BYTES = 0x30000;
    static constexpr unsigned int FLASH_WORD_ADDRESSES = FLASH_BYTES / 2;
    static constexpr int EEPROM_BYTES = 4096;

    explicit ChargerState(const QString &folder);

    QString folder() const { return m_folder; }

    // The whole flash; blank when nothing was ever written.
    QByteArray memory() const;
    bool setMemory(const QByteArray &memory);

    // Bytes of the word addresses [startWord, endWord).
    QByteArray read(unsigned int startWord, unsigned int endWord) const;
    bool erase(unsigned int startWord, unsigned int endWord);
    // Programs every byte marked in `covered`; like flash, a write only clears bits.
    bool program(const QByteArray &image, const QByteArray &covered);

    // The Intel HEX file of the default profiles that its firmware writes into
    // a blank profile memory as it starts; none when it is missing.
    QString defaultProfilesPath() const { return path(QStringLiteral("default_profiles.hex")); }
    // Present while a run holds still at a `pause` fault; removing it lets the run go on.
    QString pausedRunPath() const { return path(QStringLiteral("paused-run")); }

    // The whole EEPROM; blank (FF) when nothing was ever written.
    QByteArray eeprom() const;
    bool setEeprom(const QByteArray &eeprom);

    bool bootloaderMode() const;
    void setBootloaderMode(bool on);
    QString firmwareVersion() const;
    void setFirmwareVersion(const QString &version);
    // The charger got the reset frame: it leaves bootloader mode.
    void noteReset();
    int resetCount() const;
    // The port sends every byte it receives back, as some programming cables do.
    bool echoes() const;
    void setEchoes(bool on);

    static QByteArray blank(int bytes);
    static bool isValidRange(unsigned int startWord, unsigned int endWord);

private:
    QString path(const QString &name) const;
    // A memory file of the blank contents' size; the blank contents when there is none.
    QByteArray stored(const QString &name, const QByteArray &blankContents) const;
    bool store(const QString &name, const QByteArray &bytes, int size);

    QString m_folder;
};
