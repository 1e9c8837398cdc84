#pragma once

// Intel HEX records in memory and on C file streams: the writer of the profile
// HEX file, the reader of the flasher's HEX files and the field readers of the
// bootloader client. Messages go to standard output.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Where the reader puts flash data: every byte at its 32-bit byte address.
constexpr std::size_t INTEL_HEX_FLASH_BUFFER_SIZE = 0x30000;
// The EEPROM buffer takes the bytes of the EEPROM address window at their offset.
constexpr std::size_t INTEL_HEX_EEPROM_BUFFER_SIZE = 4096;
// A record's count byte allows up to 255 data bytes.
constexpr std::size_t INTEL_HEX_MAX_RECORD_DATA = 255;

// Returned by readHexByte and hexPairToByte when no byte could be read.
constexpr unsigned int INTEL_HEX_NO_BYTE = 0xFFFF;
// Returned by readIntelHexRecord when no record could be read.
constexpr int INTEL_HEX_RECORD_FAILED = -1;

enum IntelHexRecordType : unsigned int {
    INTEL_HEX_DATA_RECORD = 0x00,
    INTEL_HEX_END_OF_FILE_RECORD = 0x01,
    INTEL_HEX_EXTENDED_LINEAR_ADDRESS_RECORD = 0x04,
};

// Writes an extended linear address record for startByteAddress first, then, row
// by row, the data records of every row that is not made only of the blank
// pattern (pattern bytes taken most significant first). Bytes of the last row
// past `length` are written as the blank pattern. Lines end with CR LF, so the
// stream should be opened in binary mode. The caller writes the end record.
// Returns 0; -1 (nothing written) for a record size outside 1..255, a row
// size that is no multiple of it, or pattern bytes outside 1..4.
int writeIntelHexRecords(const unsigned char *data, std::size_t length, FILE *file,
                         std::uint32_t blankPattern, int patternBytes, std::size_t rowSize,
                         std::size_t recordSize, std::uint32_t startByteAddress);

// Writes the end-of-file record ":00000001FF" and CR LF.
void writeIntelHexEndRecord(FILE *file);

// The same records and end record appended to `text` instead of a stream.
int formatIntelHexRecords(const unsigned char *data, std::size_t length, std::string *text,
                          std::uint32_t blankPattern, int patternBytes, std::size_t rowSize,
                          std::size_t recordSize, std::uint32_t startByteAddress);
void formatIntelHexEndRecord(std::string *text);

// Reads every record into the buffers (flash: INTEL_HEX_FLASH_BUFFER_SIZE bytes,
// EEPROM: INTEL_HEX_EEPROM_BUFFER_SIZE bytes). Data inside [eepromLow, eepromHigh)
// goes to the EEPROM buffer; everything else to the flash buffer at its address.
// Returns the end address of the flash data, or 0 when the file is unreadable.
int readIntelHexFile(unsigned char *flashBuffer, unsigned char *eepromBuffer, FILE *file,
                     bool *eepromUsed, std::uint32_t *highestEepromOffset,
                     std::uint32_t eepromLow, std::uint32_t eepromHigh);

// Reads the next record; `data` must hold INTEL_HEX_MAX_RECORD_DATA bytes.
// Returns its byte count (0 for a record without data), or
// INTEL_HEX_RECORD_FAILED on a bad digit, a bad checksum or the end of the file.
int readIntelHexRecord(unsigned char *data, unsigned int *address, unsigned int *type, FILE *file);

// Two hexadecimal digits from the stream; INTEL_HEX_NO_BYTE at the end of the
// file or on a character that is no hexadecimal digit.
unsigned int readHexByte(FILE *file);

// The byte of two hexadecimal digits (either case); INTEL_HEX_NO_BYTE on a bad digit.
unsigned int hexPairToByte(char high, char low);

// Two upper-case digits and a terminating NUL.
void byteToHexPair(char output[3], unsigned char byte);

// Stores the pattern, most significant byte first, in every group of
// patternBytes bytes of the first `length` bytes. Returns 0; 1 when patternBytes
// is 0 (nothing stored).
int fillPattern(unsigned char *buffer, std::size_t length, std::uint32_t pattern, int patternBytes);

// Skips a leading run of `skip`, then reads a field ending at either end
// character or the end of the file (the end character is consumed): hexadecimal
// after "0x", else decimal. 0 for an empty field; -1 for a bad digit or a field
// of ten characters or more.
int readNumberField(FILE *file, char skip, char end1, char end2);
int readNumberFieldTo(FILE *file, char skip, char end);

// Skips a leading run of `skip`, then copies up to the end character (consumed),
// the end of the file or size - 1 characters, and terminates with NUL. Returns 0.
int readTextField(FILE *file, char *buffer, int size, char skip, char end);
