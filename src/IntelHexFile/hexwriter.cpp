#include "hexfile.h"

#include <string>

namespace {

// Appends the bytes of one record and its checksum as one CR LF line.
void appendRecord(std::string *text, const unsigned char *bytes, std::size_t count)
{
    // The colon, two digits a byte and the checksum, CR LF.
    char line[1 + 2 * (4 + INTEL_HEX_MAX_RECORD_DATA + 1) + 2 + 1];
    char *end = line;
    *end++ = ':';
    unsigned int sum = 0;
    for (std::size_t index = 0; index < count; ++index) {
        sum += bytes[index];
        byteToHexPair(end, bytes[index]);
        end += 2;
    }
    byteToHexPair(end, static_cast<unsigned char>(0x100 - (sum & 0xFF)));
    end += 2;
    *end++ = '\r';
    *end++ = '\n';
    text->append(line, static_cast<std::size_t>(end - line));
}

void appendExtendedLinearAddress(std::string *text, std::uint32_t upper)
{
    const unsigned char bytes[] = {0x02, 0x00, 0x00, INTEL_HEX_EXTENDED_LINEAR_ADDRESS_RECORD,
                                   static_cast<unsigned char>(upper >> 8), static_cast<unsigned char>(upper)};
    appendRecord(text, bytes, sizeof bytes);
}

void writeText(FILE *file, const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), file);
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

int formatIntelHexRecords(const unsigned char *data, std::size_t length, std::string *text,
                          std::uint32_t blankPattern, int patternBytes, std::size_t rowSize,
                          std::size_t recordSize, std::uint32_t startByteAddress)
{
    if (recordSize == 0 || recordSize > INTEL_HEX_MAX_RECORD_DATA || rowSize == 0
        || rowSize % recordSize != 0 || patternBytes < 1 || patternBytes > 4)
        return -1;

    // Every record a line of 2 x (5 + recordSize) digits, a colon and CR LF.
    const std::size_t rows = (length + rowSize - 1) / rowSize;
    text->reserve(text->size() + (rows * (rowSize / recordSize) + 2) * (2 * recordSize + 13));

    std::uint32_t upper = startByteAddress >> 16;
    appendExtendedLinearAddress(text, upper);

    const PaddedData padded(data, length, blankPattern, patternBytes);
    unsigned char record[4 + INTEL_HEX_MAX_RECORD_DATA];
    for (std::size_t rowStart = 0; rowStart < length; rowStart += rowSize) {
        if (padded.isBlankRow(rowStart, rowSize))
            continue;
        for (std::size_t recordStart = rowStart; recordStart < rowStart + rowSize; recordStart += recordSize) {
            const std::uint32_t address = startByteAddress + static_cast<std::uint32_t>(recordStart);
            // Checked per record, not per row, so a row that crosses 64 KiB keeps its addresses.
            if ((address >> 16) != upper) {
                upper = address >> 16;
                appendExtendedLinearAddress(text, upper);
            }
            record[0] = static_cast<unsigned char>(recordSize);
            record[1] = static_cast<unsigned char>(address >> 8);
            record[2] = static_cast<unsigned char>(address);
            record[3] = INTEL_HEX_DATA_RECORD;
            for (std::size_t index = 0; index < recordSize; ++index)
                record[4 + index] = padded.at(recordStart + index);
            appendRecord(text, record, 4 + recordSize);
        }
    }
    return 0;
}

void formatIntelHexEndRecord(std::string *text)
{
    const unsigned char bytes[] = {0x00, 0x00, 0x00, INTEL_HEX_END_OF_FILE_RECORD};
    appendRecord(text, bytes, sizeof bytes);
}

int writeIntelHexRecords(const unsigned char *data, std::size_t length, FILE *file,
                         std::uint32_t blankPattern, int patternBytes, std::size_t rowSize,
                         std::size_t recordSize, std::uint32_t startByteAddress)
{
    std::string text;
    const int result = formatIntelHexRecords(data, length, &text, blankPattern, patternBytes, rowSize, recordSize,
                                             startByteAddress);
    writeText(file, text);
    return result;
}

void writeIntelHexEndRecord(FILE *file)
{
    std::string text;
    formatIntelHexEndRecord(&text);
    writeText(file, text);
}
