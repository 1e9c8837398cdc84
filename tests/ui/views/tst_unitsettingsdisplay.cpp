/*
 * Checks the view that shows the device settings as rows of sliders and check boxes, and that
 * controls and settings follow each other in both directions. init() builds a view on the global
 * settings of a newly loaded generator, and the tests reach its controls by row number through
 * rows() and its titles through titleOf(). Tests that need other kinds of settings, such as
 * calculated ones, build a small StructSettings and a second view on it. The settings must outlive
 * the view that shows them, which decides the order of clean-up and of local variables.
 */
#include "UnitSettingsDisplay.h"

#include "EmbeddedResources.h"
#include "Generator.h"
#include "SettingCheckboxExtended.h"
#include "SettingSlider.h"
#include "SettingsCheckBox.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "ViewTestData.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using HParser::StructSetting;
using HParser::StructSettings;

namespace {

// Device settings with a calculated number and a calculated flag beside stored ones.
std::unique_ptr<StructSettings> withCalculatedSettings()
{
    auto settings = std::make_unique<StructSettings>();
    settings->setDescriptiveName("Device Settings");
    settings->setStructType("global_settings");
    // The level starts at 3, so twice works out as 3 * 2 = 6. Both flags start at false, which the
    // click test relies on.
    const QList<StructSetting *> list = {
        new StructSetting("unsigned char level; // num, auto, 0, 10, x1, 0, \"Level\", \"\", \"level\", 3, 0, basic"),
        new StructSetting("unsigned char twice; // num, auto, 0, 20, x1, 0, \"Twice\", \"\", \"calculated\", level * 2, 1, basic"),
        new StructSetting("unsigned char on; // bool, 1, \"On\", \"on\", 0, 2, basic"),
        new StructSetting("unsigned char locked; // bool, 1, \"Locked\", \"calculated\", 0, 3, basic")};
    settings->setSettingsList(list);
    settings->setSortedSettingsList(StructSettings::sortByOrder(list));
    settings->initialize();
    return settings;
}

// Where a user clicks to tick the box: its indicator.
QPoint indicatorCentreOf(const QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    // initFrom() takes over the rectangle, state and font metrics but not the text, so the text is
    // set by hand. The resulting point is in the box's own coordinates.
    option.text = box->text();
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
}

// Recognises the title by its leading bold tag, which tells it apart from the picture label in the
// display-flip row. Returns null when a row has no such label.
QLabel *titleOf(QWidget *row)
{
    for (QLabel *label : row->findChildren<QLabel *>()) {
        if (label->text().startsWith("<b>"))
            return label;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() before and cleanup() after
// each one. A slot whose name ends in _data supplies the rows for the test of the same name, and
// init() and cleanup() then run once for each row.
class TestUnitSettingsDisplay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form();
    void rowsInDisplayOrder();
    void brightnessPreviewAndFlippedPicture();
    void everyChangeIsAnnounced();
    void loadingDefaultsMovesTheRows();
    void rowsCanBeDisabled();
    void notBasicNumberKeepsWhatIsEntered();
    void calculatedNumberStaysLockedWhileEditing();
    void clickChangesOnlyAStoredFlag_data();
    void clickChangesOnlyAStoredFlag();
    void destroyingTheViewLeavesTheSettingsIntact();
    void screenshot();

private:
    QList<QWidget *> rows() const;
    // Looked up on every call because init() replaces the generator; it also still works after a
    // test has destroyed the view.
    StructSettings *device() const { return generator->getGlobalSettings(); }

    // Members are destroyed in reverse order, so being declared first keeps the resources alive
    // longer than the generator and the view.
    EmbeddedResources resources;
    std::unique_ptr<HParser::Generator> generator;
    std::unique_ptr<UnitSettingsDisplay> view;
};

void TestUnitSettingsDisplay::init()
{
    generator = ViewTestData::loadedGenerator();
    QVERIFY(generator);
    view = std::make_unique<UnitSettingsDisplay>(device(), generator.get());
}

void TestUnitSettingsDisplay::cleanup()
{
    // The view works on settings that come from the generator, so it goes first. Resetting an
    // empty pointer does nothing, which covers the test that destroys the view itself.
    view.reset();
    generator.reset();
}

// Items without a widget are left out, so the spacer at the end does not count and index 0 is the
// top row.
QList<QWidget *> TestUnitSettingsDisplay::rows() const
{
    QList<QWidget *> widgets;
    QLayout *layout = view->findChild<QWidget *>("sliderTests")->layout();
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget *widget = layout->itemAt(i)->widget())
            widgets << widget;
    }
    return widgets;
}

void TestUnitSettingsDisplay::form()
{
    QCOMPARE(view->objectName(), QStringLiteral("UnitSettingsDisplay"));
    QCOMPARE(view->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(view->minimumWidth(), 475);
    // Nine settings of every kind, 75 pixels each.
    QCOMPARE(device()->getSettingsList().size(), 9);
    // Settings without a row count towards the height too: seven rows are shown, yet 9 * 75 = 675
    // is expected.
    QCOMPARE(view->minimumHeight(), 675);
    auto *sliderTests = view->findChild<QWidget *>("sliderTests");
    QVERIFY(sliderTests);
    QCOMPARE(sliderTests->pos(), QPoint(0, 0));
    QCOMPARE(sliderTests->width(), 475);
    QCOMPARE(sliderTests->minimumSize(), QSize(475, 675));
    QCOMPARE(sliderTests->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(sliderTests->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    auto *layout = qobject_cast<QVBoxLayout *>(sliderTests->layout());
    QVERIFY(layout);
    // The expanding spacer takes up spare height below the rows, so they stay together at the top
    // of a taller view.
    QSpacerItem *end = layout->itemAt(layout->count() - 1)->spacerItem();
    QVERIFY(end);
    QCOMPARE(end->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

void TestUnitSettingsDisplay::rowsInDisplayOrder()
{
    struct Expected {
        const char *name;
        bool slider;
    };
    const QList<Expected> expected = {{"brightness", true},      {"dim_brightness", true},
                                      {"flip_display", false},   {"key_beep", false},
                                      {"show_fahrenheit", false}, {"screen_timeout", true},
                                      {"idle_power_off", true}};
    const QList<QWidget *> shown = rows();
    // The count is checked first because the loop uses the same index for both lists.
    QCOMPARE(shown.size(), expected.size());
    const QMap<QString, QString> tooltips = generator->getTooltips().value(5);
    for (int i = 0; i < shown.size(); ++i) {
        StructSetting *setting = device()->getSetting(expected.at(i).name);
        QLabel *title = titleOf(shown.at(i));
        QVERIFY(title);
        // A name without an entry gives an empty string, so the expected tooltip is then the bare
        // FONT tags.
        QCOMPARE(title->toolTip(), "<FONT>" + tooltips.value(setting->name()) + "</FONT>");
        if (expected.at(i).slider) {
            QVERIFY(qobject_cast<SettingSlider *>(shown.at(i)));
            QCOMPARE(title->text(), "<b>" + setting->displayName() + ":</b>");
            QCOMPARE(shown.at(i)->findChild<QDoubleSpinBox *>()->value(), setting->value());
            QVERIFY(setting->advancedView());
        } else {
            QVERIFY(qobject_cast<SettingCheckboxExtended *>(shown.at(i)));
            QCOMPARE(title->text(), "<b>" + setting->displayName() + "?</b>");
            QCOMPARE(shown.at(i)->findChild<SettingsCheckBox *>()->getSetting(), setting);
        }
    }
}

void TestUnitSettingsDisplay::brightnessPreviewAndFlippedPicture()
{
    const QList<QWidget *> shown = rows();
    // The match stops before the alpha value, so the test fixes the colour but not how strong it
    // is.
    QVERIFY(titleOf(shown.at(0))->styleSheet().contains("rgba(255, 240, 0,"));
    QVERIFY(titleOf(shown.at(1))->styleSheet().isEmpty());
    // Only the display-flip row has a picture beside its title.
    QCOMPARE(shown.at(2)->findChildren<QLabel *>().size(), 2);
    QCOMPARE(shown.at(3)->findChildren<QLabel *>().size(), 1);
    QLabel *picture = nullptr;
    // The picture label has no name to search for, so it is found as the one that is not the
    // title.
    for (QLabel *label : shown.at(2)->findChildren<QLabel *>()) {
        if (label != titleOf(shown.at(2)))
            picture = label;
    }
    // Copied before the click, because afterwards the label holds the turned picture. The flag
    // must start at false for the click to set it.
    const QImage upright = picture->pixmap(Qt::ReturnByValue).toImage();
    shown.at(2)->findChild<SettingsCheckBox *>()->click();
    QVERIFY(device()->getSetting("flip_display")->boolValue());
    QCOMPARE(picture->pixmap(Qt::ReturnByValue).toImage(), upright.transformed(QTransform().rotate(180)));
}

void TestUnitSettingsDisplay::everyChangeIsAnnounced()
{
    QSignalSpy announced(view.get(), &UnitSettingsDisplay::settingChanged);
    // A QSignalSpy cannot be copied, so the list holds shared pointers to the spies.
    QList<std::shared_ptr<QSignalSpy>> changes;
    for (StructSetting *setting : device()->getSettingsList())
        changes << std::make_shared<QSignalSpy>(setting, &StructSetting::valueChanged);
    // Adds up the changes of all settings, those without a row included, to compare with the
    // number of times the view announced one.
    const auto changeCount = [&changes] {
        int count = 0;
        for (const auto &spy : changes)
            count += spy->count();
        return count;
    };
    const QList<QWidget *> shown = rows();
    shown.at(5)->findChild<QSlider *>()->setValue(12);
    QCOMPARE(device()->getSetting("screen_timeout")->value(), 12.0);
    QCOMPARE(announced.count(), 1);
    // Lowering the brightness pulls the dimmed brightness down with it: two changes.
    device()->getSetting("dim_brightness")->setValue(60);
    // The dimmed brightness stands at 60 here, above the new brightness of 40, so it has to come
    // down to 40.
    shown.at(0)->findChild<QSlider *>()->setValue(40);
    QCOMPARE(device()->getSetting("dim_brightness")->value(), 40.0);
    shown.at(3)->findChild<SettingsCheckBox *>()->click();
    view->on_resetDefaultsClicked();
    // The test makes five changes before the reset: the timeout, the dimmed brightness to 60, the
    // brightness, the dimmed brightness to 40 and the key beep. More than five shows that the
    // reset changed something as well.
    QVERIFY(changeCount() > 5);
    QCOMPARE(announced.count(), changeCount());
}

void TestUnitSettingsDisplay::loadingDefaultsMovesTheRows()
{
    // The same row pointers are used after the reset, so the view has to update its rows in place;
    // rebuilding them would leave these pointers dangling.
    const QList<QWidget *> shown = rows();
    // Both rows are first moved away from their defaults of 60 and false, otherwise the reset
    // would have nothing to show.
    shown.at(6)->findChild<QSlider *>()->setValue(200);
    shown.at(4)->findChild<SettingsCheckBox *>()->click();
    QCOMPARE(device()->getSetting("idle_power_off")->value(), 200.0);
    QVERIFY(device()->getSetting("show_fahrenheit")->boolValue());
    view->on_resetDefaultsClicked();
    QCOMPARE(device()->getSetting("idle_power_off")->value(), 60.0);
    QCOMPARE(shown.at(6)->findChild<QSlider *>()->value(), 60);
    QCOMPARE(shown.at(6)->findChild<QDoubleSpinBox *>()->value(), 60.0);
    QVERIFY(!device()->getSetting("show_fahrenheit")->boolValue());
    QVERIFY(!shown.at(4)->findChild<SettingsCheckBox *>()->isChecked());
}

void TestUnitSettingsDisplay::rowsCanBeDisabled()
{
    view->setRowsEnabled(false);
    for (QWidget *row : rows()) {
        // findChildren() searches all levels, so the inner parts of a spin box turn up as well.
        // Labels and line edits are passed over, and a failure prints the class of the control
        // that stayed enabled.
        for (QWidget *control : row->findChildren<QWidget *>()) {
            if (!qobject_cast<QLabel *>(control) && !control->inherits("QLineEdit"))
                QVERIFY2(!control->isEnabled(), control->metaObject()->className());
        }
    }
    view->setRowsEnabled(true);
    QVERIFY(rows().at(0)->findChild<QSlider *>()->isEnabled());
    QVERIFY(rows().at(2)->findChild<SettingsCheckBox *>()->isEnabled());
}

void TestUnitSettingsDisplay::notBasicNumberKeepsWhatIsEntered()
{
    StructSettings settings;
    settings.setDescriptiveName("Device Settings");
    settings.setStructType("global_settings");
    const QList<StructSetting *> list = {
        new StructSetting("unsigned char level; // num, auto, 0, 10, x1, 0, \"Level\", \"\", \"level\", 3, 0, advanced"),
        new StructSetting("char name[8]; // string, auto, \"Name\", \"name\", \"abc\", 1, basic"),
        new StructSetting("unsigned char on; // bool, 1, \"On\", \"on\", 0, 2, advanced")};
    settings.setSettingsList(list);
    settings.setSortedSettingsList(StructSettings::sortByOrder(list));
    settings.initialize();
    // Declared after the settings, so the view is destroyed before the settings it shows.
    UnitSettingsDisplay own(&settings, generator.get());
    auto *slider = own.findChild<QSlider *>();
    // The level starts at 3 and allows 0 to 10, so 7 is a real change within the range.
    slider->setValue(7);
    QCOMPARE(settings.getSetting("level")->value(), 7.0);
    // The text setting has no row, and keeps its value.
    QCOMPARE(own.findChildren<SettingSlider *>().size(), 1);
    QCOMPARE(own.findChildren<SettingCheckboxExtended *>().size(), 1);
    QCOMPARE(settings.getSetting("name")->stringValue(), QStringLiteral("abc"));
    // The text setting has no row but still counts: 3 * 75 = 225.
    QCOMPARE(own.minimumHeight(), 225);
}

// A calculated setting follows its formula and is never stored: editing the
// device settings leaves its controls locked.
void TestUnitSettingsDisplay::calculatedNumberStaysLockedWhileEditing()
{
    const auto settings = withCalculatedSettings();
    UnitSettingsDisplay own(settings.get(), generator.get());
    const QList<SettingSlider *> sliders = own.findChildren<SettingSlider *>();
    QCOMPARE(sliders.size(), 2);
    // Unlocking a second time catches a calculated row that is locked at first but opens when the
    // rows are enabled again after being disabled.
    for (const bool editing : {true, false, true}) {
        own.setRowsEnabled(editing);
        for (SettingSlider *row : sliders) {
            const bool stored = titleOf(row)->text().contains("Level");
            // While editing, the level is enabled and the calculated number is not; otherwise both
            // are disabled.
            QCOMPARE(row->findChild<QSlider *>()->isEnabled(), editing && stored);
            QCOMPARE(row->findChild<QDoubleSpinBox *>()->isEnabled(), editing && stored);
        }
    }
    QCOMPARE(settings->getSetting("twice")->value(), 6.0);
}

// Both rows click a flag that starts at false, and only the stored one may turn true. QFETCH finds
// a column by its name, so the variables in the test must be named like the columns here.
void TestUnitSettingsDisplay::clickChangesOnlyAStoredFlag_data()
{
    QTest::addColumn<QString>("settingName");
    QTest::addColumn<bool>("changes");
    QTest::newRow("stored flag") << "on" << true;
    QTest::newRow("calculated flag") << "locked" << false;
}

// Clicked as a user does, through the window, while the device settings are edited.
void TestUnitSettingsDisplay::clickChangesOnlyAStoredFlag()
{
    QFETCH(QString, settingName);
    QFETCH(bool, changes);
    const auto settings = withCalculatedSettings();
    UnitSettingsDisplay own(settings.get(), generator.get());
    own.setRowsEnabled(true);
    // The click below goes to the window handle, which exists only once the window has been
    // created.
    own.show();
    QVERIFY(QTest::qWaitForWindowExposed(&own));
    StructSetting *flag = settings->getSetting(settingName);
    SettingsCheckBox *box = nullptr;
    for (SettingsCheckBox *each : own.findChildren<SettingsCheckBox *>()) {
        if (each->getSetting() == flag)
            box = each;
    }
    QVERIFY(box);
    // With a flag that was already true, the comparison after the click would prove nothing.
    QVERIFY(!flag->boolValue());
    // Sent to the window instead of the box, so Qt itself finds the widget under the point and
    // respects its disabled state. The point must therefore be in the view's coordinates: a centre
    // of (8, 10) in a box at (20, 100) becomes (28, 110).
    QTest::mouseClick(own.windowHandle(), Qt::LeftButton, Qt::NoModifier, box->mapTo(&own, indicatorCentreOf(box)));
    QCOMPARE(flag->boolValue(), changes);
    QCOMPARE(box->isChecked(), changes);
}

void TestUnitSettingsDisplay::destroyingTheViewLeavesTheSettingsIntact()
{
    rows().at(0)->findChild<QSlider *>()->setValue(70);
    view.reset();
    QCOMPARE(device()->getSetting("brightness")->value(), 70.0);
    // Changing a setting after the view is gone would reach destroyed controls if a connection had
    // outlived them. The dimmed brightness of 20 is below 30, so it is not pulled down.
    device()->getSetting("brightness")->setValue(30);
    QCOMPARE(device()->getSetting("dim_brightness")->value(), 20.0);
}

void TestUnitSettingsDisplay::screenshot()
{
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QVERIFY(ViewTestData::saveScreenshot(view.get(), "UnitSettingsDisplay"));
}

// QTEST_MAIN creates the QApplication before the test object, so the resources member is
// constructed with the application already in place.
QTEST_MAIN(TestUnitSettingsDisplay)
#include "tst_unitsettingsdisplay.moc"
