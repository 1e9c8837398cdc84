/*
 * Builds an editor row for each numeric or boolean device setting during construction and files
 * the rows in two lists, through which they are later enabled or disabled together. Rows and reset
 * both act on the struct's own settings, whose valueChanged passes through settingChangedSlot()
 * and leaves as settingChanged(). The struct must outlive this widget, because a reset reads it
 * again.
 */
#include "UnitSettingsDisplay.h"
#include "ui_UnitSettingsDisplay.h"

#include "SettingCheckboxExtended.h"
#include "SettingSlider.h"
#include "SettingTooltips.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <QSpacerItem>
#include <QVBoxLayout>

using HParser::StructSetting;

namespace {
// The tooltips file lists the device settings under this type number.
const int deviceSettingsTypeNumber = 5;
}

UnitSettingsDisplay::UnitSettingsDisplay(HParser::StructSettings *settings, HParser::Generator *gen, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::UnitSettingsDisplay)
    , unitSettings(settings)
    , generator(gen)
{
    ui->setupUi(this);
    buildRows();
}

UnitSettingsDisplay::~UnitSettingsDisplay() = default;

void UnitSettingsDisplay::buildRows()
{
    auto *layout = new QVBoxLayout;
    // Reserves 75 pixels for each setting, so 8 settings give 600. A setting that is neither
    // number nor boolean counts here too, though it gets no row.
    const int height = 75 * unitSettings->getSettingsList().size();
    setMinimumHeight(height);
    ui->sliderTests->setMinimumHeight(height);
    const QMap<QString, QString> tooltips = SettingTooltips::forTypeNumber(deviceSettingsTypeNumber, generator);
    for (StructSetting *setting : unitSettings->getSortedSettingsList()) {
        // Connected before the type is looked at, so a setting without a row is announced as well.
        connect(setting, &StructSetting::valueChanged, this, &UnitSettingsDisplay::settingChangedSlot);
        const QString tooltip = tooltips.value(setting->name());
        if (setting->settingType() == StructSetting::numType) {
            // What is entered here is kept, also for a setting that is not basic.
            setting->setAdvancedViewFlag(true);
            auto *row = new SettingSlider(setting, tooltip);
            if (setting->name() == QLatin1String("brightness"))
                row->enableBrightnessPreview();
            layout->addWidget(row);
            sliderRows << row;
        } else if (setting->settingType() == StructSetting::boolType) {
            auto *row = new SettingCheckboxExtended(setting);
            if (setting->name() == QLatin1String("flip_display"))
                row->setPicture(QStringLiteral(":/new/images/brenmora.png"));
            row->setRowToolTip(tooltip);
            layout->addWidget(row);
            checkBoxRows << row;
        }
    }
    // Takes the spare height, which keeps the rows together at the top.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    // The rows were created without a parent; installing the layout makes sliderTests their
    // parent, which then deletes them.
    ui->sliderTests->setLayout(layout);
}

void UnitSettingsDisplay::setRowsEnabled(bool enabled)
{
    for (SettingSlider *row : qAsConst(sliderRows))
        row->setEditable(enabled);
    for (SettingCheckboxExtended *row : qAsConst(checkBoxRows))
        row->setEditable(enabled);
}

void UnitSettingsDisplay::on_resetDefaultsClicked()
{
    // Goes through the struct rather than the rows, so settings without a row are reset too.
    for (StructSetting *setting : unitSettings->getSortedSettingsList())
        setting->resetToDefault();
}

void UnitSettingsDisplay::settingChangedSlot()
{
    emit settingChanged();
}
