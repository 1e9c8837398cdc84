#include "hexfile.h"

#include <vector>

namespace {

// Writes the bytes of one record and its checksum as one CR LF line.
void writeRecord(FILE *file, const std::vector<unsigned char> &bytes)
{
    char pair[3];
    unsigned int sum = 0;
    std::fputc(':', file);
    for (unsigned char byte : bytes) {
        sum += byte;
        byteToHexPair(pair, byte);
        std::fputs(pair, file);
    }
    byteToHexPair(pair, static_cast<unsigned char>(0x100 - (sum & 0xFF)));
    std::fputs(pair, file);
    std::fputs("\r\n", file);
}

void writeExtendedLinearAddress(FILE *file, std::uint32_t upper)
{
    writeRecord(file, {0x02, 0x00, 0x00, INTEL_HEX_EXTENDED_LINEAR_ADDRESS_RECORD,
                       static_cast<unsigned char>(upper >> 8), static_cast<unsigned char>(upper)});
}

// A view of the data that reads bytes past its length as the blank pattern,
// so the last row can be written whole without reading past the caller's buffer.
class PaddedData
{
public:
    PaddedData(const unsigned char *data, std::size_t length, std::uint32_t pattern, int patternBytes)
        : m_data(data), m_length(length), m_patternBytes(static_cast<std::size_t>(patternBytes))
    {
        fillPattern(m_pattern, m_patternBytes, pattern, patternBytes);
    }

    unsigned char at(std::size_t index) const
    {
        if (index < m_length)
            return m_data[index];
        return patternByte(index);
    }

    bool isBlankRow(std::size_t start, std::size_t size) const
    {
        for (std::size_t index = start; index < start + size; ++index) {
            if (at(index) != patternByte(index))
                return false;
        }
        return true;
    }

private:
    unsigned char patternByte(std::size_t index) const { return m_pattern[index % m_patternBytes]; }

    const unsigned char *m_data;
    std::size_t m_length;
    std::size_t m_patternBytes;
    // One group of the blank pattern, most significant byte first.
    unsigned char m_pattern[4];
};

} // namespace

int writeIntelHexRecords(const unsigned char *data, std::size_t length, FILE *file,
                         std::uint32_t blankPattern, int patternBytes, std::size_t rowSize,
                         std::size_t recordSize, std::uint32_t startByteAddress)
{
    if (recordSize == 0 || recordSize > INTEL_HEX_MAX_RECORD_DATA || rowSize == 0
        || rowSize % recordSize != 0 || patternBytes < 1 || patternBytes > 4)
        return -1;

    std::uint32_t upper = startByteAddress >> 16;
    writeExtendedLinearAddress(file, upper);

    const PaddedData padded(data, length, blankPattern, patternBytes);
    for (std::size_t rowStart = 0; rowStart < length; rowStart += rowSize) {
        if (padded.isBlankRow(rowStart, rowSize))
            continue;
        for (std::size_t recordStart = rowStart; recordStart < rowStart + rowSize; recordStart += recordSize) {
            const std::uint32_t address = startByteAddress + static_cast<std::uint32_t>(recordStart);
            // Checked per record, not per row, so a row that crosses 64 KiB keeps its addresses.
            if ((address >> 16) != upper) {
                upper = address >> 16;
                writeExtendedLinearAddress(file, upper);
            }
            std::vector<unsigned char> record = {static_cast<unsigned char>(recordSize),
                                                 static_cast<unsigned char>(address >> 8),
                                                 static_cast<unsigned char>(address),
                                                 INTEL_HEX_DATA_RECORD};
            for (std::size_t index = recordStart; index < recordStart + recordSize; ++index)
                record.push_back(padded.at(index));
            writeRecord(file, record);
        }
    }
    return 0;
}

void writeIntelHexEndRecord(FILE *file)
{
    writeRecord(file, {0x00, 0x00, 0x00, INTEL_HEX_END_OF_FILE_RECORD});
}
