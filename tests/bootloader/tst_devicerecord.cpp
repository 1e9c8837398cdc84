/*
 * Feeds tab-separated device records to readDeviceRecord and checks the result code, the fields
 * and the printed message. chargerColumns() and eepromColumns() supply valid values keyed by
 * column number, and a test replaces single columns before recordLine() joins them behind the key.
 * readFrom() then passes the text through a temporary file, because the reader takes a C stream.
 * Since the starting values form a valid record, a refusal can be traced to the column that was
 * changed.
 */
#include "DeviceRecord.h"
#include "StdoutCapture.h"

#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Columns = QMap<int, QByteArray>;

// Columns 2 to 23 of a record for a charger without EEPROM.
Columns chargerColumns()
{
    const QList<QByteArray> values = {"0", "Brenmora", "0x18000", "0", "0", "0x400", "512", "256", "4", "2", "0",
                                      "0xFFFFFF", "3", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
    Columns columns;
    // Column 1 is the key, so the value at index 0 becomes column 2 and "0x18000" at index 2
    // becomes column 4.
    for (int i = 0; i < values.size(); ++i)
        columns.insert(i + 2, values.at(i));
    return columns;
}

// The same with an EEPROM of 4096 bytes.
Columns eepromColumns()
{
    Columns columns = chargerColumns();
    // Assigning to a column that is already there replaces its value, so the record keeps its 22
    // values. Column 20 stays "0".
    columns[15] = "0x7FF000";
    columns[16] = "0x7FFFFF";
    columns[17] = "2";
    columns[18] = "2";
    columns[19] = "32";
    columns[21] = "0xFFFF";
    columns[22] = "2";
    columns[23] = "4096";
    return columns;
}

QByteArray recordLine(const QByteArray &key, const Columns &columns, const QByteArray &lineEnd = "\r\n")
{
    QByteArray line = key;
    // QMap iterates in ascending key order, which puts the values in column order: "BRENMORA",
    // tab, "0", tab, "Brenmora" and so on. A missing number would not leave an empty column but
    // move the later ones to the left, so tests replace columns and do not remove them.
    for (const QByteArray &value : columns)
        line += '\t' + value;
    return line + lineEnd;
}

struct ReadRecord
{
    // Stays -1 if the temporary file could not be written or opened, which means that the reader
    // was not run.
    int result = -1;
    DeviceRecord record;
    QByteArray printed;
};

ReadRecord readFrom(const QByteArray &contents, const char *key = "BRENMORA")
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("device.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return {};
    // Closing writes out what QFile still buffers, so the stream opened below sees the whole
    // record.
    file.close();
    ReadRecord read;
    // Binary mode hands the line ends to the reader unchanged, which the rows for CR LF and LF
    // rely on.
    FILE *stream = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!stream)
        return read;
    StdoutCapture capture;
    read.result = readDeviceRecord(key, stream, &read.record);
    read.printed = capture.text();
    std::fclose(stream);
    return read;
}

} // namespace

class TestDeviceRecord : public QObject
{
    Q_OBJECT

private slots:
    void everyColumnGoesToItsMember();
    void recordWithoutEepromIgnoresTheEepromColumns();
    void keyIsFoundAnywhere_data();
    void keyIsFoundAnywhere();
    void missingKeyIsReported();
    void longNameIsCutAndTheColumnsStayInPlace();
    void unusableSizesAreRefused_data();
    void unusableSizesAreRefused();
};

void TestDeviceRecord::everyColumnGoesToItsMember()
{
    Columns columns = eepromColumns();
    // Mixed upper and lower case digits must be read as one hex number, 0x1A2B.
    columns[4] = "0x1a2B";
    const ReadRecord read = readFrom(recordLine("BRENMORA", columns));
    // The cast gives both sides the type int, as QCOMPARE compares values of one type.
    QCOMPARE(read.result, int(DEVICE_RECORD_VALID));
    const DeviceRecord &record = read.record;
    QCOMPARE(QByteArray(record.name), QByteArray("Brenmora"));
    QCOMPARE(record.eraseEnd, 0x1A2B);
    QCOMPARE(record.eraseStart, 0x400);
    QCOMPARE(record.erasePageSize, 512);
    QCOMPARE(record.flashRowSize, 256);
    QCOMPARE(record.flashWordSize, 4);
    QCOMPARE(record.flashAddressSize, 2);
    QCOMPARE(record.flashFillerValue, 0xFFFFFF);
    QCOMPARE(record.flashFillerSize, 3);
    QCOMPARE(record.eepromStart, 0x7FF000);
    QCOMPARE(record.eepromEnd, 0x7FFFFF);
    QCOMPARE(record.eepromWordSize, 2);
    QCOMPARE(record.eepromAddressSize, 2);
    QCOMPARE(record.eepromRowSize, 32);
    QCOMPARE(record.eepromFillerValue, 0xFFFF);
    QCOMPARE(record.eepromFillerSize, 2);
    QCOMPARE(record.eepromMaxSize, 4096);
    // An erase page size of 512 spans 256 addresses, half its number.
    QCOMPARE(erasePageSpan(record), 256);
    QCOMPARE(read.printed, QByteArray());
}

void TestDeviceRecord::recordWithoutEepromIgnoresTheEepromColumns()
{
    // Starts from the EEPROM values, so columns 16, 18, 21 and 22 stay filled. With both start
    // address (15) and size (23) at 0 the charger counts as having no EEPROM, and the zero word
    // and row sizes in 17 and 19 are accepted. If just one of 15 and 23 is 0, the record is
    // refused, as unusableSizesAreRefused shows.
    Columns columns = eepromColumns();
    columns[15] = "0";
    columns[23] = "0";
    columns[17] = "0";
    columns[19] = "0";
    QCOMPARE(readFrom(recordLine("BRENMORA", columns)).result, int(DEVICE_RECORD_VALID));
}

void TestDeviceRecord::keyIsFoundAnywhere_data()
{
    QTest::addColumn<QByteArray>("contents");
    const QByteArray record = recordLine("BRENMORA", chargerColumns());
    QTest::newRow("first line") << record;
    QTest::newRow("after another record") << recordLine("OTHER", eepromColumns()) + record;
    // mid(8) drops the eight letters of the key and keeps the rest from the first tab on. The
    // search must recover from "BRENMOR " and, in "BBRENMORA", begin again at the second B after
    // the first one failed to match.
    QTest::newRow("after a partial match") << "BRENMOR BBRENMORA" + record.mid(8);
    QTest::newRow("line ends in LF") << recordLine("BRENMORA", chargerColumns(), "\n");
    QTest::newRow("last line without line end") << recordLine("BRENMORA", chargerColumns(), "");
}

void TestDeviceRecord::keyIsFoundAnywhere()
{
    QFETCH(QByteArray, contents);
    const ReadRecord read = readFrom(contents);
    QCOMPARE(read.result, int(DEVICE_RECORD_VALID));
    QCOMPARE(read.record.eraseEnd, 0x18000);
    QCOMPARE(read.record.flashRowSize, 256);
    QCOMPARE(read.record.eepromMaxSize, 0);
}

void TestDeviceRecord::missingKeyIsReported()
{
    QCOMPARE(readFrom(recordLine("OTHER", chargerColumns())).result, int(DEVICE_RECORD_KEY_NOT_FOUND));
    // An empty file gives the same result as a file that holds other records only.
    QCOMPARE(readFrom(QByteArray()).result, int(DEVICE_RECORD_KEY_NOT_FOUND));
}

void TestDeviceRecord::longNameIsCutAndTheColumnsStayInPlace()
{
    Columns columns = chargerColumns();
    columns[3] = QByteArray(40, 'N');
    const ReadRecord read = readFrom(recordLine("BRENMORA", columns));
    QCOMPARE(read.result, int(DEVICE_RECORD_VALID));
    // One place of the name buffer is left for the terminating null. The remaining letters must be
    // skipped up to the tab, or the columns checked below would be read from the rest of the name.
    QCOMPARE(QByteArray(read.record.name), QByteArray(DEVICE_NAME_SIZE - 1, 'N'));
    QCOMPARE(read.record.eraseEnd, 0x18000);
    QCOMPARE(read.record.eraseStart, 0x400);
    QCOMPARE(read.record.flashRowSize, 256);
}

void TestDeviceRecord::unusableSizesAreRefused_data()
{
    QTest::addColumn<Columns>("columns");
    QTest::addColumn<QByteArray>("message");
    // Takes the columns by value, so each row gets its own changed copy while flash and eeprom
    // stay valid for the next row.
    const auto with = [](Columns columns, int column, const QByteArray &value) {
        columns[column] = value;
        return columns;
    };
    const Columns flash = chargerColumns();
    const Columns eeprom = eepromColumns();
    QTest::newRow("flash word size") << with(flash, 10, "0") << QByteArray("Flash Word size cannot be 0!\n");
    QTest::newRow("flash address size") << with(flash, 11, "0") << QByteArray("Flash Address size cannot be 0!\n");
    QTest::newRow("flash filler size") << with(flash, 14, "0") << QByteArray("Flash Filler byte size cannot be 0!\n");
    QTest::newRow("flash row size") << with(flash, 9, "0") << QByteArray("Flash Row size cannot be 0!\n");
    // A number with a bad digit counts as 0 and is not read as 25.
    QTest::newRow("bad digit in the row size") << with(flash, 9, "25x") << QByteArray("Flash Row size cannot be 0!\n");
    QTest::newRow("erase page size") << with(flash, 8, "0") << QByteArray("Erase page size cannot be 0!\n");
    // The size is not 0, but halving 1 in whole numbers gives a span of 0 addresses, so it is
    // refused with the same message.
    QTest::newRow("page spanning no address") << with(flash, 8, "1") << QByteArray("Erase page size cannot be 0!\n");
    QTest::newRow("eeprom row size")
        << with(eeprom, 19, "0") << QByteArray("EEPROM Row size cannot be 0 if eeprom exists!\n");
    QTest::newRow("eeprom word size")
        << with(eeprom, 17, "0") << QByteArray("EEPROM Word size cannot be 0 if eeprom exists!\n");
    QTest::newRow("eeprom address size")
        << with(eeprom, 18, "0") << QByteArray("EEPROM Address size cannot be 0 if eeprom exists!\n");
    // The start address is still set here, so the EEPROM counts as present and the missing size is
    // an error. The next row is the reverse case, with the size set and the start address missing.
    QTest::newRow("eeprom size") << with(eeprom, 23, "0") << QByteArray("EEPROM Max size cannot be 0 if eeprom exists!\n");
    QTest::newRow("eeprom start")
        << with(eeprom, 15, "0") << QByteArray("EEPROM start address cannot be 0 if eeprom exists!\n");
    QTest::newRow("eeprom end")
        << with(eeprom, 16, "0") << QByteArray("EEPROM end address cannot be 0 if eeprom exists!\n");
}

void TestDeviceRecord::unusableSizesAreRefused()
{
    QFETCH(Columns, columns);
    QFETCH(QByteArray, message);
    const ReadRecord read = readFrom(recordLine("BRENMORA", columns));
    QCOMPARE(read.result, int(DEVICE_RECORD_SIZE_INVALID));
    // The whole output is compared, so a refused record prints one message and nothing else.
    QCOMPARE(read.printed, message);
}

QTEST_GUILESS_MAIN(TestDeviceRecord)
#include "tst_devicerecord.moc"
