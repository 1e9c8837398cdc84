#include "NameSettingsGrid.h"

#include "FontFit.h"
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

        // As long as the setting's array lets the text be (setSetting), and as wide as the page has room.
        auto *edit = new SettingsLineEdit(true);
        edit->setSetting(setting);
        edit->setFixedHeight(34);
        edit->setMinimumWidth(150);
        edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The description's type as in the main window's pane.
        edit->setFont(LabelFont::atPointSize(setting->name() == QLatin1String("description") ? 15 : 18));
        FontFit::followText(edit);
        addWidget(edit, row, 1);
        lineEdits << edit;

        addItem(new QSpacerItem(30, 0), row, 2);

        auto *name = new QLabel(setting->displayName());
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setFont(LabelFont::atPointSize(15));
        addWidget(name, row, 3, Qt::AlignVCenter);

        addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), row, 4);
    }
    // The room beside the names goes to the name lines.
    setColumnStretch(1, 1);
}

void NameSettingsGrid::editSettings(bool edit)
{
    for (SettingsLineEdit *lineEdit : qAsConst(lineEdits))
        lineEdit->setEnabled(edit);
}
