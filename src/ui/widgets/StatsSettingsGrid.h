#pragma once

#include <QGridLayout>
#include <QList>

namespace HParser {
class StructSetting;
}

// A profile's statistics, read-only, in two column groups: the totals with their
// names, and beside them the calculated averages. Values are shown with fewer
// decimals the larger they are, so that they fit their five-character field, and
// a longer whole number widens it; only the display changes, the statistics keep
// their formulas and values.
class StatsSettingsGrid : public QGridLayout
{
    Q_OBJECT
public:
    // The statistics in display order; an empty list says there are none yet.
    explicit StatsSettingsGrid(const QList<HParser::StructSetting *> &settings, QWidget *parent = nullptr);

private:
    void addNoStatsRow();
    void addStatsRows(const QList<HParser::StructSetting *> &settings);
};
