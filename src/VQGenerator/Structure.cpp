#include "Structure.h"

#include "StructSettings.h"

#include <QHash>

namespace HParser {

Structure Structure::copy() const
{
    Structure copied;
    copied.profileStartAddress = profileStartAddress;
    copied.masterFile = masterFile;
    QHash<const StructSettings *, StructSettings *> copies;
    copies.reserve(all.size());
    for (const StructSettings *original : all) {
        StructSettings *clone = original->clone();
        clone->initialize();
        copies.insert(original, clone);
        copied.all.append(clone);
    }
    const auto copyOf = [&copies](const StructSettings *original) { return copies.value(original); };
    for (StructSettings *Structure::*kind : {&Structure::globalSettings, &Structure::globalStats,
                                              &Structure::profileStats, &Structure::pageCounter,
                                              &Structure::versionInfo, &Structure::hardwareVersion,
                                              &Structure::barcodeStruct})
        copied.*kind = copyOf(this->*kind);
    for (const StructSettings *chemistry : chemistrySettings)
        copied.chemistrySettings.append(copyOf(chemistry));
    return copied;
}

} // namespace HParser
