/*
 * Checks the low-level helpers that turn hex digits into bytes and back, fill a buffer with a
 * pattern, and read number and text fields from a C stream. Most cases are table rows: a function
 * ending in _data adds them, and the slot of the same name fetches one row, calls the helper and
 * compares. The field tests then read what is left in the stream, which shows exactly where the
 * helper stopped. Buffers get marker bytes behind the permitted length, so a write past the end
 * shows up.
 */
#include "HexTestFiles.h"
#include "hexfile.h"

#include <QtTest>

using namespace HexTestFiles;

// Several slots share their name with the function they test. Inside the class the member name
// hides the global one, so those calls need the leading :: to reach the function under test.
class TestHexFields : public QObject
{
    Q_OBJECT

private slots:
    void hexPairToByte_data();
    void hexPairToByte();
    void byteToHexPair_data();
    void byteToHexPair();
    void readHexByte();
    void fillPattern_data();
    void fillPattern();
    void fillPatternWithoutPatternBytes();
    void readNumberField_data();
    void readNumberField();
    void readNumberFieldToUsesOneEndCharacter();
    void readTextField_data();
    void readTextField();
};

void TestHexFields::hexPairToByte_data()
{
    QTest::addColumn<QByteArray>("pair");
    QTest::addColumn<uint>("value");

    QTest::newRow("zero") << QByteArray("00") << 0u;
    QTest::newRow("upper case") << QByteArray("AF") << 0xAFu;
    QTest::newRow("lower case") << QByteArray("af") << 0xAFu;
    QTest::newRow("mixed") << QByteArray("9c") << 0x9Cu;
    QTest::newRow("top") << QByteArray("FF") << 0xFFu;
    // Failure is 0xFFFF, which no pair of digits can give: the largest valid pair, FF, is 0xFF.
    QTest::newRow("bad high digit") << QByteArray("G0") << 0xFFFFu;
    QTest::newRow("bad low digit") << QByteArray("0g") << 0xFFFFu;
    // A blank counts as a bad digit here; it is neither skipped nor read as 0.
    QTest::newRow("blank") << QByteArray(" 1") << 0xFFFFu;
    QTest::newRow("colon") << QByteArray(":0") << 0xFFFFu;
}

void TestHexFields::hexPairToByte()
{
    QFETCH(QByteArray, pair);
    QFETCH(uint, value);
    QCOMPARE(::hexPairToByte(pair.at(0), pair.at(1)), value);
}

void TestHexFields::byteToHexPair_data()
{
    QTest::addColumn<uint>("byte");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("0x00") << 0x00u << QByteArray("00");
    QTest::newRow("0x0A") << 0x0Au << QByteArray("0A");
    QTest::newRow("0xB8") << 0xB8u << QByteArray("B8");
    QTest::newRow("0xFF") << 0xFFu << QByteArray("FF");
}

void TestHexFields::byteToHexPair()
{
    QFETCH(uint, byte);
    QFETCH(QByteArray, text);
    // Room for two digits and the terminator. The x filling makes sure that a terminator found
    // later was written by the call.
    char output[3] = {'x', 'x', 'x'};
    ::byteToHexPair(output, static_cast<unsigned char>(byte));
    // Comes before the text comparison, because QByteArray(output) reads up to the first zero byte
    // and would run past the array without one.
    QCOMPARE(output[2], '\0');
    QCOMPARE(QByteArray(output), text);
}

void TestHexFields::readHexByte()
{
    // Holds two good pairs in mixed case, then bad digits and a lone 7. The last call shows that
    // the failure value is also returned once the stream is used up.
    FILE *file = streamOf("1fA0zz7");
    QCOMPARE(::readHexByte(file), 0x1Fu);
    QCOMPARE(::readHexByte(file), 0xA0u);
    QCOMPARE(::readHexByte(file), INTEL_HEX_NO_BYTE);
    QCOMPARE(::readHexByte(file), INTEL_HEX_NO_BYTE); // one digit, then the end of the file
    QCOMPARE(::readHexByte(file), INTEL_HEX_NO_BYTE);
    std::fclose(file);
}

void TestHexFields::fillPattern_data()
{
    QTest::addColumn<uint>("pattern");
    QTest::addColumn<int>("patternBytes");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("expected");

    // The pattern is laid down with its highest byte first: 0xFFFFFF00 gives FF FF FF 00, whatever
    // the byte order of the machine.
    QTest::newRow("blank word") << 0xFFFFFF00u << 4 << 8 << QByteArray::fromHex("FFFFFF00FFFFFF00");
    // With fewer than four pattern bytes the low ones are used, so 0x1234 with 2 gives 12 34 and
    // not 00 00.
    QTest::newRow("two bytes") << 0x1234u << 2 << 6 << QByteArray::fromHex("123412341234");
    QTest::newRow("one byte") << 0xABu << 1 << 3 << QByteArray::fromHex("ABABAB");
    // The length need not be a multiple of the pattern: 6 bytes take one whole group, 11 22 33 44,
    // and the first two bytes of the next.
    QTest::newRow("partial last group") << 0x11223344u << 4 << 6 << QByteArray::fromHex("112233441122");
    QTest::newRow("nothing") << 0xFFu << 1 << 0 << QByteArray();
}

void TestHexFields::fillPattern()
{
    QFETCH(uint, pattern);
    QFETCH(int, patternBytes);
    QFETCH(int, length);
    QFETCH(QByteArray, expected);

    // The two extra 5A bytes must survive the call. They also give the zero-length row something
    // to check.
    QByteArray buffer(length + 2, '\x5A');
    QCOMPARE(::fillPattern(reinterpret_cast<unsigned char *>(buffer.data()), static_cast<std::size_t>(length),
                           pattern, patternBytes),
             0);
    QCOMPARE(buffer.left(length), expected);
    QCOMPARE(buffer.mid(length), QByteArray(2, '\x5A'));
}

void TestHexFields::fillPatternWithoutPatternBytes()
{
    QByteArray buffer(4, '\x5A');
    // A pattern of no bytes is refused with 1 instead of the 0 for success, and the buffer stays
    // as it was.
    QCOMPARE(::fillPattern(reinterpret_cast<unsigned char *>(buffer.data()), 4, 0xFFFFFF00u, 0), 1);
    QCOMPARE(buffer, QByteArray(4, '\x5A'));
}

void TestHexFields::readNumberField_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("rest");

    // The end character is consumed with the field, so the next read starts at "next".
    QTest::newRow("decimal") << QByteArray("1234,next") << 1234 << QByteArray("next");
    QTest::newRow("skip run") << QByteArray("   42,next") << 42 << QByteArray("next");
    QTest::newRow("second end character") << QByteArray("7;next") << 7 << QByteArray("next");
    QTest::newRow("hexadecimal") << QByteArray("0x9C00,") << 0x9C00 << QByteArray();
    QTest::newRow("hexadecimal lower case") << QByteArray("0xff;") << 0xFF << QByteArray();
    QTest::newRow("0x without digits") << QByteArray("0x,") << 0 << QByteArray();
    // An empty field reads as 0, so a caller cannot tell it from a written 0.
    QTest::newRow("empty field") << QByteArray(",next") << 0 << QByteArray("next");
    QTest::newRow("end of file") << QByteArray("  ") << 0 << QByteArray();
    QTest::newRow("up to the end of the file") << QByteArray("815") << 815 << QByteArray();
    QTest::newRow("nine characters") << QByteArray("123456789,") << 123456789 << QByteArray();
    // The limit is on characters, not on value: 1234567890 would still fit a 32-bit int. Ten
    // characters are consumed and the comma stays in the stream, unlike after a bad digit.
    QTest::newRow("ten characters") << QByteArray("1234567890,") << -1 << QByteArray(",");
    // The field is read through its comma although the digit is bad, so nothing of it is left for
    // the next read.
    QTest::newRow("bad decimal digit") << QByteArray("12a,") << -1 << QByteArray();
    QTest::newRow("bad hexadecimal digit") << QByteArray("0x1G,") << -1 << QByteArray();
    // Signs are refused, which leaves -1 free to mean failure.
    QTest::newRow("sign") << QByteArray("-5,") << -1 << QByteArray();
}

void TestHexFields::readNumberField()
{
    QFETCH(QByteArray, text);
    QFETCH(int, number);
    QFETCH(QByteArray, rest);

    FILE *file = streamOf(text);
    // The blank is the character skipped before the field; the comma and semicolon both end it.
    QCOMPARE(::readNumberField(file, ' ', ',', ';'), number);
    QByteArray remaining;
    // An int is needed here: in a char, a byte of 0xFF could be taken for EOF.
    for (int character = std::fgetc(file); character != EOF; character = std::fgetc(file))
        remaining.append(static_cast<char>(character));
    QCOMPARE(remaining, rest);
    std::fclose(file);
}

void TestHexFields::readNumberFieldToUsesOneEndCharacter()
{
    // Up to the bar the field is "12;34", and the semicolon then fails as a digit.
    FILE *file = streamOf("__12;34|56");
    QCOMPARE(readNumberFieldTo(file, '_', '|'), -1); // ';' is no end character here
    std::fclose(file);
    file = streamOf("__1234|56");
    QCOMPARE(readNumberFieldTo(file, '_', '|'), 1234);
    // Continues on the same stream right behind the bar, and the end of the file closes this
    // second field.
    QCOMPARE(readNumberFieldTo(file, '_', '|'), 56);
    std::fclose(file);
}

void TestHexFields::readTextField_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("rest");

    // Leading blanks are skipped, but the one between the words belongs to the text.
    QTest::newRow("to the end character") << QByteArray("  hello world|rest") << 20 << QByteArray("hello world")
                                          << QByteArray("rest");
    QTest::newRow("to the end of the file") << QByteArray("abc") << 20 << QByteArray("abc") << QByteArray();
    // The size includes the terminator, so 4 leaves room for "abc", and the rest stays in the
    // stream.
    QTest::newRow("cut at size - 1") << QByteArray("abcdef|") << 4 << QByteArray("abc") << QByteArray("def|");
    // Once three characters fill the buffer, reading stops before the bar is seen. The bar stays,
    // and the next read would meet it first; in the empty row below it is consumed.
    QTest::newRow("exactly size - 1") << QByteArray("abc|x") << 4 << QByteArray("abc") << QByteArray("|x");
    QTest::newRow("empty field") << QByteArray("|x") << 4 << QByteArray() << QByteArray("x");
    // Only the terminator fits, yet one character, the a, is taken from the stream.
    QTest::newRow("size 1") << QByteArray("abc") << 1 << QByteArray() << QByteArray("bc");
}

void TestHexFields::readTextField()
{
    QFETCH(QByteArray, text);
    QFETCH(int, size);
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, rest);

    QByteArray buffer(size + 4, '#');
    FILE *file = streamOf(text);
    QCOMPARE(::readTextField(file, buffer.data(), size, ' ', '|'), 0);
    // Reads up to the first zero byte, so a missing terminator would pull the # filling into the
    // text and fail.
    QCOMPARE(QByteArray(buffer.constData()), field);
    QCOMPARE(buffer.mid(size), QByteArray(4, '#'));
    QByteArray remaining;
    for (int character = std::fgetc(file); character != EOF; character = std::fgetc(file))
        remaining.append(static_cast<char>(character));
    QCOMPARE(remaining, rest);
    std::fclose(file);
}

QTEST_APPLESS_MAIN(TestHexFields)
#include "tst_hexfields.moc"
