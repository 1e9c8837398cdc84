#include "StructSettings.h"

#include "StructSetting.h"

namespace HParser {

StructSettings::StructSettings(QObject *parent) : QObject(parent) {}
void StructSettings::setSettingsList(const QList<StructSetting *> &settings) { m_settingsList = settings; }
void StructSettings::setAdvancedEdited(bool on) { m_advancedEdited = on; emit advancedEditedChanged(on); }
void StructSettings::initialize() {}
StructSetting *StructSettings::getSetting(const QString &) const { return nullptr; }
StructSetting *StructSettings::getSettingByDisplayName(const QString &) const { return nullptr; }
bool StructSettings::equals(const StructSettings *) const { return false; }
StructSettings *StructSettings::clone() const { return nullptr; }
StructSettings *StructSettings::cloneWithValues() const { return nullptr; }
QList<StructSetting *> StructSettings::getSettingsInDependencyOrder() const { return {}; }
bool StructSettings::applyLimitsFrom(const StructSettings *) { return true; }
QList<StructSetting *> StructSettings::sortByOrder(const QList<StructSetting *> &) { return {}; }

} // namespace HParser
