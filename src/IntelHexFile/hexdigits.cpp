/*
 * Converts between bytes and pairs of hexadecimal digits, in memory or from a stream. Failure is
 * reported as INTEL_HEX_NO_BYTE, which lies outside 0 to 255 and so cannot be mistaken for a byte.
 */
#include "hexfile.h"

namespace {

int digitValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

} // namespace

unsigned int hexPairToByte(char high, char low)
{
    const int highValue = digitValue(high);
    const int lowValue = digitValue(low);
    if (highValue < 0 || lowValue < 0)
        return INTEL_HEX_NO_BYTE;
    // '3' and 'F' give 3 * 16 + 15 = 63.
    return static_cast<unsigned int>(highValue * 16 + lowValue);
}

void byteToHexPair(char output[3], unsigned char byte)
{
    static const char digits[] = "0123456789ABCDEF";
    // The high half comes first: 0xAF becomes 'A', 'F'.
    output[0] = digits[byte >> 4];
    output[1] = digits[byte & 0x0F];
    output[2] = '\0';
}

// Both characters are consumed even when one is no digit, so the stream does not return to the
// start of a bad pair.
unsigned int readHexByte(FILE *file)
{
    const int high = std::fgetc(file);
    if (high == EOF)
        return INTEL_HEX_NO_BYTE;
    const int low = std::fgetc(file);
    if (low == EOF)
        return INTEL_HEX_NO_BYTE;
    return hexPairToByte(static_cast<char>(high), static_cast<char>(low));
}
