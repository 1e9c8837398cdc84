#pragma once

#include <QGridLayout>
#include <QList>

namespace HParser {
class StructSetting;
}

// A profile's statistics, read-only, in two column groups: the totals with their
// names, and beside them the calculated averages. Hours are shown with fewer
// decimals the larger they are, so that they fit their five-character field;
// only the display changes, the statistics keep their formulas and values.
class StatsSettingsGrid : public QGridLayout
{
    Q_OBJECT
public:
    // The statistics in display order; an empty list says there are none yet.
    explicit StatsSettingsGrid(const QList<HParser::StructSetting *> &settings, QWidget *parent = nullptr);

    // Decimals an hours value is shown with: 0 from 10000 h, 1 from 1000 h, 2 from
    // 100 h; -1 (those of its formula) below that, for zero and for other units.
    static int hoursDecimals(const HParser::StructSetting *setting);

private:
    void addNoStatsRow();
    void addStatsRows(const QList<HParser::StructSetting *> &settings);
};
