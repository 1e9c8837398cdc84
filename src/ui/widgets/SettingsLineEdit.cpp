#include "SettingsLineEdit.h"

#include "NumberText.h"
#include "StructSetting.h"

#include <QDoubleValidator>

#include <cfloat>

using HParser::StructSetting;

SettingsLineEdit::SettingsLineEdit(bool styled, QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, &SettingsLineEdit::on_editingFinished);
    setObjectName(QStringLiteral("SettingsLineEdit"));
    setFixedHeight(20);
    if (styled)
        setStyleSheet(QStringLiteral("QLineEdit:enabled{background-color: rgb(238, 238, 238);}"));
}

void SettingsLineEdit::setSetting(StructSetting *bound)
{
    setting = bound;
    switch (setting->settingType()) {
    case StructSetting::numType: {
        auto *validator = new QDoubleValidator(-DBL_MAX, DBL_MAX, 20, this);
        validator->setLocale(NumberText::numberLocale());
        setValidator(validator);
        break;
    }
    case StructSetting::stringType:
    case StructSetting::listType:
        // A text declared without a length has none to keep to.
        if (setting->arraySize() > 0)
            setMaxLength(setting->arraySize() - 1);
        break;
    case StructSetting::boolType:
        break;
    }
    updateView();
    connect(setting, &StructSetting::valueChanged, this, &SettingsLineEdit::updateView);
    connect(setting, &StructSetting::enableView, this, &SettingsLineEdit::on_enableView);
}

void SettingsLineEdit::setShownDecimals(int decimals)
{
    shownDecimals = decimals;
    updateView();
}

int SettingsLineEdit::decimals() const
{
    if (shownDecimals >= 0)
        return shownDecimals;
    return NumberText::decimalsOf(setting);
}

// Text settings follow their setting too: a field left showing an old text would
// write it back over a reset or an import the next time it is left.
void SettingsLineEdit::updateView()
{
    if (!setting)
        return;
    switch (setting->settingType()) {
    case StructSetting::numType:
        setText(NumberText::withDecimals(setting->valueString(), decimals()));
        break;
    case StructSetting::stringType:
    case StructSetting::listType:
        setText(setting->valueString());
        break;
    case StructSetting::boolType:
        break;
    }
}

void SettingsLineEdit::on_editingFinished()
{
    if (!setting || !isModified())
        return;
    switch (setting->settingType()) {
    case StructSetting::numType:
        setting->setValue(NumberText::numberLocale().toDouble(text()));
        break;
    case StructSetting::stringType:
    case StructSetting::listType:
        setting->setStringValue(text());
        break;
    case StructSetting::boolType:
        return;
    }
    // Also when the setting kept its value and did not signal: show what it holds.
    updateView();
}

void SettingsLineEdit::on_enableView(bool enable)
{
    setEnabled(enable);
}

// Text that is no complete number is never committed; leaving the field shows
// the stored value again instead of the abandoned input.
void SettingsLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!hasAcceptableInput())
        updateView();
}
