#pragma once

#include "ChargerState.h"

#include <QByteArray>

// The bootloader's memory commands on the charger's state. Each takes the
// command's bytes (code, count, three address bytes, least significant first,
// then any data) and returns the reply: the five command bytes, after them
// what was read; FF alone for a command that cannot be carried out.
class BootloaderMemory
{
public:
    // Flash words are four bytes at twice their address, as in the flasher's HEX files.
    static constexpr int FLASH_WORD_BYTES = 4;
    // An erase page spans this many addresses.
    static constexpr unsigned int ERASE_PAGE_ADDRESSES = 0x100;
    // EEPROM words are two bytes, one per address from 0.
    static constexpr int EEPROM_WORD_BYTES = 2;

    explicit BootloaderMemory(const ChargerState &state);

    // A read past the end of the memory answers the command bytes alone.
    QByteArray readFlash(const QByteArray &command) const;
    QByteArray writeFlash(const QByteArray &command);
    QByteArray eraseFlash(const QByteArray &command);
    QByteArray readEeprom(const QByteArray &command) const;
    QByteArray writeEeprom(const QByteArray &command);

private:
    ChargerState m_state;
};
