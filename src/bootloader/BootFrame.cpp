/*
 * Wraps commands into escaped, checksummed frames and unwraps the replies. bootSendFrame encodes
 * into a local buffer and writes it out. bootReceiveFrame drops the echo, gathers bytes until
 * bootFrameComplete sees an unescaped end byte, and lets bootDecodeFrame check and unescape the
 * same buffer. In both directions the checksum covers the unescaped command and data bytes,
 * without the start bytes.
 */
#include "BootFrame.h"

#include "BootConsole.h"
#include "ComPort.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr int REPLY_TIME_LIMIT_MS = 1000;
constexpr int READ_CHUNK = 280;

bool needsEscape(unsigned char byte)
{
    return byte == BOOT_END_BYTE || byte == BOOT_ESCAPE_BYTE || byte == BOOT_START_BYTE;
}

// Appends the escaped bytes while the frame stays within `limit`; false when it would not.
bool appendEscaped(BootFrameBuffer &frame, std::size_t *length, const unsigned char *bytes, std::size_t count,
                   std::size_t limit)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t needed = needsEscape(bytes[i]) ? 2 : 1;
        // Tested before either byte is stored, so an escape is never left in the frame without its
        // partner.
        if (*length + needed > limit)
            return false;
        if (needed == 2)
            frame[(*length)++] = BOOT_ESCAPE_BYTE;
        frame[(*length)++] = bytes[i];
    }
    return true;
}

unsigned char checksumOf(const unsigned char *bytes, std::size_t count, unsigned int sum = 0)
{
    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];
    // Brings the sum of all bytes and the checksum to 0 modulo 256: 01 and 40 add up to 41, which
    // gives BF. A sum of 0 gives 0x100, cut to 00 by the cast.
    return static_cast<unsigned char>(0x100 - (sum & 0xFF));
}

} // namespace

std::size_t bootEncodeFrame(const unsigned char *command, std::size_t commandCount, const unsigned char *data,
                            std::size_t dataCount, BootFrameBuffer &frame)
{
    std::size_t length = 0;
    frame[length++] = BOOT_START_BYTE;
    frame[length++] = BOOT_START_BYTE;
    // Both limits apply to the length of the frame so far, not to the part being added: the head
    // includes the two start bytes, and the body includes the head. With a count of 0 the data
    // pointer is not touched, so it may be null.
    if (!appendEscaped(frame, &length, command, commandCount, BOOT_MAX_FRAME_HEAD)
        || !appendEscaped(frame, &length, data, dataCount, BOOT_MAX_FRAME_BODY))
        return 0;
    // Command and data lie in separate arrays, so the command's sum is handed on as the starting
    // value. Command 08 alone becomes 55 55 08 F8 04.
    unsigned int sum = 0;
    for (std::size_t i = 0; i < commandCount; ++i)
        sum += command[i];
    const unsigned char checksum = checksumOf(data, dataCount, sum);
    // Cannot fail: the body ends at 524 at the latest, an escaped checksum brings it to 526, and
    // the end byte fills the last place.
    appendEscaped(frame, &length, &checksum, 1, BOOT_FRAME_BUFFER_SIZE - 1);
    frame[length++] = BOOT_END_BYTE;
    return length;
}

bool bootFrameComplete(const unsigned char *bytes, std::size_t count)
{
    // The shortest frame has five bytes: two start bytes, a command, a checksum and the end byte.
    if (count <= 4 || bytes[count - 1] != BOOT_END_BYTE)
        return false;
    // An even run of 05 consists of escaped pairs, so 05 05 04 ends a frame, while in 05 04 the 04
    // is a data byte. The bound on the loop keeps the index from passing the start of the buffer.
    std::size_t escapes = 0;
    while (escapes < count - 1 && bytes[count - 2 - escapes] == BOOT_ESCAPE_BYTE)
        ++escapes;
    return escapes % 2 == 0;
}

BootReplyResult bootDecodeFrame(unsigned char sentCommand, BootFrameBuffer &reply, std::size_t received, int *count)
{
    *count = 0;
    if (received > BOOT_MAX_REPLY || received < 2) {
        bootSay("no data!\n");
        return BOOT_REPLY_REJECTED;
    }
    // All three checks run before the frame is rejected, so each problem is printed.
    bool broken = false;
    if (reply[0] != BOOT_START_BYTE) {
        bootSay("\nno stx char!");
        broken = true;
    }
    if (reply[1] != BOOT_START_BYTE) {
        bootSay("\nno second stx char!");
        broken = true;
    }
    if (!bootFrameComplete(reply.data(), received)) {
        bootSay("\nno ending char!");
        broken = true;
    }
    if (broken) {
        bootSay("\n");
        return BOOT_REPLY_REJECTED;
    }
    // Unescaping in place: what is written never overtakes what is read.
    std::size_t length = 0;
    // The byte after a 05 is taken as it is, even if it is another 05. The frame has passed
    // bootFrameComplete, so no escape stands directly before the end byte and the extra step
    // cannot reach it.
    for (std::size_t i = 2; i < received - 1; ++i) {
        if (reply[i] == BOOT_ESCAPE_BYTE)
            ++i;
        reply[length++] = reply[i];
    }
    std::fill(reply.begin() + std::ptrdiff_t(length), reply.end(), 0xFF);
    // A command byte and a checksum are the least that can be checked.
    if (length < 2) {
        bootSay("no data!\n");
        return BOOT_REPLY_REJECTED;
    }
    const unsigned char computed = checksumOf(reply.data(), length - 1);
    const unsigned char checksum = reply[length - 1];
    // The checksum is wiped so that the caller finds only command and data, followed by FF.
    reply[length - 1] = 0xFF;
    if (computed != checksum) {
        bootSay("checksum error: %d != %d\n", computed, checksum);
        return BOOT_REPLY_REJECTED;
    }
    *count = int(length - 1);
    // The count is already set here, so a reply to another command also reports its length.
    if (reply[0] != sentCommand) {
        bootSay("cmd does not match!\n%d != %d\n", sentCommand, reply[0]);
        return BOOT_REPLY_OTHER_COMMAND;
    }
    return BOOT_REPLY_VALID;
}

int bootSendFrame(const unsigned char *command, int commandCount, const unsigned char *data, int dataCount, int port)
{
    if (commandCount < 0 || dataCount < 0)
        return 0;
    BootFrameBuffer frame;
    const std::size_t length = bootEncodeFrame(command, std::size_t(commandCount), data, std::size_t(dataCount), frame);
    if (length == 0)
        return 0;
    // A partial write counts as a failure, just like the -1 of a port that is not open.
    return comWrite(port, frame.data(), int(length)) == int(length) ? int(length) : 0;
}

BootReplyResult bootReceiveFrame(unsigned char sentCommand, BootFrameBuffer &reply, int *count, int port,
                                 int echoedBytes)
{
    using Clock = std::chrono::steady_clock;
    *count = 0;
    reply.fill(0xFF);
    // One deadline covers the whole reply; bytes trickling in do not extend it.
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(REPLY_TIME_LIMIT_MS);
    std::size_t received = 0;
    int toSkip = std::max(echoedBytes, 0);
    // A buffer that fills up without an end byte also leaves the loop; at 527 bytes it is over
    // BOOT_MAX_REPLY and is rejected by the decoder.
    while (!bootFrameComplete(reply.data(), received) && received < reply.size()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
        if (left <= 0) {
            bootSay("\nTimeout!\n");
            return BOOT_REPLY_REJECTED;
        }
        unsigned char chunk[READ_CHUNK];
        const int arrived = comReadWaiting(port, chunk, READ_CHUNK, int(left));
        // The echo may arrive in pieces: with 12 bytes to skip and 5 arrived, all 5 are dropped
        // and 7 remain for later reads.
        const int skipped = std::min(arrived, toSkip);
        toSkip -= skipped;
        const std::size_t kept = std::min(std::size_t(arrived - skipped), reply.size() - received);
        std::copy(chunk + skipped, chunk + skipped + kept, reply.begin() + std::ptrdiff_t(received));
        received += kept;
    }
    return bootDecodeFrame(sentCommand, reply, received, count);
}
