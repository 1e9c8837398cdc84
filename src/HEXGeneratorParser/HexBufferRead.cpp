/*
 * Walks an image from front to back, turning packed bytes and bits into numbers, flags and text.
 * Every read goes through readByte() or readBit(), which keep the position within bounds and step
 * over pads, so the larger reads need no bounds tests of their own. Running out of data does not
 * stop a read: it sets a lasting damage mark and supplies erased-state values, so callers must
 * consult isDamaged() before using results.
 */
#include "HexBufferRead.h"

#include "Fatal.h"
#include "FieldText.h"
#include "HexUtility.h"

#include <QVarLengthArray>

#include <limits>

namespace HEXGeneratorParser {

namespace {
// Bytes a number of the widest declared type occupies.
constexpr int maxNumberBytes = 8;
// Read in place of a byte that lies past the image: the erased state.
constexpr unsigned char blankByte = 0xFF;
}

// The image is not copied and must outlive the cursor. A null start or negative size becomes an
// empty image, whose first read marks damage.
HexBufferRead::HexBufferRead(const unsigned char *imageStart, int imageSize, QObject *parent)
    : QObject(parent)
    , data(imageStart)
    , size(imageStart ? qMax(0, imageSize) : 0)
{
}

int HexBufferRead::nextDataPosition(int from)
{
    // Position 3 of every word is the pad byte.
    return from % 4 == 2 ? from + 2 : from + 1;
}

void HexBufferRead::markDamaged(const QString &why)
{
    // Only the first reason is kept; later ones usually follow from it.
    if (!damaged)
        reason = why;
    damaged = true;
}

unsigned char HexBufferRead::readByte()
{
    // Whole bytes can be read only once the bits before them add up to full bytes.
    FATAL_CHECK(bitIndex == 0, "HexBufferRead.cpp");
    if (atEnd()) {
        markDamaged(QStringLiteral("a struct runs past the end of the image"));
        return blankByte;
    }
    const unsigned char byte = data[position];
    position = nextDataPosition(position);
    return byte;
}

unsigned char HexBufferRead::peekByte(int n) const
{
    FATAL_CHECK(bitIndex == 0, "HexBufferRead.cpp");
    int at = position;
    // From position 1, two steps go to 2 and then 4. Looking past the end gives the blank byte
    // without marking damage.
    for (int step = 0; step < n; ++step)
        at = nextDataPosition(at);
    return at < size ? data[at] : blankByte;
}

bool HexBufferRead::readBit()
{
    if (atEnd()) {
        markDamaged(QStringLiteral("a struct runs past the end of the image"));
        // A bit of the erased state is 1.
        return true;
    }
    const bool bit = (data[position] >> bitIndex) & 1;
    bitIndex = (bitIndex + 1) % 8;
    if (bitIndex == 0)
        position = nextDataPosition(position);
    return bit;
}

QByteArray HexBufferRead::readBits(int n)
{
    // Rounds up: 10 bits take two bytes, and the unused upper bits stay zero.
    QByteArray bytes(n > 0 ? (n + 7) / 8 : 0, '\0');
    for (int k = 0; k < n; ++k) {
        if (readBit())
            bytes[k / 8] = static_cast<char>(bytes.at(k / 8) | (1 << (k % 8)));
    }
    return bytes;
}

qint64 HexBufferRead::readNumber(const QString &dataType)
{
    const int width = HexUtility::numBytesOfType(dataType);
    return readNumber(width, HexUtility::signedOrUnsigned(dataType) == HexUtility::signedType, dataType);
}

qint64 HexBufferRead::readNumber(int width, bool isSigned, const QString &dataType)
{
    unsigned char field[maxNumberBytes] = {};
    for (int index = 0; index < width && index < maxNumberBytes; ++index)
        field[index] = readByte();

    const bool negative = isSigned && width > 0 && (field[width - 1] & 0x80) != 0;
    // Only the field's own bytes are negated, the rest stay zero: FE FF becomes 02 00, magnitude
    // 2, result -2.
    if (negative)
        HexUtility::negateBytes(field, width);

    const quint64 magnitude = HexUtility::bytesToInteger(field, maxNumberBytes);
    // Only an eight-byte field can hold a magnitude beyond the signed 64-bit range.
    if (magnitude > quint64(std::numeric_limits<qint64>::max())) {
        // This includes the lowest signed value, whose magnitude is one above the limit.
        markDamaged(QStringLiteral("a %1 value does not fit 64 bits").arg(dataType));
        return 0;
    }
    const qint64 number = qint64(magnitude);
    return negative ? -number : number;
}

QString HexBufferRead::readString(int n)
{
    if (n <= 0)
        return QString();
    // Text fields are short: most fit the buffer on the stack.
    QVarLengthArray<char, 64> bytes(n);
    for (int index = 0; index < n; ++index)
        bytes[index] = static_cast<char>(readByte());
    return FieldText::text(bytes.constData(), n);
}

void HexBufferRead::alignToWord()
{
    // Position 5 moves to 8, while 8 stays.
    if (position % 4 != 0)
        position += 4 - position % 4;
    structStart = position;
}

int HexBufferRead::sumBytesStruct() const
{
    int sum = 0;
    // A byte whose bits are only partly read is not yet counted.
    for (int index = structStart; index < position && index < size; ++index)
        sum += data[index];
    return sum;
}

} // namespace HEXGeneratorParser
