#pragma once

#include <array>
#include <cstddef>

// The bootloader's frames, both directions: 55 55, the command bytes (the
// first is the command code), the data bytes, a checksum and 04. Command,
// data and checksum bytes of value 04, 05 or 55 go with a 05 in front of them.

constexpr unsigned char BOOT_START_BYTE = 0x55;
constexpr unsigned char BOOT_END_BYTE = 0x04;
constexpr unsigned char BOOT_ESCAPE_BYTE = 0x05;

// The start bytes with the escaped command bytes.
constexpr std::size_t BOOT_MAX_FRAME_HEAD = 263;
// Everything before the checksum of an outgoing frame.
constexpr std::size_t BOOT_MAX_FRAME_BODY = 524;
// The longest reply frame taken.
constexpr std::size_t BOOT_MAX_REPLY = 526;
// A reply is read into a buffer one byte longer; so is an outgoing frame built.
constexpr std::size_t BOOT_FRAME_BUFFER_SIZE = 527;
using BootFrameBuffer = std::array<unsigned char, BOOT_FRAME_BUFFER_SIZE>;

// In the reply to a read, the data follow the command byte and four more bytes.
constexpr std::size_t BOOT_READ_REPLY_HEAD = 5;

enum BootReplyResult {
    BOOT_REPLY_REJECTED = 0,      // time-out, broken frame or checksum error
    BOOT_REPLY_VALID = 1,
    BOOT_REPLY_OTHER_COMMAND = 2, // a sound frame, but it answers another command
};

// The frame on the wire; its length, or 0 when it would pass a size limit.
std::size_t bootEncodeFrame(const unsigned char *command, std::size_t commandCount,
                            const unsigned char *data, std::size_t dataCount, BootFrameBuffer &frame);

// True when the bytes received so far end a frame: more than four of them, the
// last 04 and not escaped.
bool bootFrameComplete(const unsigned char *bytes, std::size_t count);

// Checks a whole received frame of `received` bytes in `reply` and leaves its
// command byte and data, unescaped, at the start of the buffer (the rest FF),
// their number in `count`. Problems are printed.
BootReplyResult bootDecodeFrame(unsigned char sentCommand, BootFrameBuffer &reply, std::size_t received,
                                int *count);

// Writes the frame in one write: the bytes written, 0 if it is too long or the write failed.
int bootSendFrame(const unsigned char *command, int commandCount, const unsigned char *data, int dataCount,
                  int port);

// Reads one reply within 1000 ms, first dropping `echoedBytes` bytes (the
// link's echo of what was just sent), and decodes it.
BootReplyResult bootReceiveFrame(unsigned char sentCommand, BootFrameBuffer &reply, int *count, int port,
                                 int echoedBytes);
