#pragma once

#include "BootFrame.h"
#include "DeviceRecord.h"

#include <cstddef>
#include <cstdint>

// The bootloader's commands over an open port (see ComPort.h). Results are
// integer codes; what went wrong is printed to standard output.

constexpr int BOOT_SYNC_TIMEOUT = 0xFFFE;
constexpr int BOOT_SYNC_SEND_FAILED = 0xFFFF;
constexpr int BOOT_READ_FAILED = 0xFFFF;

enum BootCommandResult {
    BOOT_DONE = 0,
    BOOT_FAILED = 1,         // send or receive failed
    BOOT_REFUSED = 3,        // the reply answers another command
    BOOT_SAME_ADDRESSES = 4, // an erase range of no length
};

enum BootVerifyResult {
    BOOT_VERIFY_EQUAL = 0,
    BOOT_VERIFY_READ_FAILED = 1,
    BOOT_VERIFY_NOTHING_RETURNED = 2,
    BOOT_VERIFY_DIFFERENT = 3,
};

// Sends 55 55 55 whenever 20 ms pass in silence until the bootloader answers
// "CA" and two more bytes, which go to `answer`. 0, BOOT_SYNC_TIMEOUT after
// 30 s, or BOOT_SYNC_SEND_FAILED.
int bootSync(int port, unsigned char answer[2]);

// Writes one flash row (flashRowSize bytes) or EEPROM row (eepromRowSize bytes) at the address.
int bootWriteRow(const unsigned char *data, BootFrameBuffer &reply, const DeviceRecord &record,
                 std::uint32_t address, int port, bool eeprom);

// Erases [eraseStart, eraseEnd) of the record, at most 255 pages per command.
int bootEraseArea(BootFrameBuffer &reply, int port, const DeviceRecord &record);

// Erases the pages between the two addresses (in either order), at most 255 per command.
int bootEraseRange(BootFrameBuffer &reply, int port, const DeviceRecord &record, std::uint32_t first,
                   std::uint32_t second);

// Reads `count` words at the address; the reply's byte count (the data start at
// BOOT_READ_REPLY_HEAD), or BOOT_READ_FAILED.
int bootReadRow(BootFrameBuffer &reply, int count, std::uint32_t addressLow, std::uint32_t addressHigh, int port,
                bool eeprom, const DeviceRecord &record);

// The reply's byte count; 0 on failure.
int bootCommand0002(BootFrameBuffer &reply, int port, const DeviceRecord &record);

// The reply's first byte; 0 on failure.
int bootCommand08(BootFrameBuffer &reply, int port, const DeviceRecord &record);

// Sends 55 55 00 00 00 04, the bootloader's reset; 1 sent, 0 not.
int bootReset(int port);

// Compares [start, end) of the device, row by row, with the image (whose
// offsets are address × word size / address size); rows holding only the
// filler value are not read.
int bootVerify(std::uint32_t start, std::uint32_t end, const unsigned char *image, std::size_t imageSize, int port,
               int rowLength, bool eeprom, const DeviceRecord &record);
