/*
 * Checks the text of the Intel HEX writer line by line, for the variant that writes to a FILE and
 * the one that appends to a std::string. writtenLines() writes to a temporary file and returns
 * lines that still end in CR; shapeOf() reduces them to kinds and addresses, and dataRecordsFor()
 * builds the same form for the expected side. Apart from the refused record sizes, the tests use
 * rows of 256 bytes in records of 16, so each written row gives sixteen data lines.
 */
#include "HexTestFiles.h"
#include "hexfile.h"

#include <QtTest>

using namespace HexTestFiles;

namespace {

constexpr std::uint32_t BLANK_WORD = 0xFFFFFF00;
// The upper half, 0x0001, appears in the address record and the lower half, 0x3800, in the data
// records.
constexpr std::uint32_t IMAGE_START = 0x13800;

// The blank words FF FF FF 00 over `length` bytes.
QByteArray blankBytes(int length)
{
    QByteArray bytes(length, '\0');
    fillPattern(reinterpret_cast<unsigned char *>(bytes.data()), static_cast<std::size_t>(length), BLANK_WORD, 4);
    return bytes;
}

// Non-blank bytes that differ from row to row.
QByteArray dataBytes(int length)
{
    // The values step by 7 modulo 256 and repeat after 256 bytes, so the sixteen records within a
    // row differ from one another: the first begins with 0x03, the second with 0x73.
    QByteArray bytes;
    for (int index = 0; index < length; ++index)
        bytes.append(static_cast<char>(index * 7 + 3));
    return bytes;
}

QList<QByteArray> writtenLines(const QByteArray &data, std::uint32_t start, int *result = nullptr)
{
    FILE *file = std::tmpfile();
    const int written = writeIntelHexRecords(reinterpret_cast<const unsigned char *>(data.constData()),
                                             static_cast<std::size_t>(data.size()), file, BLANK_WORD, 4, 256, 16,
                                             start);
    if (result)
        *result = written;
    // The text has to be read before fclose, which deletes a file made by tmpfile.
    const QByteArray text = contentsOf(file);
    std::fclose(file);
    QList<QByteArray> lines = text.split('\n');
    // The text ends in LF, so split() leaves an empty last element; empty text gives just that one
    // element and so an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The record kind and address of each line: full text for address records,
// ":10AAAA00" for data records.
QList<QByteArray> shapeOf(const QList<QByteArray> &lines)
{
    QList<QByteArray> shape;
    for (QByteArray line : lines) {
        line.chop(1); // CR
        // Nine characters cover the colon, two digits of length, four of address and two of type.
        shape.append(line.startsWith(":02000004") ? line : line.left(9));
    }
    return shape;
}

QList<QByteArray> dataRecordsFor(unsigned int firstAddress, int count)
{
    QList<QByteArray> shape;
    // The address is not wrapped at 0x10000, so a range that crosses 64 KiB needs two calls with
    // an address record between them.
    for (int index = 0; index < count; ++index)
        shape.append(":10" + QByteArray::number(firstAddress + 16 * index, 16).toUpper().rightJustified(4, '0') + "00");
    return shape;
}

} // namespace

class TestHexWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesTheProfileFileExample();
    void everyLineIsAValidRecord();
    void rowsAndAddressRecords_data();
    void rowsAndAddressRecords();
    void lastRowCarriesBlankWordsAfterTheData();
    void refusesRecordSizesItCannotWrite();
    void endRecord();
};

void TestHexWriter::writesTheProfileFileExample()
{
    const QByteArray image = QByteArray::fromHex("550208004C009100000069005B000000");
    const QList<QByteArray> lines = writtenLines(image, IMAGE_START);

    // The 16 image bytes are padded to one row of 256: one address record and sixteen data
    // records.
    QCOMPARE(lines.size(), 17);
    // The bytes 02, 00, 00, 04, 00 and 01 add up to 7, and 0x100 - 7 gives the checksum F9.
    QCOMPARE(lines.at(0), QByteArray(":020000040001F9\r"));
    QCOMPARE(lines.at(1), QByteArray(":10380000550208004C009100000069005B000000B8\r"));
    QCOMPARE(lines.at(2), QByteArray(":10381000FFFFFF00FFFFFF00FFFFFF00FFFFFF00B4\r"));
    for (int index = 3; index < 16; ++index) {
        const QByteArray address = QByteArray::number(0x3800 + 16 * (index - 1), 16).toUpper();
        QVERIFY(lines.at(index).startsWith(":10" + address + "00FFFFFF00FFFFFF00FFFFFF00FFFFFF00"));
    }
    QCOMPARE(lines.at(16), QByteArray(":1038F000FFFFFF00FFFFFF00FFFFFF00FFFFFF00D4\r"));
}

void TestHexWriter::everyLineIsAValidRecord()
{
    // Three rows from 0x1FF00 reach past 0x20000, so the lines checked include address records for
    // both upper halves.
    const QList<QByteArray> lines = writtenLines(dataBytes(700), 0x1FF00);
    QVERIFY(!lines.isEmpty());
    for (QByteArray line : lines) {
        QVERIFY2(line.endsWith('\r'), line.constData());
        line.chop(1);
        QVERIFY(line.startsWith(':'));
        const QByteArray digits = line.mid(1);
        QCOMPARE(digits, digits.toUpper());
        const QByteArray bytes = QByteArray::fromHex(digits);
        // fromHex() skips characters that are not hex digits, so a stray one shows up here as a
        // shorter array.
        QCOMPARE(bytes.size() * 2, digits.size());
        // The first byte counts the data alone; the count itself, two address bytes, the type and
        // the checksum make the other five.
        QCOMPARE(bytes.size(), static_cast<unsigned char>(bytes.at(0)) + 5);
        unsigned int sum = 0;
        for (char byte : bytes)
            sum += static_cast<unsigned char>(byte);
        // The checksum is the two's complement of the other bytes, so a whole record adds up to 0
        // modulo 256.
        QCOMPARE(sum % 256, 0u);
    }
}

void TestHexWriter::rowsAndAddressRecords_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<uint>("start");
    QTest::addColumn<QList<QByteArray>>("expected");

    // The address record for the start is written even when no data follows.
    QTest::newRow("empty image") << QByteArray() << uint(IMAGE_START)
                                 << QList<QByteArray>{":020000040001F9"};
    QTest::newRow("exactly 2048 bytes: rows 0 to 7")
        << dataBytes(2048) << uint(IMAGE_START)
        << (QList<QByteArray>{":020000040001F9"} + dataRecordsFor(0x3800, 128));
    QTest::newRow("300 bytes: two rows")
        << dataBytes(300) << uint(IMAGE_START)
        << (QList<QByteArray>{":020000040001F9"} + dataRecordsFor(0x3800, 32));
    // The skipped row still takes up its addresses: 0x3800 + 2 * 256 puts the third row at 0x3A00.
    QTest::newRow("a blank row inside gives no line")
        << dataBytes(256) + blankBytes(256) + dataBytes(256) << uint(IMAGE_START)
        << (QList<QByteArray>{":020000040001F9"} + dataRecordsFor(0x3800, 16) + dataRecordsFor(0x3A00, 16));
    QTest::newRow("an image of blank words only")
        << blankBytes(1024) << uint(IMAGE_START) << QList<QByteArray>{":020000040001F9"};
    QTest::newRow("new upper address at 0x20000")
        << dataBytes(512) << uint(0x1FF00)
        << (QList<QByteArray>{":020000040001F9"} + dataRecordsFor(0xFF00, 16)
            + QList<QByteArray>{":020000040002F8"} + dataRecordsFor(0x0000, 16));
    // A new upper address is written when a data record needs it, not when the position passes 64
    // KiB.
    QTest::newRow("no address record for a skipped blank row at 0x20000")
        << dataBytes(256) + blankBytes(256) << uint(0x1FF00)
        << (QList<QByteArray>{":020000040001F9"} + dataRecordsFor(0xFF00, 16));
    // 0x1FF80 lies 128 bytes below 0x20000, so the address record falls inside the row, after
    // eight of its sixteen records.
    QTest::newRow("a row across 64 KiB keeps its addresses")
        << dataBytes(256) << uint(0x1FF80)
        << (QList<QByteArray>{":020000040001F9"} + dataRecordsFor(0xFF80, 8)
            + QList<QByteArray>{":020000040002F8"} + dataRecordsFor(0x0000, 8));
}

void TestHexWriter::rowsAndAddressRecords()
{
    QFETCH(QByteArray, image);
    QFETCH(uint, start);
    QFETCH(QList<QByteArray>, expected);

    // Starts at a value other than the expected 0, so a result that was not set would be noticed.
    int result = -1;
    const QList<QByteArray> lines = writtenLines(image, start, &result);
    QCOMPARE(shapeOf(lines), expected);
    QCOMPARE(result, 0);

    // In memory: the same text, after what the string held.
    std::string text = "kept\r\n";
    QCOMPARE(formatIntelHexRecords(reinterpret_cast<const unsigned char *>(image.constData()),
                                   static_cast<std::size_t>(image.size()), &text, BLANK_WORD, 4, 256, 16, start),
             0);
    // The lines kept their CR, so joining them with LF restores the CR LF endings.
    QCOMPARE(QByteArray::fromStdString(text), "kept\r\n" + lines.join('\n') + '\n');
}

void TestHexWriter::lastRowCarriesBlankWordsAfterTheData()
{
    const QByteArray image = dataBytes(300);
    const QList<QByteArray> lines = writtenLines(image, IMAGE_START);
    QByteArray secondRow;
    for (int index = 17; index < 33; ++index)
        secondRow += QByteArray::fromHex(lines.at(index).mid(9, 32));
    QCOMPARE(secondRow, image.mid(256) + blankBytes(212));
}

void TestHexWriter::refusesRecordSizesItCannotWrite()
{
    const QByteArray image = dataBytes(64);
    const auto *data = reinterpret_cast<const unsigned char *>(image.constData());
    // A record of 0 bytes makes no progress, 256 does not fit the one-byte length, and 24 does not
    // divide a row of 256 evenly. Each must be refused before any output, leaving the file empty
    // and the string as it was.
    for (std::size_t recordSize : {std::size_t(0), std::size_t(256), std::size_t(24)}) {
        FILE *file = std::tmpfile();
        QCOMPARE(writeIntelHexRecords(data, 64, file, BLANK_WORD, 4, 256, recordSize, IMAGE_START), -1);
        QVERIFY(contentsOf(file).isEmpty());
        std::fclose(file);
        std::string text = "kept";
        QCOMPARE(formatIntelHexRecords(data, 64, &text, BLANK_WORD, 4, 256, recordSize, IMAGE_START), -1);
        QCOMPARE(text, std::string("kept"));
    }
}

void TestHexWriter::endRecord()
{
    FILE *file = std::tmpfile();
    writeIntelHexEndRecord(file);
    QCOMPARE(contentsOf(file), QByteArray(":00000001FF\r\n"));
    std::fclose(file);
    // The end record must be appended after text already in the string, not replace it.
    std::string text = ":020000040001F9\r\n";
    formatIntelHexEndRecord(&text);
    QCOMPARE(text, std::string(":020000040001F9\r\n:00000001FF\r\n"));
}

QTEST_APPLESS_MAIN(TestHexWriter)
#include "tst_hexwriter.moc"
