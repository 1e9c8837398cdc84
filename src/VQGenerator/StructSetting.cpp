#include "StructSetting.h"

#include "Formula.h"

namespace HParser {

StructSetting::StructSetting(const QString &, QObject *parent) : QObject(parent) {}
StructSetting::~StructSetting() = default;
QString StructSetting::valueString() const { return {}; }
bool StructSetting::setValue(double) { return true; }
void StructSetting::setBoolValue(bool) {}
void StructSetting::setStringValue(const QString &) {}
void StructSetting::storeStringValue(const QString &) {}
void StructSetting::resetToDefault() {}
void StructSetting::setAdvancedView(bool) {}
void StructSetting::setAdvancedViewFlag(bool) {}
void StructSetting::refreshValue() {}
double StructSetting::clampToLimits(double v) const { return v; }
double StructSetting::roundToDecimals(double v) const { return v; }
void StructSetting::parseFormulas(const QList<StructSetting *> &) {}
void StructSetting::connectFormulaNodes() {}
void StructSetting::connectFormulas() {}
QStringList StructSetting::getFormulaMembers() const { return {}; }
bool StructSetting::applyFormulaTextsFrom(const StructSetting *, const QList<StructSetting *> &) { return true; }
void StructSetting::setMaxFormula(const QString &) {}
void StructSetting::setMaxFormula(const QString &, const QList<StructSetting *> &) {}
StructSetting *StructSetting::clone() const { return nullptr; }
void StructSetting::on_formulasMemberSettingChanged() {}

} // namespace HParser
