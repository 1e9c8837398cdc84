#include "SettingsLineEdit.h"

#include "NumberText.h"
#include "StructSetting.h"
#include "TextFit.h"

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
        TextFit::followWithToolTip(this);
        break;
    case StructSetting::boolType:
        break;
    }
    if (setting->isCalculated())
        showAsCalculated();
    updateView();
    connect(setting, &StructSetting::valueChanged, this, &SettingsLineEdit::updateView);
    connect(setting, &StructSetting::enableView, this, &SettingsLineEdit::on_enableView);
}

// The setting follows its formula: what is typed here could never be stored.
void SettingsLineEdit::showAsCalculated()
{
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QLineEdit{background-color: transparent;}"));
}

void SettingsLineEdit::setField(int characters, int width)
{
    fieldCharacters = characters;
    fieldWidth = width;
    if (characters > 0)
        setMaxLength(characters);
    setFixedWidth(width);
    updateView();
}

void SettingsLineEdit::showNumber()
{
    const QString text = NumberText::fitted(setting->value(), setting->valueString(),
                                            NumberText::decimalsOf(setting), fieldCharacters);
    if (fieldCharacters > 0) {
        // Room for the whole number: a cut or scrolled one would read as another.
        setMaxLength(qMax(fieldCharacters, text.size()));
        setFixedWidth(qMax(fieldWidth, TextFit::lineEditWidthShowing(this, text)));
    }
    setText(text);
    setCursorPosition(0);
}

// Text settings follow their setting too: a field left showing an old text would
// write it back over a reset or an import the next time it is left.
void SettingsLineEdit::updateView()
{
    if (!setting)
        return;
    switch (setting->settingType()) {
    case StructSetting::numType:
        showNumber();
        break;
    case StructSetting::stringType:
    case StructSetting::listType:
        showText();
        break;
    case StructSetting::boolType:
        break;
    }
}

// A text grows its field as a number does: it is read whole, not scrolled.
void SettingsLineEdit::showText()
{
    const QString text = setting->valueString();
    if (fieldWidth > 0)
        setFixedWidth(qMax(fieldWidth, TextFit::lineEditWidthShowing(this, text)));
    setText(text);
    setCursorPosition(0);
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
        setting->setStringValue(text());
        break;
    case StructSetting::listType: {
        // Other text is refused: no image or charger holds it.
        const QString option = listOption(text());
        if (!option.isEmpty())
            setting->setStringValue(option);
        break;
    }
    case StructSetting::boolType:
        return;
    }
    // Also when the setting kept its value and did not signal: show what it holds.
    updateView();
}

QString SettingsLineEdit::listOption(const QString &typed) const
{
    const QStringList options = setting->listOptions();
    for (const QString &option : options) {
        if (option.compare(typed.trimmed(), Qt::CaseInsensitive) == 0)
            return option;
    }
    return QString();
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
