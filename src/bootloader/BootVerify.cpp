/*
 * Compares device memory with an image row by row and stops at the first row that cannot be read,
 * comes back short or differs. bootVerify converts the address range into byte offsets in the
 * image, passes over rows equal to the one laid out by fillerRow, and fetches the others with
 * bootReadRow into one reused buffer. reportDifference prints the row that failed and supplies the
 * result.
 */
#include "BootCommands.h"

#include "BootConsole.h"
#include "hexfile.h"

#include <cstring>
#include <vector>

namespace {

// The bytes of a row that holds only the filler value; empty when the filler
// cannot be laid out (its size outside 1 to 4 bytes), so that every row is read.
std::vector<unsigned char> fillerRow(int rowLength, int fillerValue, int fillerSize)
{
    if (fillerSize < 1 || fillerSize > 4)
        return {};
    std::vector<unsigned char> row(static_cast<std::size_t>(rowLength));
    fillPattern(row.data(), row.size(), std::uint32_t(fillerValue), fillerSize);
    return row;
}

int reportDifference(const unsigned char *read, const unsigned char *expected, int rowLength, long long address)
{
    // This search has no bound of its own: the caller must have found a difference within the row.
    int first = 0;
    while (read[first] == expected[first])
        ++first;
    bootSay("\nverify fail at row address %llx with rowsize %x at byte %x!", address, rowLength, first);
    // Bytes before the first difference are shown with "=". From there on each line has "!=", also
    // where the two bytes agree.
    for (int i = 0; i < rowLength; ++i)
        bootSay(i < first ? "\n%x = %x" : "\n%x != %x", read[i], expected[i]);
    bootSay("\n");
    return BOOT_VERIFY_DIFFERENT;
}

} // namespace

int bootVerify(std::uint32_t start, std::uint32_t end, const unsigned char *image, std::size_t imageSize, int port,
               int rowLength, bool eeprom, const DeviceRecord &record)
{
    const long long wordSize = eeprom ? record.eepromWordSize : record.flashWordSize;
    const long long addressSize = eeprom ? record.eepromAddressSize : record.flashAddressSize;
    // 526 less the 5 head bytes leaves 521; a longer row could not arrive in one reply.
    const int replyRoom = int(BOOT_MAX_REPLY - BOOT_READ_REPLY_HEAD);
    if (wordSize <= 0 || addressSize <= 0 || rowLength <= 0 || rowLength > replyRoom) {
        bootSay("Flash Read fail!\n");
        return BOOT_VERIFY_READ_FAILED;
    }
    const std::vector<unsigned char> blank = fillerRow(rowLength, eeprom ? record.eepromFillerValue : record.flashFillerValue,
                                                       eeprom ? record.eepromFillerSize : record.flashFillerSize);
    // With 2-byte words and an address size of 1, address 0x800 lies at offset 0x1000. The sizes
    // are held as long long so that the product does not wrap at 32 bits, and multiplying comes
    // before dividing to keep the precision.
    const long long startOffset = start * wordSize / addressSize;
    const long long endOffset = end * wordSize / addressSize;
    int shownPercent = -1;
    BootFrameBuffer reply;
    for (long long offset = startOffset; offset < endOffset; offset += rowLength) {
        // Rows are compared whole, even when the range ends inside the last one, so the image must
        // hold the full row and not just the bytes up to the end offset.
        if (offset + rowLength > static_cast<long long>(imageSize)) {
            bootSay("Flash Read fail!\n");
            return BOOT_VERIFY_READ_FAILED;
        }
        const unsigned char *expected = image + offset;
        if (blank.empty() || std::memcmp(expected, blank.data(), blank.size()) != 0) {
            // The reverse of the conversion above: offset 0x1000 becomes address 0x800 again.
            const long long address = offset * addressSize / wordSize;
            // The command counts words, so a 64-byte row of 2-byte words asks for 32. More than
            // 255 words would be refused by bootReadRow.
            const int count = bootReadRow(reply, int(rowLength / wordSize), std::uint32_t(address) & 0xFFFF,
                                          std::uint32_t(address >> 16) & 0xFF, port, eeprom, record);
            if (count == BOOT_READ_FAILED) {
                bootSay("Flash Read fail!\n");
                return BOOT_VERIFY_READ_FAILED;
            }
            // A reply short of the row cannot be compared: the device ends before it.
            if (count - int(BOOT_READ_REPLY_HEAD) < rowLength) {
                bootSay("Written flash ends at word address %llx, verify failure!\n", address);
                return BOOT_VERIFY_NOTHING_RETURNED;
            }
            const unsigned char *read = reply.data() + BOOT_READ_REPLY_HEAD;
            if (std::memcmp(read, expected, std::size_t(rowLength)) != 0)
                return reportDifference(read, expected, rowLength, address);
        }
        // Measured from offset 0, not from the start of the range: a run from 0x1000 to 0x2000
        // begins at 50. The end offset cannot be 0 inside the loop.
        const int percent = int(offset * 100 / endOffset);
        if (!eeprom && percent != shownPercent) {
            shownPercent = percent;
            // The backspaces take the cursor back so that the next percentage is drawn over this
            // one.
            bootSay("Verify Progress %3d%%\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b", percent);
        }
    }
    return BOOT_VERIFY_EQUAL;
}
