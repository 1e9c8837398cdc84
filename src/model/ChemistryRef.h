#pragma once

#include <QString>

namespace HParser {
class Generator;
class StructSettings;
} // namespace HParser

// Holds the statistics struct the charger keeps for one profile: a prepared copy of the
// generator's template, owned by the holder.
class ChemistryRef
{
public:
    ChemistryRef() = default;
    ~ChemistryRef();
    ChemistryRef(const ChemistryRef &) = delete;
    ChemistryRef &operator=(const ChemistryRef &) = delete;

    // A fresh initialized copy of the struct with that descriptive name; false when there is none.
    bool init(const QString &descriptiveName, HParser::Generator *generator);

    HParser::StructSettings *structSettings = nullptr;
};
