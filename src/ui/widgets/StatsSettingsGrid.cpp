/*
 * Lays out a profile's statistics as read-only rows, or a single message when there are none.
 * Plain settings fill the totals on the left and calculated ones the averages on the right, both
 * starting at row 1 under their headings. The order of the list decides the rows, so the totals
 * should come before the averages that sit beside them.
 */
#include "StatsSettingsGrid.h"

#include "LabelFont.h"
#include "SettingsLineEdit.h"
#include "StructSetting.h"

#include <QLabel>
#include <QSpacerItem>

using HParser::StructSetting;

StatsSettingsGrid::StatsSettingsGrid(const QList<StructSetting *> &settings, QWidget *parent)
    : QGridLayout(parent)
{
    if (settings.isEmpty())
        addNoStatsRow();
    else
        addStatsRows(settings);
}

void StatsSettingsGrid::addNoStatsRow()
{
    auto *label = new QLabel(QStringLiteral("No stats yet for this profile!"));
    label->setFont(LabelFont::enlargedBy(2));
    // Equal expanding spacers on both sides keep the message centred.
    addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 0, 0);
    addWidget(label, 0, 1);
    addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 0, 2);
}

void StatsSettingsGrid::addStatsRows(const QList<StructSetting *> &settings)
{
    const QFont font = LabelFont::enlargedBy(1);
    auto *totals = new QLabel(QStringLiteral("<b>Lifetime Totals</b>"));
    totals->setFont(font);
    addWidget(totals, 0, 2, 1, 2, Qt::AlignCenter);
    auto *averages = new QLabel(QStringLiteral("<b>Averages</b>"));
    averages->setFont(font);
    addWidget(averages, 0, 5, 1, 2, Qt::AlignCenter);

    // nextRow is the row after the setting placed last; calculated counts the averages so far and
    // doubles as their row number.
    int nextRow = 1;
    int calculated = 0;
    for (StructSetting *setting : settings) {
        int row = nextRow;
        int valueColumn = 2;
        if (setting->isCalculated()) {
            // Averages restart at the top: for two totals followed by two averages, the totals
            // take rows 1 and 2 in column 2 and the averages rows 1 and 2 in column 5.
            row = ++calculated;
            // Only totals that precede the first average get a name label; an average shares the
            // name already in its row.
            valueColumn = 5;
        } else if (calculated == 0) {
            auto *name = new QLabel(QStringLiteral("<b>") + setting->displayName() + QStringLiteral(":</b>"));
            name->setFont(font);
            name->setAlignment(Qt::AlignRight);
            name->setFixedHeight(50);
            addWidget(name, row, 0, Qt::AlignVCenter);
        }

        auto *edit = new SettingsLineEdit(true);
        edit->setSetting(setting);
        // The font is set before setField, which measures the text in it to find the width.
        edit->setFont(font);
        // Long hours, like every long total, drop decimals to fit the field.
        edit->setField(5, 40);
        edit->setEnabled(false);
        addWidget(edit, row, valueColumn, Qt::AlignCenter);

        auto *units = new QLabel(QStringLiteral("<FONT>") + setting->units() + QStringLiteral("</FONT>"));
        units->setFont(font);
        units->setAlignment(Qt::AlignLeft);
        units->setFixedHeight(50);
        addWidget(units, row, valueColumn + 1, Qt::AlignVCenter);

        setRowMinimumHeight(row, 50);
        nextRow = row + 1;
    }
    // This spacer takes the spare height, so the rows stay together at the top.
    addItem(new QSpacerItem(0, 0, QSizePolicy::Maximum, QSizePolicy::Expanding), nextRow, 2);
    // Columns 1, 4 and 7 hold no widgets; their spacers share the spare width and separate the
    // names, totals and averages.
    for (int column : {1, 4, 7})
        addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Maximum), nextRow, column);
}
