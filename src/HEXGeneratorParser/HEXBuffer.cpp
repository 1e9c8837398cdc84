/*
 * Builds an image byte by byte and writes it as Intel HEX. Whole bytes and bits both go through
 * openDataByte(), which inserts the pad bytes between words, so wordPosition is the slot of the
 * last byte in the image. A struct's sum has to be taken before endStruct(), which moves
 * structStart to the end of the image.
 */
#include "HEXBuffer.h"

#include "Fatal.h"
#include "HexUtility.h"
#include "TextFile.h"
#include "hexfile.h"

#include <cstdio>

namespace HEXGeneratorParser {

namespace {

constexpr std::uint32_t blankWord = 0xFFFFFF00;
constexpr int rowSize = 256;
constexpr int recordSize = 16;

QByteArray hexFileText(const unsigned char *data, int length, std::uint32_t startByteAddress)
{
    std::string text;
    formatIntelHexRecords(data, static_cast<std::size_t>(length), &text, blankWord, 4, rowSize, recordSize,
                          startByteAddress);
    formatIntelHexEndRecord(&text);
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

} // namespace

HEXBuffer::HEXBuffer(int capacity, QObject *parent)
    : QObject(parent)
{
    imageBytes.reserve(capacity);
}

void HEXBuffer::openDataByte()
{
    // Slots 0 to 2 hold data: a fourth data byte first pads slot 3, then lands in slot 0 of the
    // next word. The start value -1 also leads to slot 0.
    if (wordPosition == 2) {
        imageBytes.append('\0');
        wordPosition = 3;
    }
    wordPosition = (wordPosition + 1) % 4;
}

void HEXBuffer::addByte(char byte)
{
    FATAL_CHECK(lastBitAdded==7, "HEXBuffer.cpp");
    openDataByte();
    imageBytes.append(byte);
}

void HEXBuffer::addBytes(const QByteArray &bytes)
{
    for (char byte : bytes)
        addByte(byte);
}

void HEXBuffer::addBit(bool bit)
{
    // 7 means that no byte is partly filled. Bits 1, 0, 1 from there give 0x05 and leave
    // lastBitAdded at 2; addByte() is then fatal until bit 7 has been added.
    if (lastBitAdded == 7) {
        openDataByte();
        imageBytes.append('\0');
    }
    lastBitAdded = (lastBitAdded + 1) % 8;
    const char mask = static_cast<char>(1 << lastBitAdded);
    char &last = imageBytes.data()[imageBytes.size() - 1];
    last = static_cast<char>(bit ? (last | mask) : (last & ~mask));
}

void HEXBuffer::addBits(const QByteArray &bytes, int count)
{
    for (int index = 0; index < count; ++index) {
        const int byteIndex = index / 8;
        // A field wider than its encoded bytes gets 0 bits, never bytes beyond the array.
        const bool bit = byteIndex < bytes.size() && (bytes.at(byteIndex) >> (index % 8)) & 1;
        addBit(bit);
    }
}

void HEXBuffer::endStruct()
{
    const int position = wordPosition;
    // After one data byte (position 0) two 0xFF and the pad follow, after three the pad alone, and
    // at position 3 nothing. A buffer still empty (-1) gets a whole blank word.
    for (int fill = position; fill < 2; ++fill)
        imageBytes.append('\xFF');
    if (position != 3)
        imageBytes.append('\0');
    wordPosition = 3;
    structStart = imageBytes.size();
}

int HEXBuffer::sumBytesStruct() const
{
    int sum = 0;
    for (int index = structStart; index < imageBytes.size(); ++index)
        sum += static_cast<unsigned char>(imageBytes.at(index));
    return sum;
}

char HEXBuffer::getByte(int index) const
{
    FATAL_CHECK(index >= 0 && index < imageBytes.size(), "HEXBuffer.cpp");
    return imageBytes.at(index);
}

int HEXBuffer::size() const
{
    return imageBytes.size();
}

bool HEXBuffer::writeHEXFile(const QString &fileName, int startWordAddress, QString *error) const
{
    const int length = imageBytes.size();
    // One row more than length / 256, so 256 and 300 bytes both get 512. The blank fill comes
    // before the copy, so that a partial last word is complete when its bytes are swapped.
    QByteArray work((length / rowSize + 1) * rowSize, '\0');
    auto *data = reinterpret_cast<unsigned char *>(work.data());
    fillPattern(data, static_cast<std::size_t>(work.size()), blankWord, 4);
    std::copy(imageBytes.cbegin(), imageBytes.cend(), work.begin());
    HexUtility::swapWordBytes(data, work.size());

    const QByteArray text = hexFileText(data, length, 2 * static_cast<std::uint32_t>(startWordAddress));
    return TextFile::writeBytes(fileName, text, error);
}

void HEXBuffer::print() const
{
    for (char byte : imageBytes)
        std::printf("0x%02x ", static_cast<unsigned char>(byte));
    std::printf("\n");
}

} // namespace HEXGeneratorParser
