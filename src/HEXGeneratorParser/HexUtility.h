#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace HParser {
class Generator;
class StructSetting;
class StructSettings;
}

namespace HEXGeneratorParser {

// How a setting's declared C type, value and scale become bytes of the
// charger's profile image and back. On the charger an int is two bytes and
// numbers are little-endian. Structure errors met here are fatal.
class HexUtility
{
public:
    enum Signedness { unsignedType = 0, signedType = 1 };

    // The charger's profile memory.
    static constexpr int imageCapacity = 2048;

    static int numBytesOfType(const QString &dataType);
    static Signedness signedOrUnsigned(const QString &dataType);
    // Two's-complement negation of a little-endian number of `count` bytes.
    static void negateBytes(unsigned char *bytes, int count);
    // The first eight bytes at most, little-endian, zero-extended.
    static quint64 bytesToInteger(const QByteArray &bytes);
    static quint64 bytesToInteger(const unsigned char *bytes, int count);
    static bool bytesToBool(const QByteArray &bytes);
    // The stored integer times the scale factor written in the setting's scale item.
    static double applyMultiplier(qint64 raw, const HParser::StructSetting *setting);
    // That factor: the item's text as a number, 0 when it is an expression.
    static double scaleOf(const HParser::StructSetting *setting);
    // The byte that brings a struct's byte sum to a multiple of 256.
    static unsigned char getChecksumFromChecksumTotal(int checksumTotal);
    static bool machineIsLittleEndian();
    // Exchanges the first and third byte of every four-byte word.
    static void swapWordBytes(unsigned char *data, int size);
    // Image bytes one struct takes: three data bytes per four-byte word.
    static int structSizeInImage(const HParser::StructSettings *structSettings);
    // Profiles that fit the image under the loaded structure, each counted with
    // the largest chemistry struct and a statistics struct.
    static int getNumProfilesAllowed(HParser::Generator *generator);
};

} // namespace HEXGeneratorParser
