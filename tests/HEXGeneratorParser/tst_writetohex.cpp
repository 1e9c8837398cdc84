/*
 * Tests how WriteToHEX turns single values and whole structs into bytes. The value tests call the
 * conversion functions directly, while the layout tests build a struct from definition lines, pack
 * it into a HEXBuffer and compare the result byte by byte. One test goes on to a HEX file and
 * checks both its text lines and the image read back from it. The expected bytes are in image
 * order, where a zero pad byte follows each three data bytes; the file itself has bytes 0 and 2 of
 * each word exchanged.
 */
#include "HEXBuffer.h"
#include "ImageTestFixtures.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"
#include "WriteToHEX.h"

#include <QtTest>

using HEXGeneratorParser::HEXBuffer;
using HEXGeneratorParser::WriteToHEX;
using namespace ImageTestFixtures;

namespace {

// Builds the definition line of a one-byte number with limits 0 to 255. The two strings are filled
// in together and the value takes the marker left over, so byteLine("a", "a", 1) gives an unsigned
// char a with the export name "a" and the default 1.
QString byteLine(const QString &name, const QString &exportName, int value)
{
    return QStringLiteral("unsigned char %1; // num, auto, 0, 255, x1, 0, \"%1\", \"\", \"%2\", %3, 0, basic")
        .arg(name, exportName)
        .arg(value);
}

// Each call packs into a buffer of its own, so neither the byte position nor the checksum total
// carries over from another struct.
QByteArray packed(const HParser::StructSettings *structSettings)
{
    HEXBuffer buffer(2048);
    WriteToHEX::writeStruct(&buffer, structSettings);
    return buffer.bytes();
}

} // namespace

class TestWriteToHex : public QObject
{
    Q_OBJECT

private slots:
    void numberToBytes_data();
    void numberToBytes();
    void stringToBytes_data();
    void stringToBytes();
    void boolToBytes();
    void writesTheWorkedExample();
    void writesTheWorkedExampleInHexFileOrder();
    void structLayouts_data();
    void structLayouts();
    void typeByteIsTheStructuresOwn();
    void nonAsciiTextKeepsItsFieldSize();
    void bitSizeMustBeDecimal();
};

// Bytes come out lowest first, and the stored number is the value divided by the scale: 145.6 /
// 0.1 = 1456 = 0x05B0, written B0 05. The rows also fix the field widths: int takes two bytes,
// long four and long long eight.
void TestWriteToHex::numberToBytes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("23 in unsigned char") << "unsigned char" << 23.0 << 1.0 << QByteArray::fromHex("17");
    QTest::newRow("200 in unsigned char") << "unsigned char" << 200.0 << 1.0 << QByteArray::fromHex("C8");
    QTest::newRow("16909060 in long") << "long" << 16909060.0 << 1.0 << QByteArray::fromHex("04030201");
    QTest::newRow("145.6 in tenths") << "int" << 145.6 << 0.1 << QByteArray::fromHex("B005");
    QTest::newRow("14.56 in hundredths") << "int" << 14.56 << 0.01 << QByteArray::fromHex("B005");
    // Halves round upwards, not away from zero: -2.5 becomes -2 (0xFFFE, written FE FF), while 2.5
    // in the next row becomes 3.
    QTest::newRow("-2.5 rounds to -2") << "short" << -2.5 << 1.0 << QByteArray::fromHex("FEFF");
    QTest::newRow("2.5 rounds to 3") << "char" << 2.5 << 1.0 << QByteArray::fromHex("03");
    QTest::newRow("-2.6 rounds to -3") << "signed char" << -2.6 << 1.0 << QByteArray::fromHex("FD");
    QTest::newRow("scale 10") << "unsigned short" << 70.0 << 10.0 << QByteArray::fromHex("0700");
    QTest::newRow("negative long long is sign-extended") << "long long" << -2.0 << 1.0
                                                          << QByteArray::fromHex("FEFFFFFFFFFFFFFF");
    QTest::newRow("unsigned long beyond the int range") << "unsigned long" << 3e9 << 1.0
                                                         << QByteArray::fromHex("005ED0B2");
    QTest::newRow("unsigned long top") << "unsigned long" << 4294967295.0 << 1.0 << QByteArray::fromHex("FFFFFFFF");
    QTest::newRow("long long 5e9") << "long long" << 5e9 << 1.0 << QByteArray::fromHex("00F2052A01000000");
    QTest::newRow("long long -5e9") << "long long" << -5e9 << 1.0 << QByteArray::fromHex("000EFAD5FEFFFFFF");
    // 2^53 - 1 is the largest odd integer a double holds exactly. Rounding by adding 0.5 would
    // turn it into 2^53, so this row guards against that shortcut.
    QTest::newRow("odd integer beyond 2^52 stays exact") << "unsigned long long" << 9007199254740991.0 << 1.0
                                                          << QByteArray::fromHex("FFFFFFFFFFFF1F00");
    QTest::newRow("long most negative") << "long" << -2147483648.0 << 1.0 << QByteArray::fromHex("00000080");
    QTest::newRow("zero") << "unsigned int" << 0.0 << 0.1 << QByteArray::fromHex("0000");
    // Values the field cannot hold give no bytes.
    QTest::newRow("negative in an unsigned type") << "unsigned char" << -1.0 << 1.0 << QByteArray();
    QTest::newRow("256 in unsigned char") << "unsigned char" << 256.0 << 1.0 << QByteArray();
    // The range applies to the scaled number: 25.6 / 0.1 = 256, one more than a byte holds,
    // although 25.6 itself looks small.
    QTest::newRow("25.6 in tenths of an unsigned char") << "unsigned char" << 25.6 << 0.1 << QByteArray();
    QTest::newRow("128 in signed char") << "signed char" << 128.0 << 1.0 << QByteArray();
    QTest::newRow("-129 in char") << "char" << -129.0 << 1.0 << QByteArray();
    QTest::newRow("2^32 in unsigned long") << "unsigned long" << 4294967296.0 << 1.0 << QByteArray();
    QTest::newRow("2^31 in long") << "long" << 2147483648.0 << 1.0 << QByteArray();
    // Eight unsigned bytes have room for 2^63, yet the expected result is empty, so callers must
    // not count on the upper half of the unsigned range.
    QTest::newRow("2^63 in unsigned long long") << "unsigned long long" << 9223372036854775808.0 << 1.0
                                                << QByteArray();
    QTest::newRow("infinity") << "long long" << qInf() << 1.0 << QByteArray();
}

void TestWriteToHex::numberToBytes()
{
    QFETCH(QString, type);
    QFETCH(double, value);
    QFETCH(double, scale);
    QFETCH(QByteArray, bytes);
    QCOMPARE(WriteToHEX::numberToBytes(type, value, scale), bytes);
}

// A text field has exactly the given length and ends with at least one zero, which leaves length -
// 1 bytes for the UTF-8 text. Thus "hello" in 3 keeps only "he", and length 1 holds just the zero.
void TestWriteToHex::stringToBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("hello in 6") << "hello" << 6 << QByteArray::fromHex("68656C6C6F00");
    QTest::newRow("h in 2") << "h" << 2 << QByteArray::fromHex("6800");
    QTest::newRow("hi in 4") << "hi" << 4 << QByteArray::fromHex("68690000");
    QTest::newRow("empty in 4") << "" << 4 << QByteArray::fromHex("00000000");
    QTest::newRow("hello in 3") << "hello" << 3 << QByteArray::fromHex("686500");
    QTest::newRow("length 1") << "hello" << 1 << QByteArray::fromHex("00");
    QTest::newRow("length 0") << "hello" << 0 << QByteArray();
    QTest::newRow("two-byte character that fits") << QStringLiteral("a\u00F6") << 4 << QByteArray::fromHex("61C3B600");
    // Three text bytes would end in the middle of the third character (C3 B6), so the whole
    // character is dropped and zeros fill its place. With length 5 in the next row it fits.
    QTest::newRow("cut before a two-byte character") << QStringLiteral("Gr\u00F6\u00DFe") << 4
                                                     << QByteArray::fromHex("47720000");
    QTest::newRow("cut after a two-byte character") << QStringLiteral("Gr\u00F6\u00DFe") << 5
                                                    << QByteArray::fromHex("4772C3B600");
    QTest::newRow("three-byte character") << QStringLiteral("\u20AC5") << 4 << QByteArray::fromHex("E282AC00");
    // The four-byte character needs five text bytes together with the "a", but only four are
    // available, so it is left out whole.
    QTest::newRow("no half of a surrogate pair") << QStringLiteral("a\U0001F50B") << 5 << QByteArray::fromHex("6100000000");
    QTest::newRow("four-byte character") << QStringLiteral("\U0001F50B") << 6 << QByteArray::fromHex("F09F948B0000");
}

void TestWriteToHex::stringToBytes()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QByteArray, bytes);
    const QByteArray field = WriteToHEX::stringToBytes(text, length);
    QCOMPARE(field, bytes);
    // Checked apart from the contents because a field of another size would move the settings
    // after it in the struct.
    QCOMPARE(field.size(), qMax(length, 0));
}

void TestWriteToHex::boolToBytes()
{
    QCOMPARE(WriteToHEX::boolToBytes(true), QByteArray::fromHex("01"));
    QCOMPARE(WriteToHEX::boolToBytes(false), QByteArray::fromHex("00"));
}

void TestWriteToHex::writesTheWorkedExample()
{
    const auto structSettings = structOf(workedExampleLines());
    // Each group is one word of three data bytes and a zero pad. The last data byte, 5B, is the
    // checksum: the others add up to 421, and 421 + 91 = 512, a multiple of 256.
    QCOMPARE(packed(structSettings.get()), QByteArray::fromHex("08025500" "91004C00" "69000000" "00005B00"));
}

void TestWriteToHex::writesTheWorkedExampleInHexFileOrder()
{
    const auto structSettings = structOf(workedExampleLines());
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("example.hex"));
    QString error;
    QVERIFY(WriteToHEX::writeImage(path, {structSettings.get()}, 0x9C00, &error));
    QVERIFY(error.isEmpty());
    const QList<QByteArray> lines = fileContents(path).split('\n');
    // One address line, sixteen data lines of 16 bytes (a full row of 256) and the end line make
    // 18.
    QCOMPARE(lines.size(), 19); // 18 lines and the empty rest after the last line end
    // The word address 0x9C00 is byte address 0x13800 in the file, so the upper half 0001 goes
    // into this line and the next one starts at 3800. The \r remains because the text was split at
    // \n only.
    QCOMPARE(lines.at(0), QByteArray(":020000040001F9\r"));
    // The first word 08 02 55 00 appears as 55 02 08 00. Length, address and data add up to 0x48
    // modulo 256, which gives the line checksum B8.
    QCOMPARE(lines.at(1), QByteArray(":10380000" "55020800" "4C009100" "00006900" "5B000000" "B8\r"));
    QCOMPARE(lines.at(17), QByteArray(":00000001FF\r"));
    QCOMPARE(imageOfHexFile(path, 0x9C00, 16), packed(structSettings.get()));
}

void TestWriteToHex::structLayouts_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");

    // The value 99 of the calculated setting is nowhere in the result. 03 and 07 are followed by
    // FF, which fills the unused data byte of the word, and then by the pad.
    QTest::newRow("a calculated setting leaves no byte")
        << QStringList{byteLine("type", "type", 3), byteLine("power", "calculated", 99), byteLine("n", "n", 7)}
        << QByteArray::fromHex("0307FF00");
    // The checksum covers only the type byte, 256 - 3 = FD, and it closes the struct; the unused
    // third byte is filled with FF.
    QTest::newRow("settings after the checksum leave no byte")
        << QStringList{byteLine("type", "type", 3), byteLine("checksum", "checksum", 0), byteLine("n", "n", 7)}
        << QByteArray::fromHex("03FDFF00");
    QTest::newRow("three data bytes end with the pad, no FF")
        << QStringList{byteLine("type", "type", 3), byteLine("a", "a", 1), byteLine("checksum", "checksum", 0)}
        << QByteArray::fromHex("0301FC00");
    // The FF here is filler and no checksum: it is the same whatever the bytes before it add up
    // to.
    QTest::newRow("no checksum setting, no checksum byte")
        << QStringList{byteLine("type", "type", 3), byteLine("a", "a", 1)} << QByteArray::fromHex("0301FF00");
    // The sum is 4 + 16 + 32 + 1 = 53, where the 1 is the bool in its own byte, so the checksum is
    // 256 - 53 = 203 = CB. The FF after it is not counted.
    QTest::newRow("the checksum counts pad bytes and bits")
        << QStringList{byteLine("type", "type", 4), byteLine("a", "a", 0x10), byteLine("b", "b", 0x20),
                       QStringLiteral("unsigned char f; // bool, 8, \"F\", \"f\", 1, 3, basic"),
                       byteLine("checksum", "checksum", 0)}
        << QByteArray::fromHex("04102000" "01CB" "FF00");
    // -5 is stored as FB. The list stores its selected text "Dt" (44 74) in four bytes, and the
    // pad of the first word falls between the two letters. Six data bytes fill two words, so no FF
    // is needed.
    QTest::newRow("a signed number and a list")
        << QStringList{byteLine("type", "type", 5),
                       QStringLiteral("signed char t; // num, auto, -20, 10, x1, 0, \"T\", \"C\", \"t\", -5, 1, basic"),
                       QStringLiteral("char mode[4]; // list, auto, \"Mode\", \"mode\", \"Dt\", 2, {\"Dt\", \"Tm\"}, basic")}
        << QByteArray::fromHex("05FB4400" "74000000");
}

void TestWriteToHex::structLayouts()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QCOMPARE(packed(structOf(lines).get()), bytes);
}

// The first byte comes from the struct's own type number, not from the value of its "type"
// setting: after that value is set to 9, the packed bytes still start with 08. The check in
// between makes sure the 9 was really stored.
void TestWriteToHex::typeByteIsTheStructuresOwn()
{
    const auto structSettings = structOf(workedExampleLines());
    HParser::StructSetting *type = structSettings->getSetting(QStringLiteral("type"));
    type->setValue(9);
    QCOMPARE(type->value(), 9.0);
    QCOMPARE(packed(structSettings.get()), QByteArray::fromHex("08025500" "91004C00" "69000000" "00005B00"));
}

void TestWriteToHex::nonAsciiTextKeepsItsFieldSize()
{
    const auto structSettings = structOf(workedExampleLines());
    structSettings->getSetting(QStringLiteral("text"))->storeStringValue(QStringLiteral("\u00C4\u00D6\u00DC\u00DF"));
    const QByteArray bytes = packed(structSettings.get());
    // Two two-byte characters fit the five text bytes; the rest of the struct stays where it was.
    QCOMPARE(bytes, QByteArray::fromHex("08025500" "9100C300" "84C39600" "00007000"));
    // The shortened text must be the one the checksum was taken from: here all bytes add up to
    // 1024, four times 256.
    int sum = 0;
    for (char byte : bytes)
        sum += static_cast<unsigned char>(byte);
    QCOMPARE(sum % 256, 0);
}

void TestWriteToHex::bitSizeMustBeDecimal()
{
    // The struct is built outside the EXPECT_FATAL line, so the size "0x8" has to get through
    // building and be stopped during packing.
    const auto structSettings = structOf(
        {byteLine("type", "type", 3), QStringLiteral("unsigned char f; // bool, 0x8, \"F\", \"f\", 1, 1, basic")});
    EXPECT_FATAL(packed(structSettings.get()), "sizeIsDecimalDigits");
}

QTEST_GUILESS_MAIN(TestWriteToHex)
#include "tst_writetohex.moc"
