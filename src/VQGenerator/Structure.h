#pragma once

#include <QList>

namespace HParser {

class StructSettings;

// What one settings-structure file declares: the profile start address, whether it is
// the master file, and one struct template per kind (the chemistries as a list).
struct Structure {
    StructSettings *globalSettings = nullptr;
    QList<StructSettings *> chemistrySettings;
    StructSettings *globalStats = nullptr;
    StructSettings *profileStats = nullptr;
    StructSettings *pageCounter = nullptr;
    StructSettings *versionInfo = nullptr;
    StructSettings *hardwareVersion = nullptr;
    StructSettings *barcodeStruct = nullptr;
    int profileStartAddress = 0;
    bool masterFile = false;
    QList<StructSettings *> all; // file order

    // Every struct cloned and prepared as a parse prepares it, in file order, the kinds
    // pointing at the copies; the caller owns the copies.
    Structure copy() const;
};

} // namespace HParser
