// The image walk on hand-made images: every error code, the image bounds,
// values of every kind and the identity structs.

#include "tst_readfromhex_support.h"

#include "ImportCode.h"
#include "ReadFromHEX.h"
#include "StdoutCapture.h"

#include <QTest>

#include <memory>

using namespace ReaderFixture;
using HEXGeneratorParser::HEXBuffer;
using HEXGeneratorParser::ReadFromHEX;
using ImportProfiles::ParsedFSElement;
using ImportProfiles::ImportCode;

namespace {

// Struct bytes of the sample structure, before the checksum.
QByteArray pageCounter(quint32 pages)
{
    // The type number 3 comes first, because the walk picks the struct by this byte.
    QByteArray bytes(1, char(3));
    // The count goes in low byte first: 255000 is 0x0003E418 and becomes 18 E4 03 00.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((pages >> shift) & 0xFF));
    return bytes;
}

// Type 4, the version in one byte, then the fixed bytes 01 02, which read low byte first as 513.
QByteArray versionStruct(int version)
{
    return QByteArray::fromHex("04") + char(version) + QByteArray::fromHex("0102");
}

// Type 11 and a single value byte. It is the smallest struct used here, which lets
// walkEndsOrFails_data() fill an image almost to its end in small steps.
QByteArray hardwareVersion(int version)
{
    return QByteArray::fromHex("0B") + char(version);
}

// Lays the structs one behind the other through addStruct(), which completes each with its
// checksum. No end mark is added: a test that wants one appends FF itself, and the others depend
// on the unset bytes or on the end of the image.
QByteArray image(const QList<QByteArray> &structs)
{
    HEXBuffer buffer(HEXGeneratorParser::HexUtility::imageCapacity);
    for (const QByteArray &structBytes : structs)
        addStruct(buffer, structBytes);
    return buffer.bytes();
}

// Outcome of one walk. It holds copies only, so it stays valid after walk() has destroyed the
// generator, the reader and the parsed elements.
struct WalkResult
{
    // Each way out of walk() replaces this start value, so success here never hides a failed
    // set-up.
    ImportCode code = ImportCode::success;
    // One map for each returned element, in the order of the walk.
    QList<QMap<QString, QString>> values;
    QString output;
};

} // namespace

// Runs ReadFromHEX on images built byte by byte. Most tests build an image with image(), pass it
// to walk() together with the master structure or a changed copy of it, and compare code, values
// and printed text. The tests on files, addresses and struct lookup call the reader or the
// generator directly, since they need steps that walk() hides.
class tst_ReadFromHEX : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs all slots on one object, so every test and data row shares this directory.
    QTemporaryDir dir;
    // The same name each time: a new image replaces the one before, so a test has to write its
    // file before it reads.
    QString hexPath() const { return dir.filePath(QStringLiteral("image.hex")); }
    WalkResult walk(const QByteArray &imageBytes, const QString &structure = masterPath());

private slots:
    void walkEndsOrFails_data();
    void walkEndsOrFails();
    void fullImageEndsWithoutMark();
    void unsetBytesReadAsBlankWords();
    void valuesOfEveryKind();
    void wholeByteBooleans_data();
    void wholeByteBooleans();
    void eightByteNumbers_data();
    void eightByteNumbers();
    void structWithoutChecksumPasses();
    void textBitFieldIsSkippedAndEmpty();
    void identityStructsKeepTheirLastElement();
    void unreadableFiles();
    void imageOutsideTheFlashBuffer();
    void structureWithTheImageOutsideIsRejected();
    void findStructByType_data();
    void findStructByType();
};

// Goes the whole way from bytes to values: load the structure, write the image as a HEX file, read
// it back, parse it. A set-up failure comes back as -100 or -101, which no test expects, so it
// shows up as a wrong code instead of an empty result.
WalkResult tst_ReadFromHEX::walk(const QByteArray &imageBytes, const QString &structure)
{
    WalkResult result;
    HParser::Generator generator;
    if (!generator.loadVQFile(structure) || !writeImageHex(hexPath(), imageBytes)) {
        result.code = static_cast<ImportCode>(-100); // no code of the reader: the set-up failed
        return result;
    }
    ReadFromHEX reader;
    // The address comes from the structure while writeImageHex() above uses its default one, so a
    // structure passed to walk() has to keep the sample start address.
    if (!reader.readHEXFile(hexPath(), generator.getProfileStartAddress())) {
        result.code = static_cast<ImportCode>(-101);
        return result;
    }
    QList<ParsedFSElement *> elements;
    // Capturing starts only now, so that output holds what the walk prints and nothing from
    // loading the structure or reading the file.
    StdoutCapture capture;
    result.code = reader.parseFlashStack(&generator, &elements);
    result.output = QString::fromUtf8(capture.text());
    // The values are copied out first, because the elements belong to this method and are deleted
    // just below.
    for (ParsedFSElement *element : elements)
        result.values << element->getValues();
    qDeleteAll(elements);
    return result;
}

// Each row gives the image, the code, the exact printed text and the number of elements. Rows that
// fail expect 0 elements even where a good struct comes first: a failed walk hands back nothing it
// had read so far.
void tst_ReadFromHEX::walkEndsOrFails_data()
{
    QTest::addColumn<QByteArray>("imageBytes");
    QTest::addColumn<ImportCode>("code");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("elements");

    // The checksum brings the sum of the struct bytes to 0 modulo 256. For pageCounter(1) that is
    // 256 - (3 + 1) = 252. The 13 is added to it, so the image holds 265 % 256 = 9 and the message
    // names 252 and 9.
    HEXBuffer damaged(HEXGeneratorParser::HexUtility::imageCapacity);
    addStruct(damaged, pageCounter(1), 13);
    // 511 small structs, then a page counter that would need the bytes after the image.
    QList<QByteArray> filler;
    for (int index = 0; index < 511; ++index)
        filler << hardwareVersion(1);
    // Each small struct takes 4 bytes in the image, so 511 of them end at byte 2044. The last four
    // bytes start a page counter that needs 8, which puts its end at 2052, past the 2048 of the
    // image.
    const QByteArray overrun = image(filler) + QByteArray::fromHex("03010000");

    // With no bytes at all the walk meets the blank area at once. That is a valid, empty image and
    // not an error.
    QTest::newRow("erased area") << QByteArray() << ImportCode::success << QString() << 0;
    QTest::newRow("end mark after two structs") << image({pageCounter(7), versionStruct(2)}) + QByteArray::fromHex("FF")
                                                << ImportCode::success << QString() << 2;
    // Zeros are not the same as an erased area: the first type byte is 0, and types 0, 1 and 2 all
    // report an outdated image, without printing anything.
    QTest::newRow("zeroed area") << QByteArray(2048, '\0') << ImportCode::outdatedImage << QString() << 0;
    QTest::newRow("type 1 first") << QByteArray::fromHex("01000000") << ImportCode::outdatedImage << QString() << 0;
    QTest::newRow("type 2 after a struct") << image({pageCounter(7)}) + QByteArray::fromHex("02000000")
                                           << ImportCode::outdatedImage << QString() << 0;
    QTest::newRow("type 0 after a struct") << image({pageCounter(7)}) + QByteArray::fromHex("00000000")
                                           << ImportCode::outdatedImage << QString() << 0;
    // 0x63 is type 99, which the master structure does not declare. Unlike types 0 to 2 it prints
    // a message.
    QTest::newRow("unknown type") << image({pageCounter(7)}) + QByteArray::fromHex("63000000")
                                  << ImportCode::invalidType << QStringLiteral("Error! Invalid type\n") << 0;
    QTest::newRow("bad checksum") << damaged.bytes() << ImportCode::checksumMismatch
                                  << QStringLiteral("ERROR: Checksums dont match! Expected : %1, Found : %2\n")
                                         .arg(252)
                                         .arg((252 + 13) % 256)
                                  << 0;
    QTest::newRow("struct past the image end")
        << overrun << ImportCode::damagedImage
        << QStringLiteral("Error! Damaged image: a struct runs past the end of the image\n") << 0;
}

// Code, text and element count are all checked, since several rows share a code and differ only in
// the other two.
void tst_ReadFromHEX::walkEndsOrFails()
{
    QFETCH(QByteArray, imageBytes);
    QFETCH(ImportCode, code);
    QFETCH(QString, output);
    QFETCH(int, elements);

    const WalkResult result = walk(imageBytes);
    QCOMPARE(result.code, code);
    QCOMPARE(result.output, output);
    QCOMPARE(result.values.size(), elements);
}

// The walk has to stop at the image capacity when no end mark is left to find.
void tst_ReadFromHEX::fullImageEndsWithoutMark()
{
    QList<QByteArray> counters;
    // Each counter takes 8 bytes in the image, so 256 of them make exactly 2048. The last one
    // holds 255 * 1000 = 255000.
    for (quint32 pages = 0; pages < 256; ++pages)
        counters << pageCounter(pages * 1000);
    const QByteArray full = image(counters);
    QCOMPARE(full.size(), 2048);

    const WalkResult result = walk(full);
    QCOMPARE(result.code, ImportCode::success);
    QCOMPARE(result.values.size(), 256);
    QCOMPARE(result.values.last().value(QStringLiteral("page_count")), QStringLiteral("255000"));
}

// An image may end without an FF of its own; the unset bytes behind it then have to act as the end
// mark.
void tst_ReadFromHEX::unsetBytesReadAsBlankWords()
{
    // Exactly one row: the writer leaves the blank rows after it out of the file.
    QList<QByteArray> counters;
    // 32 counters of 8 bytes each make the 256 bytes of one row.
    for (quint32 pages = 0; pages < 32; ++pages)
        counters << pageCounter(pages);
    const QByteArray oneRow = image(counters);
    QCOMPARE(oneRow.size(), 256);

    const WalkResult result = walk(oneRow);
    QCOMPARE(result.code, ImportCode::success);
    // A walk that took the unset bytes for structs would return more than 32 elements or an error
    // code.
    QCOMPARE(result.values.size(), 32);
}

// Checks one struct for each family of values: bit fields, scaled and signed numbers, and text.
// The expected keys are the export names, which can differ from the field names in the structure.
void tst_ReadFromHEX::valuesOfEveryKind()
{
    // Device settings: flags 1, 0, 1 and a five-bit timeout of 22 share one byte.
    const QByteArray device = QByteArray::fromHex("055014") + char(1 | 0 << 1 | 1 << 2 | 22 << 3)
                              + QByteArray::fromHex("2C01");
    // Lifetime statistics: counters above a million, scaled values and signed temperatures.
    const QByteArray lifetime = QByteArray::fromHex("07") + QByteArray::fromHex("87D61200") // 1234567
                                + QByteArray::fromHex("3F420F00")                         // 999999 x 0.1
                                + QByteArray::fromHex("FFFFFF7F")                         // 2147483647 x 0.1
                                + QByteArray::fromHex("7DD8")                             // 125, -40
                                + QByteArray::fromHex("FFFF");                            // 65535
    // The length is given because the text contains zero bytes: 8 bytes of UTF-8, in which C3 A4
    // is one character, and 4 zeros of padding. The padding must not show up in the value.
    const QByteArray barcode = QByteArray::fromHex("0C") + QByteArray("BM-\xC3\xA4 12\0\0\0\0\0", 12);
    const WalkResult result = walk(image({device, lifetime, barcode}));
    QCOMPARE(result.code, ImportCode::success);
    QCOMPARE(result.values.size(), 3);

    const QMap<QString, QString> deviceValues = result.values.at(0);
    QCOMPARE(deviceValues.value(QStringLiteral("name")), QStringLiteral("Device Settings"));
    QCOMPARE(deviceValues.value(QStringLiteral("type")), QStringLiteral("5"));
    QCOMPARE(deviceValues.value(QStringLiteral("brightness")), QStringLiteral("80"));
    QCOMPARE(deviceValues.value(QStringLiteral("dimmed_brightness")), QStringLiteral("20"));
    QCOMPARE(deviceValues.value(QStringLiteral("flip_display")), QStringLiteral("true"));
    QCOMPARE(deviceValues.value(QStringLiteral("key_beep")), QStringLiteral("false"));
    QCOMPARE(deviceValues.value(QStringLiteral("show_fahrenheit")), QStringLiteral("true"));
    QCOMPARE(deviceValues.value(QStringLiteral("screen_timeout")), QStringLiteral("22"));
    QCOMPARE(deviceValues.value(QStringLiteral("idle_power_off")), QStringLiteral("300"));
    // Only the presence of the checksum is checked; a wrong one would already have failed the
    // walk.
    QVERIFY(deviceValues.contains(QStringLiteral("checksum")));

    const QMap<QString, QString> lifetimeValues = result.values.at(1);
    QCOMPARE(lifetimeValues.value(QStringLiteral("total_cycles")), QStringLiteral("1234567"));
    QCOMPARE(lifetimeValues.value(QStringLiteral("total_charged")), QStringLiteral("99999.9"));
    QCOMPARE(lifetimeValues.value(QStringLiteral("operating_time")), QStringLiteral("214748364.7"));
    QCOMPARE(lifetimeValues.value(QStringLiteral("highest_temperature")), QStringLiteral("125"));
    QCOMPARE(lifetimeValues.value(QStringLiteral("lowest_temperature")), QStringLiteral("-40"));
    // These FF bytes lie inside a struct and are data. Only an FF in the place of a type byte ends
    // the walk.
    QCOMPARE(lifetimeValues.value(QStringLiteral("faults")), QStringLiteral("65535"));

    QCOMPARE(result.values.at(2).value(QStringLiteral("serial_number")), QStringLiteral("BM-ä 12"));
}

// Both states of the flag, so that a reader which ignores the byte fails in one of the rows.
void tst_ReadFromHEX::wholeByteBooleans_data()
{
    QTest::addColumn<char>("flag");
    QTest::addColumn<QString>("flipDisplay");
    QTest::newRow("set") << char(1) << QStringLiteral("true");
    QTest::newRow("clear") << char(0) << QStringLiteral("false");
}

// A boolean declared in a byte of its own takes that byte, and what follows it reads right.
void tst_ReadFromHEX::wholeByteBooleans()
{
    QFETCH(char, flag);
    QFETCH(QString, flipDisplay);
    // The timeout one bit wider, so that the bit fields after the boolean still fill their byte.
    const QString structure = writeMasterVariant(
        dir, {{QStringLiteral("flip_display; // bool, 1,"), QStringLiteral("flip_display; // bool, auto,")},
              {QStringLiteral("screen_timeout; // num, 5,"), QStringLiteral("screen_timeout; // num, 6,")}});
    // Then flags 0, 1 and a six-bit timeout of 22 in the next byte.
    const QByteArray device = QByteArray::fromHex("055014") + flag + char(0 | 1 << 1 | 22 << 2)
                              + QByteArray::fromHex("2C01");
    // The second byte is 0 + 2 + 22 * 4 = 90. The page counter follows because the device struct
    // is now one byte longer: a wrong length would make the walk look for the next type in the
    // wrong place.
    const WalkResult result = walk(image({device, pageCounter(7)}), structure);
    QCOMPARE(result.code, ImportCode::success);
    QCOMPARE(result.values.size(), 2);
    const QMap<QString, QString> values = result.values.at(0);
    QCOMPARE(values.value(QStringLiteral("flip_display")), flipDisplay);
    QCOMPARE(values.value(QStringLiteral("key_beep")), QStringLiteral("false"));
    QCOMPARE(values.value(QStringLiteral("show_fahrenheit")), QStringLiteral("true"));
    QCOMPARE(values.value(QStringLiteral("screen_timeout")), QStringLiteral("22"));
    QCOMPARE(values.value(QStringLiteral("idle_power_off")), QStringLiteral("300"));
    QCOMPARE(result.values.at(1).value(QStringLiteral("page_count")), QStringLiteral("7"));
}

// Values at the edges of eight bytes. The reader takes up to 2^63 - 1, so an unsigned number with
// its top bit set is rejected although it fits its field, and so is the signed -2^63.
void tst_ReadFromHEX::eightByteNumbers_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ImportCode>("code");
    QTest::addColumn<QString>("pages");

    const QString unsignedWide = QStringLiteral("unsigned long long page_count");
    const QString signedWide = QStringLiteral("signed long long page_count");
    // The sixth byte stands for bits 40 to 47, so 01 there is 2^40 = 1099511627776.
    QTest::newRow("2^40") << unsignedWide << QByteArray::fromHex("0000000000010000") << ImportCode::success
                          << QStringLiteral("1099511627776");
    QTest::newRow("largest signed value") << unsignedWide << QByteArray::fromHex("FFFFFFFFFFFFFF7F")
                                          << ImportCode::success << QStringLiteral("9223372036854775807");
    QTest::newRow("unsigned with its top bit set") << unsignedWide << QByteArray::fromHex("FFFFFFFFFFFFFFFF")
                                                   << ImportCode::damagedImage << QString();
    // The same eight bytes as in the row before. Only the declared sign decides between -1 and a
    // damaged image.
    QTest::newRow("signed -1") << signedWide << QByteArray::fromHex("FFFFFFFFFFFFFFFF") << ImportCode::success
                               << QStringLiteral("-1");
    QTest::newRow("most negative signed value") << signedWide << QByteArray::fromHex("0000000000000080")
                                                << ImportCode::damagedImage << QString();
}

// Widens the page count of the master structure from four to eight bytes and walks a single struct
// with it.
void tst_ReadFromHEX::eightByteNumbers()
{
    QFETCH(QString, declaration);
    QFETCH(QByteArray, bytes);
    QFETCH(ImportCode, code);
    QFETCH(QString, pages);

    const QString structure =
        writeMasterVariant(dir, {{QStringLiteral("unsigned long page_count"), declaration}});
    const WalkResult result = walk(image({QByteArray::fromHex("03") + bytes}), structure);
    QCOMPARE(result.code, code);
    if (code == ImportCode::success) {
        QCOMPARE(result.values.size(), 1);
        // Both texts are compared as doubles, so the way the number is written does not matter;
        // 2^63 - 1 is rounded alike on both sides.
        QCOMPARE(result.values.first().value(QStringLiteral("page_count")).toDouble(), pages.toDouble());
    } else {
        // The code damagedImage is also used for a struct past the image end, so the text has to
        // tell the two apart.
        QVERIFY2(result.output.contains(QStringLiteral("does not fit 64 bits")), qPrintable(result.output));
    }
}

// A struct that declares no checksum must pass without a check and must not gain a checksum value.
void tst_ReadFromHEX::structWithoutChecksumPasses()
{
    // The search text begins at the end of the hardware_version line, so that the checksum removed
    // is the one of this struct and not that of another.
    const QString hardwareWithChecksum =
        QStringLiteral("\"hardware_version\", 0, 0, advanced\n"
                       "    unsigned char checksum; // num, auto, 0, 255, x1, 0, \"Checksum\", \"\", \"checksum\", 0, 99, advanced\n");
    const QString structure = writeMasterVariant(
        dir, {{hardwareWithChecksum, QStringLiteral("\"hardware_version\", 0, 0, advanced\n")}});
    HEXBuffer buffer(64);
    // The struct bytes go in without a checksum, to match the changed structure.
    addStruct(buffer, hardwareVersion(4), 0, false);

    const WalkResult result = walk(buffer.bytes(), structure);
    QCOMPARE(result.code, ImportCode::success);
    QCOMPARE(result.values.size(), 1);
    QCOMPARE(result.values.first().value(QStringLiteral("hardware_version")), QStringLiteral("4"));
    QVERIFY(!result.values.first().contains(QStringLiteral("checksum")));
}

// A string declared as 16 bits wide takes two bytes of the image instead of twelve, and its
// content is not turned into text.
void tst_ReadFromHEX::textBitFieldIsSkippedAndEmpty()
{
    const QString structure = writeMasterVariant(
        dir, {{QStringLiteral("char serial[12]; // string, auto,"), QStringLiteral("char serial[12]; // string, 16,")}});
    const WalkResult result = walk(image({QByteArray::fromHex("0C") + QByteArray("Li"), pageCounter(9)}), structure);
    QCOMPARE(result.code, ImportCode::success);
    QCOMPARE(result.values.size(), 2);
    QCOMPARE(result.values.at(0).value(QStringLiteral("name")), QStringLiteral("Barcode"));
    // value() also gives an empty string for a missing key, so the key itself has to be checked
    // first.
    QVERIFY(result.values.at(0).contains(QStringLiteral("serial_number")));
    QCOMPARE(result.values.at(0).value(QStringLiteral("serial_number")), QString());
    // Its sixteen bits were stepped over: the checksum and the next struct read right.
    QCOMPARE(result.values.at(1).value(QStringLiteral("page_count")), QStringLiteral("9"));
}

// Version and hardware version describe the whole image, so only the last of each is kept, at its
// own place in the order. Page counters are all kept: the six structs here give four elements,
// without the first version and the first hardware version.
void tst_ReadFromHEX::identityStructsKeepTheirLastElement()
{
    const WalkResult result = walk(image({versionStruct(1), pageCounter(5), hardwareVersion(0), versionStruct(2),
                                          pageCounter(6), hardwareVersion(4)}));
    QCOMPARE(result.code, ImportCode::success);
    QStringList names;
    for (const auto &values : result.values)
        names << values.value(QStringLiteral("name"));
    QCOMPARE(names, QStringList({QStringLiteral("Page Counter"), QStringLiteral("Version"),
                                 QStringLiteral("Page Counter"), QStringLiteral("Hardware Version")}));
    QCOMPARE(result.values.at(1).value(QStringLiteral("version")), QStringLiteral("2"));
    QCOMPARE(result.values.at(3).value(QStringLiteral("hardware_version")), QStringLiteral("4"));
}

// Parsing needs a file that was read successfully. Without one, parseFlashStack() returns
// unreadableFile and leaves the list empty.
void tst_ReadFromHEX::unreadableFiles()
{
    HParser::Generator generator;
    QVERIFY(generator.loadVQFile(masterPath()));
    ReadFromHEX reader;
    QList<ParsedFSElement *> elements;
    // Nothing has been read yet at this point.
    QCOMPARE(reader.parseFlashStack(&generator, &elements), ImportCode::unreadableFile);

    QVERIFY(!reader.readHEXFile(dir.filePath(QStringLiteral("missing.hex")), sampleStartAddress));
    QCOMPARE(reader.parseFlashStack(&generator, &elements), ImportCode::unreadableFile);

    // The last argument leaves out the end-of-file record. The data itself is complete, yet the
    // file has to be refused, as it might have been cut off.
    QVERIFY(writeImageHex(hexPath(), image({pageCounter(1)}), sampleStartAddress, false));
    StdoutCapture capture;
    QVERIFY(!reader.readHEXFile(hexPath(), sampleStartAddress));
    QVERIFY(capture.text().contains("No end of file reached?"));
    QVERIFY(elements.isEmpty());
}

// Addresses count 16-bit words, so the byte offset is twice the address: 2 * 0x17C00 + 2048 =
// 0x30000 ends exactly at the buffer end and is accepted.
void tst_ReadFromHEX::imageOutsideTheFlashBuffer()
{
    QVERIFY(writeImageHex(hexPath(), image({pageCounter(1)}), 0x17C00));
    ReadFromHEX reader;
    QVERIFY(reader.readHEXFile(hexPath(), 0x17C00));

    StdoutCapture capture;
    // One word further the image would end at 0x30002. The number is printed in decimal: 0x17C01
    // is 97281.
    QVERIFY(!reader.readHEXFile(hexPath(), 0x17C01));
    QVERIFY(!reader.readHEXFile(hexPath(), -2));
    QCOMPARE(capture.text(), QByteArray("Profile image at word address 97281 lies outside the flash buffer\n"
                                        "Profile image at word address -2 lies outside the flash buffer\n"));
    HParser::Generator generator;
    QVERIFY(generator.loadVQFile(masterPath()));
    QList<ParsedFSElement *> elements;
    // The first read succeeded, but the refused ones after it have dropped its content, so no
    // earlier image can be parsed by mistake.
    QCOMPARE(reader.parseFlashStack(&generator, &elements), ImportCode::unreadableFile);
}

// The structure loader keeps the same limit as the reader, so a bad start address already stops
// the program at loading. 0x17C00 is the last address that loads.
void tst_ReadFromHEX::structureWithTheImageOutsideIsRejected()
{
    const QString lastFitting = writeMasterVariant(
        dir, {{QStringLiteral("PROFILESTARTADDRESS 0x9C00"), QStringLiteral("PROFILESTARTADDRESS 0x17C00")}});
    HParser::Generator generator;
    QVERIFY(generator.loadVQFile(lastFitting));
    QCOMPARE(generator.getProfileStartAddress(), 0x17C00);

    const QString outside = writeMasterVariant(
        dir, {{QStringLiteral("PROFILESTARTADDRESS 0x9C00"), QStringLiteral("PROFILESTARTADDRESS 0x17C01")}});
    HParser::Generator rejecting;
    EXPECT_FATAL(rejecting.loadVQFile(outside), "2 * PROFILESTARTADDRESS + 2048 <= 0x30000");
}

// The type number is the first byte of a struct in the image. The last two rows have no match, one
// by number and one by structure.
void tst_ReadFromHEX::findStructByType_data()
{
    QTest::addColumn<QString>("structure");
    QTest::addColumn<int>("typeNumber");
    QTest::addColumn<QString>("name");

    const QString model1 = TestSupport::sourceDataDir() + QStringLiteral("/vq/model1.vq");
    QTest::newRow("page counter") << masterPath() << 3 << QStringLiteral("Page Counter");
    QTest::newRow("device settings") << masterPath() << 5 << QStringLiteral("Device Settings");
    QTest::newRow("profile statistics") << masterPath() << 6 << QStringLiteral("Profile Stats");
    QTest::newRow("Lithium") << masterPath() << 8 << QStringLiteral("Lithium");
    QTest::newRow("Lead") << masterPath() << 10 << QStringLiteral("Lead");
    QTest::newRow("hardware version") << masterPath() << 11 << QStringLiteral("Hardware Version");
    QTest::newRow("barcode") << masterPath() << 12 << QStringLiteral("Barcode");
    QTest::newRow("no struct") << masterPath() << 99 << QString();
    QTest::newRow("no hardware version in the first layout") << model1 << 11 << QString();
}

// Needs only a loaded structure, no HEX file.
void tst_ReadFromHEX::findStructByType()
{
    QFETCH(QString, structure);
    QFETCH(int, typeNumber);
    QFETCH(QString, name);

    HParser::Generator generator;
    QVERIFY(generator.loadVQFile(structure));
    const HParser::StructSettings *found = ReadFromHEX::findStructByType(&generator, typeNumber);
    // A type that is not found gives a null pointer, which is compared here as an empty name.
    QCOMPARE(found ? found->getDescriptiveName() : QString(), name);
}

// The class is defined in this source file, so its moc output has to be included here, after the
// class.
QTEST_MAIN(tst_ReadFromHEX)
#include "tst_readfromhex.moc"
