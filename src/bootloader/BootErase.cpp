/*
 * Turns a span of addresses into a number of pages and erases them with a run of commands, each
 * answered before the next is sent. bootEraseArea takes the span from the record and
 * bootEraseRange from two addresses; both divide by erasePageSpan and leave the splitting to
 * erasePages. The first chunk that fails ends the run, and its result is returned although earlier
 * chunks have been carried out.
 */
#include "BootCommands.h"

#include "BootConsole.h"

namespace {

constexpr unsigned char ERASE = 0x03;
// The page count of one erase command is a byte.
constexpr long long MOST_PAGES = 255;

int eraseChunk(BootFrameBuffer &reply, int port, const DeviceRecord &record, long long address, long long pages,
               bool announce)
{
    // Used for the message only; the command itself carries a start and a page count.
    const long long end = address + pages * erasePageSpan(record);
    if (announce)
        bootSay("\nErasing %llx pages from %llx to %llx", pages, address, end);
    const unsigned char command[5] = {ERASE, static_cast<unsigned char>(pages), static_cast<unsigned char>(address),
                                      static_cast<unsigned char>(address >> 8),
                                      static_cast<unsigned char>(address >> 16)};
    const int sent = bootSendFrame(command, sizeof command, nullptr, 0, port);
    if (sent == 0) {
        bootSay("Erase command send failed\n");
        return BOOT_FAILED;
    }
    int count = 0;
    switch (bootReceiveFrame(ERASE, reply, &count, port, record.echoesFrames ? sent : 0)) {
    case BOOT_REPLY_VALID:
        return BOOT_DONE;
    case BOOT_REPLY_OTHER_COMMAND:
        bootSay("Erase command failed!\n");
        return BOOT_REFUSED;
    case BOOT_REPLY_REJECTED:
        break;
    }
    bootSay("Erase command receive failed!\n");
    return BOOT_FAILED;
}

// 255 pages at a time while 256 or more remain, then one erase of the rest.
int erasePages(BootFrameBuffer &reply, int port, const DeviceRecord &record, long long address, long long pages,
               bool announce)
{
    const int span = erasePageSpan(record);
    // Without a positive span the address could not advance from chunk to chunk. Both callers pass
    // 0 pages in that case, which avoids dividing by it.
    if (span <= 0) {
        bootSay("Erase command send failed\n");
        return BOOT_FAILED;
    }
    // 600 pages go out as 255, 255 and 90. Exactly 255 skip the loop and go out in the final call.
    for (; pages > MOST_PAGES; pages -= MOST_PAGES, address += MOST_PAGES * span) {
        const int result = eraseChunk(reply, port, record, address, MOST_PAGES, announce);
        if (result != BOOT_DONE)
            return result;
    }
    return eraseChunk(reply, port, record, address, pages, announce);
}

} // namespace

int bootEraseArea(BootFrameBuffer &reply, int port, const DeviceRecord &record)
{
    const int span = erasePageSpan(record);
    // The division rounds down to whole pages: with a span of 0x400, the area 0x2000 to 0x2A00
    // counts as 2 pages.
    const long long pages = span > 0 && record.eraseEnd > record.eraseStart
        ? (static_cast<long long>(record.eraseEnd) - record.eraseStart) / span
        : 0;
    return erasePages(reply, port, record, record.eraseStart, pages, true);
}

int bootEraseRange(BootFrameBuffer &reply, int port, const DeviceRecord &record, std::uint32_t first,
                   std::uint32_t second)
{
    if (first == second)
        return BOOT_SAME_ADDRESSES;
    // Sorting the addresses keeps the unsigned subtraction below from wrapping round.
    const std::uint32_t low = first < second ? first : second;
    const std::uint32_t high = first < second ? second : first;
    const int span = erasePageSpan(record);
    return erasePages(reply, port, record, low, span > 0 ? (high - low) / std::uint32_t(span) : 0, false);
}
