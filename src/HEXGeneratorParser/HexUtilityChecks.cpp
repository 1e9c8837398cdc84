/*
 * Compares three HexUtility helpers, the checksum byte, the signedness of a C type name and the
 * in-place negation, with fixed results. hexUtilityChecks() passes one CheckList through the three
 * groups in turn. CheckList::record() calls Fatal::fail() at the first condition that does not
 * hold, so the list that comes back holds conditions that were met.
 */
#include "ImageSelfChecks.h"

#include "HexUtility.h"

#include <cstring>

namespace ImageSelfChecks {

namespace {

void checkChecksums(CheckList &checks)
{
    // The upper bytes of the sum must not count: 0x40 + 0xC0 = 0x100, whatever stands above the
    // low byte.
    IMAGE_SELF_CHECK(checks, HEXGeneratorParser::HexUtility::getChecksumFromChecksumTotal((int)0x10203040) == 0xC0);
    IMAGE_SELF_CHECK(checks, HEXGeneratorParser::HexUtility::getChecksumFromChecksumTotal((int)0x11223300) == 0x00);
    IMAGE_SELF_CHECK(checks, HEXGeneratorParser::HexUtility::getChecksumFromChecksumTotal((int)0x112233FF) == 0x01);
    IMAGE_SELF_CHECK(checks, HEXGeneratorParser::HexUtility::getChecksumFromChecksumTotal((int)0x11223301) == 0xFF);
    IMAGE_SELF_CHECK(checks, HEXGeneratorParser::HexUtility::getChecksumFromChecksumTotal((int)0x11223312) == 0xEE);
    IMAGE_SELF_CHECK(checks, HEXGeneratorParser::HexUtility::getChecksumFromChecksumTotal((int)0x11223359) == 0xA7);
    IMAGE_SELF_CHECK(checks, HEXGeneratorParser::HexUtility::getChecksumFromChecksumTotal((int)0x112233D8) == 0x28);
}

void checkSignedness(CheckList &checks)
{
    constexpr auto signedType = HEXGeneratorParser::HexUtility::signedType;
    constexpr auto unsignedType = HEXGeneratorParser::HexUtility::unsignedType;
    IMAGE_SELF_CHECK(checks, HEXGeneratorParser::HexUtility::signedOrUnsigned("int") == signedType);
    // The name contains "int" as well, so a match on that alone would give the wrong answer.
    IMAGE_SELF_CHECK(checks, HEXGeneratorParser::HexUtility::signedOrUnsigned("unsigned int") == unsignedType);
    IMAGE_SELF_CHECK(checks, HEXGeneratorParser::HexUtility::signedOrUnsigned("signed int") == signedType);
    IMAGE_SELF_CHECK(checks, HEXGeneratorParser::HexUtility::signedOrUnsigned("char") == signedType);
    IMAGE_SELF_CHECK(checks, HEXGeneratorParser::HexUtility::signedOrUnsigned("unsigned long long") == unsignedType);
}

void checkNegation(CheckList &checks)
{
    // Little-endian 0xFD0000 becomes 0x030000.
    unsigned char testArray1[] = {0x00, 0x00, 0xFD};
    const unsigned char expectedResultTestArray1[] = {0x00, 0x00, 0x03};
    HEXGeneratorParser::HexUtility::negateBytes(testArray1, 3);
    IMAGE_SELF_CHECK(checks, memcmp(testArray1, expectedResultTestArray1, 3) == 0);

    unsigned char testArray2[] = {0x12, 0x34, 0x56, 0x78};
    const unsigned char expectedResultTestArray2[] = {0xEE, 0xCB, 0xA9, 0x78};
    // Three of the four bytes are negated, 0x563412 to 0xA9CBEE; comparing four shows that 0x78,
    // past the count, stays untouched.
    HEXGeneratorParser::HexUtility::negateBytes(testArray2, 3);
    IMAGE_SELF_CHECK(checks, memcmp(testArray2, expectedResultTestArray2, 4) == 0);
}

} // namespace

QList<Check> hexUtilityChecks()
{
    CheckList checks(QStringLiteral("UnitTests\\HexUtilityTests"));
    checkChecksums(checks);
    checkSignedness(checks);
    checkNegation(checks);
    return checks.checks();
}

} // namespace ImageSelfChecks
