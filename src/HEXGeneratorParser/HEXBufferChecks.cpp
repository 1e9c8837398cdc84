/*
 * Exercises HEXBuffer's packing by appending bytes, bits or runs of either and comparing the size
 * and each stored byte with values worked out by hand. The layout being pinned down is the same
 * throughout: three data bytes fill a word, the fourth byte is a zero pad, and bits fill a byte
 * from the least significant end. The pad is counted in size() only once data follows it, so three
 * bytes give size 3 and a fourth gives 5. Every check function starts with its own empty buffer
 * and depends on the order of its appends, while one CheckList passes through all of them and
 * yields the result.
 */
#include "ImageSelfChecks.h"

#include "HEXBuffer.h"

namespace ImageSelfChecks {

namespace {

// Room to spare for the checks here: the longest image, in checkSumBytesStruct(), reaches 14 bytes
// with its fillers and pads.
constexpr int bufferCapacity = 50;

// Reads bytes back unsigned, as the charger sees them.
class CheckedBuffer : public HEXGeneratorParser::HEXBuffer
{
public:
    CheckedBuffer() : HEXBuffer(bufferCapacity) {}
    // The cast lets a stored 200 compare equal to 200 even where a signed char holding it would be
    // -56.
    unsigned char getByte(int index) const { return static_cast<unsigned char>(HEXBuffer::getByte(index)); }
};

// Appends single bytes across two word boundaries. Earlier positions are compared again after
// later appends to show that adding data leaves stored bytes alone.
void checkAddByte(CheckList &checks)
{
    CheckedBuffer hexBuffer;
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 0);
    hexBuffer.addByte(120);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 1);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 120);
    hexBuffer.addByte(static_cast<char>(200));
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 2);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 120);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(1) == 200);
    // 120 and 200 already sit at 0 and 1, so 10 completes the first word. 20, 30 and 40 land at 4
    // to 6 and 50 at 8, with pads at 3 and 7: seven data bytes, size 9.
    for (char byte : {10, 20, 30, 40, 50})
        hexBuffer.addByte(byte);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 9);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 120);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(1) == 200);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(2) == 10);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(3) == 0);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(4) == 20);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(5) == 30);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(6) == 40);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(7) == 0);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(8) == 50);
}

// Runs of bytes must pack as the same bytes added singly would, including a run that starts in the
// middle of a word.
void checkAddBytes(CheckList &checks)
{
    CheckedBuffer hexBuffer;
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 0);
    // An empty run adds nothing, not even a pad.
    hexBuffer.addBytes(QByteArray());
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 0);
    // This QByteArray constructor takes a count and a fill value: one byte holding 50, not fifty
    // bytes.
    hexBuffer.addBytes(QByteArray(1, 50));
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 1);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 50);
    hexBuffer.addBytes(QByteArray("\x0A\x14", 2));
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 3);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 50);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(1) == 10);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(2) == 20);
    // The word was full at size 3, so this one byte raises the size by two: the pad at 3 and 70 at
    // 4.
    hexBuffer.addBytes(QByteArray(1, 70));
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 5);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 50);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(1) == 10);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(2) == 20);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(3) == 0);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(4) == 70);
}

// The first bit added is bit 0 of its byte, and the size grows when a byte is begun, not when it
// is completed.
void checkAddBit(CheckList &checks)
{
    CheckedBuffer hexBuffer;
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 0);
    hexBuffer.addBit(true);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 1);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0b00000001);
    hexBuffer.addBit(true);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 1);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0b00000011);
    // Bits 2 and 3 become 0 and 1, turning 0b0011 into 0b1011; a false bit still uses up its
    // position.
    hexBuffer.addBit(false);
    hexBuffer.addBit(true);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 1);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0b00001011);
    // Fills bits 4 to 7 with zeros. The byte's value stays the same, but it is now full, which the
    // next append depends on.
    for (int bit = 0; bit < 4; ++bit)
        hexBuffer.addBit(false);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 1);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0b00001011);
    // The ninth bit opens byte 1, so the size grows even though the bit is zero.
    hexBuffer.addBit(false);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 2);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(1) == 0);
    hexBuffer.addBit(true);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 2);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0b00001011);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(1) == 0b00000010);
}

// Takes the given number of bits from the low end of each source byte. The first three runs, of 1,
// 2 and 5 bits, add up to exactly one byte, so the last run starts on a byte boundary.
void checkAddBits(CheckList &checks)
{
    CheckedBuffer hexBuffer;
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 0);
    hexBuffer.addBits(QByteArray(), 0);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 0);
    // 0xAA is 0b10101010, so its lowest bit, the only one taken, is 0.
    hexBuffer.addBits(QByteArray(1, '\xAA'), 1);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 1);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0b00000000);
    // The two low bits of 0xAA are 0 and then 1; they go to bits 1 and 2, giving 0b100.
    hexBuffer.addBits(QByteArray(1, '\xAA'), 2);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 1);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0b00000100);
    // The five low bits of 0xFE are 0b11110. Shifted up by the three bits already used they are
    // 0b11110000, and with the earlier 0b100 the byte becomes 0b11110100.
    hexBuffer.addBits(QByteArray(1, '\xFE'), 5);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 1);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0b11110100);
    // Twenty bits are two whole bytes and the low half of 0xCD, 0b1101. The half byte falls behind
    // the pad at 3, so it is found at 4 with its upper bits zero.
    hexBuffer.addBits(QByteArray("\x0A\x14\xCD", 3), 20);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 5);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0b11110100);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(1) == 10);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(2) == 20);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(3) == 0);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(4) == 0b00001101);
}

// Switches between bits and whole bytes. Each whole byte is added only after 3 + 5 bits have
// completed the byte before it.
void checkBitsAndBytesMixed(CheckList &checks)
{
    CheckedBuffer hexBuffer;
    hexBuffer.addBits(QByteArray(1, 2), 3);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 1);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0b00000010);
    // Five ones fill bits 3 to 7 above the 0b010 already there: 0b11111010, which is 0xFA.
    hexBuffer.addBits(QByteArray(1, '\xFF'), 5);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 1);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0b11111010);
    hexBuffer.addByte(static_cast<char>(0xAB));
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 2);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0xFA);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(1) == 0xAB);
    // Only 0x10 still fits the first word; the other three go behind the pad and fill the second.
    hexBuffer.addBytes(QByteArray("\x10\x20\x30\x40", 4));
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 7);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0xFA);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(1) == 0xAB);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(2) == 0x10);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(3) == 0);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(4) == 0x20);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(5) == 0x30);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(6) == 0x40);
    // The second word is full, so a single bit costs two bytes: the pad at 7 and a new byte at 8.
    hexBuffer.addBit(true);
    IMAGE_SELF_CHECK(checks, hexBuffer.size() == 9);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(0) == 0xFA);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(1) == 0xAB);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(2) == 0x10);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(3) == 0);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(4) == 0x20);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(5) == 0x30);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(6) == 0x40);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(7) == 0);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(8) == 0b00000001);
}

// Ending a struct makes the next data start on a word boundary, whether or not the last word was
// full.
void checkEndStruct(CheckList &checks)
{
    CheckedBuffer hexBuffer1;
    hexBuffer1.addBytes(QByteArray("\x10\x20\x30", 3));
    // The three data bytes already fill the word, so no filler is added and 0x40 follows at 4.
    hexBuffer1.endStruct();
    hexBuffer1.addByte(0x40);
    IMAGE_SELF_CHECK(checks, hexBuffer1.size() == 5);
    IMAGE_SELF_CHECK(checks, hexBuffer1.getByte(0) == 0x10);
    IMAGE_SELF_CHECK(checks, hexBuffer1.getByte(1) == 0x20);
    IMAGE_SELF_CHECK(checks, hexBuffer1.getByte(2) == 0x30);
    IMAGE_SELF_CHECK(checks, hexBuffer1.getByte(3) == 0);
    IMAGE_SELF_CHECK(checks, hexBuffer1.getByte(4) == 0x40);

    CheckedBuffer hexBuffer2;
    hexBuffer2.addByte(0x10);
    // One data byte leaves two places open. They are filled with 0xFF, while the pad at 3 stays
    // zero.
    hexBuffer2.endStruct();
    hexBuffer2.addByte(0x20);
    IMAGE_SELF_CHECK(checks, hexBuffer2.size() == 5);
    IMAGE_SELF_CHECK(checks, hexBuffer2.getByte(0) == 0x10);
    IMAGE_SELF_CHECK(checks, hexBuffer2.getByte(1) == 0xFF);
    IMAGE_SELF_CHECK(checks, hexBuffer2.getByte(2) == 0xFF);
    IMAGE_SELF_CHECK(checks, hexBuffer2.getByte(3) == 0);
    IMAGE_SELF_CHECK(checks, hexBuffer2.getByte(4) == 0x20);
}

// The sum covers the current struct only and is not cut to a byte.
void checkSumBytesStruct(CheckList &checks)
{
    CheckedBuffer hexBuffer;
    IMAGE_SELF_CHECK(checks, hexBuffer.sumBytesStruct() == 0);
    hexBuffer.addByte(40);
    IMAGE_SELF_CHECK(checks, hexBuffer.sumBytesStruct() == 40);
    hexBuffer.addBit(true);
    hexBuffer.addBit(false);
    hexBuffer.addBit(true);
    // Bits 1, 0, 1 make 5, and the unfinished byte already counts: 40 + 5.
    IMAGE_SELF_CHECK(checks, hexBuffer.sumBytesStruct() == 45);
    for (int bit = 0; bit < 5; ++bit)
        hexBuffer.addBit(false);
    hexBuffer.addByte(static_cast<char>(150));
    hexBuffer.addByte(static_cast<char>(200));
    // 40 + 5 + 150 + 200 = 395; the pad between 150 and 200 adds nothing.
    IMAGE_SELF_CHECK(checks, hexBuffer.sumBytesStruct() == 395);
    hexBuffer.endStruct();
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(4) == 200);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(5) == 0xFF);
    IMAGE_SELF_CHECK(checks, hexBuffer.getByte(6) == 0xFF);
    hexBuffer.addBytes(QByteArray("\x21\x2C\x37", 3));
    // 0x21, 0x2C and 0x37 are 33, 44 and 55. Neither the earlier 395 nor the two 0xFF fillers
    // carry over into the new struct.
    IMAGE_SELF_CHECK(checks, hexBuffer.sumBytesStruct() == 132);
    hexBuffer.endStruct();
    hexBuffer.addByte(123);
    hexBuffer.addByte(static_cast<char>(231));
    IMAGE_SELF_CHECK(checks, hexBuffer.sumBytesStruct() == 354);
}

} // namespace

// Hands the same list to each check function in turn and returns what they gathered in it.
QList<Check> hexBufferChecks()
{
    CheckList checks(QStringLiteral("UnitTests\\HEXBufferTests"));
    checkAddByte(checks);
    checkAddBytes(checks);
    checkAddBit(checks);
    checkAddBits(checks);
    checkBitsAndBytesMixed(checks);
    checkEndStruct(checks);
    checkSumBytesStruct(checks);
    return checks.checks();
}

} // namespace ImageSelfChecks
