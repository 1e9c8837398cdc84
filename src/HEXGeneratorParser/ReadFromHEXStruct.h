#pragma once

#include "ImportCode.h"

#include <QMap>
#include <QString>

namespace HParser {
class StructSetting;
class StructSettings;
}

namespace HEXGeneratorParser {

class HexBufferRead;

// Reads the stored settings of one struct, whose type byte the cursor has just
// read, into value texts keyed by the tag form of each export name.
class ReadFromHEXStruct
{
public:
    // Returns ImportCode::success; damagedImage when the cursor found the image
    // damaged; checksumMismatch when the stored checksum differs from the one
    // the struct's bytes call for.
    static ImportProfiles::ImportCode readStruct(HexBufferRead &cursor, const HParser::StructSettings *structSettings, int typeNumber,
                          QMap<QString, QString> *values);

private:
    static QString readValue(HexBufferRead &cursor, const HParser::StructSetting *setting);
    static QString readWholeBytesValue(HexBufferRead &cursor, const HParser::StructSetting *setting);
    static QString readBitFieldValue(HexBufferRead &cursor, const HParser::StructSetting *setting, int bits);
};

} // namespace HEXGeneratorParser
