#pragma once

#include <QByteArray>
#include <QString>

// The simulated charger kept in a folder: its flash memory ("flash.bin", byte
// addresses as in the flasher's HEX files, each word FF FF FF 00 when erased)
// and "charger.ini" (bootloader mode, firmware version, resets received).
class ChargerState
{
public:
    // Bytes of the whole flash: 0x18000 word addresses, two bytes per address.
    static constexpr int FLASH_BYTES = 0x30000;
    static constexpr unsigned int FLASH_WORD_ADDRESSES = FLASH_BYTES / 2;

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

    bool bootloaderMode() const;
    void setBootloaderMode(bool on);
    QString firmwareVersion() const;
    void setFirmwareVersion(const QString &version);
    // The charger got the reset frame: it leaves bootloader mode.
    void noteReset();
    int resetCount() const;

    static QByteArray blank(int bytes);
    static bool isValidRange(unsigned int startWord, unsigned int endWord);

private:
    QString path(const QString &name) const;

    QString m_folder;
};
