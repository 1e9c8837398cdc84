/*
 * Turns the chosen voltage into upper limits on the generator's chemistry templates and keeps the
 * present and the previous index, so a choice can be undone. A changed selection runs
 * newItemChosen(), which sets limits and indexes before it emits newLimits(), so listeners see the
 * new state. Unless the generator holds the master file, the templates stay untouched.
 */
#include "HardwareDropdown.h"

#include "Generator.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "WheelNeedsFocus.h"

HardwareDropdown::HardwareDropdown(HParser::Generator *generator, QWidget *parent)
    : QComboBox(parent)
    , generator(generator)
{
    addItem(QStringLiteral("24V"), 24);
    addItem(QStringLiteral("48V"), 48);
    addItem(QStringLiteral("72V"), 72);
    // Selected before the signal is connected, so newLimits() is not emitted; index 1 matches the
    // initial currentModelIndex.
    setCurrentIndex(1);
    // The model shown and the limits in force agree from the start, without
    // asking the list to check profiles that nobody has made yet.
    applyLimits();
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HardwareDropdown::newItemChosen);
    // A passing wheel must not switch the model and ask to remove profiles.
    WheelNeedsFocus::install(this);
}

void HardwareDropdown::newItemChosen()
{
    applyLimits();
    // Going from 48V to 72V leaves previous 1 and current 2. revertLimits() then selects 1, which
    // comes through here again and leaves previous 2 and current 1.
    previousModelIndex = currentModelIndex;
    currentModelIndex = currentIndex();
    emit newLimits();
}

void HardwareDropdown::disable()
{
    // A voltage without an entry gives index -1, which clears the selection.
    setCurrentIndex(findData(generator->modelVoltage()));
    setEnabled(false);
}

void HardwareDropdown::enable()
{
    setEnabled(true);
    // Unlocking does not change the index, so no signal would set the limits; they are applied
    // directly.
    applyLimits();
}

void HardwareDropdown::revertLimits()
{
    setCurrentIndex(previousModelIndex);
}

void HardwareDropdown::applyLimits()
{
    if (!generator->isMasterFile())
        return;
    ModelLimits limits;
    // With nothing selected the data reads as 0 and the limits stay as they were.
    switch (currentData().toInt()) {
    case 24:
        limits = {24, 34, 15};
        break;
    case 48:
        // In order nominal voltage, maximum voltage and bulk current: nominal_full_V is capped at
        // 48, max_V and full_V at 63, and bulk_I at 8.
        limits = {48, 63, 8};
        break;
    case 72:
        limits = {72, 103, 5};
        break;
    default:
        return;
    }
    applyNickelLimits(limits);
    applyLeadLimits(limits);
    applyLithiumLimits(limits);
}

void HardwareDropdown::applyNickelLimits(const ModelLimits &limits)
{
    setUpperLimit(QStringLiteral("Nickel"), QStringLiteral("nominal_full_V"), limits.nominalVoltage);
    setUpperLimit(QStringLiteral("Nickel"), QStringLiteral("max_V"), limits.maximumVoltage);
    setUpperLimit(QStringLiteral("Nickel"), QStringLiteral("bulk_I"), limits.maximumBulkCurrent);
}

void HardwareDropdown::applyLeadLimits(const ModelLimits &limits)
{
    setUpperLimit(QStringLiteral("Lead"), QStringLiteral("full_V"), limits.maximumVoltage);
    setUpperLimit(QStringLiteral("Lead"), QStringLiteral("bulk_I"), limits.maximumBulkCurrent);
}

void HardwareDropdown::applyLithiumLimits(const ModelLimits &limits)
{
    setUpperLimit(QStringLiteral("Lithium"), QStringLiteral("full_V"), limits.maximumVoltage);
    setUpperLimit(QStringLiteral("Lithium"), QStringLiteral("bulk_I"), limits.maximumBulkCurrent);
}

void HardwareDropdown::setUpperLimit(const QString &chemistry, const QString &settingName, int limit)
{
    HParser::StructSettings *templateStruct = generator->findChemistry(chemistry);
    // A chemistry or setting that the loaded structure lacks is skipped.
    HParser::StructSetting *setting = templateStruct ? templateStruct->getSetting(settingName) : nullptr;
    if (setting)
        setting->setMaxFormula(QString::number(limit));
}
