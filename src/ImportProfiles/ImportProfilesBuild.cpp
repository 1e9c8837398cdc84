// Building profiles with their statistics from parsed elements.
#include "ImportProfilesMain.h"

#include "ChemistryRef.h"
#include "ElementValues.h"
#include "Generator.h"
#include "ParsedFSElement.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "ValueTakeOrder.h"

#include <QSet>

using HParser::StructSetting;
using HParser::StructSettings;

namespace ImportProfiles {

namespace {
const QString profileIdName = QStringLiteral("profile_id");
// The id of a profile never written to the charger.
constexpr int newProfileId = 255;

// A null struct and an unknown setting both give empty text, so callers need no test of their own;
// read as a number, that text becomes 0.
QString valueText(const StructSettings *structSettings, const QString &settingName)
{
    const StructSetting *setting = structSettings ? structSettings->getSetting(settingName) : nullptr;
    return setting ? setting->valueString() : QString();
}
} // namespace

// The ids in use, kept in the caller's list too, and the lowest id that may still be
// free: ids are only ever taken, so each search goes on where the last one stopped.
class ImportProfilesMain::ProfileIds
{
public:
    // The set is a copy for quick lookups, while the list is held by reference and must outlive
    // this object.
    explicit ProfileIds(QList<int> &inUse) : m_inUse(inUse), m_taken(inUse.cbegin(), inUse.cend()) {}

    bool isTaken(int id) const { return m_taken.contains(id); }
    // newProfileId when every id is taken.
    int lowestFree()
    {
        // Finds an id without reserving it: until take is called, the same id is returned again.
        // With 0, 1 and 3 in use the result is 2, and once 2 is taken the next is 4.
        while (m_lowest < newProfileId && m_taken.contains(m_lowest))
            ++m_lowest;
        return m_lowest;
    }
    void take(int id)
    {
        // List and set are changed together, so the caller's list also shows the ids given out
        // during this build.
        m_inUse.append(id);
        m_taken.insert(id);
    }

private:
    QList<int> &m_inUse;
    QSet<int> m_taken;
    int m_lowest = 0;
};

QList<ProfileSettings *> ImportProfilesMain::buildProfiles(const QList<ParsedFSElement *> &profiles,
                                                           const QList<ParsedFSElement *> &stats,
                                                           QList<int> &idsInUse)
{
    // Statistics are built first so that each profile can claim its own from this list. What a
    // profile claims leaves the list, and the remainder still belongs to this method, which
    // deletes it at the end.
    QList<ChemistryRef *> pendingStats = buildStatistics(stats);
    ProfileIds ids(idsInUse);
    Dropped dropped;
    ValueTakeOrders orders;
    QList<ProfileSettings *> result;
    for (const ParsedFSElement *element : profiles) {
        if (ProfileSettings *profile = buildProfile(element, pendingStats, ids, dropped, orders))
            result.append(profile);
    }
    // Reported after the loop, so one signal carries the names of all the profiles dropped for
    // this reason.
    if (!dropped.incompatible.isEmpty())
        emit profilesNotImported(dropped.incompatible, QString::number(generator->modelVoltage()));
    // Ids 0 to 254 number the profiles on the charger.
    if (!dropped.withoutFreeId.isEmpty())
        emit profilesWithoutFreeId(dropped.withoutFreeId, newProfileId);
    // Statistics whose profile did not come.
    qDeleteAll(pendingStats);
    return result;
}

QList<ChemistryRef *> ImportProfilesMain::buildStatistics(const QList<ParsedFSElement *> &stats) const
{
    QList<ChemistryRef *> holders;
    for (const ParsedFSElement *element : stats) {
        auto *holder = new ChemistryRef;
        if (!holder->init(element->value(ParsedFSElement::nameKey), generator)) {
            delete holder;
            continue;
        }
        for (StructSetting *setting : holder->structSettings->getSettingsList()) {
            // A calculated setting is not stored in an image, so it gets its default instead of a
            // value from the element.
            if (setting->isCalculated()) {
                setting->resetToDefault();
                continue;
            }
            setting->setAdvancedViewFlag(true);
            // Unlike in takeProfileValues, empty text is taken as well: a number becomes 0 and a
            // boolean false. The result is ignored, so a number outside its limits does not reject
            // the statistics.
            ElementValues::take(setting, ElementValues::valueFor(element, setting));
        }
        holders.append(holder);
    }
    return holders;
}

// Returns null for an unknown chemistry, for values that do not fit and for want of a free id. The
// last two leave the profile's name in dropped; the first leaves no entry there.
ProfileSettings *ImportProfilesMain::buildProfile(const ParsedFSElement *element, QList<ChemistryRef *> &pendingStats,
                                                  ProfileIds &ids, Dropped &dropped, ValueTakeOrders &orders) const
{
    auto *profile = new ProfileSettings;
    const QString chemistry = element->value(ParsedFSElement::nameKey);
    if (!profile->createFromChemistry(chemistry, generator)) {
        delete profile;
        return nullptr;
    }
    profile->setModifiable(element->getIsModifiable());
    StructSettings *structSettings = profile->structSettings;
    if (!takeProfileValues(element, structSettings, orders.orderFor(chemistry, structSettings))) {
        // The name is read from the profile's own settings, so it must be collected before the
        // delete.
        dropped.incompatible.append(profileName(profile));
        delete profile;
        return nullptr;
    }
    structSettings->setAdvancedEdited(!advancedSettingsAtDefaults(structSettings));

    // Read before giveFreeId, which may replace it: the statistics carry the id the profile was
    // stored with, and after a change they would no longer match.
    const QString id = valueText(structSettings, profileIdName);
    for (int index = 0; index < pendingStats.size(); ++index) {
        if (valueText(pendingStats.at(index)->structSettings, profileIdName) == id) {
            // takeAt removes the entry, so no second profile can claim it and the final clean-up
            // does not delete it. The loop has to end here because the list has just become
            // shorter.
            profile->setProfileStats(pendingStats.takeAt(index));
            break;
        }
    }
    // With every id taken the profile could only share one: it is not imported.
    if (!giveFreeId(profile, ids)) {
        dropped.withoutFreeId.append(profileName(profile));
        delete profile;
        return nullptr;
    }
    return profile;
}

// Settings are filled in the sequence the order gives, not in declaration order. Its positions
// index this struct's settings list, so the order must have been made for the same layout. False
// means that at least one number was changed or unusable.
bool ImportProfilesMain::takeProfileValues(const ParsedFSElement *element, StructSettings *structSettings,
                                           const ValueTakeOrder &order)
{
    bool compatible = true;
    const QList<StructSetting *> settings = structSettings->getSettingsList();
    for (int index = 0; index < order.size(); ++index) {
        StructSetting *setting = settings.at(order.position(index));
        setting->setAdvancedViewFlag(true);
        const QString text = element->value(order.key(index));
        if (text.isEmpty()) {
            // A stored empty title or description is what the user gave, not a gap.
            if (setting->name() == QLatin1String("title") || setting->name() == QLatin1String("description"))
                setting->storeStringValue(QString());
            // The setting keeps the value createFromChemistry left in it, and the gap does not
            // make the profile incompatible.
            continue;
        }
        // The loop goes on after a misfit, so that a title or description later in the order is
        // still filled in for the name reported to the user.
        if (ElementValues::take(setting, text) != ElementValues::taken)
            compatible = false;
    }
    return compatible;
}

bool ImportProfilesMain::giveFreeId(ProfileSettings *profile, ProfileIds &ids)
{
    int id = valueText(profile->structSettings, profileIdName).toInt();
    // A new profile and one whose id is already in use both need another id; the rest keep theirs.
    // With 0 and 1 in use, a profile holding 1 gets 2 and one holding 7 stays at 7. The earlier of
    // two profiles with the same id therefore keeps it.
    if (id == newProfileId || ids.isTaken(id)) {
        const int freeId = ids.lowestFree();
        if (freeId == newProfileId)
            return false;
        profile->setProfileId(freeId);
        // Read back so that the id registered below is the one the setting really holds.
        id = valueText(profile->structSettings, profileIdName).toInt();
    }
    ids.take(id);
    return true;
}

// Joins title and description, for instance "Title - Description". A missing part stays empty, but
// the dash remains.
QString ImportProfilesMain::profileName(const ProfileSettings *profile)
{
    return valueText(profile->structSettings, QStringLiteral("title")) + QStringLiteral(" - ")
           + valueText(profile->structSettings, QStringLiteral("description"));
}

} // namespace ImportProfiles
