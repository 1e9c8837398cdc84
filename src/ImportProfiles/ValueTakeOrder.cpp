#include "ValueTakeOrder.h"

#include "StructSetting.h"
#include "StructSettings.h"
#include "XMLTagName.h"

namespace ImportProfiles {

ValueTakeOrder::ValueTakeOrder(const HParser::StructSettings *structSettings)
{
    const QList<HParser::StructSetting *> declared = structSettings->getSettingsList();
    for (const HParser::StructSetting *setting : declared)
        m_names << setting->name();
    for (HParser::StructSetting *setting : structSettings->getSettingsInDependencyOrder()) {
        m_positions << declared.indexOf(setting);
        m_keys << toXMLTagName(setting->exportName());
    }
}

bool ValueTakeOrder::fits(const HParser::StructSettings *structSettings) const
{
    const QList<HParser::StructSetting *> declared = structSettings->getSettingsList();
    if (declared.size() != m_names.size())
        return false;
    for (int index = 0; index < declared.size(); ++index) {
        if (declared.at(index)->name() != m_names.at(index))
            return false;
    }
    return true;
}

const ValueTakeOrder &ValueTakeOrders::orderFor(const QString &chemistry, const HParser::StructSettings *structSettings)
{
    auto found = m_orders.find(chemistry);
    if (found == m_orders.end())
        return *m_orders.insert(chemistry, ValueTakeOrder(structSettings));
    if (!found->fits(structSettings))
        *found = ValueTakeOrder(structSettings);
    return *found;
}

} // namespace ImportProfiles
