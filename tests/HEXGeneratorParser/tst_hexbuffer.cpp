/*
 * Checks how data is packed into image words of three data bytes and a zero pad byte, and how a
 * finished image becomes an Intel HEX file. Table-driven tests describe their input as short text
 * steps, which run() replays on a fresh buffer before the bytes or the running struct sum are
 * compared. File tests write into a temporary directory and compare the text, or the image read
 * back from it. Order matters: bits must fill their byte before whole bytes follow, and the file
 * tests call endStruct() before writing so that the last word is complete.
 */
#include "HEXBuffer.h"
#include "ImageTestFixtures.h"
#include "TestSupport.h"

#include "../IntelHexFile/HexTestFiles.h"

#include <QtTest>

using HEXGeneratorParser::HEXBuffer;

namespace {

// Runs steps on a buffer: "B<hex>" adds a byte, "1"/"0" a bit, "K<hex>/<n>"
// the n lowest bits of the bytes, "E" ends the struct.
void run(HEXBuffer &buffer, const QStringList &steps)
{
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1Char('B'))) {
            buffer.addBytes(QByteArray::fromHex(step.mid(1).toLatin1()));
        } else if (step == QLatin1String("1") || step == QLatin1String("0")) {
            buffer.addBit(step == QLatin1String("1"));
        } else if (step.startsWith(QLatin1Char('K'))) {
            // Needs the slash: without a second part, at(1) would be out of range.
            const QStringList parts = step.mid(1).split(QLatin1Char('/'));
            buffer.addBits(QByteArray::fromHex(parts.at(0).toLatin1()), parts.at(1).toInt());
        } else if (step == QLatin1String("E")) {
            buffer.endStruct();
        } else {
            // QFAIL returns from this helper alone. The calling test goes on with the steps done
            // so far, but is already recorded as failed.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

QByteArray bytesOf(const HEXBuffer &buffer)
{
    QByteArray bytes;
    // Goes through getByte() on purpose, so that indexed access is checked separately from
    // bytes().
    for (int index = 0; index < buffer.size(); ++index)
        bytes.append(buffer.getByte(index));
    return bytes;
}

QByteArray bits(const char *binary)
{
    // Base 2, first character highest: "00001011" gives 11. Values above 127 become negative where
    // char is signed, but keep their bit pattern.
    return QByteArray(1, static_cast<char>(QByteArray(binary).toInt(nullptr, 2)));
}

// `words` words of varied data, except the 256-byte rows in `blankRows`,
// which hold only blank words.
void fillImage(HEXBuffer &buffer, int words, const QList<int> &blankRows)
{
    for (int word = 0; word < words; ++word) {
        // A word takes four bytes in the image though only three are added here, so a 256-byte row
        // holds 64 words: word 128 is the first of row 2.
        const bool blank = blankRows.contains(word * 4 / 256);
        for (int byte = 0; byte < 3; ++byte)
            buffer.addByte(blank ? '\xFF' : static_cast<char>(word * 7 + byte * 13 + 1));
    }
    // A pad byte is added only when more data or the end of the struct follows, so the last word
    // still lacks its own here.
    buffer.endStruct();
}

} // namespace

class TestHexBuffer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a test once for each row that the slot of the same name plus _data supplies.
    void packsBytesAndBits_data();
    void packsBytesAndBits();
    void sumBytesStruct_data();
    void sumBytesStruct();
    void wholeByteAfterUnfinishedBitsIsFatal();
    void getByteOutsideTheImageIsFatal();
    void writesTheExampleHexFile();
    void writtenImageReadsBack();
    void hexTextIsByteForByteTheKnownFile_data();
    void hexTextIsByteForByteTheKnownFile();
    void unwritableFileIsReported();
    void replacesAnExistingFile();
    void printDumpsEveryByte();
};

void TestHexBuffer::packsBytesAndBits_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty") << QStringList() << QByteArray();
    // The pad comes with the fourth byte, not after the third: 78 C8 0A, then 00 and 14. The final
    // 32 opens a third word, which stays unfinished.
    QTest::newRow("bytes get a pad byte before every fourth")
        << QStringList{"B78", "BC8", "B0A", "B14", "B1E", "B28", "B32"} << QByteArray::fromHex("78C80A00141E280032");
    QTest::newRow("addBytes: empty, [50], [10 20], [70]")
        << QStringList{"B", "B32", "B0A14", "B46"} << QByteArray::fromHex("320A140046");
    // The first bit goes to the lowest position: 1 + 2 + 0 + 8 = 11.
    QTest::newRow("bits 1 1 0 1") << QStringList{"1", "1", "0", "1"} << bits("00001011");
    QTest::newRow("four more 0 bits keep one byte")
        << QStringList{"1", "1", "0", "1", "0", "0", "0", "0"} << bits("00001011");
    QTest::newRow("the next bit opens a second byte")
        << QStringList{"1", "1", "0", "1", "0", "0", "0", "0", "0", "1"} << bits("00001011") + bits("00000010");
    QTest::newRow("1 bit of AA") << QStringList{"KAA/1"} << bits("00000000");
    QTest::newRow("1 and 2 bits of AA") << QStringList{"KAA/1", "KAA/2"} << bits("00000100");
    // AA gives 0, then 0 and 1, filling positions 0 to 2. The low five bits of FE are 0 1 1 1 1
    // from the lowest up and fill positions 3 to 7, which makes F4.
    QTest::newRow("then 5 bits of FE") << QStringList{"KAA/1", "KAA/2", "KFE/5"} << bits("11110100");
    // Twenty bits are 0A, 14 and the low half of CD. The pad falls before that half, because F4,
    // 0A and 14 already fill the word's data bytes.
    QTest::newRow("20 bits after a byte: pad before the last four")
        << QStringList{"KAA/1", "KAA/2", "KFE/5", "K0A14CD/20"} << QByteArray::fromHex("F40A14000D");
    QTest::newRow("3 bits of 02, 5 bits of FF") << QStringList{"K02/3", "KFF/5"} << bits("11111010");
    QTest::newRow("bits and bytes mixed")
        << QStringList{"K02/3", "KFF/5", "BAB", "B10203040", "1"} << QByteArray::fromHex("FAAB10002030400001");
    QTest::newRow("empty array, no bits") << QStringList{"K/0"} << QByteArray();
    // FF supplies eight of the twelve bits and the other four are 0. Four more from an empty array
    // complete the second byte as 00.
    QTest::newRow("bits beyond the array are 0") << QStringList{"KFF/12", "K/4"} << QByteArray::fromHex("FF00");
    QTest::newRow("end after three bytes: pad only") << QStringList{"B102030", "E", "B40"}
                                                     << QByteArray::fromHex("1020300040");
    // Unused data positions are filled with FF, the pad position with 00.
    QTest::newRow("end after one byte: FF FF and pad") << QStringList{"B10", "E", "B20"}
                                                       << QByteArray::fromHex("10FFFF0020");
    QTest::newRow("end after two bytes") << QStringList{"B1020", "E"} << QByteArray::fromHex("1020FF00");
    // An empty buffer gains a whole blank word, unlike one that already ends on a complete word.
    QTest::newRow("end of an empty buffer") << QStringList{"E"} << QByteArray::fromHex("FFFFFF00");
    QTest::newRow("end of a complete word adds nothing") << QStringList{"B102030", "E", "E"}
                                                         << QByteArray::fromHex("10203000");
    QTest::newRow("end after a bit byte") << QStringList{"1", "0", "1", "0", "0", "0", "0", "0", "E"}
                                          << QByteArray::fromHex("05FFFF00");
}

void TestHexBuffer::packsBytesAndBits()
{
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, expected);

    HEXBuffer buffer(50);
    run(buffer, steps);
    // The size counts the bytes added so far, not the 50 given to the constructor.
    QCOMPARE(buffer.size(), expected.size());
    QCOMPARE(bytesOf(buffer), expected);
    QCOMPARE(buffer.bytes(), expected);
}

void TestHexBuffer::sumBytesStruct_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("sum");

    // The unfinished bit byte already counts: 40 + 5 = 45.
    const QStringList first = {"B28", "1", "0", "1"};
    // Five 0 bits complete the byte begun in `first`; without them the whole bytes that follow
    // would be fatal.
    const QStringList second = first + QStringList{"0", "0", "0", "0", "0", "B96", "BC8"};
    QTest::newRow("empty") << QStringList() << 0;
    QTest::newRow("byte 40") << QStringList{"B28"} << 40;
    QTest::newRow("bits 1 0 1") << first << 45;
    QTest::newRow("bytes 150 and 200, the pad adds nothing") << second << 395;
    // The sum restarts at the struct's end, and the FF fill bytes do not leak into it: 33 + 44 +
    // 55 = 132.
    QTest::newRow("a new struct") << second + QStringList{"E", "B212C37"} << 132;
    QTest::newRow("and another") << second + QStringList{"E", "B212C37", "E", "B7BE7"} << 354;
    QTest::newRow("right after its end") << second + QStringList{"E"} << 0;
}

void TestHexBuffer::sumBytesStruct()
{
    QFETCH(QStringList, steps);
    QFETCH(int, sum);

    HEXBuffer buffer(50);
    run(buffer, steps);
    QCOMPARE(buffer.sumBytesStruct(), sum);
}

void TestHexBuffer::wholeByteAfterUnfinishedBitsIsFatal()
{
    HEXBuffer buffer(50);
    // Three bits leave the byte open at position 3, so neither way of adding whole bytes may
    // follow.
    buffer.addBits(QByteArray::fromHex("07"), 3);
    EXPECT_FATAL(buffer.addByte(1), "lastBitAdded==7");
    EXPECT_FATAL(buffer.addBytes(QByteArray::fromHex("0102")), "lastBitAdded==7");
}

void TestHexBuffer::getByteOutsideTheImageIsFatal()
{
    HEXBuffer buffer(50);
    buffer.addByte(1);
    // One byte is stored, so index 1 is the first one past the end.
    EXPECT_FATAL(buffer.getByte(1), "index >= 0 && index < imageBytes.size()");
    EXPECT_FATAL(buffer.getByte(-1), "index >= 0 && index < imageBytes.size()");
}

void TestHexBuffer::writesTheExampleHexFile()
{
    HEXBuffer buffer(2048);
    buffer.addBytes(QByteArray::fromHex("0802"));
    buffer.addBits(QByteArray::fromHex("05"), 4);
    buffer.addBits(QByteArray::fromHex("05"), 4);
    buffer.addBytes(QByteArray::fromHex("91004C6900000000"));
    buffer.addByte(static_cast<char>(0x5B));
    buffer.endStruct();
    // The two 4-bit fives share the byte 55. The text's zeros run across two pads, and endStruct()
    // adds the pad behind 5B.
    QCOMPARE(buffer.bytes(), QByteArray::fromHex("08025500" "91004C00" "69000000" "00005B00"));

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("fs_to_write.hex"));
    QString error;
    // The start address counts 16-bit words: 0x9C00 * 2 = 0x13800 in bytes. That gives the upper
    // half 0001 in the first record and 3800 in the first data record.
    QVERIFY(buffer.writeHEXFile(path, 0x9C00, &error));
    QVERIFY(error.isEmpty());

    // In the file the three data bytes of a word are reversed and the pad stays last: 08 02 55 00
    // becomes 55 02 08 00.
    QList<QByteArray> lines = {":020000040001F9", ":10380000550208004C009100000069005B000000B8",
                               ":10381000FFFFFF00FFFFFF00FFFFFF00FFFFFF00B4"};
    // The 16-byte image is filled up with blank words to a 256-byte row, so records run on to
    // 0x38F0.
    for (int address = 0x3820; address <= 0x38E0; address += 0x10) {
        const QByteArray data = QByteArray::fromHex("FFFFFF00FFFFFF00FFFFFF00FFFFFF00");
        lines.append(HexTestFiles::record(static_cast<unsigned>(address), 0, data));
    }
    lines.append(":1038F000FFFFFF00FFFFFF00FFFFFF00FFFFFF00D4");
    lines.append(":00000001FF");
    QCOMPARE(lines.size(), 18);
    QCOMPARE(ImageTestFixtures::fileContents(path), HexTestFiles::linesOf(lines));
}

void TestHexBuffer::writtenImageReadsBack()
{
    HEXBuffer buffer(2048);
    // 1536 data bytes make 512 words, so with pads the image is exactly 2048 bytes. No row is
    // blank, so none is left out of the file.
    for (int index = 0; index < 1536; ++index)
        buffer.addByte(static_cast<char>(index * 5 + 1));
    buffer.endStruct();
    QCOMPARE(buffer.size(), 2048);

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("full.hex"));
    QVERIFY(buffer.writeHEXFile(path, 0x9C00));
    QCOMPARE(ImageTestFixtures::imageOfHexFile(path, 0x9C00, 2048), buffer.bytes());
    const QByteArray text = ImageTestFixtures::fileContents(path);
    // One address record, 2048 / 16 = 128 data records and the end record.
    QCOMPARE(text.count('\n'), 1 + 128 + 1);
    QVERIFY(text.contains("\r\n:103FF000"));
    QVERIFY(!text.contains(":10400000"));
}

// Files the charger and the flasher have always been given for these images:
// blank rows left out, a short last row, a start that crosses 64 KiB.
void TestHexBuffer::hexTextIsByteForByteTheKnownFile_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<QList<int>>("blankRows");
    QTest::addColumn<int>("startWordAddress");
    QTest::addColumn<QString>("knownFile");
    // 475 words are 1900 bytes: seven full rows and 108 bytes of an eighth.
    QTest::newRow("blank rows, short last row") << 475 << QList<int>{0, 2, 5} << 0x9C00 << "blank_rows.hex";
    // Word address 0x7F80 is byte address 0xFF00, so the second row starts exactly at 64 KiB.
    QTest::newRow("full image across 64 KiB") << 512 << QList<int>{3} << 0x7F80 << "across_64k.hex";
}

void TestHexBuffer::hexTextIsByteForByteTheKnownFile()
{
    QFETCH(int, words);
    QFETCH(QList<int>, blankRows);
    QFETCH(int, startWordAddress);
    QFETCH(QString, knownFile);
    HEXBuffer buffer(2048);
    fillImage(buffer, words, blankRows);

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("fs_to_write.hex"));
    QVERIFY(buffer.writeHEXFile(path, startWordAddress));
    const QByteArray known = ImageTestFixtures::fileContents(ImageTestFixtures::fixturePath(knownFile));
    // Two empty results would compare equal and hide a fixture that was not read.
    QVERIFY(!known.isEmpty());
    QCOMPARE(ImageTestFixtures::fileContents(path), known);
}

void TestHexBuffer::unwritableFileIsReported()
{
    HEXBuffer buffer(50);
    buffer.addByte(1);
    buffer.endStruct();
    QTemporaryDir directory;
    // The subfolder is never created, so the file cannot be opened for writing.
    const QString path = directory.filePath(QStringLiteral("missing/fs_to_write.hex"));
    QString error;
    QVERIFY(!buffer.writeHEXFile(path, 0x9C00, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

void TestHexBuffer::replacesAnExistingFile()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("fs_to_write.hex"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Longer than the new text, so leftovers would show if the file were overwritten without being
    // cut.
    old.write(QByteArray(5000, 'x'));
    // Closing flushes the old bytes; otherwise some might still be buffered while the new file is
    // written.
    old.close();

    HEXBuffer buffer(50);
    buffer.addByte(1);
    buffer.endStruct();
    QVERIFY(buffer.writeHEXFile(path, 0x9C00));
    const QByteArray text = ImageTestFixtures::fileContents(path);
    QVERIFY(text.startsWith(":020000040001F9\r\n:10380000FFFF0100"));
    QVERIFY(text.endsWith(":00000001FF\r\n"));
    QVERIFY(!text.contains('x'));
}

void TestHexBuffer::printDumpsEveryByte()
{
    HEXBuffer buffer(50);
    buffer.addBytes(QByteArray::fromHex("08FF"));
    // The capture has to exist before print() runs. FF must come out as two digits, without sign
    // extension, and a space follows the last byte too.
    StdoutCapture capture;
    buffer.print();
    QCOMPARE(capture.text(), QByteArray("0x08 0xff \n"));
}

// No test here needs a GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestHexBuffer)
#include "tst_hexbuffer.moc"
