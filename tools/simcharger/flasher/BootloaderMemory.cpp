/*
 * Carries out read, write and erase commands on the charger's state and forms their replies. Each
 * method works out a byte or address range from the command's head, checks the command's form, and
 * hands the work to ChargerState. Flash addresses are doubled to get byte offsets, while EEPROM
 * addresses are byte offsets already.
 */
#include "BootloaderMemory.h"

namespace {

constexpr int HEAD = 5;
const QByteArray REFUSED = QByteArray::fromHex("FF");

unsigned int addressOf(const QByteArray &command)
{
    // Least significant byte first: 00 04 00 gives 0x400.
    return static_cast<unsigned char>(command.at(2)) | static_cast<unsigned char>(command.at(3)) << 8
        | static_cast<unsigned int>(static_cast<unsigned char>(command.at(4))) << 16;
}

int countOf(const QByteArray &command)
{
    return static_cast<unsigned char>(command.at(1));
}

bool fits(qint64 offset, qint64 length, qint64 size)
{
    // Computed in 64 bits so the sum cannot overflow; a range that ends exactly at size still
    // fits.
    return offset >= 0 && length >= 0 && offset + length <= size;
}

} // namespace

BootloaderMemory::BootloaderMemory(const ChargerState &state)
    : m_state(state)
{
}

QByteArray BootloaderMemory::readFlash(const QByteArray &command) const
{
    if (command.size() != HEAD)
        return REFUSED;
    const qint64 offset = qint64(addressOf(command)) * 2;
    // Address 0x400 with count 2 reads 8 bytes from byte 0x800.
    const int length = countOf(command) * FLASH_WORD_BYTES;
    if (!fits(offset, length, ChargerState::FLASH_BYTES))
        return command;
    return command + m_state.memory().mid(int(offset), length);
}

QByteArray BootloaderMemory::writeFlash(const QByteArray &command)
{
    const qint64 offset = qint64(addressOf(command)) * 2;
    // The length comes from the data that followed the head; the count byte is not consulted.
    const int length = command.size() - HEAD;
    if (command.size() <= HEAD || !fits(offset, length, ChargerState::FLASH_BYTES))
        return REFUSED;
    QByteArray image(ChargerState::FLASH_BYTES, '\xFF');
    // Marks the bytes that came with this command, since image spans the whole flash and is mere
    // FF filler elsewhere.
    QByteArray covered(ChargerState::FLASH_BYTES, '\0');
    image.replace(int(offset), length, command.mid(HEAD));
    covered.replace(int(offset), length, QByteArray(length, '\1'));
    return m_state.program(image, covered) ? command.left(HEAD) : REFUSED;
}

QByteArray BootloaderMemory::eraseFlash(const QByteArray &command)
{
    if (command.size() != HEAD)
        return REFUSED;
    const unsigned int start = addressOf(command);
    const unsigned int end = start + unsigned(countOf(command)) * ERASE_PAGE_ADDRESSES;
    // A count of 0 erases nothing and is still confirmed. Count 2 at 0x400 gives the range 0x400
    // up to, but not including, 0x600.
    if (start == end)
        return command;
    return m_state.erase(start, end) ? command : REFUSED;
}

QByteArray BootloaderMemory::readEeprom(const QByteArray &command) const
{
    if (command.size() != HEAD)
        return REFUSED;
    const unsigned int offset = addressOf(command);
    const int length = countOf(command) * EEPROM_WORD_BYTES;
    if (!fits(offset, length, ChargerState::EEPROM_BYTES))
        return command;
    return command + m_state.eeprom().mid(int(offset), length);
}

QByteArray BootloaderMemory::writeEeprom(const QByteArray &command)
{
    const unsigned int offset = addressOf(command);
    const int length = command.size() - HEAD;
    if (command.size() <= HEAD || !fits(offset, length, ChargerState::EEPROM_BYTES))
        return REFUSED;
    // The EEPROM is stored as a whole, so it is read first and the bytes outside the range keep
    // their values.
    QByteArray eeprom = m_state.eeprom();
    eeprom.replace(int(offset), length, command.mid(HEAD));
    return m_state.setEeprom(eeprom) ? command.left(HEAD) : REFUSED;
}
