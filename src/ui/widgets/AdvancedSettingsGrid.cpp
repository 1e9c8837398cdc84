/*
 * Collects the settings not marked basic, then gives each a grid row and remembers its editor. Two
 * paths govern editing: editSettings(false) disables the editor widgets directly, while
 * setAdvancedMode() speaks only to the settings. The settings' pointers are kept, so they must
 * outlive the grid.
 */
#include "AdvancedSettingsGrid.h"

#include "LabelFont.h"
#include "SettingTooltips.h"
#include "SettingsCheckBox.h"
#include "SettingsLineEdit.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <QLabel>
#include <QSpacerItem>

using HParser::StructSetting;

AdvancedSettingsGrid::AdvancedSettingsGrid(HParser::StructSettings *structSettings, HParser::Generator *generator,
                                           QWidget *parent)
    : QGridLayout(parent)
    , tooltips(SettingTooltips::forStruct(structSettings, generator))
{
    setColumnMinimumWidth(1, 150);
    for (StructSetting *setting : structSettings->getSortedSettingsList()) {
        if (!setting->isBasic())
            settings << setting;
    }
    for (int row = 0; row < settings.size(); ++row)
        addRow(row, settings.at(row));
    // With 6 settings in rows 0 to 5, the spacers land in rows 6 and 7. Both stretch the last
    // column sideways; the second also takes spare height, so the rows stay at the top.
    const int nextRow = settings.size();
    addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), nextRow, 4);
    addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), nextRow + 1, 4);
    // Has to follow the addRow() calls, which fill the list of editors it walks.
    editSettings(false);
}

// The widgets are made without a parent; the widget this grid is installed on takes them over.
void AdvancedSettingsGrid::addRow(int row, StructSetting *setting)
{
    const QString tooltip = tooltips.value(setting->name());
    addItem(new QSpacerItem(20, 0), row, 0);

    auto *name = new QLabel(QStringLiteral("<b>") + setting->displayName() + QStringLiteral(":</b>"));
    name->setFont(LabelFont::enlargedBy(2));
    SettingTooltips::apply(name, tooltip);
    name->setAlignment(Qt::AlignRight);
    addWidget(name, row, 1, Qt::AlignVCenter);

    addItem(new QSpacerItem(10, 0), row, 2);

    // Whatever is not boolean gets a value field, so no collected setting is left without an
    // editor.
    if (setting->settingType() == StructSetting::boolType) {
        auto *checkBox = new SettingsCheckBox;
        checkBox->setSetting(setting);
        addWidget(checkBox, row, 3);
        editors << checkBox;
    } else {
        auto *edit = new SettingsLineEdit(true);
        edit->setSetting(setting);
        edit->setField(7, 70);
        addWidget(edit, row, 3);
        editors << edit;

        auto *units = new QLabel(setting->units());
        SettingTooltips::apply(units, tooltip);
        addWidget(units, row, 4);
    }
    setRowMinimumHeight(row, 25);
}

void AdvancedSettingsGrid::editSettings(bool edit)
{
    // Enabling all editors here would also open those whose setting is not in advanced view.
    if (edit)
        return;
    for (QWidget *editor : qAsConst(editors))
        editor->setEnabled(false);
}

void AdvancedSettingsGrid::setAdvancedMode(bool edited)
{
    for (StructSetting *setting : qAsConst(settings))
        setting->setAdvancedView(edited);
}
