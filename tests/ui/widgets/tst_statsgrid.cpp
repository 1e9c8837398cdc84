/*
 * Builds StatsSettingsGrid layouts from lists of statistics and checks what lands in which cell,
 * addressing cells by row and column. Row 0 holds the headings or the message for an empty list;
 * values start at row 1, with totals in column 2 and averages in column 5. The settings come
 * either from a copy of a named struct or from declaration lines that statLine writes and
 * WidgetTestData::structOf turns into a struct. The hour tests set values through the settings and
 * read the text back from the line edits, so they also show that display rounding leaves the data
 * alone.
 */
#include "StatsSettingsGrid.h"
#include "SettingsLineEdit.h"

#include "Formula.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "WidgetTestData.h"

#include <QLabel>
#include <QtTest>

using HParser::StructSetting;
using HParser::StructSettings;
using WidgetTestData::cell;
using WidgetTestData::spacerAt;

namespace {

// The three-string arg() fills %1 to %3 in one pass, both uses of %1 included; the two later calls
// then fill %4 and %5. For ("charged", "Ah", "charged", 1) the line declares charged with decimals
// 1, "charged name", "Ah", "charged" and order 1.
QString statLine(const QString &name, const QString &units, const QString &exportName, int order,
                 const QString &decimals = QStringLiteral("1"))
{
    return QStringLiteral("unsigned long %1; // num, auto, 0, 200000, x0.1, %5, \"%1 name\", \"%2\", \"%3\", 0, %4, advanced")
        .arg(name, units, exportName)
        .arg(order)
        .arg(decimals);
}

} // namespace

// The statistics grid: totals with names, calculated averages beside them, hours fitted to the field.
class TestStatsGrid : public QObject
{
    Q_OBJECT

private slots:
    void noStatistics();
    void profileStatistics();
    void averagesBesideTheirTotals();
    // QtTest runs the private slots as tests and calls a slot ending in _data first to supply the
    // rows, so the two names must keep matching.
    void hoursShownToFitTheField_data();
    void hoursShownToFitTheField();
    void hoursFollowTheValue();
};

void TestStatsGrid::noStatistics()
{
    StatsSettingsGrid grid({});
    auto *label = cell<QLabel>(&grid, 0, 1);
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("No stats yet for this profile!"));
    // Font sizes are compared with a default QLabel, since the base size depends on the platform.
    QCOMPARE(label->font().pointSize(), QLabel().font().pointSize() + 2);
    for (int column : {0, 2})
        QCOMPARE(spacerAt(&grid, 0, column)->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(grid.rowCount(), 1);
    QVERIFY(grid.parentWidget() == nullptr);
}

void TestStatsGrid::profileStatistics()
{
    const auto stats = WidgetTestData::copyOf("Profile Stats");
    stats->getSetting("charge_cycles")->setAdvancedViewFlag(true);
    stats->getSetting("charge_cycles")->setValue(17);
    StatsSettingsGrid grid(stats->getSortedSettingsList());
    const int font = QLabel().font().pointSize() + 1;
    auto *totals = cell<QLabel>(&grid, 0, 2);
    QCOMPARE(totals->text(), QStringLiteral("<b>Lifetime Totals</b>"));
    QCOMPARE(grid.itemAtPosition(0, 2)->alignment(), Qt::AlignCenter);
    auto *averages = cell<QLabel>(&grid, 0, 5);
    QCOMPARE(averages->text(), QStringLiteral("<b>Averages</b>"));
    // itemAtPosition() doesn't tell how far an item spans, so the span is read with
    // getItemPosition(). Two columns put the heading over both the average and its units.
    int r = 0, c = 0, rowSpan = 0, columnSpan = 0;
    grid.getItemPosition(grid.indexOf(averages), &r, &c, &rowSpan, &columnSpan);
    QCOMPARE(columnSpan, 2);

    const QStringList names = {"charge_cycles", "charged_Ah", "charge_time"};
    const QStringList shown = {"17", "0.0", "0.0"};
    // Row 0 is taken by the headings, so the name for a row is at index row - 1.
    for (int row = 1; row <= names.size(); ++row) {
        auto *edit = cell<SettingsLineEdit>(&grid, row, 2);
        QVERIFY(edit);
        StructSetting *setting = edit->getSetting();
        QCOMPARE(setting->name(), names.at(row - 1));
        QCOMPARE(edit->text(), shown.at(row - 1));
        QVERIFY(!edit->isEnabled());
        QCOMPARE(edit->maxLength(), 5);
        QCOMPARE(edit->maximumWidth(), 40);
        QCOMPARE(edit->font().pointSize(), font);
        QCOMPARE(grid.itemAtPosition(row, 2)->alignment(), Qt::AlignCenter);
        auto *name = cell<QLabel>(&grid, row, 0);
        QCOMPARE(name->text(), "<b>" + setting->displayName() + ":</b>");
        QCOMPARE(name->maximumHeight(), 50);
        QCOMPARE(grid.itemAtPosition(row, 0)->alignment(), Qt::AlignVCenter);
        auto *units = cell<QLabel>(&grid, row, 3);
        QCOMPARE(units->text(), "<FONT>" + setting->units() + "</FONT>");
        QCOMPARE(units->font().pointSize(), font);
        QCOMPARE(grid.rowMinimumHeight(row), 50);
        // None of these three statistics is an average, so column 5 stays empty below its heading.
        QVERIFY(!grid.itemAtPosition(row, 5));
    }
    // Three statistics fill rows 1 to 3, which puts the stretching spacers in row 4.
    QCOMPARE(spacerAt(&grid, 4, 2)->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    for (int column : {1, 4, 7})
        QCOMPARE(spacerAt(&grid, 4, column)->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

void TestStatsGrid::averagesBesideTheirTotals()
{
    // The three averages have "calculated" as their export name, the totals their own name. The
    // averages start again at row 1, so avg_charged with order 3 stands beside cycles with order
    // 0.
    const auto stats = WidgetTestData::structOf(
        {statLine("cycles", "", "cycles", 0), statLine("charged", "Ah", "charged", 1), statLine("time", "h", "time", 2),
         statLine("avg_charged", "Ah", "calculated", 3), statLine("avg_time", "h", "calculated", 4),
         statLine("avg_power", "W", "calculated", 5), statLine("late", "", "late", 6)});
    StatsSettingsGrid grid(stats->getSortedSettingsList());
    const QStringList totals = {"cycles", "charged", "time"};
    const QStringList averages = {"avg_charged", "avg_time", "avg_power"};
    for (int row = 1; row <= 3; ++row) {
        QCOMPARE(cell<SettingsLineEdit>(&grid, row, 2)->getSetting()->name(), totals.at(row - 1));
        QCOMPARE(cell<SettingsLineEdit>(&grid, row, 5)->getSetting()->name(), averages.at(row - 1));
        QCOMPARE(cell<QLabel>(&grid, row, 6)->text(),
                 "<FONT>" + stats->getSetting(averages.at(row - 1))->units() + "</FONT>");
        QVERIFY(cell<QLabel>(&grid, row, 0));
    }
    // A total after the averages lands below the last one and gets no name.
    QCOMPARE(cell<SettingsLineEdit>(&grid, 4, 2)->getSetting()->name(), QStringLiteral("late"));
    QVERIFY(!grid.itemAtPosition(4, 0));
    // "late" takes row 4, so the spacer moves down to row 5.
    QVERIFY(spacerAt(&grid, 5, 2));
}

void TestStatsGrid::hoursShownToFitTheField_data()
{
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    // Each expected text fits the five characters the field allows. With one decimal 2345.6 would
    // need six, so it is rounded to 2346, while 345.6 just fits.
    QTest::newRow("12345.6 h") << "h" << "1" << 12345.6 << "12346";
    QTest::newRow("2345.6 h") << "h" << "1" << 2345.6 << "2346";
    QTest::newRow("345.6 h") << "h" << "1" << 345.6 << "345.6";
    // Two decimals make the formula visible: one decimal would give 45.6, the formula gives 45.60,
    // which still fits.
    QTest::newRow("45.6 h keeps its formula") << "h" << "2" << 45.6 << "45.60";
    QTest::newRow("0.5 h keeps its formula") << "h" << "2" << 0.5 << "0.50";
    QTest::newRow("0 h keeps its formula") << "h" << "2" << 0.0 << "0.00";
    QTest::newRow("not hours") << "Ah" << "1" << 12345.6 << "12346";
    // Two decimals would give 345.60, one character too many, so one decimal is expected here as
    // well.
    QTest::newRow("hours in other case") << "H" << "2" << 345.6 << "345.6";
}

void TestStatsGrid::hoursShownToFitTheField()
{
    QFETCH(QString, units);
    QFETCH(QString, decimals);
    QFETCH(double, value);
    QFETCH(QString, shown);
    const auto stats = WidgetTestData::structOf({statLine("time", units, "time", 0, decimals)});
    StructSetting *setting = stats->getSetting("time");
    setting->setAdvancedViewFlag(true);
    setting->setValue(value);
    // Taken after the value is set but before the grid exists, so a later difference can only come
    // from the grid.
    const QStringList values = WidgetTestData::exactValues(stats.get());
    const QStringList formulas = WidgetTestData::formulaTexts(stats.get());
    {
        // The inner block destroys the grid before the comparisons, which therefore cover its
        // construction and its destruction.
        StatsSettingsGrid grid(stats->getSortedSettingsList());
        QCOMPARE(cell<SettingsLineEdit>(&grid, 1, 2)->text(), shown);
    }
    // Only the display changed: the statistics keep their formulas and values.
    QCOMPARE(WidgetTestData::exactValues(stats.get()), values);
    QCOMPARE(WidgetTestData::formulaTexts(stats.get()), formulas);
    // The snapshots only prove that nothing changed; this ties the formula to the text the row
    // declared.
    QCOMPARE(setting->decimalsFormula()->getText(), decimals);
}

void TestStatsGrid::hoursFollowTheValue()
{
    const auto stats = WidgetTestData::copyOf("Lifetime Stats");
    StructSetting *hours = stats->getSetting("on_time");
    hours->setAdvancedViewFlag(true);
    hours->setValue(45.6);
    StatsSettingsGrid grid(stats->getSortedSettingsList());
    auto *edit = cell<SettingsLineEdit>(&grid, 3, 2);
    QCOMPARE(edit->getSetting(), hours);
    QCOMPARE(edit->text(), QStringLiteral("45.6"));
    // The same line edit must follow the setting without a new grid. Going from 45.6 to 12346 and
    // back to 3.5 shows that rounding for a long value doesn't stick once a short one returns.
    hours->setValue(12345.6);
    QCOMPARE(edit->text(), QStringLiteral("12346"));
    hours->setValue(3.5);
    QCOMPARE(edit->text(), QStringLiteral("3.5"));
    QCOMPARE(hours->decimalsFormula()->getText(), QStringLiteral("1"));
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestStatsGrid)
#include "tst_statsgrid.moc"
