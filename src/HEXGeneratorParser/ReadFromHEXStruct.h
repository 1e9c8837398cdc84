#pragma once

#include "ImportCode.h"
#include "StructReadPlan.h"

#include <QMap>
#include <QString>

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
    static ImportProfiles::ImportCode readStruct(HexBufferRead &cursor, const StructReadPlan &plan, int typeNumber,
                                                 QMap<QString, QString> *values);

    // A stored integer times its scale factor, as StructSetting::numberText writes
    // numbers, without the error of a binary fraction (999999 x 0.1 gives 99999.9).
    static QString scaledValueText(qint64 raw, double scale);

private:
    static QString readValue(HexBufferRead &cursor, const StructReadPlan::Setting &setting);
    static QString readWholeBytesValue(HexBufferRead &cursor, const StructReadPlan::Setting &setting);
    static QString readBitFieldValue(HexBufferRead &cursor, const StructReadPlan::Setting &setting);
};

} // namespace HEXGeneratorParser
