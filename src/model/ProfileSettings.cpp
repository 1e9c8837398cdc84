/*
 * Builds a charge profile around its own copy of a chemistry struct and edits that struct's
 * settings by name. createFromChemistry has to succeed first: without a struct, edits to it are
 * skipped and isModifiable answers false. A setting the struct lacks is skipped in the same way.
 * The profile id is also passed on to the attached statistics.
 */
#include "ProfileSettings.h"

#include "ChemistryRef.h"

#include "Generator.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <QSignalBlocker>

#include <cstdio>

namespace {

// The modifiable flag is stored without a signal: nothing must react to it.
void storeQuietly(HParser::StructSetting *setting, bool value)
{
    if (!setting)
        return;
    // The blocker ends with this function, so later changes to the setting can signal again.
    const QSignalBlocker quiet(setting);
    setting->setBoolValue(value);
}

void setIdOf(HParser::StructSettings *structSettings, int id)
{
    HParser::StructSetting *profileId = structSettings ? structSettings->getSetting(QStringLiteral("profile_id")) : nullptr;
    if (!profileId)
        return;
    // An id is the profile's place, not a user value: it must not fall back to the
    // default when the setting is not basic and the profile is outside advanced view.
    const bool wasAdvanced = profileId->advancedView();
    profileId->setAdvancedViewFlag(true);
    profileId->setValue(id);
    profileId->setAdvancedViewFlag(wasAdvanced);
}

} // namespace

ProfileSettings::ProfileSettings() = default;

ProfileSettings::~ProfileSettings()
{
    // The holder frees its own statistics struct; the chemistry structs go with m_ownedStructs.
    delete profileStatsSettings;
}

bool ProfileSettings::createFromChemistry(const QString &chemistry, HParser::Generator *generator)
{
    chemistryName = chemistry;
    // Cleared before the lookup, so after a failure neither pointer still leads to the earlier
    // struct. The new chemistry name stays set even then.
    structSettings = nullptr;
    modifiableSetting = nullptr;

    HParser::StructSettings *copy = generator ? generator->newStructSettings(chemistry) : nullptr;
    if (!copy)
        return false;
    // Owned from here on, next to any earlier copies; structSettings only borrows the pointer.
    m_ownedStructs.emplace_back(copy);
    structSettings = copy;
    structSettings->initialize();
    modifiableSetting = setting(QStringLiteral("modifiable"));
    storeQuietly(modifiableSetting, true);
    return true;
}

void ProfileSettings::setModifiable(bool modifiable)
{
    storeQuietly(modifiableSetting, modifiable);
}

bool ProfileSettings::isModifiable() const
{
    return modifiableSetting && modifiableSetting->boolValue();
}

void ProfileSettings::setProfileStats(ChemistryRef *stats)
{
    profileStatsSettings = stats;
}

void ProfileSettings::setProfileId(int id)
{
    setIdOf(structSettings, id);
    // A holder whose init failed has a null struct, which setIdOf skips.
    if (profileStatsSettings)
        setIdOf(profileStatsSettings->structSettings, id);
}

void ProfileSettings::setScheduledForDeletion(bool scheduled)
{
    // No signal blocker here, unlike for the modifiable flag, so listeners can react to the
    // change.
    if (HParser::StructSetting *scheduledForDeletion = setting(QStringLiteral("scheduled_for_deletion")))
        scheduledForDeletion->setBoolValue(scheduled);
}

void ProfileSettings::markAsNew()
{
    setProfileId(255);
    setScheduledForDeletion(false);
}

void ProfileSettings::print() const
{
    const QList<HParser::StructSetting *> shown =
        structSettings ? structSettings->getSortedSettingsList() : QList<HParser::StructSetting *>();
    // Gives empty text past the end, so a struct with fewer than two settings prints blanks.
    const auto valueAt = [&shown](int index) {
        return index < shown.size() ? shown.at(index)->valueString().toUtf8() : QByteArray();
    };
    // The temporary byte arrays live until this call ends, which keeps the char pointers valid.
    std::printf("Title : %s\nSubtitle : %s\n", valueAt(0).constData(), valueAt(1).constData());
    std::fflush(stdout);
}

HParser::StructSetting *ProfileSettings::setting(const QString &name) const
{
    return structSettings ? structSettings->getSetting(name) : nullptr;
}
