/*
 * Checks SettingSlider, a row made of a title, a spin box, a units label and a slider that edit
 * one StructSetting. Most tests take a fresh setting from WidgetTestData, wrap it in a Row, act on
 * one side (slider, spin box or the setting itself) and compare the other sides. The slider counts
 * in whole steps of the last decimal place, so the expected positions are the setting's values
 * scaled by a power of ten. The default locale is state shared between the tests, and cleanup()
 * puts it back after each run.
 */
#include "SettingSlider.h"

#include "EmbeddedResources.h"
#include "Formula.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "WidgetTestData.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <memory>

using HParser::StructSetting;
using HParser::StructSettings;

namespace {

// Builds the widget under test and digs its parts out of the grid layout by cell: the title at row
// 0, then spin box, units and slider along row 1. An empty cell would crash here, and a widget of
// another type would leave a null pointer, so a changed layout has to be matched in this struct.
// The part pointers belong to the widget's tree and die with it.
struct Row {
    explicit Row(StructSetting *setting, const QString &toolTip = QString())
        : widget(setting, toolTip)
        , grid(qobject_cast<QGridLayout *>(widget.layout()))
        , title(qobject_cast<QLabel *>(grid->itemAtPosition(0, 0)->widget()))
        , spinBox(qobject_cast<QDoubleSpinBox *>(grid->itemAtPosition(1, 0)->widget()))
        , units(qobject_cast<QLabel *>(grid->itemAtPosition(1, 1)->widget()))
        , slider(qobject_cast<QSlider *>(grid->itemAtPosition(1, 2)->widget()))
    {
    }

    // Has to stay the first member, with grid second: members are initialised in the order they
    // are declared, and the later initialisers read these two.
    SettingSlider widget;
    QGridLayout *grid;
    QLabel *title;
    QDoubleSpinBox *spinBox;
    QLabel *units;
    QSlider *slider;
};

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data is no test
// itself: it fills the table for the slot of the same name without the suffix, which then runs
// once per row and reads the columns with QFETCH.
class TestSettingSlider : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void rowIsBuilt_data();
    void rowIsBuilt();
    void rangeAndTicks_data();
    void rangeAndTicks();
    void controlsCommitAndAgree_data();
    void controlsCommitAndAgree();
    void typedBeyondTheRangeIsClamped_data();
    void typedBeyondTheRangeIsClamped();
    void settingChangedElsewhereMovesBothControls();
    void rangeFollowsTheLimitFormulas();
    void brightnessPreview_data();
    void brightnessPreview();
    void brightnessPreviewFollowsTheSlider();
    void editableLeavesTheLabelsAlone();
    void spinBoxShowsPointsInACommaLocale();
    void destroyingTheRowLeavesTheSettingIntact();

private:
    // A member rather than a local, so that it exists from before the first test until after the
    // last.
    EmbeddedResources resources;
};

// QtTest calls this after each test function and data row, also when a check failed and the test
// returned early. A comma locale set by one test therefore can't leak into the next.
void TestSettingSlider::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

// The two rows cover both title layouts: brightness spans two columns, the other setting three.
// The second row also has an empty tool tip, which must stay empty instead of becoming a bare pair
// of FONT tags.
void TestSettingSlider::rowIsBuilt_data()
{
    QTest::addColumn<QString>("settingName");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("titleColumns");
    QTest::newRow("brightness") << "brightness" << "Backlight" << 2;
    QTest::newRow("other") << "idle_power_off" << "" << 3;
}

void TestSettingSlider::rowIsBuilt()
{
    QFETCH(QString, settingName);
    QFETCH(QString, toolTip);
    QFETCH(int, titleColumns);
    const auto device = WidgetTestData::copyOf("Device Settings");
    StructSetting *setting = device->getSetting(settingName);
    Row row(setting, toolTip);
    // Taken from a plain label at run time, because the default font size differs between
    // platforms. The title, spin box and units must each be two points larger.
    const int enlarged = QLabel().font().pointSize() + 2;

    QCOMPARE(row.title->text(), "<b>" + setting->displayName() + ":</b>");
    QCOMPARE(row.title->font().pointSize(), enlarged);
    QCOMPARE(row.title->toolTip(), toolTip.isEmpty() ? QString() : "<FONT>" + toolTip + "</FONT>");
    int r = 0, c = 0, rowSpan = 0, columnSpan = 0;
    // The layout is asked for the item's position because the span can't be read from the label
    // itself.
    row.grid->getItemPosition(row.grid->indexOf(row.title), &r, &c, &rowSpan, &columnSpan);
    QCOMPARE(rowSpan, 1);
    QCOMPARE(columnSpan, titleColumns);

    QCOMPARE(row.spinBox->decimals(), 0);
    QCOMPARE(row.spinBox->value(), setting->value());
    QCOMPARE(row.spinBox->singleStep(), 1.0);
    QCOMPARE(row.spinBox->styleSheet(), QStringLiteral("QDoubleSpinBox:!enabled{color:black;}"));
    QCOMPARE(row.spinBox->maximumWidth(), 60);
    // Equal limits mean a fixed height, without tying the test to a number of pixels.
    QCOMPARE(row.spinBox->minimumHeight(), row.spinBox->maximumHeight());
    QVERIFY(row.spinBox->alignment() & Qt::AlignRight);
    // With keyboard tracking off, a QDoubleSpinBox reports typed input only on Return, on losing
    // focus or on a step, so half-typed numbers don't reach the setting.
    QVERIFY(!row.spinBox->keyboardTracking());
    QCOMPARE(row.spinBox->font().pointSize(), enlarged);

    QCOMPARE(row.units->text(), setting->units());
    QCOMPARE(row.units->maximumWidth(), 50);
    QCOMPARE(row.units->font().pointSize(), enlarged);

    // The slider must carry exactly the text of this resource, so the style can be edited there
    // without touching the test.
    QFile style(":/style/slider.qss");
    QVERIFY(style.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(row.slider->styleSheet(), QString::fromUtf8(style.readAll()));
    QCOMPARE(row.slider->orientation(), Qt::Horizontal);
    QCOMPARE(row.slider->tickPosition(), QSlider::TicksAbove);
    QCOMPARE(row.slider->singleStep(), 1);
    QCOMPARE(row.slider->value(), int(setting->value()));
}

// The slider limits are the setting's limits times ten to the power of its decimals, and the tick
// interval is a tenth of that span. For 0.5 to 8 with 2 decimals this gives 50 to 800 and a tick
// every (800 - 50) / 10 = 75 steps, while the spin box steps by 0.01.
void TestSettingSlider::rangeAndTicks_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("sliderMin");
    QTest::addColumn<int>("sliderMax");
    QTest::addColumn<int>("tickInterval");
    QTest::addColumn<double>("step");
    QTest::newRow("0 to 10, 1 decimal") << 0.0 << 10.0 << 1 << 0 << 100 << 10 << 0.1;
    QTest::newRow("0 to 10, no decimals") << 0.0 << 10.0 << 0 << 0 << 10 << 1 << 1.0;
    QTest::newRow("0.5 to 8, 2 decimals") << 0.5 << 8.0 << 2 << 50 << 800 << 75 << 0.01;
}

void TestSettingSlider::rangeAndTicks()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, decimals);
    QFETCH(int, sliderMin);
    QFETCH(int, sliderMax);
    QFETCH(int, tickInterval);
    QFETCH(double, step);
    // The last argument is the starting value, here the minimum, so it lies within the range in
    // each row.
    const auto structSettings = WidgetTestData::numberStruct(min, max, decimals, min);
    Row row(structSettings->getSettingsList().first());
    QCOMPARE(row.spinBox->minimum(), min);
    QCOMPARE(row.spinBox->maximum(), max);
    QCOMPARE(row.spinBox->decimals(), decimals);
    QCOMPARE(row.spinBox->singleStep(), step);
    QCOMPARE(row.slider->minimum(), sliderMin);
    QCOMPARE(row.slider->maximum(), sliderMax);
    QCOMPARE(row.slider->tickInterval(), tickInterval);
}

// Either control commits, and both then stand on what the setting stored.
void TestSettingSlider::controlsCommitAndAgree_data()
{
    // For slider rows "requested" is a slider position, for spin box rows the number typed. 0.29
    // is chosen because 0.29 * 100 is slightly below 29 in binary floating point: cutting off the
    // fraction would put the slider on 28, and only rounding gives 29.
    QTest::addColumn<bool>("bySlider");
    QTest::addColumn<double>("requested");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("position");
    QTest::newRow("slider 0.29") << true << 29.0 << 0.29 << 29;
    QTest::newRow("spin box 0.29") << false << 0.29 << 0.29 << 29;
    QTest::newRow("spin box 1.5") << false << 1.5 << 1.5 << 150;
    QTest::newRow("slider to the end") << true << 300.0 << 3.0 << 300;
}

void TestSettingSlider::controlsCommitAndAgree()
{
    QFETCH(bool, bySlider);
    QFETCH(double, requested);
    QFETCH(double, stored);
    QFETCH(int, position);
    // Starts at 1, which none of the rows stores, so each row is a real change.
    const auto structSettings = WidgetTestData::numberStruct(0, 3, 2, 1, false);
    StructSetting *setting = structSettings->getSettingsList().first();
    // The device settings view edits its settings in advanced view.
    setting->setAdvancedViewFlag(true);
    Row row(setting);
    // Attached after the row is built, so that only signals caused by the user's action are
    // counted.
    QSignalSpy changed(setting, &StructSetting::valueChanged);
    if (bySlider) {
        row.slider->setValue(int(requested));
    } else {
        row.spinBox->setFocus();
        row.spinBox->selectAll();
        QTest::keyClicks(row.spinBox, QString::number(requested));
        QTest::keyClick(row.spinBox, Qt::Key_Return);
    }
    QCOMPARE(setting->value(), stored);
    QCOMPARE(row.spinBox->value(), stored);
    QCOMPARE(row.slider->value(), position);
    // A single signal shows that moving the other control into line did not commit a second time.
    QCOMPARE(changed.count(), 1);
}

// Typing past an end of the range is not refused key by key: the setting takes
// the end of its range and both controls show it.
void TestSettingSlider::typedBeyondTheRangeIsClamped_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::newRow("above the maximum") << 10.0 << 100.0 << "150" << 100.0;
    QTest::newRow("far above") << 10.0 << 100.0 << "100000" << 100.0;
    QTest::newRow("below the minimum") << 10.0 << 100.0 << "5" << 10.0;
    QTest::newRow("within") << 10.0 << 100.0 << "55" << 55.0;
    // "-3" already lies beyond the range: the "0" that follows must still be taken.
    QTest::newRow("below a negative minimum") << -20.0 << -5.0 << "-30" << -20.0;
}

void TestSettingSlider::typedBeyondTheRangeIsClamped()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    // Starting one above the minimum, 11 or -19 in these rows, keeps the old value different from
    // each expected result. Otherwise the single change counted at the end would not happen.
    const auto number = WidgetTestData::numberStruct(minimum, maximum, 0, minimum + 1);
    StructSetting *setting = number->getSettingsList().first();
    Row row(setting);
    QSignalSpy changed(setting, &StructSetting::valueChanged);
    row.spinBox->setFocus();
    row.spinBox->selectAll();
    QTest::keyClicks(row.spinBox, typed);
    // Checked before Return, while nothing is clamped yet. A stock QDoubleSpinBox with a maximum
    // of 100 would refuse the last key of "150" and show "15".
    QCOMPARE(row.spinBox->text(), typed);
    QTest::keyClick(row.spinBox, Qt::Key_Return);
    QCOMPARE(setting->value(), stored);
    QCOMPARE(row.spinBox->value(), stored);
    QCOMPARE(row.spinBox->text(), QString::number(stored));
    QCOMPARE(row.slider->value(), int(stored));
    QCOMPARE(changed.count(), 1);
}

void TestSettingSlider::settingChangedElsewhereMovesBothControls()
{
    const auto device = WidgetTestData::copyOf("Device Settings");
    StructSetting *setting = device->getSetting("idle_power_off");
    Row row(setting);
    QSignalSpy shown(&row.widget, &SettingSlider::doubleValue);
    setting->setValue(120);
    QCOMPARE(row.spinBox->value(), 120.0);
    QCOMPARE(row.slider->value(), 120);
    // Guards the call to last() below, which must not be made on an empty list. How often the
    // signal fires is left open; only its latest value counts.
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().first().toDouble(), 120.0);
    setting->resetToDefault();
    QCOMPARE(row.spinBox->value(), 60.0);
    QCOMPARE(row.slider->value(), 60);
}

// The dimmed brightness may not exceed the brightness: its range follows it.
void TestSettingSlider::rangeFollowsTheLimitFormulas()
{
    const auto device = WidgetTestData::copyOf("Device Settings");
    StructSetting *brightness = device->getSetting("brightness");
    StructSetting *dimmed = device->getSetting("dim_brightness");
    Row row(dimmed);
    QCOMPARE(row.spinBox->maximum(), 80.0);
    QCOMPARE(row.slider->maximum(), 80);
    QCOMPARE(dimmed->value(), 20.0);

    // The maximum drops from 80 to 50, but the value of 20 still fits and must not move.
    brightness->setValue(50);
    QCOMPARE(row.spinBox->maximum(), 50.0);
    QCOMPARE(row.slider->maximum(), 50);
    QCOMPARE(dimmed->value(), 20.0);

    brightness->setValue(95);
    QCOMPARE(row.spinBox->maximum(), 95.0);
    QCOMPARE(row.slider->maximum(), 95);
    // Set before the slider is moved, as in controlsCommitAndAgree(). The 90 that follows lies
    // above the first maximum of 80, so it is reachable only if the slider really took the wider
    // range.
    dimmed->setAdvancedViewFlag(true);
    row.slider->setValue(90);
    QCOMPARE(dimmed->value(), 90.0);
    QCOMPARE(row.spinBox->value(), 90.0);

    // A lower limit pulls the value in, and the controls show the pulled value.
    brightness->setValue(30);
    QCOMPARE(dimmed->value(), 30.0);
    QCOMPARE(row.spinBox->maximum(), 30.0);
    QCOMPARE(row.spinBox->value(), 30.0);
    QCOMPARE(row.slider->value(), 30);
    // Pulling the dimmed value in from 90 to 30 must not write back to the setting that caused it.
    QCOMPARE(brightness->value(), 30.0);
}

// The title's text runs from faint at the lowest level the setting allows to
// fully opaque at its highest, whatever the range.
void TestSettingSlider::brightnessPreview_data()
{
    // The alpha is 175 plus 80 times the level's share of the range. Level 82 in 10 to 100 is 72 /
    // 90 = 0.8 of the way, so 175 + 64 = 239. With equal limits that share would be a division by
    // zero, and the expected result is fully opaque.
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("level");
    QTest::addColumn<int>("alpha");
    QTest::newRow("0 to 10: 0") << 0.0 << 10.0 << 0.0 << 175;
    QTest::newRow("0 to 10: 5") << 0.0 << 10.0 << 5.0 << 215;
    QTest::newRow("0 to 10: 10") << 0.0 << 10.0 << 10.0 << 255;
    QTest::newRow("10 to 100: 10") << 10.0 << 100.0 << 10.0 << 175;
    QTest::newRow("10 to 100: 55") << 10.0 << 100.0 << 55.0 << 215;
    QTest::newRow("10 to 100: 82") << 10.0 << 100.0 << 82.0 << 239;
    QTest::newRow("10 to 100: 100") << 10.0 << 100.0 << 100.0 << 255;
    QTest::newRow("one level only") << 5.0 << 5.0 << 5.0 << 255;
}

void TestSettingSlider::brightnessPreview()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, level);
    QFETCH(int, alpha);
    // The setting starts at its maximum, so the preview must show 255 as soon as it is enabled,
    // before any control moves. In the rows whose level is the maximum the spin box is already
    // there, and the style set on enabling must still hold.
    const auto structSettings = WidgetTestData::numberStruct(minimum, maximum, 0, maximum);
    StructSetting *brightness = structSettings->getSettingsList().first();
    Row row(brightness);
    QVERIFY(row.title->styleSheet().isEmpty());
    row.widget.enableBrightnessPreview();
    QCOMPARE(row.title->alignment(), Qt::AlignCenter);
    const QString look = QStringLiteral("QLabel {color: rgba(255, 240, 0, %1);background-color:rgb(0, 0, 0);"
                                        "border-radius: 10px;padding: 5px;}");
    QCOMPARE(row.title->styleSheet(), look.arg(255));
    // The spin box drives it, as the user moves either control.
    row.spinBox->setValue(level);
    QCOMPARE(brightness->value(), level);
    QCOMPARE(row.title->styleSheet(), look.arg(alpha));
}

// The sample charger's brightness runs from 10 to 100 %: the preview changes along it.
void TestSettingSlider::brightnessPreviewFollowsTheSlider()
{
    const auto device = WidgetTestData::copyOf("Device Settings");
    Row row(device->getSetting("brightness"));
    row.widget.enableBrightnessPreview();
    QStringList looks;
    for (int level : {10, 40, 70, 100}) {
        row.slider->setValue(level);
        looks << row.title->styleSheet();
    }
    // Four looks remain only if each level gave a style of its own; a preview that ignored the
    // slider would collapse to one.
    looks.removeDuplicates();
    QCOMPARE(looks.size(), 4);
}

void TestSettingSlider::editableLeavesTheLabelsAlone()
{
    const auto device = WidgetTestData::copyOf("Device Settings");
    Row row(device->getSetting("screen_timeout"));
    row.widget.setEditable(false);
    QVERIFY(!row.spinBox->isEnabled());
    QVERIFY(!row.slider->isEnabled());
    // Disabling a Qt widget disables its children too, so these checks fail if setEditable() ever
    // switches off the whole row instead of the two controls.
    QVERIFY(row.title->isEnabled());
    QVERIFY(row.units->isEnabled());
    row.widget.setEditable(true);
    QVERIFY(row.spinBox->isEnabled());
    QVERIFY(row.slider->isEnabled());
}

void TestSettingSlider::spinBoxShowsPointsInACommaLocale()
{
    // Set before the row is built, so that its widgets are created under the German locale, where
    // 2.5 would normally read "2,50".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto structSettings = WidgetTestData::numberStruct(0, 3, 2, 2.5);
    StructSetting *setting = structSettings->getSettingsList().first();
    Row row(setting);
    QCOMPARE(row.spinBox->text(), QStringLiteral("2.50"));
    row.spinBox->setFocus();
    row.spinBox->selectAll();
    QTest::keyClicks(row.spinBox, "1.25");
    QTest::keyClick(row.spinBox, Qt::Key_Return);
    QCOMPARE(setting->value(), 1.25);
    QCOMPARE(row.spinBox->text(), QStringLiteral("1.25"));
}

void TestSettingSlider::destroyingTheRowLeavesTheSettingIntact()
{
    const auto device = WidgetTestData::copyOf("Device Settings");
    StructSetting *setting = device->getSetting("brightness");
    const QStringList before = WidgetTestData::exactValues(device.get());
    {
        // The inner scope destroys the row, so the comparison after it covers building, enabling
        // the preview and tearing down together.
        Row row(setting);
        row.widget.enableBrightnessPreview();
    }
    QCOMPARE(WidgetTestData::exactValues(device.get()), before);
    // Changing the setting now would reach any connection that outlived the row. The dimmed
    // brightness keeps its 20, which is still below the new limit of 40.
    setting->setValue(40);
    QCOMPARE(device->getSetting("dim_brightness")->value(), 20.0);
}

QTEST_MAIN(TestSettingSlider)
#include "tst_settingslider.moc"
