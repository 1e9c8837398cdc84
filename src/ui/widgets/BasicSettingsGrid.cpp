/*
 * Gives each basic setting other than the title and description a grid row, with the editor at the
 * left and the name at the right. The rows start at 1, between two stretching spacers that share
 * the spare height above and below them. The editors are kept in a list, through which
 * editSettings() switches them together.
 */
#include "BasicSettingsGrid.h"

#include "LabelFont.h"
#include "SettingTooltips.h"
#include "SettingsCheckBox.h"
#include "SettingsLineEdit.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <QLabel>
#include <QSpacerItem>

using HParser::StructSetting;

BasicSettingsGrid::BasicSettingsGrid(HParser::StructSettings *structSettings, HParser::Generator *generator,
                                     QWidget *parent)
    : QGridLayout(parent)
    , tooltips(SettingTooltips::forStruct(structSettings, generator))
{
    addItem(new QSpacerItem(0, 0, QSizePolicy::Maximum, QSizePolicy::Expanding), 0, 0);
    int row = 1;
    for (StructSetting *setting : structSettings->getSortedSettingsList()) {
        // Skipped settings do not advance the row, so no gaps arise: for title, A, B the rows are
        // A in 1 and B in 2, and the closing spacer goes into 3.
        if (!setting->isBasic() || setting->name() == QLatin1String("title")
            || setting->name() == QLatin1String("description"))
            continue;
        addRow(row++, setting);
    }
    addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), row, 4);
}

// Both kinds of row put the name in column 4, so the names line up. A check box sits in column 2,
// where a value field in column 1 has its units.
void BasicSettingsGrid::addRow(int row, StructSetting *setting)
{
    const QString tooltip = tooltips.value(setting->name());
    addItem(new QSpacerItem(65, 0), row, 0);

    auto *name = new QLabel(setting->displayName());
    name->setAlignment(Qt::AlignLeft);
    SettingTooltips::apply(name, tooltip);
    name->setFont(LabelFont::atPointSize(15));
    name->adjustSize();

    if (setting->settingType() == StructSetting::boolType) {
        auto *checkBox = new SettingsCheckBox;
        checkBox->setSetting(setting);
        addWidget(checkBox, row, 2, Qt::AlignCenter);
        editors << checkBox;
        addWidget(name, row, 4, Qt::AlignLeft);
    } else {
        auto *edit = new SettingsLineEdit(true);
        edit->setSetting(setting);
        edit->setFixedHeight(26);
        edit->setFont(LabelFont::atPointSize(18));
        edit->setField(6, 85);
        edit->setAlignment(Qt::AlignRight);
        addWidget(edit, row, 1);
        editors << edit;

        auto *units = new QLabel(setting->units());
        units->setFont(LabelFont::atPointSize(18));
        units->setFixedHeight(30);
        units->setFixedWidth(70);
        SettingTooltips::apply(units, tooltip);
        addWidget(units, row, 2);

        addItem(new QSpacerItem(20, 0), row, 3);
        addWidget(name, row, 4, Qt::AlignVCenter);
    }
    setRowMinimumHeight(row, 25);
}

// Works in both directions. The constructor does not call it, so until the first call the editors
// keep the state their own setup gave them.
void BasicSettingsGrid::editSettings(bool edit)
{
    for (QWidget *editor : qAsConst(editors))
        editor->setEnabled(edit);
}
