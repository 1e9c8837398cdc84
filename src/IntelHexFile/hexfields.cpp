/*
 * Reads delimited number and text fields from a stream and fills buffers with a repeating byte
 * pattern. Both field readers start with skipRun, which has already consumed the field's first
 * character when it returns, so they must use that character before reading another.
 */
#include "hexfile.h"

namespace {

// A field may have at most 9 characters. The largest values are then 999999999 and, after "0x",
// seven hexadecimal digits or 28 bits, so parseNumber cannot overflow a 32-bit int.
constexpr int NUMBER_FIELD_LIMIT = 10;

int skipRun(FILE *file, char skip)
{
    int character;
    do {
        // fgetc returns bytes as 0 to 255, hence the cast of skip: a negative char would otherwise
        // never match.
        character = std::fgetc(file);
    } while (character != EOF && character == static_cast<unsigned char>(skip));
    return character;
}

// Decimal, or hexadecimal after "0x"; -1 on any other character.
int parseNumber(const char *text)
{
    int base = 10;
    if (text[0] == '0' && text[1] == 'x') {
        base = 16;
        text += 2;
    }
    int value = 0;
    for (; *text != '\0'; ++text) {
        int digit;
        if (base == 16) {
            // A leading '0' turns the pair conversion into one for a single digit, in either case.
            const unsigned int byte = hexPairToByte('0', *text);
            if (byte == INTEL_HEX_NO_BYTE)
                return -1;
            digit = static_cast<int>(byte);
        } else {
            if (*text < '0' || *text > '9')
                return -1;
            digit = *text - '0';
        }
        value = value * base + digit;
    }
    return value;
}

} // namespace

int fillPattern(unsigned char *buffer, std::size_t length, std::uint32_t pattern, int patternBytes)
{
    // Zero would otherwise be the divisor of the remainder below.
    if (patternBytes == 0)
        return 1;
    for (std::size_t index = 0; index < length; ++index) {
        // For pattern 0x11223344 and 4 bytes, index 5 is byte 1 of its group: the shift is 8 * (4
        // - 1 - 1) = 16 and the byte 0x22. More than 4 pattern bytes would shift a 32-bit value
        // too far.
        const int shift = 8 * (patternBytes - 1 - static_cast<int>(index % patternBytes));
        buffer[index] = static_cast<unsigned char>(pattern >> shift);
    }
    return 0;
}

int readNumberField(FILE *file, char skip, char end1, char end2)
{
    char text[NUMBER_FIELD_LIMIT + 1];
    int length = 0;
    int character = skipRun(file, skip);
    while (character != EOF && character != static_cast<unsigned char>(end1)
           && character != static_cast<unsigned char>(end2)) {
        // The tenth character has been consumed by now, and the rest of the field stays in the
        // stream.
        if (length == NUMBER_FIELD_LIMIT - 1)
            return -1;
        text[length++] = static_cast<char>(character);
        character = std::fgetc(file);
    }
    text[length] = '\0';
    return parseNumber(text);
}

int readNumberFieldTo(FILE *file, char skip, char end)
{
    return readNumberField(file, skip, end, end);
}

int readTextField(FILE *file, char *buffer, int size, char skip, char end)
{
    // Without room for the NUL nothing is read or written, so the buffer is not terminated.
    if (size <= 0)
        return 0;
    int length = 0;
    int character = skipRun(file, skip);
    while (length < size - 1) {
        // The first character already came from skipRun; fetching here in the first round would
        // lose it.
        if (length > 0)
            character = std::fgetc(file);
        if (character == EOF || character == static_cast<unsigned char>(end))
            break;
        buffer[length++] = static_cast<char>(character);
    }
    // A full buffer stops the loop before the end character is read: with size 4, "ABCDE" stores
    // "ABC" and the next read starts at 'D'.
    buffer[length] = '\0';
    return 0;
}
