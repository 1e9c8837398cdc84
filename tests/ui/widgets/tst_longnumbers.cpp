/*
 * Checks how the statistics, basic and advanced grids show numbers that are too long for their
 * line edits. Each data row stores a value in a structure with a single setting, shows it through
 * one grid, and compares the text, the field's size and the stored bits. The closing test follows
 * one field from a long number to a short one, because a field that has grown must return to its
 * normal size.
 */
#include "AdvancedSettingsGrid.h"
#include "BasicSettingsGrid.h"
#include "SettingsLineEdit.h"
#include "StatsSettingsGrid.h"

#include "StructSetting.h"
#include "StructSettings.h"
#include "WidgetTestData.h"

#include <QFontMetrics>
#include <QtTest>

#include <cmath>
#include <memory>

using HParser::StructSetting;
using WidgetTestData::cell;

namespace {

enum class Grid { Statistics, Basic, Advanced };

struct Field {
    int characters;
    int width;
};

// The normal size of a grid's number field, in characters and pixels. A shown text longer than
// this count must raise the field's maxLength.
Field fieldOf(Grid grid)
{
    switch (grid) {
    case Grid::Statistics: return {5, 40};
    case Grid::Basic: return {6, 85};
    case Grid::Advanced: return {7, 70};
    }
    return {};
}

// One number setting with these decimals, shown in a grid of that kind.
struct GridOfOne {
    // The limits leave room for the largest test value, 12345678.9. The view word follows the
    // grid, since the basic grid lists basic settings and the advanced grid lists advanced ones.
    GridOfOne(Grid kind, int decimals)
        : structSettings(WidgetTestData::structOf(
            {QStringLiteral("unsigned long total; // num, auto, -100000000, 100000000, x1, %1, \"Total\", \"Ah\", "
                            "\"total\", 0, 0, %2")
                 .arg(decimals)
                 .arg(kind == Grid::Basic ? QStringLiteral("basic") : QStringLiteral("advanced"))}))
        , setting(structSettings->getSetting("total"))
    {
        setting->setAdvancedViewFlag(true);
        // Each grid keeps its number editor in a different cell. The cast in cell() gives null
        // when another widget is there, which the test checks before using edit.
        switch (kind) {
        case Grid::Statistics:
            grid = std::make_unique<StatsSettingsGrid>(structSettings->getSortedSettingsList());
            edit = cell<SettingsLineEdit>(grid.get(), 1, 2);
            break;
        case Grid::Basic:
            grid = std::make_unique<BasicSettingsGrid>(structSettings.get(), WidgetTestData::generator());
            edit = cell<SettingsLineEdit>(grid.get(), 1, 1);
            break;
        case Grid::Advanced:
            grid = std::make_unique<AdvancedSettingsGrid>(structSettings.get(), WidgetTestData::generator());
            edit = cell<SettingsLineEdit>(grid.get(), 0, 3);
            break;
        }
    }

    // The order of the members matters: setting is looked up in structSettings, so the structure
    // must be initialized first. Destruction runs the other way, and the grid goes before the
    // structure its editor is bound to.
    std::unique_ptr<HParser::StructSettings> structSettings;
    StructSetting *setting;
    std::unique_ptr<QGridLayout> grid;
    SettingsLineEdit *edit = nullptr;
};

// For "1234.6" the point is at index 4 of 6 characters, which gives 6 - 4 - 1 = 1. A text without
// a point has 0 decimals.
int decimalsShown(const QString &text)
{
    const int point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : text.size() - point - 1;
}

} // namespace

// Lets the test's data table carry the enum in a QVariant. The macro has to stand at global scope,
// outside the namespace.
Q_DECLARE_METATYPE(Grid)

// A long number is never cut into another number: it drops decimals to fit its
// field, and a whole part longer than the field is shown whole in a wider field.
class TestLongNumbers : public QObject
{
    Q_OBJECT

private slots:
    void shownNumberReadsBackAsTheStoredOne_data();
    void shownNumberReadsBackAsTheStoredOne();
    void fieldShrinksBackForAShorterNumber();
};

void TestLongNumbers::shownNumberReadsBackAsTheStoredOne_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    const Grid stats = Grid::Statistics;
    QTest::newRow("stats: fits") << stats << 2 << 1.25 << "1.25";
    // With both decimals, 345.60 takes six characters and the field holds five, so one decimal is
    // dropped.
    QTest::newRow("stats: 345.6 keeps a decimal") << stats << 2 << 345.6 << "345.6";
    QTest::newRow("stats: 6553.5 h") << stats << 1 << 6553.5 << "6554";
    // Rounding adds a digit here: 100000 is one character longer than the field, so the length has
    // to be measured after rounding.
    QTest::newRow("stats: 99999.7 rounds up to six digits") << stats << 1 << 99999.7 << "100000";
    QTest::newRow("stats: 123456.7 Ah") << stats << 1 << 123456.7 << "123457";
    QTest::newRow("stats: lifetime 12345678.9 Ah") << stats << 1 << 12345678.9 << "12345679";
    // The minus sign counts as a character: -1234.5 takes seven, while -1235 just fits into five.
    QTest::newRow("stats: negative") << stats << 1 << -1234.5 << "-1235";
    QTest::newRow("basic: fits") << Grid::Basic << 2 << 123.45 << "123.45";
    QTest::newRow("basic: 1234.56") << Grid::Basic << 2 << 1234.56 << "1234.6";
    QTest::newRow("basic: 123456.7") << Grid::Basic << 1 << 123456.7 << "123457";
    QTest::newRow("basic: 1234567.8") << Grid::Basic << 1 << 1234567.8 << "1234568";
    // Three decimals take nine characters and two take eight; 12345.7 is the first text that fits
    // into seven.
    QTest::newRow("advanced: 12345.678") << Grid::Advanced << 3 << 12345.678 << "12345.7";
    QTest::newRow("advanced: 123456.78") << Grid::Advanced << 2 << 123456.78 << "123457";
    QTest::newRow("advanced: lifetime 12345678.9") << Grid::Advanced << 1 << 12345678.9 << "12345679";
}

void TestLongNumbers::shownNumberReadsBackAsTheStoredOne()
{
    QFETCH(Grid, grid);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, shown);
    GridOfOne one(grid, decimals);
    one.setting->setValue(value);
    // A comparison of doubles allows a tiny relative difference, so the bits are recorded next for
    // the exact check at the end.
    QCOMPARE(one.setting->value(), value);
    const QStringList stored = WidgetTestData::exactValues(one.structSettings.get());
    QVERIFY(one.edit);

    QCOMPARE(one.edit->text(), shown);
    bool isNumber = false;
    const double readBack = one.edit->text().toDouble(&isNumber);
    QVERIFY(isNumber);
    // The text may be off by at most one unit of its last shown decimal: 1234.6 for 1234.56 is off
    // by 0.04, with 0.1 allowed. A number with digits cut off its whole part would miss by far
    // more.
    QVERIFY2(std::fabs(readBack - value) <= std::pow(10.0, -decimalsShown(shown)),
             qPrintable(QStringLiteral("%1 shown for %2").arg(shown).arg(value, 0, 'f', 6)));
    // The field holds the whole text and is wide enough for it.
    const Field field = fieldOf(grid);
    // The longer of the two counts: 12345679 in the statistics grid needs 8 instead of 5, while
    // 1.25 leaves it at 5.
    QCOMPARE(one.edit->maxLength(), qMax(field.characters, shown.size()));
    QVERIFY(one.edit->width() >= field.width);
    QVERIFY(one.edit->width() > QFontMetrics(one.edit->font()).horizontalAdvance(shown));
    // Only the display is fitted.
    QCOMPARE(WidgetTestData::exactValues(one.structSettings.get()), stored);
}

void TestLongNumbers::fieldShrinksBackForAShorterNumber()
{
    GridOfOne one(Grid::Statistics, 1);
    one.setting->setValue(12345678.9);
    QCOMPARE(one.edit->text(), QStringLiteral("12345679"));
    QVERIFY(one.edit->maximumWidth() > 40);
    // A short number after a long one must undo both the longer maxLength and the greater width.
    one.setting->setValue(0.5);
    QCOMPARE(one.edit->text(), QStringLiteral("0.5"));
    QCOMPARE(one.edit->maxLength(), 5);
    QCOMPARE(one.edit->maximumWidth(), 40);
}

QTEST_MAIN(TestLongNumbers)
#include "tst_longnumbers.moc"
