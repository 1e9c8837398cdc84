/*
 * Checks reading of Intel HEX text into flash and EEPROM buffers: the addresses data lands at, the
 * end address returned, and the messages printed for bad or out-of-range input. Most tests build
 * their text with record() and linesOf() and pass it to readFile, which runs the reader on a
 * temporary stream and returns buffers, result and captured output together. Two tests call the
 * single-record reader directly, and the last one reads back what the writer produced. Because
 * record() makes most of the input, it is itself compared with literal lines first.
 */
#include "HexTestFiles.h"
#include "hexfile.h"

#include <QtTest>

#include <climits>
#include <vector>

using namespace HexTestFiles;

namespace {

// Sets the upper 16 address bits to 1, so a following record at 0x3800 lands at 0x13800. The
// checksum brings the byte sum to a multiple of 0x100: 02 + 04 + 01 is 07, and 0x100 - 0x07 is F9.
const QByteArray ELA_1 = ":020000040001F9";
const QByteArray EXAMPLE_ROW = ":10380000550208004C009100000069005B000000B8";
const QByteArray END = ":00000001FF";

// Both buffers start as zeros, so a byte the reader left alone can be recognised, provided the
// test data there is not zero.
struct ReadResult
{
    int result = 0;
    QByteArray message;
    std::vector<unsigned char> flash = std::vector<unsigned char>(INTEL_HEX_FLASH_BUFFER_SIZE, 0);
    std::vector<unsigned char> eeprom = std::vector<unsigned char>(INTEL_HEX_EEPROM_BUFFER_SIZE, 0);
    bool eepromUsed = false;
    std::uint32_t highestEepromOffset = 0;

    // Returns a copy. There is no range check, so address plus count must stay within the flash
    // buffer.
    QByteArray flashAt(int address, int count) const
    {
        return QByteArray(reinterpret_cast<const char *>(flash.data()) + address, count);
    }
};

// With the default limits 0 and 0 there is no EEPROM window and data goes to flash.
ReadResult readFile(const QByteArray &text, std::uint32_t eepromLow = 0, std::uint32_t eepromHigh = 0)
{
    ReadResult read;
    FILE *file = streamOf(text);
    // Must exist before the reader runs, since the messages go to standard output, and its text is
    // fetched before the function returns.
    StdoutCapture capture;
    read.result = readIntelHexFile(read.flash.data(), read.eeprom.data(), file, &read.eepromUsed,
                                   &read.highestEepromOffset, eepromLow, eepromHigh);
    read.message = capture.text();
    std::fclose(file);
    return read;
}

// Values wrap after 0xFF because just the low byte is kept, so longer runs repeat every 256 bytes.
QByteArray bytesFrom(int first, int count)
{
    QByteArray bytes;
    for (int index = 0; index < count; ++index)
        bytes.append(static_cast<char>(first + index));
    return bytes;
}

} // namespace

class TestHexReader : public QObject
{
    Q_OBJECT

private slots:
    void recordHelperMatchesTheExampleLines();
    void readsFiles_data();
    void readsFiles();
    void rejectsBadInput_data();
    void rejectsBadInput();
    void eepromWindow();
    void eepromRangeExceeded();
    void readsA255ByteRecordInFull();
    void tellsZeroLengthRecordFromFailure();
    void recordReaderReportsChecksumWithAddress();
    void readsBackWhatTheWriterWrote();
};

void TestHexReader::recordHelperMatchesTheExampleLines()
{
    QCOMPARE(record(0, 4, QByteArray::fromHex("0001")), ELA_1);
    QCOMPARE(record(0x3800, 0, QByteArray::fromHex("550208004C009100000069005B000000")), EXAMPLE_ROW);
    QCOMPARE(record(0, 1, QByteArray()), END);
}

void TestHexReader::readsFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray example = QByteArray::fromHex("550208004C009100000069005B000000");
    // The result is the address just behind the data: 0x13800 plus 16 bytes is 0x13810.
    QTest::newRow("profile file, CR LF") << linesOf({ELA_1, EXAMPLE_ROW, END}) << 0x13810 << QByteArray() << 0x13800
                                         << example;
    QTest::newRow("lower case, LF only") << (ELA_1 + "\n" + EXAMPLE_ROW.toLower() + "\n" + END + "\n") << 0x13810
                                         << QByteArray() << 0x13800 << example;
    // They stand between the address record and the data to show that the upper address survives
    // them. Applied as a segment, the type 02 value 0x1000 would move addresses by 0x10000.
    QTest::newRow("types 02, 03 and 05 are ignored")
        << linesOf({ELA_1, record(0, 2, QByteArray::fromHex("1000")), record(0, 3, QByteArray::fromHex("00001234")),
                    EXAMPLE_ROW, record(0, 5, QByteArray::fromHex("00001234")), END})
        << 0x13810 << QByteArray() << 0x13800 << example;
    QTest::newRow("no address record: upper address 0")
        << linesOf({record(0x0100, 0, "\x01\x02\x03"), END}) << 0x103 << QByteArray() << 0x100
        << QByteArray("\x01\x02\x03");
    QTest::newRow("end record stops reading")
        << linesOf({ELA_1, EXAMPLE_ROW, END, "garbage"}) << 0x13810 << QByteArray() << 0x13800 << example;
    // Rejected input gives 0 as well; the empty message is what marks this file as accepted.
    QTest::newRow("end record alone") << linesOf({END}) << 0 << QByteArray() << 0 << QByteArray(4, '\0');

    // Data outside the flash buffer is dropped with a message; the rest of the file is still read.
    const QByteArray range("FLASH data range exceeded, 30000");
    // The dropped byte still counts for the result, 0x30001. The last two bytes inside the buffer
    // are checked to be untouched.
    QTest::newRow("a byte at 0x30000")
        << linesOf({record(0, 4, QByteArray::fromHex("0003")), record(0, 0, "\x11"), END}) << 0x30001 << range
        << 0x2FFFE << QByteArray(2, '\0');
    // Bytes 11 and 22 fill 0x2FFFE and 0x2FFFF, while 33 and 44 are dropped with one message,
    // naming the first address outside.
    QTest::newRow("a record across the end keeps its first bytes")
        << linesOf({record(0, 4, QByteArray::fromHex("0002")), record(0xFFFE, 0, "\x11\x22\x33\x44"), END})
        << 0x30002 << range << 0x2FFFE << QByteArray("\x11\x22");
    // The first byte is at 0xFFFFFFFF; 32-bit arithmetic would put the second at 0, where the
    // zeros are checked. The end address does not fit an int and is reported as INT_MAX.
    QTest::newRow("the top of the address space does not wrap to 0")
        << linesOf({record(0, 4, QByteArray::fromHex("FFFF")), record(0xFFFF, 0, "\x11\x22"), END}) << INT_MAX
        << QByteArray("FLASH data range exceeded, ffffffff") << 0 << QByteArray(4, '\0');
    // The second record ends at 0x30000, below the 0x30001 already reached, so the result is the
    // highest end and not the last one.
    QTest::newRow("the rest of the file is still read")
        << linesOf({record(0, 4, QByteArray::fromHex("0003")), record(0, 0, "\x11"),
                    record(0, 4, QByteArray::fromHex("0002")), record(0xFFFE, 0, "\x55\x66"), END})
        << 0x30001 << range << 0x2FFFE << QByteArray("\x55\x66");
}

void TestHexReader::readsFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    QFETCH(QByteArray, message);
    QFETCH(int, address);
    QFETCH(QByteArray, bytes);

    const ReadResult read = readFile(text);
    QCOMPARE(read.result, result);
    QCOMPARE(read.message, message);
    QCOMPARE(read.flashAt(address, bytes.size()), bytes);
    QVERIFY(!read.eepromUsed);
}

void TestHexReader::rejectsBadInput_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("message");

    QByteArray badFirstChecksum = ELA_1;
    badFirstChecksum.replace("F9", "F8");
    QByteArray badChecksum = EXAMPLE_ROW;
    badChecksum.replace("B8", "B9");
    QByteArray badDigit = EXAMPLE_ROW;
    // Index 12 is the low digit of the second data byte: a colon, eight header digits and two
    // digits for the first byte come before it.
    badDigit[12] = 'G';

    // A failure at the very first record gives this message, even though the stream was open.
    // After one good record, the failing rows below end with the question about the end of file
    // instead.
    QTest::newRow("empty file") << QByteArray() << QByteArray("Failed to open file!");
    QTest::newRow("no record at all") << QByteArray("just text\r\n") << QByteArray("Failed to open file!");
    // The message shows the sum of the bytes before the checksum, 7, and then the checksum found,
    // f8. It does not show the checksum that would have been right, f9.
    QTest::newRow("bad checksum in the first record")
        << linesOf({badFirstChecksum, EXAMPLE_ROW, END})
        << QByteArray("input file checksum 7 != f8 on line with address 0\nFailed to open file!");
    QTest::newRow("bad checksum")
        << linesOf({ELA_1, badChecksum, END})
        << QByteArray("input file checksum 48 != b9 on line with address 3800\n\nNo end of file reached?");
    QTest::newRow("bad hexadecimal digit") << linesOf({ELA_1, badDigit, END})
                                           << QByteArray("\nNo end of file reached?");
    // The header promises 16 data bytes, but the line ends after five and a half.
    QTest::newRow("cut-off record") << linesOf({ELA_1, EXAMPLE_ROW.left(20)}) << QByteArray("\nNo end of file reached?");
    QTest::newRow("missing end record") << linesOf({ELA_1, EXAMPLE_ROW}) << QByteArray("\nNo end of file reached?");
    // An address record must carry exactly two bytes; one and three are both refused, and the
    // whole read fails with 0.
    QTest::newRow("address record of one byte")
        << linesOf({record(0, 4, "\x01"), EXAMPLE_ROW, END})
        << QByteArray("\nExtended linear address record of 1 bytes on line with address 0");
    QTest::newRow("address record of three bytes")
        << linesOf({ELA_1, record(0, 4, QByteArray::fromHex("000100")), EXAMPLE_ROW, END})
        << QByteArray("\nExtended linear address record of 3 bytes on line with address 0");
}

void TestHexReader::rejectsBadInput()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, message);

    const ReadResult read = readFile(text);
    QCOMPARE(read.result, 0);
    QCOMPARE(read.message, message);
}

void TestHexReader::eepromWindow()
{
    // The first record fills the start of the window 0x100 to 0x200, while 0x50 lies below it and
    // belongs to flash.
    const QByteArray text = linesOf({record(0x0100, 0, bytesFrom(1, 16)), record(0x0050, 0, "\x77"), END});
    const ReadResult read = readFile(text, 0x100, 0x200);
    QCOMPARE(read.message, QByteArray());
    QVERIFY(read.eepromUsed);
    // Offsets count from the low end of the window: the last byte, at 0x10F, is offset 15.
    QCOMPARE(read.highestEepromOffset, 15u);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(read.eeprom.data()), 16), bytesFrom(1, 16));
    QCOMPARE(read.flashAt(0x100, 16), QByteArray(16, '\0'));
    QCOMPARE(read.flashAt(0x50, 1), QByteArray("\x77"));
    // Only flash data counts for the end address; the first record's end is the start value.
    QCOMPARE(read.result, 0x110);
}

void TestHexReader::eepromRangeExceeded()
{
    // The window is wider than the EEPROM buffer, so it is the buffer that sets the limit: 0xFFF
    // is its last byte and 0x1000 is already outside.
    const QByteArray text = linesOf({record(0x0FFF, 0, "\x01\x02\x03"), END});
    const ReadResult read = readFile(text, 0, 0x2000);
    QCOMPARE(read.message, QByteArray("\nEEPROM data range exceeded, 1000, lowaddress == fff"));
    // The offset includes the first byte that did not fit, but the third byte, at 0x1001, no
    // longer raises it.
    QCOMPARE(read.highestEepromOffset, 0x1000u);
    QCOMPARE(read.eeprom.at(0xFFF), static_cast<unsigned char>(1));
    QVERIFY(read.eepromUsed);
}

void TestHexReader::readsA255ByteRecordInFull()
{
    // 255 is the most a one-byte length can state. The values run from 255 down to 1 without a
    // zero, so the zero expected behind them proves that nothing more was written.
    QByteArray data;
    for (int index = 0; index < 255; ++index)
        data.append(static_cast<char>(255 - index));
    const ReadResult read = readFile(linesOf({ELA_1, record(0x3800, 0, data), END}));
    QCOMPARE(read.message, QByteArray());
    QCOMPARE(read.result, 0x13800 + 255);
    QCOMPARE(read.flashAt(0x13800, 256), data + '\0');
}

void TestHexReader::tellsZeroLengthRecordFromFailure()
{
    unsigned char data[INTEL_HEX_MAX_RECORD_DATA];
    // Starts at 99 so that the checks below prove the call stored both values.
    unsigned int address = 99;
    unsigned int type = 99;
    FILE *file = streamOf(linesOf({record(0x1234, 0, QByteArray()), "garbage"}));
    // A record without data returns 0 and still delivers its address and type; failure needs a
    // separate value so that the two are not confused.
    QCOMPARE(readIntelHexRecord(data, &address, &type, file), 0);
    QCOMPARE(address, 0x1234u);
    QCOMPARE(type, 0u);
    QCOMPARE(readIntelHexRecord(data, &address, &type, file), INTEL_HEX_RECORD_FAILED);
    std::fclose(file);

    // Inside a file such a record does not end the reading, and it leaves the end address at
    // 0x13810.
    const ReadResult read = readFile(linesOf({ELA_1, EXAMPLE_ROW, record(0x3810, 0, QByteArray()), END}));
    QCOMPARE(read.message, QByteArray());
    QCOMPARE(read.result, 0x13810);
}

void TestHexReader::recordReaderReportsChecksumWithAddress()
{
    unsigned char data[INTEL_HEX_MAX_RECORD_DATA];
    unsigned int address = 0;
    unsigned int type = 0;
    // The bytes 03, 12, 34, 00, 01, 02 and 03 add up to 4F, so the 00 at the end cannot be the
    // right checksum.
    FILE *file = streamOf(":0312340001020300\r\n");
    StdoutCapture capture;
    QCOMPARE(readIntelHexRecord(data, &address, &type, file), INTEL_HEX_RECORD_FAILED);
    QCOMPARE(capture.text(), QByteArray("input file checksum 4f != 0 on line with address 1234\n"));
    std::fclose(file);
}

void TestHexReader::readsBackWhatTheWriterWrote()
{
    // From 0x1FC00, 2048 bytes reach 0x20400 and so cross 0x20000 halfway. The round trip works
    // only if the upper address changes from 1 to 2 after 1024 bytes.
    const QByteArray image = bytesFrom(9, 2048);
    FILE *file = std::tmpfile();
    QCOMPARE(writeIntelHexRecords(reinterpret_cast<const unsigned char *>(image.constData()), 2048, file, 0xFFFFFF00u,
                                  4, 256, 16, 0x1FC00),
             0);
    // Without the end record the reader would reject the text as having no end of file.
    writeIntelHexEndRecord(file);
    // The text is copied out before the stream is closed, because a temporary file is gone after
    // that.
    const ReadResult read = readFile(contentsOf(file));
    std::fclose(file);
    QCOMPARE(read.message, QByteArray());
    QCOMPARE(read.result, 0x1FC00 + 2048);
    QCOMPARE(read.flashAt(0x1FC00, 2048), image);
}

QTEST_APPLESS_MAIN(TestHexReader)
#include "tst_hexreader.moc"
