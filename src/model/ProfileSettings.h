#pragma once

#include <QString>

#include <memory>
#include <vector>

class ChemistryRef;

namespace HParser {
class Generator;
class StructSetting;
class StructSettings;
} // namespace HParser

// One charge profile in memory: its own copy of a chemistry struct and, when it was read
// from the charger, its statistics. Everything else about the profile lives in the settings
// of that struct, which other code reads and writes through `structSettings`.
class ProfileSettings
{
public:
    ProfileSettings();
    // Frees the chemistry structs this profile made and its attached statistics.
    ~ProfileSettings();
    ProfileSettings(const ProfileSettings &) = delete;
    ProfileSettings &operator=(const ProfileSettings &) = delete;

    // Takes a fresh copy of the generator's chemistry template and makes it modifiable;
    // false, and no struct, for an unknown chemistry.
    bool createFromChemistry(const QString &chemistry, HParser::Generator *generator);

    void setModifiable(bool modifiable);
    bool isModifiable() const;

    // Attaches the statistics; an earlier holder is not freed.
    void setProfileStats(ChemistryRef *stats);
    ChemistryRef *getProfileStats() const { return profileStatsSettings; }

    // The id goes through the setting's limits, in the statistics too when attached.
    void setProfileId(int id);
    void setScheduledForDeletion(bool scheduled);
    // Id 255 (never written to the charger) and not marked for deletion.
    void markAsNew();

    void print() const;

    HParser::StructSettings *structSettings = nullptr;
    QString chemistryName;
    HParser::StructSetting *modifiableSetting = nullptr;
    ChemistryRef *profileStatsSettings = nullptr;

private:
    HParser::StructSetting *setting(const QString &name) const;

    // Every struct this profile made; an editor may still show one that a later
    // createFromChemistry replaced.
    std::vector<std::unique_ptr<HParser::StructSettings>> m_ownedStructs;
};
