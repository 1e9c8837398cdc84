#include "NameSettingsGrid.h"

#include "LabelFont.h"
#include "SettingsLineEdit.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <QLabel>
#include <QSpacerItem>

using HParser::StructSetting;

NameSettingsGrid::NameSettingsGrid(HParser::StructSettings *structSettings, QWidget *parent)
    : QGridLayout(parent)
{
    const QList<StructSetting *> settings = structSettings->getSortedSettingsList().mid(0, 2);
    for (int row = 0; row < settings.size(); ++row) {
        StructSetting *setting = settings.at(row);
        addItem(new QSpacerItem(65, 0), row, 0);

        auto *edit = new SettingsLineEdit(true);
        edit->setSetting(setting);
        edit->setFixedSize(150, 34);
        edit->setFont(LabelFont::atPointSize(18));
        addWidget(edit, row, 1);
        lineEdits << edit;

        addItem(new QSpacerItem(30, 0), row, 2);

        auto *name = new QLabel(setting->displayName());
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setFont(LabelFont::atPointSize(15));
        addWidget(name, row, 3, Qt::AlignVCenter);

        addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), row, 4);
    }
}

void NameSettingsGrid::editSettings(bool edit)
{
    for (SettingsLineEdit *lineEdit : qAsConst(lineEdits))
        lineEdit->setEnabled(edit);
}
