/*
 * Compares the byte encoders of WriteToHEX with expected results worked out by hand, covering
 * booleans, texts and numbers. Each helper adds its results to one shared CheckList, which the
 * entry function creates, passes to the helpers in turn and returns as a list. The encoders are
 * static, so neither a WriteToHEX object nor a loaded structure is needed.
 */
#include "ImageSelfChecks.h"

#include "WriteToHEX.h"

using HEXGeneratorParser::WriteToHEX;

namespace ImageSelfChecks {

namespace {

void checkBools(CheckList &checks)
{
    const QByteArray resultTrue = WriteToHEX::boolToBytes(true);
    IMAGE_SELF_CHECK(checks, resultTrue.size() == 1);
    // The exact value 1 is expected, not just any byte other than zero.
    IMAGE_SELF_CHECK(checks, resultTrue.at(0) == 1);
    const QByteArray resultFalse = WriteToHEX::boolToBytes(false);
    IMAGE_SELF_CHECK(checks, resultFalse.size() == 1);
    IMAGE_SELF_CHECK(checks, resultFalse.at(0) == 0);
}

void checkTexts(CheckList &checks)
{
    // The five letters and one closing zero fill the field exactly; with a length of 5 the last
    // letter would have to give way to the zero.
    QByteArray stringTestBuffer = WriteToHEX::stringToBytes(QStringLiteral("hello"), 6);
    IMAGE_SELF_CHECK(checks, stringTestBuffer.size() == 6);
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(0) == 'h');
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(1) == 'e');
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(2) == 'l');
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(3) == 'l');
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(4) == 'o');
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(5) == '\0');

    stringTestBuffer = WriteToHEX::stringToBytes(QStringLiteral("h"), 2);
    IMAGE_SELF_CHECK(checks, stringTestBuffer.size() == 2);
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(0) == 'h');
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(1) == '\0');

    // A text shorter than its field must be padded to the end: two letters in four bytes leave two
    // zeros.
    stringTestBuffer = WriteToHEX::stringToBytes(QStringLiteral("hi"), 4);
    IMAGE_SELF_CHECK(checks, stringTestBuffer.size() == 4);
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(0) == 'h');
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(1) == 'i');
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(2) == '\0');
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(3) == '\0');

    // A null string still has to yield the full field length, because the fields that follow it in
    // a struct depend on its width.
    stringTestBuffer = WriteToHEX::stringToBytes(QString(), 4);
    IMAGE_SELF_CHECK(checks, stringTestBuffer.size() == 4);
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(0) == '\0');
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(1) == '\0');
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(2) == '\0');
    IMAGE_SELF_CHECK(checks, stringTestBuffer.at(3) == '\0');
}

void checkNumbers(CheckList &checks)
{
    QByteArray testBuffer = WriteToHEX::numberToBytes(QStringLiteral("unsigned char"), 23, 1);
    IMAGE_SELF_CHECK(checks, testBuffer.size() == 1);
    IMAGE_SELF_CHECK(checks, testBuffer.at(0) == 23);

    testBuffer = WriteToHEX::numberToBytes(QStringLiteral("unsigned char"), 200, 1);
    IMAGE_SELF_CHECK(checks, testBuffer.size() == 1);
    // Where char is signed, the byte for 200 reads back as -56, so it is compared as unsigned.
    IMAGE_SELF_CHECK(checks, (unsigned char)testBuffer.at(0) == 200);

    // 16909060 is 0x01020304. Its four bytes all differ, so a wrong byte order or a lost byte
    // shows up, and the size check fixes "long" at four bytes whatever the compiler's own long is.
    testBuffer = WriteToHEX::numberToBytes(QStringLiteral("long"), 16909060, 1);
    IMAGE_SELF_CHECK(checks, testBuffer.size() == 4);
    IMAGE_SELF_CHECK(checks, testBuffer.at(0) == 0x04);
    IMAGE_SELF_CHECK(checks, testBuffer.at(1) == 0x03);
    IMAGE_SELF_CHECK(checks, testBuffer.at(2) == 0x02);
    IMAGE_SELF_CHECK(checks, testBuffer.at(3) == 0x01);

    // 145.6 and 14.56 both store 1456 (0x05B0), from different scales.
    for (const auto &[value, scale] : {std::pair<double, double>{145.6, 0.1}, {14.56, 0.01}}) {
        // Both divisions have to round to the same integer although neither 0.1 nor 0.01 is exact
        // in binary. The low byte 0xB0 is above 127 and needs the unsigned comparison; 0x05 does
        // not.
        testBuffer = WriteToHEX::numberToBytes(QStringLiteral("int"), value, scale);
        IMAGE_SELF_CHECK(checks, testBuffer.size() == 2);
        IMAGE_SELF_CHECK(checks, (unsigned char)testBuffer.at(0) == 0xB0);
        IMAGE_SELF_CHECK(checks, testBuffer.at(1) == 0x05);
    }
}

} // namespace

QList<Check> writeToHEXChecks()
{
    CheckList checks(QStringLiteral("UnitTests\\WriteToHEXTests"));
    checkBools(checks);
    checkTexts(checks);
    checkNumbers(checks);
    return checks.checks();
}

} // namespace ImageSelfChecks
