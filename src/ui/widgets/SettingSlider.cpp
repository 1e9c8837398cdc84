/*
 * Keeps a spin box and a slider in step with one numeric setting. A slider move goes through
 * sliderChanged and doubleValue into the spin box, whose change commits to the setting in
 * spinBoxChanged; the stored value then returns to the slider through intValue. The circle ends
 * because Qt's setValue emits nothing when the value stays the same. The slider counts in whole
 * steps of the last decimal, so decimals and scale must match both ranges, which followLimits
 * renews together.
 */
#include "SettingSlider.h"

#include "ClampingSpinBox.h"
#include "Formula.h"
#include "LabelFont.h"
#include "NumberText.h"
#include "SettingTooltips.h"
#include "StructSetting.h"
#include "WheelNeedsFocus.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <climits>
#include <cmath>

using HParser::Formula;
using HParser::StructSetting;

namespace {

QString sliderStyleSheet()
{
    // If the resource cannot be opened, the empty sheet leaves the slider in its default style.
    QFile file(QStringLiteral(":/style/slider.qss"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

SettingSlider::SettingSlider(StructSetting *bound, const QString &toolTip, QWidget *parent)
    : QWidget(parent)
    , grid(new QGridLayout)
    , setting(bound)
    , title(new QLabel)
    , spinBox(new ClampingSpinBox)
    , slider(new QSlider(Qt::Horizontal))
{
    // Decimals and scale come first because position() depends on them: with 1 decimal the scale
    // is 10, and the value 12.5 sits at slider position 125.
    decimals = NumberText::decimalsOf(setting);
    scale = std::pow(10.0, decimals);
    const double minimum = setting->minFormula()->evaluate();
    const double maximum = setting->maxFormula()->evaluate();
    const QFont font = LabelFont::enlargedBy(2);

    title->setText(QStringLiteral("<b>") + setting->displayName() + QStringLiteral(":</b>"));
    title->setFont(font);
    SettingTooltips::apply(title, toolTip);
    const bool brightness = setting->name() == QLatin1String("brightness");
    // The brightness title leaves column 2 free, so its coloured background does not stretch over
    // the slider's column.
    grid->addWidget(title, 0, 0, 1, brightness ? 2 : 3);

    spinBox->setLocale(NumberText::numberLocale());
    // Decimals are set before range and value, since the spin box rounds both to the decimals it
    // has at that moment.
    spinBox->setDecimals(decimals);
    spinBox->setRange(minimum, maximum);
    spinBox->setValue(storedValue());
    spinBox->setSingleStep(std::pow(10.0, -decimals));
    spinBox->setStyleSheet(QStringLiteral("QDoubleSpinBox:!enabled{color:black;}"));
    spinBox->setFixedWidth(60);
    spinBox->setFixedHeight(spinBox->sizeHint().height());
    spinBox->setAlignment(Qt::AlignRight);
    // Without this, typing 12 would commit 1 to the setting first.
    spinBox->setKeyboardTracking(false);
    spinBox->setFont(font);
    grid->addWidget(spinBox, 1, 0);

    auto *units = new QLabel(setting->units());
    units->setFont(font);
    units->setFixedWidth(50);
    grid->addWidget(units, 1, 1);

    slider->setStyleSheet(sliderStyleSheet());
    slider->setRange(position(minimum), position(maximum));
    // About ten intervals over the whole range: positions 0 to 100 give (100 - 0 + 1) / 10 = 10.
    slider->setTickInterval((position(maximum) - position(minimum) + 1) / 10);
    slider->setTickPosition(QSlider::TicksAbove);
    slider->setSingleStep(1);
    slider->setValue(position(storedValue()));
    grid->addWidget(slider, 1, 2);

    // Connected only after both controls have their first range and value, so building the row
    // writes nothing to the setting.
    connect(spinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &SettingSlider::spinBoxChanged);
    connect(this, &SettingSlider::intValue, slider, &QSlider::setValue);
    connect(setting, &StructSetting::valueChanged, this, &SettingSlider::settingChanged);
    connect(slider, &QSlider::valueChanged, this, &SettingSlider::sliderChanged);
    connect(this, &SettingSlider::doubleValue, spinBox, &QDoubleSpinBox::setValue);
    // The setting re-applies its value on these first (it connected earlier); the
    // row then only has to take the new range.
    for (Formula *formula : {setting->minFormula(), setting->maxFormula(), setting->decimalsFormula()})
        connect(formula->relay(), &HParser::FormulaRelay::memberSettingChanged, this, &SettingSlider::followLimits);

    setEditable(!setting->isCalculated());
    WheelNeedsFocus::install(spinBox);
    WheelNeedsFocus::install(slider);
    setLayout(grid);
}

double SettingSlider::storedValue() const
{
    return setting->valueString().toDouble();
}

int SettingSlider::position(double value) const
{
    // Rounding matters because 0.29 * 100 comes out just under 29 and a plain cast would give 28.
    // The bounds keep the cast defined for values beyond int.
    return int(qBound(double(INT_MIN), std::round(value * scale), double(INT_MAX)));
}

void SettingSlider::spinBoxChanged(double)
{
    // The setting may store something other than what was asked, so the value is read back and
    // both controls show that. If it differs, the spin box's own signal enters this slot again
    // with the stored value.
    setting->setValue(spinBox->value());
    const double stored = storedValue();
    spinBox->setValue(stored);
    emit intValue(position(stored));
}

void SettingSlider::sliderChanged(int value)
{
    // The slider never writes to the setting itself; the spin box receiving this value does.
    emit doubleValue(value / scale);
}

void SettingSlider::settingChanged()
{
    // The limits are renewed first, or the spin box would clamp the new value to the old range.
    followLimits();
    emit doubleValue(storedValue());
}

void SettingSlider::followLimits()
{
    const int newDecimals = NumberText::decimalsOf(setting);
    const double minimum = setting->minFormula()->evaluate();
    const double maximum = setting->maxFormula()->evaluate();
    if (newDecimals == decimals && minimum == spinBox->minimum() && maximum == spinBox->maximum())
        return;
    decimals = newDecimals;
    scale = std::pow(10.0, decimals);
    // New decimals or a narrower range can alter the spin box's value, and its signal would reach
    // spinBoxChanged and overwrite the setting.
    const QSignalBlocker spinBoxBlocker(spinBox);
    const QSignalBlocker sliderBlocker(slider);
    spinBox->setDecimals(decimals);
    spinBox->setSingleStep(std::pow(10.0, -decimals));
    spinBox->setRange(minimum, maximum);
    slider->setRange(position(minimum), position(maximum));
    slider->setTickInterval((position(maximum) - position(minimum) + 1) / 10);
    // A position changes meaning with the scale: 125 is 12.5 at scale 10 but 1.25 at scale 100, so
    // it is worked out again from the stored value.
    slider->setValue(position(storedValue()));
}

void SettingSlider::brightnessChanged(double level)
{
    // From faint at the lowest level the setting allows to fully opaque at its highest.
    const double range = spinBox->maximum() - spinBox->minimum();
    // With limits 0 and 100, level 50 gives a share of 0.5 and an alpha of 175 + 40 = 215. An
    // empty range would divide by zero and counts as full brightness instead.
    const double share = range > 0.0 ? (level - spinBox->minimum()) / range : 1.0;
    const int alpha = qBound(175, 175 + int(share * 80.0), 255);
    title->setStyleSheet(QStringLiteral("QLabel {color: rgba(255, 240, 0, %1);background-color:rgb(0, 0, 0);"
                                        "border-radius: 10px;padding: 5px;}")
                             .arg(alpha));
}

void SettingSlider::enableBrightnessPreview()
{
    title->setAlignment(Qt::AlignCenter);
    connect(spinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &SettingSlider::brightnessChanged);
    // The connection reports only later changes, so the title is coloured once for the present
    // value.
    brightnessChanged(storedValue());
}

void SettingSlider::setEditable(bool editable)
{
    // A calculated setting follows its formula whatever is asked.
    editable = editable && !setting->isCalculated();
    slider->setEnabled(editable);
    spinBox->setEnabled(editable);
}
