/*
 * Names one setting while its look follows another: each change of the bound setting picks one of
 * two style sheets again.
 */
#include "SettingLabel.h"

#include "StructSetting.h"

using HParser::StructSetting;

SettingLabel::SettingLabel(StructSetting *named, StructSetting *bound, QWidget *parent)
    : QLabel(parent)
    , setting(bound)
{
    connect(setting, &StructSetting::valueChanged, this, &SettingLabel::on_settingToggled);
    setText(QStringLiteral("<b>") + named->displayName() + QStringLiteral(":</b>"));
}

void SettingLabel::setStyleSheets(const QString &on, const QString &off)
{
    onStyleSheet = on;
    offStyleSheet = off;
    on_settingToggled();
}

void SettingLabel::on_settingToggled()
{
    // The setting can change before setStyleSheets is called; until both sheets have text, the
    // label keeps its current look.
    if (onStyleSheet.isEmpty() || offStyleSheet.isEmpty())
        return;
    setStyleSheet(setting->valueString() == QLatin1String("true") ? onStyleSheet : offStyleSheet);
}
