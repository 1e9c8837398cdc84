/*
 * Checks the conversions behind reading and writing struct images: type widths and signedness,
 * byte order and negation, scaling, checksums, struct sizes and the number of profiles that fit.
 * Table-driven tests take their rows from the `_data` slot of the same name, whose column names
 * and types must match the QFETCH lines. Simple inputs go straight to HexUtility, while the size,
 * scaling and type number tests first build a struct from setting lines with structOf or load a
 * structure file with loadGenerator. The tests share no state, so one can run alone.
 */
#include "Generator.h"
#include "HexUtility.h"
#include "ImageTestFixtures.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"

#include <QtTest>

using HEXGeneratorParser::HexUtility;
using namespace ImageTestFixtures;

namespace {

// Builds `count` declarations of one byte each, numbered from 0. `arg` replaces every `%1` in the
// line, so index 2 gives b2 as variable and id, and 2 in the field before `basic`; the lines can
// then stand together in one struct.
QStringList byteSettings(int count)
{
    QStringList lines;
    for (int index = 0; index < count; ++index)
        lines << QStringLiteral("unsigned char b%1; // num, auto, 0, 255, x1, 0, \"B%1\", \"\", \"b%1\", 0, %1, basic")
                     .arg(index);
    return lines;
}

} // namespace

class TestHexUtility : public QObject
{
    Q_OBJECT

private slots:
    void numBytesOfType_data();
    void numBytesOfType();
    void unknownTypesAreFatal_data();
    void unknownTypesAreFatal();
    void signedOrUnsigned_data();
    void signedOrUnsigned();
    void negateBytes_data();
    void negateBytes();
    void bytesToInteger_data();
    void bytesToInteger();
    void bytesToBool();
    void applyMultiplier_data();
    void applyMultiplier();
    void checksum_data();
    void checksum();
    void machineIsLittleEndian();
    void swapWordBytes();
    void structSizeInImage_data();
    void structSizeInImage();
    void oddBitTotalIsFatal();
    void structTypeNumber();
    void numProfilesAllowed_data();
    void numProfilesAllowed();
};

void TestHexUtility::numBytesOfType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("bytes");

    // These widths are the parser's own and need not match the compiler building the test: `int`
    // is 2 bytes and `long` 4, so `sizeof` could not replace the lookup.
    const QList<QPair<QString, int>> widths = {
        {"char", 1},      {"signed char", 1},      {"unsigned char", 1},      {"short", 2},
        {"signed short", 2}, {"unsigned short", 2}, {"int", 2},             {"signed int", 2},
        {"unsigned int", 2}, {"long", 4},          {"signed long", 4},        {"unsigned long", 4},
        {"long long", 8}, {"signed long long", 8}, {"unsigned long long", 8},
    };
    for (const auto &width : widths)
        QTest::newRow(qPrintable(width.first)) << width.first << width.second;
}

void TestHexUtility::numBytesOfType()
{
    QFETCH(QString, type);
    QFETCH(int, bytes);
    QCOMPARE(HexUtility::numBytesOfType(type), bytes);
}

void TestHexUtility::unknownTypesAreFatal_data()
{
    QTest::addColumn<QString>("type");
    // The lookup is exact: a doubled blank, a leading blank or a capital letter is enough to make
    // a known type unknown. The empty string gets a row name of its own so that it can be told
    // apart in the output.
    for (const char *type : {"float", "double", "unsigned  int", " int", "Int", "bool", ""})
        QTest::newRow(type[0] ? type : "empty") << QString::fromLatin1(type);
}

void TestHexUtility::unknownTypesAreFatal()
{
    QFETCH(QString, type);
    EXPECT_FATAL(HexUtility::numBytesOfType(type), "numBytes != 0");
}

void TestHexUtility::signedOrUnsigned_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("signedness");

    QTest::newRow("int") << "int" << int(HexUtility::signedType);
    QTest::newRow("signed int") << "signed int" << int(HexUtility::signedType);
    // Plain `char` counts as signed here, although C++ leaves that to the implementation.
    QTest::newRow("char") << "char" << int(HexUtility::signedType);
    QTest::newRow("long long") << "long long" << int(HexUtility::signedType);
    QTest::newRow("unsigned int") << "unsigned int" << int(HexUtility::unsignedType);
    QTest::newRow("unsigned long long") << "unsigned long long" << int(HexUtility::unsignedType);
    // Leading blanks are tolerated here, whereas numBytesOfType refuses " int".
    QTest::newRow("leading blanks") << "  unsigned char" << int(HexUtility::unsignedType);
}

void TestHexUtility::signedOrUnsigned()
{
    QFETCH(QString, type);
    QFETCH(int, signedness);
    QCOMPARE(int(HexUtility::signedOrUnsigned(type)), signedness);
    // Pins the numeric values as well: swapping the enumerators would still pass the comparison by
    // name above.
    QCOMPARE(int(HexUtility::unsignedType), 0);
    QCOMPARE(int(HexUtility::signedType), 1);
    // Blanks alone contain no word to judge by, which is fatal instead of falling back to signed.
    EXPECT_FATAL(HexUtility::signedOrUnsigned(QStringLiteral("  ")), "!words.isEmpty()");
}

void TestHexUtility::negateBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("expected");

    // The low byte comes first: 00 00 FD is 0xFD0000, and 0x1000000 - 0xFD0000 = 0x030000, stored
    // as 00 00 03.
    QTest::newRow("00 00 FD over 3") << QByteArray::fromHex("0000FD") << 3 << QByteArray::fromHex("000003");
    // 12 34 56 is 0x563412, whose 24-bit negative 0xA9CBEE is stored as EE CB A9. The 78 lies
    // beyond the count and must stay.
    QTest::newRow("fourth byte untouched") << QByteArray::fromHex("12345678") << 3 << QByteArray::fromHex("EECBA978");
    QTest::newRow("-1 over 2") << QByteArray::fromHex("FFFF") << 2 << QByteArray::fromHex("0100");
    // Inverting gives FF FF, and adding 1 carries out of the top byte; that carry is dropped.
    QTest::newRow("zero stays zero") << QByteArray::fromHex("0000") << 2 << QByteArray::fromHex("0000");
    QTest::newRow("count 0 changes nothing") << QByteArray::fromHex("1234") << 0 << QByteArray::fromHex("1234");
    QTest::newRow("negative count changes nothing") << QByteArray::fromHex("1234") << -1 << QByteArray::fromHex("1234");
}

void TestHexUtility::negateBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QByteArray, expected);
    // The call works in place. `data()` detaches the fetched copy, so the row stored in the table
    // is not changed.
    HexUtility::negateBytes(reinterpret_cast<unsigned char *>(bytes.data()), count);
    QCOMPARE(bytes, expected);
}

void TestHexUtility::bytesToInteger_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint64>("number");

    // FE FF reads as 0xFFFE = 65534 and not as -2; a caller that wants a negative number has to
    // deal with the sign itself.
    QTest::newRow("no sign extension") << QByteArray::fromHex("FEFF") << quint64(65534);
    // 04 03 02 01 is read as 0x01020304 = 16909060.
    QTest::newRow("little-endian") << QByteArray::fromHex("04030201") << quint64(16909060);
    QTest::newRow("empty") << QByteArray() << quint64(0);
    QTest::newRow("nine bytes use eight") << QByteArray::fromHex("010000000000000005") << quint64(1);
    QTest::newRow("eight bytes") << QByteArray::fromHex("FFFFFFFFFFFFFFFF") << ~quint64(0);
}

void TestHexUtility::bytesToInteger()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint64, number);
    QCOMPARE(HexUtility::bytesToInteger(bytes), number);
}

void TestHexUtility::bytesToBool()
{
    QVERIFY(HexUtility::bytesToBool(QByteArray::fromHex("01")));
    // The first byte decides: 80 00 is true and 00 01 is false, although both hold a bit that is
    // set.
    QVERIFY(HexUtility::bytesToBool(QByteArray::fromHex("8000")));
    QVERIFY(!HexUtility::bytesToBool(QByteArray::fromHex("0001")));
    // Empty input is fatal here, while bytesToInteger answers 0 for it.
    EXPECT_FATAL(HexUtility::bytesToBool(QByteArray()), "!bytes.isEmpty()");
}

void TestHexUtility::applyMultiplier_data()
{
    QTest::addColumn<QString>("scaleItem");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<double>("value");

    QTest::newRow("tenths") << "x0.1" << qint64(145) << 14.5;
    QTest::newRow("whole") << "x1" << qint64(-3) << -3.0;
    QTest::newRow("tens") << "x10" << qint64(7) << 70.0;
    // The text after the x is not evaluated: the factor becomes 0, so 7 yields 0 and not 14,
    // without a fatal error.
    QTest::newRow("an expression reads as 0") << "x2*1" << qint64(7) << 0.0;
}

void TestHexUtility::applyMultiplier()
{
    QFETCH(QString, scaleItem);
    QFETCH(qint64, raw);
    QFETCH(double, value);
    const auto structSettings = structOf({QStringLiteral(
        "int n; // num, auto, -1000, 1000, %1, 1, \"N\", \"\", \"n\", 0, 0, basic").arg(scaleItem)});
    // QCOMPARE allows doubles a small relative tolerance, which matters because 145 * 0.1 need not
    // be exactly 14.5.
    QCOMPARE(HexUtility::applyMultiplier(raw, structSettings->getSetting(QStringLiteral("n"))), value);
}

void TestHexUtility::checksum_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("checksum");

    // Just the low byte matters: 0x100 - 0x40 = 0xC0.
    QTest::newRow("0x10203040") << 0x10203040 << 0xC0;
    // A low byte of 0 gives 0 and not 0x100, which would not fit in a byte.
    QTest::newRow("0x11223300") << 0x11223300 << 0x00;
    QTest::newRow("0x112233FF") << 0x112233FF << 0x01;
    QTest::newRow("0x11223301") << 0x11223301 << 0xFF;
    QTest::newRow("0x11223312") << 0x11223312 << 0xEE;
    QTest::newRow("0x11223359") << 0x11223359 << 0xA7;
    QTest::newRow("0x112233D8") << 0x112233D8 << 0x28;
    QTest::newRow("worked example 0x1A5") << 0x1A5 << 0x5B;
    QTest::newRow("zero") << 0 << 0;
}

void TestHexUtility::checksum()
{
    QFETCH(int, total);
    QFETCH(int, checksum);
    QCOMPARE(int(HexUtility::getChecksumFromChecksumTotal(total)), checksum);
    // The rule behind the table: total and checksum together are a multiple of 256, as in 0x1A5 +
    // 0x5B = 0x200.
    QCOMPARE((total + checksum) % 256, 0);
    EXPECT_FATAL(HexUtility::getChecksumFromChecksumTotal(-1), "checksumTotal >= 0");
}

void TestHexUtility::machineIsLittleEndian()
{
    // Passes only where the function answers true, so the suite expects a little-endian host.
    QVERIFY(HexUtility::machineIsLittleEndian());
}

void TestHexUtility::swapWordBytes()
{
    // In each group of four the first and third bytes trade places while the second and fourth
    // stay: 01 02 03 00 becomes 03 02 01 00. A full reversal would give 00 03 02 01.
    QByteArray data = QByteArray::fromHex("0102030004050600");
    auto *bytes = reinterpret_cast<unsigned char *>(data.data());
    HexUtility::swapWordBytes(bytes, 8);
    QCOMPARE(data, QByteArray::fromHex("0302010006050400"));
    // Swapping twice restores the data, so the same call serves both directions.
    HexUtility::swapWordBytes(bytes, 8);
    QCOMPARE(data, QByteArray::fromHex("0102030004050600"));
    HexUtility::swapWordBytes(bytes, 0);
    QCOMPARE(data, QByteArray::fromHex("0102030004050600"));
    // 6 % 4 = 2 would leave an incomplete group at the end.
    EXPECT_FATAL(HexUtility::swapWordBytes(bytes, 6), "size%4 == 0");
}

void TestHexUtility::structSizeInImage_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("size");

    // The expected size is the settings' bytes plus one more, rounded up to a multiple of 4: 2 + 1
    // = 3 gives 4, 3 + 1 = 4 stays 4, and 4 + 1 = 5 gives 8.
    QTest::newRow("two one-byte settings") << byteSettings(2) << 4;
    QTest::newRow("three one-byte settings") << byteSettings(3) << 4;
    QTest::newRow("four one-byte settings") << byteSettings(4) << 8;
    // Bits are added up before they become bytes: 12 + 4 + 8 = 24 bits are 3 bytes, plus one makes
    // 4. Rounding each setting up by itself would need 2 + 1 + 1 + 1 = 5 and end at 8.
    QTest::newRow("twelve bits, four bits and a byte")
        << (QStringList{QStringLiteral("unsigned short a; // num, 12, 0, 4095, x1, 0, \"A\", \"\", \"a\", 0, 0, basic"),
                        QStringLiteral("unsigned char b; // num, 4, 0, 15, x1, 0, \"B\", \"\", \"b\", 0, 1, basic")}
            + byteSettings(1))
        << 4;
    // 5 + 4 + 1 + 2 = 12 bytes, plus one makes 13, rounded up to 16. Without the extra byte the
    // size would be 12, so declaring a checksum setting does not replace it.
    QTest::newRow("array, calculated and after checksum all count")
        << QStringList{QStringLiteral("char t[5]; // string, auto, \"T\", \"t\", \"x\", 0, basic"),
                       QStringLiteral("long c; // num, auto, 0, 9, x1, 0, \"C\", \"\", \"calculated\", 0, 1, basic"),
                       QStringLiteral("unsigned char s; // num, auto, 0, 255, x1, 0, \"S\", \"\", \"checksum\", 0, 2, basic"),
                       QStringLiteral("int after; // num, auto, 0, 9, x1, 0, \"After\", \"\", \"after\", 0, 3, basic")}
        << 16;
    QTest::newRow("the worked example") << workedExampleLines()
        << 16;
}

void TestHexUtility::structSizeInImage()
{
    QFETCH(QStringList, lines);
    QFETCH(int, size);
    // The temporary struct lives until the end of the full expression, so the raw pointer is good
    // for the duration of the call.
    QCOMPARE(HexUtility::structSizeInImage(structOf(lines).get()), size);
}

void TestHexUtility::oddBitTotalIsFatal()
{
    // 8 + 3 = 11 bits do not fill whole bytes, which is fatal; the size is not rounded up to hide
    // it.
    const auto structSettings = structOf(
        byteSettings(1) << QStringLiteral("unsigned char f; // bool, 3, \"F\", \"f\", 0, 1, basic"));
    EXPECT_FATAL(HexUtility::structSizeInImage(structSettings.get()), "numBitsOccupied%8 == 0");
}

void TestHexUtility::structTypeNumber()
{
    const auto generator = loadGenerator(fixturePath(QStringLiteral("image.vq")));
    QCOMPARE(generator->getPageCounter()->typeNumber(), 3);
    QCOMPARE(generator->getBarcodeStruct()->typeNumber(), 12);
    QCOMPARE(generator->findChemistry(QStringLiteral("Nickel"))->typeNumber(), 9);

    // The declared default counts, not the value the setting was given.
    const auto relabelled = structOf(
        {QStringLiteral("unsigned char type; // num, auto, 0, 255, x1, 0, \"Type\", \"\", \"type\", 8, 0, basic")});
    relabelled->getSetting(QStringLiteral("type"))->setValue(9);
    QCOMPARE(relabelled->getSetting(QStringLiteral("type"))->value(), 9.0);
    QCOMPARE(relabelled->typeNumber(), 8);
}

void TestHexUtility::numProfilesAllowed_data()
{
    QTest::addColumn<QString>("vqPath");
    QTest::addColumn<int>("allowed");

    // 2048 - 8 - 12 - 4 - 8 - 4 - 12 = 2000 bytes for profiles of 36 + 8 bytes.
    QTest::newRow("test layout") << fixturePath(QStringLiteral("image.vq")) << 45;
    // 2048 - 76 = 1972 bytes for profiles of 92 + 16 bytes.
    QTest::newRow("sample master file") << TestSupport::sourceDataDir() + QStringLiteral("/vq/master.vq") << 18;
    // No hardware version and barcode: 1996 bytes.
    QTest::newRow("sample model without identity structs")
        << TestSupport::sourceDataDir() + QStringLiteral("/vq/model1.vq") << 18;
}

void TestHexUtility::numProfilesAllowed()
{
    QFETCH(QString, vqPath);
    QFETCH(int, allowed);
    QCOMPARE(HexUtility::getNumProfilesAllowed(loadGenerator(vqPath).get()), allowed);
}

// A QCoreApplication is enough, as nothing here needs a GUI. The moc file has to be included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestHexUtility)
#include "tst_hexutility.moc"
