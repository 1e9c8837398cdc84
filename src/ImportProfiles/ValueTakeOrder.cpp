/*
 * Records, for each setting in dependency order, its declaration position and element key, and
 * caches the result per chemistry so that profiles can share it.
 */
#include "ValueTakeOrder.h"

#include "StructSetting.h"
#include "StructSettings.h"
#include "XMLTagName.h"

namespace ImportProfiles {

ValueTakeOrder::ValueTakeOrder(const HParser::StructSettings *structSettings)
{
    const QList<HParser::StructSetting *> declared = structSettings->getSettingsList();
    for (HParser::StructSetting *setting : structSettings->getSettingsInDependencyOrder()) {
        // With settings declared A, B, C and a dependency order of C, A, B, the positions are 2,
        // 0, 1. Both lists grow together, so one index serves both.
        m_positions << declared.indexOf(setting);
        m_keys << toXMLTagName(setting->exportName());
    }
}

const ValueTakeOrder &ValueTakeOrders::orderFor(const QString &chemistry, const HParser::StructSettings *structSettings)
{
    // The struct is read only on the first request for a chemistry; later calls ignore it, so it
    // must have the same declarations.
    auto found = m_orders.find(chemistry);
    if (found == m_orders.end())
        found = m_orders.insert(chemistry, ValueTakeOrder(structSettings));
    return *found;
}

} // namespace ImportProfiles
