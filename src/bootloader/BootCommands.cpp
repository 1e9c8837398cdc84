/*
 * Carries out the write, read and reset commands and two short queries, each as a single exchange
 * over an open port. A command is put together in a small array, bootSendFrame reports how many
 * bytes went out, echoOf turns that into the number of bytes to drop, and bootReceiveFrame decodes
 * the answer into the caller's buffer. Reset alone waits for no answer. Nothing is kept between
 * calls and nothing is retried here.
 */
#include "BootCommands.h"

#include "BootConsole.h"

namespace {

constexpr unsigned char READ_FLASH = 0x01;
constexpr unsigned char WRITE_FLASH = 0x02;
constexpr unsigned char READ_EEPROM = 0x04;
constexpr unsigned char WRITE_EEPROM = 0x05;

// The three address bytes, least significant first.
void putAddress(unsigned char *command, std::uint32_t address)
{
    // Only 24 bits are sent: 0x01F800 goes out as 00 F8 01, and bits 24 and up are dropped.
    command[0] = static_cast<unsigned char>(address);
    command[1] = static_cast<unsigned char>(address >> 8);
    command[2] = static_cast<unsigned char>(address >> 16);
}

// The echo repeats the frame as it was on the wire, escapes included, so the count must be the
// sent length and not the command's size.
int echoOf(const DeviceRecord &record, int sent)
{
    return record.echoesFrames ? sent : 0;
}

} // namespace

int bootWriteRow(const unsigned char *data, BootFrameBuffer &reply, const DeviceRecord &record,
                 std::uint32_t address, int port, bool eeprom)
{
    const int rowSize = eeprom ? record.eepromRowSize : record.flashRowSize;
    unsigned char command[5] = {eeprom ? WRITE_EEPROM : WRITE_FLASH, 0x01};
    // An EEPROM row is counted in words: 8 bytes of 2-byte words give 4. Flash keeps the 1 set
    // above. The word size is tested first because it divides.
    if (eeprom && record.eepromWordSize > 0)
        command[1] = static_cast<unsigned char>(record.eepromRowSize / record.eepromWordSize);
    putAddress(command + 2, address);
    // Unusable sizes become a send of 0 bytes, so they end in the same failure as a send that did
    // not work.
    const int sent = (eeprom && record.eepromWordSize <= 0) || rowSize < 0
        ? 0
        : bootSendFrame(command, sizeof command, data, rowSize, port);
    if (sent == 0) {
        bootSay("Write command send failed\n");
        return BOOT_FAILED;
    }
    int count = 0;
    switch (bootReceiveFrame(command[0], reply, &count, port, echoOf(record, sent))) {
    case BOOT_REPLY_VALID:
        return BOOT_DONE;
    case BOOT_REPLY_OTHER_COMMAND:
        return BOOT_REFUSED;
    case BOOT_REPLY_REJECTED:
        break;
    }
    bootSay(eeprom ? "EEProm write command receive failed!\n" : "Flash write command receive failed!\n");
    return BOOT_FAILED;
}

int bootReadRow(BootFrameBuffer &reply, int count, std::uint32_t addressLow, std::uint32_t addressHigh, int port,
                bool eeprom, const DeviceRecord &record)
{
    // The whole address goes out, also its bits 16 to 23 for EEPROM.
    unsigned char command[5] = {eeprom ? READ_EEPROM : READ_FLASH, static_cast<unsigned char>(count)};
    // The low half gives bits 0 to 15 and the high half bits 16 to 23: 0xF800 and 0x01 make
    // 0x01F800.
    putAddress(command + 2, (addressLow & 0xFFFF) | (addressHigh & 0xFF) << 16);
    // The count travels as one byte, so a value outside 0 to 255 is refused instead of being cut
    // to another count.
    const int sent = count < 0 || count > 0xFF ? 0 : bootSendFrame(command, sizeof command, nullptr, 0, port);
    if (sent == 0) {
        bootSay(eeprom ? "EEPROM Read command send failed\n" : "Flash Read command send failed\n");
        return BOOT_READ_FAILED;
    }
    int received = 0;
    // Unlike in bootWriteRow, an answer to another command counts as a plain failure here.
    if (bootReceiveFrame(command[0], reply, &received, port, echoOf(record, sent)) != BOOT_REPLY_VALID) {
        bootSay(eeprom ? "EEPROM Read command receive failed!\n" : "Flash Read command receive failed!\n");
        return BOOT_READ_FAILED;
    }
    // Includes the command byte and the rest of the reply head. A reply holds at most 522 such
    // bytes, so the number cannot be mistaken for BOOT_READ_FAILED.
    return received;
}

int bootCommand0002(BootFrameBuffer &reply, int port, const DeviceRecord &record)
{
    const unsigned char command[] = {0x00, 0x02};
    const int sent = bootSendFrame(command, sizeof command, nullptr, 0, port);
    int count = 0;
    if (sent == 0 || bootReceiveFrame(command[0], reply, &count, port, echoOf(record, sent)) != BOOT_REPLY_VALID)
        return 0;
    return count;
}

int bootCommand08(BootFrameBuffer &reply, int port, const DeviceRecord &record)
{
    const unsigned char command[] = {0x08};
    const int sent = bootSendFrame(command, sizeof command, nullptr, 0, port);
    int count = 0;
    if (sent == 0 || bootReceiveFrame(command[0], reply, &count, port, echoOf(record, sent)) != BOOT_REPLY_VALID)
        return 0;
    // In a valid reply this byte equals the command code sent, so success gives 8.
    return reply[0];
}

int bootReset(int port)
{
    const unsigned char command[] = {0x00, 0x00};
    return bootSendFrame(command, sizeof command, nullptr, 0, port) > 0 ? 1 : 0;
}
