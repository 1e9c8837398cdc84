/*
 * Holds the settings of one struct and prepares, searches, compares and copies them. The list is
 * set first, then initialize() compiles and connects the formulas and applies the defaults.
 * clone() gives an unprepared copy, and both value-carrying copies build on clone() and
 * initialize() before bringing the values in, one through the ordinary setters and one past the
 * limits. Two structs are matched setting by setting through name(), while dependencies between
 * formulas go by display name.
 */
#include "StructSettings.h"

#include "Formula.h"
#include "FormulaNode.h"
#include "StructSetting.h"

#include <QSignalBlocker>

#include <cmath>
#include <vector>

namespace HParser {

StructSettings::StructSettings(QObject *parent)
    : QObject(parent)
{
}

void StructSettings::setSettingsList(const QList<StructSetting *> &settings)
{
    m_settingsList = settings;
    for (StructSetting *setting : settings) {
        // A setting that already has a parent stays with it and is deleted with that parent, not
        // with this struct.
        if (!setting->parent())
            setting->setParent(this);
    }
}

void StructSettings::setAdvancedEdited(bool on)
{
    m_advancedEdited = on;
    emit advancedEditedChanged(on);
}

void StructSettings::initialize()
{
    // Each pass over all settings before the next: formulas may name settings declared later.
    for (StructSetting *setting : qAsConst(m_settingsList)) {
        if (m_formulasCopied)
            setting->compileFormulasFromCopies();
        else
            setting->parseFormulas(m_settingsList);
    }
    // Cleared after one use, so a further initialize() parses the formula texts against
    // m_settingsList again.
    m_formulasCopied = false;
    for (StructSetting *setting : qAsConst(m_settingsList))
        setting->connectFormulaNodes();
    for (StructSetting *setting : qAsConst(m_settingsList))
        setting->connectFormulas();
    // Defaults come last: a number's default is itself the value of a formula, which must be
    // compiled by then.
    for (StructSetting *setting : qAsConst(m_settingsList))
        setting->resetToDefault();
}

StructSetting *StructSettings::getSetting(const QString &name) const
{
    // With duplicate names the first in declaration order wins; an unknown name gives null.
    for (StructSetting *setting : m_settingsList) {
        if (setting->name() == name)
            return setting;
    }
    return nullptr;
}

StructSetting *StructSettings::typeSetting() const
{
    return m_settingsList.isEmpty() ? nullptr : m_settingsList.first();
}

int StructSettings::typeNumber() const
{
    const StructSetting *type = typeSetting();
    // The declared default, not the value: an imported profile must not relabel a struct.
    if (!type || !type->defaultFormula())
        return 0;
    // The text is read without evaluating the formula, so this also works before initialize().
    // Text that is no plain integer gives 0: "3" reads as 3, "2+1" as 0.
    return type->defaultFormula()->getText().toInt();
}

StructSetting *StructSettings::getSettingByDisplayName(const QString &displayName) const
{
    for (StructSetting *setting : m_settingsList) {
        if (setting->displayName() == displayName)
            return setting;
    }
    return nullptr;
}

bool StructSettings::equals(const StructSettings *other) const
{
    if (!other || m_descriptiveName != other->m_descriptiveName || m_structType != other->m_structType)
        return false;
    // Text serves every kind alike, and a number's text reads back to the same double, so rounding
    // hides no difference.
    for (const StructSetting *setting : m_settingsList) {
        const StructSetting *counterpart = other->getSetting(setting->name());
        if (!counterpart || counterpart->valueString() != setting->valueString())
            return false;
    }
    return true;
}

StructSettings *StructSettings::clone() const
{
    auto *copy = new StructSettings;
    copy->setDescriptiveName(m_descriptiveName);
    copy->setStructType(m_structType);
    QList<StructSetting *> settings;
    settings.reserve(m_settingsList.size());
    for (const StructSetting *setting : m_settingsList)
        settings << setting->clone();
    // Pairs originals and clones by index, so both lists must run in the same order.
    const SettingCopies copies(m_settingsList, settings);
    copy->setSettingsList(settings);
    copy->m_formulasCopied = true;
    // Stops at the first setting whose formulas cannot be copied. The flag is then false, and
    // initialize() parses the texts of all settings, including those already copied.
    for (int index = 0; index < settings.size() && copy->m_formulasCopied; ++index)
        copy->m_formulasCopied = settings.at(index)->copyCompiledFormulas(m_settingsList.at(index), copies);
    // The same order texts give the same display order as this struct's.
    QList<StructSetting *> sorted;
    sorted.reserve(m_sortedSettingsList.size());
    for (const StructSetting *setting : m_sortedSettingsList)
        sorted << copies.value(setting);
    // A sorted setting without a clone shows up as null; the order is then worked out again from
    // the clones' order texts.
    copy->setSortedSettingsList(sorted.contains(nullptr) ? sortByOrder(settings) : sorted);
    copy->setAdvancedEdited(m_advancedEdited);
    return copy;
}

StructSettings *StructSettings::cloneWithValues() const
{
    StructSettings *copy = clone();
    copy->initialize();
    // In declaration order: a limit that names a later setting still holds that setting's default.
    for (const StructSetting *setting : m_settingsList) {
        StructSetting *target = copy->getSetting(setting->name());
        // Must precede the value: outside advanced view a setting that is not basic holds its
        // default.
        target->setAdvancedViewFlag(true);
        switch (setting->settingType()) {
        case StructSetting::numType:
            // Limited and rounded by the clone's formulas as they stand now, so the result can
            // differ from the source's number.
            target->setValue(setting->value());
            break;
        case StructSetting::boolType:
            target->setBoolValue(setting->boolValue());
            break;
        case StructSetting::stringType:
        case StructSetting::listType:
            target->setStringValue(setting->stringValue());
            break;
        }
    }
    return copy;
}

StructSettings *StructSettings::cloneWithExactValues() const
{
    StructSettings *copy = clone();
    // Has to run before the values are taken, as it ends by resetting every setting.
    copy->initialize();
    for (StructSetting *setting : copy->m_settingsList)
        setting->setAdvancedViewFlag(true);
    copy->takeExactValuesFrom(this);
    return copy;
}

void StructSettings::takeExactValuesFrom(const StructSettings *source)
{
    // The values come from one consistent moment of source: no formula has anything to re-apply.
    std::vector<QSignalBlocker> quietFormulas;
    // All relays are silenced before the first value changes, hence two loops. The blockers last
    // until the function returns and then restore each relay's earlier state.
    for (StructSetting *setting : m_settingsList) {
        // The formula accessors return null for the other kinds, so these must not reach
        // existingRelay().
        if (setting->settingType() != StructSetting::numType)
            continue;
        for (Formula *formula : {setting->minFormula(), setting->maxFormula(), setting->multiplierFormula(),
                                 setting->decimalsFormula(), setting->defaultFormula()})
            quietFormulas.emplace_back(formula->existingRelay());
    }
    for (StructSetting *setting : m_settingsList)
        setting->takeValueOf(source->getSetting(setting->name()));
}

QList<StructSetting *> StructSettings::getSettingsInDependencyOrder() const
{
    QList<StructSetting *> ordered;
    QList<StructSetting *> deferred;
    QStringList taken;
    for (StructSetting *setting : m_settingsList) {
        // Deferred settings are not looked at again and keep their declaration order. If X names
        // Y, Y names Z, and they are declared X, Y, Z, then X and Y are deferred and the result is
        // Z, X, Y.
        if (setting->formulaMembersAmong(taken)) {
            ordered << setting;
            taken << setting->displayName();
        } else {
            deferred << setting;
        }
    }
    return ordered + deferred;
}

bool StructSettings::applyLimitsFrom(const StructSettings *source)
{
    // Members go first so that a limit naming another setting is applied after that setting took
    // its own new formulas.
    const QList<StructSetting *> settings = getSettingsInDependencyOrder();
    for (StructSetting *setting : settings) {
        // Nothing is rolled back on false: the settings handled so far keep the source's formulas.
        if (!setting->applyFormulaTextsFrom(source->getSetting(setting->name()), m_settingsList))
            return false;
    }
    return true;
}

QList<StructSetting *> StructSettings::sortByOrder(const QList<StructSetting *> &settings)
{
    // One slot per position, filled by the first setting that names it.
    std::vector<StructSetting *> byPosition(size_t(settings.size()), nullptr);
    for (StructSetting *setting : settings) {
        // A position that is no number reads as 0.
        const double position = setting->orderFormula()->getText().toDouble();
        // The range is tested before the cast and the index. Of three settings, positions 0, 1 and
        // 2 count; one reading as 3, -1 or 1.5, or naming a taken slot, is left out of the result.
        if (position >= 0 && position < settings.size() && position == std::floor(position)
            && !byPosition[size_t(position)])
            byPosition[size_t(position)] = setting;
    }
    QList<StructSetting *> sorted;
    // Empty slots close up: orders 0, 2 and 2 give a list of two settings.
    for (StructSetting *setting : byPosition) {
        if (setting)
            sorted << setting;
    }
    return sorted;
}

} // namespace HParser
