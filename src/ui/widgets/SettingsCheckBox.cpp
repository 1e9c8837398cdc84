/*
 * Ties a check box to one boolean setting in both directions. A click writes the new state to the
 * setting, whose valueChanged signal then brings the box to the stored value and is announced
 * through settingChangedSig.
 */
#include "SettingsCheckBox.h"

#include "StructSetting.h"

using HParser::StructSetting;

SettingsCheckBox::SettingsCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    // clicked is emitted for user action but not for setChecked, so following the setting does not
    // write back to it.
    connect(this, &QCheckBox::clicked, this, &SettingsCheckBox::on_clicked);
    setObjectName(QStringLiteral("SettingsCheckBox"));
}

void SettingsCheckBox::setSetting(StructSetting *bound)
{
    setting = bound;
    setChecked(setting->boolValue());
    // A calculated flag is the charger's to set, never the user's.
    if (setting->isCalculated()) {
        // Input is blocked instead of disabling the box, which would grey it out.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    connect(setting, &StructSetting::enableView, this, &SettingsCheckBox::on_enableView);
    connect(setting, &StructSetting::valueChanged, this, &SettingsCheckBox::settingChanged);
}

void SettingsCheckBox::setValue(bool value)
{
    // Until a setting is bound, a click changes only the box.
    if (setting)
        setting->setBoolValue(value);
}

void SettingsCheckBox::on_clicked()
{
    setValue(isChecked());
}

void SettingsCheckBox::on_enableView(bool enable)
{
    setEnabled(enable);
}

void SettingsCheckBox::settingChanged()
{
    setChecked(setting->valueString() == QLatin1String("true"));
    emit settingChangedSig();
}
