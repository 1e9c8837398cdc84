/*
 * Reads Intel HEX records from a stream and spreads their data over a flash and an EEPROM buffer.
 * readIntelHexFile fetches one record at a time through readIntelHexRecord, keeps the upper
 * address half between records and passes data to storeDataRecord, which chooses the buffer for
 * each byte. Only an end-of-file record ends the reading with a result; a record that cannot be
 * read gives 0, even though earlier data is already in the buffers.
 */
#include "hexfile.h"

#include <algorithm>
#include <climits>

namespace {

// Passes over everything before the next colon, including line ends and blank lines, so records
// need not start directly after one another.
bool skipToRecordStart(FILE *file)
{
    int character;
    do {
        character = std::fgetc(file);
    } while (character != EOF && character != ':');
    return character == ':';
}

// The address range low to high, with high excluded, and the caller's outputs for it. Equal bounds
// make it empty, and all data then goes to flash.
struct EepromWindow
{
    unsigned char *buffer;
    bool *used;
    std::uint32_t *highestOffset;
    std::uint64_t low;
    std::uint64_t high;

    bool contains(std::uint64_t address) const { return address >= low && address < high; }
};

// Places one data record's bytes; byte addresses are 64-bit so that no upper
// address and offset can wrap around into the buffers.
void storeDataRecord(const unsigned char *data, int count, std::uint64_t recordStart, unsigned int recordAddress,
                     unsigned char *flashBuffer, const EepromWindow &eeprom)
{
    for (int index = 0; index < count; ++index) {
        const std::uint64_t address = recordStart + static_cast<std::uint64_t>(index);
        if (eeprom.contains(address)) {
            *eeprom.used = true;
            const std::uint64_t offset = address - eeprom.low;
            // The window may be wider than the buffer. The rest of the record is then dropped, and
            // the highest offset becomes 4096, one more than a stored byte can have.
            if (offset >= INTEL_HEX_EEPROM_BUFFER_SIZE) {
                std::printf("\nEEPROM data range exceeded, %llx, lowaddress == %x",
                            static_cast<unsigned long long>(offset), recordAddress);
                *eeprom.highestOffset = INTEL_HEX_EEPROM_BUFFER_SIZE;
                return;
            }
            // Offsets count from the window's low end: with low at 0x1000, address 0x1010 goes to
            // offset 0x10.
            eeprom.buffer[offset] = data[index];
            *eeprom.highestOffset = std::max<std::uint32_t>(*eeprom.highestOffset, static_cast<std::uint32_t>(offset));
        } else {
            if (address >= INTEL_HEX_FLASH_BUFFER_SIZE) {
                std::printf("FLASH data range exceeded, %llx", static_cast<unsigned long long>(address));
                // Drops the rest of this record only; the caller goes on with the next one.
                return;
            }
            flashBuffer[address] = data[index];
        }
    }
}

// An end address can exceed the int range: upper half 0xFFFF, address 0 and 16 bytes end at
// 0xFFFF0010, which is returned as INT_MAX.
int clampToInt(std::uint64_t value)
{
    return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

} // namespace

// The address and type are set only once the checksum fits, but data may already be partly
// overwritten when the record fails.
int readIntelHexRecord(unsigned char *data, unsigned int *address, unsigned int *type, FILE *file)
{
    if (!skipToRecordStart(file))
        return INTEL_HEX_RECORD_FAILED;

    // In order: byte count, high and low address byte, record type.
    unsigned int header[4];
    for (unsigned int &byte : header) {
        byte = readHexByte(file);
        if (byte == INTEL_HEX_NO_BYTE)
            return INTEL_HEX_RECORD_FAILED;
    }
    const unsigned int count = header[0];
    unsigned int sum = header[0] + header[1] + header[2] + header[3];
    // The count comes from a single byte, so it cannot exceed the 255 bytes that data must hold.
    for (unsigned int index = 0; index < count; ++index) {
        const unsigned int byte = readHexByte(file);
        if (byte == INTEL_HEX_NO_BYTE)
            return INTEL_HEX_RECORD_FAILED;
        data[index] = static_cast<unsigned char>(byte);
        sum += byte;
    }
    const unsigned int checksum = readHexByte(file);
    if (checksum == INTEL_HEX_NO_BYTE)
        return INTEL_HEX_RECORD_FAILED;
    const unsigned int recordAddress = header[1] * 256 + header[2];
    // All bytes of a record, checksum included, add up to 0 modulo 256: ":00000001FF" gives 0x01 +
    // 0xFF = 0x100, whose low byte is 0.
    if (((sum + checksum) & 0xFF) != 0) {
        std::printf("input file checksum %x != %x on line with address %x\n", sum & 0xFF, checksum, recordAddress);
        return INTEL_HEX_RECORD_FAILED;
    }
    *address = recordAddress;
    *type = header[3];
    return static_cast<int>(count);
}

// The buffers are not cleared, so bytes that no record covers keep what the caller put there. The
// EEPROM flag is only ever set to true and the highest offset only raised, so the caller must
// start them at false and 0.
int readIntelHexFile(unsigned char *flashBuffer, unsigned char *eepromBuffer, FILE *file,
                     bool *eepromUsed, std::uint32_t *highestEepromOffset,
                     std::uint32_t eepromLow, std::uint32_t eepromHigh)
{
    const EepromWindow eeprom{eepromBuffer, eepromUsed, highestEepromOffset, eepromLow, eepromHigh};
    unsigned char data[INTEL_HEX_MAX_RECORD_DATA];
    unsigned int address = 0;
    unsigned int type = 0;

    int count = readIntelHexRecord(data, &address, &type, file);
    if (count == INTEL_HEX_RECORD_FAILED) {
        std::printf("Failed to open file!");
        return 0;
    }
    // Until an extended linear address record arrives, data addresses lie in the first 64 KiB.
    std::uint64_t upper = 0;
    std::uint64_t result = address + static_cast<unsigned int>(count);

    for (;;) {
        if (type == INTEL_HEX_END_OF_FILE_RECORD)
            return clampToInt(result);
        if (type == INTEL_HEX_EXTENDED_LINEAR_ADDRESS_RECORD) {
            if (count != 2) {
                std::printf("\nExtended linear address record of %d bytes on line with address %x", count, address);
                return 0;
            }
            // Applies to the data records that follow, up to the next record of this type: data 00
            // 01 and a record address of 0x0200 give byte address 0x10200.
            upper = data[0] * 256u + data[1];
        } else if (type == INTEL_HEX_DATA_RECORD) {
            const std::uint64_t recordStart = upper * 65536u + address;
            storeDataRecord(data, count, recordStart, address, flashBuffer, eeprom);
            const std::uint64_t end = recordStart + static_cast<unsigned int>(count);
            // The window test needs the last byte, not the end one past it. With the window
            // starting at 0x1000, 16 bytes at 0x0FF0 end at 0x1000, inside the window, yet their
            // last byte 0x0FFF is flash. An empty record has no last byte, so its start is used.
            const std::uint64_t last = count > 0 ? end - 1 : recordStart;
            if (end > result && !eeprom.contains(last))
                result = end;
        }
        // Records of other types reach this point without effect and are passed over.
        count = readIntelHexRecord(data, &address, &type, file);
        if (count == INTEL_HEX_RECORD_FAILED) {
            std::printf("\nNo end of file reached?");
            return 0;
        }
    }
}
