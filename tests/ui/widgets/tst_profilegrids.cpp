/*
 * Checks the grids that make up a profile editor: which settings they show in which cells, how the
 * editors are sized and labelled, and when they can be edited. Helpers find the editor in a cell
 * and the setting bound to it, so that one loop can handle line edits and check boxes alike. The
 * closing tests take exact snapshots of the values, show the grids or tab through them, and expect
 * the same snapshots afterwards. Each test works on its own structure, which is declared before
 * the widgets and outlives them.
 */
#include "AdvancedSettingsGrid.h"
#include "BasicSettingsGrid.h"
#include "NameSettingsGrid.h"
#include "SettingsCheckBox.h"
#include "SettingsLineEdit.h"

#include "Formula.h"
#include "Generator.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TextFit.h"
#include "WidgetTestData.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using HParser::StructSetting;
using HParser::StructSettings;
using WidgetTestData::cell;
using WidgetTestData::Host;
using WidgetTestData::spacerAt;

namespace {

// The tooltip expected for a setting of a structure type. An unknown type number or name yields an
// empty text through value(), and then the result is empty too, not a pair of empty tags.
QString tooltipOf(int typeNumber, const QString &name)
{
    const QString text = WidgetTestData::generator()->getTooltips().value(typeNumber).value(name);
    return text.isEmpty() ? QString() : "<FONT>" + text + "</FONT>";
}

// Whatever widget is in the cell, or null when the cell is empty or holds a spacer.
QWidget *editorAt(const QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}

// The setting behind either kind of editor. A null pointer or a widget of another kind, such as a
// label, gives null, so callers check the result before using it.
StructSetting *boundSetting(const QWidget *editor)
{
    if (const auto *edit = qobject_cast<const SettingsLineEdit *>(editor))
        return edit->getSetting();
    if (const auto *box = qobject_cast<const SettingsCheckBox *>(editor))
        return box->getSetting();
    return nullptr;
}

} // namespace

// The name, basic and advanced grids of a profile editor over the sample structures.
class TestProfileGrids : public QObject
{
    Q_OBJECT

private slots:
    void nameGrid_data();
    void nameGrid();
    void nameGridOfAShortStruct();
    void basicGrid_data();
    void basicGrid();
    void advancedGrid_data();
    void advancedGrid();
    void advancedModeSwitchesViewAndEditors();
    void layingOutChangesNoProfile_data();
    void layingOutChangesNoProfile();
    void tabbingThroughKeepsEveryValue_data();
    void tabbingThroughKeepsEveryValue();
};

void TestProfileGrids::nameGrid_data()
{
    QTest::addColumn<QString>("chemistry");
    // The name serves twice, as the label of the data row and as the structure to copy.
    for (const char *chemistry : {"Lithium", "Nickel", "Lead"})
        QTest::newRow(chemistry) << chemistry;
}

void TestProfileGrids::nameGrid()
{
    QFETCH(QString, chemistry);
    const auto profile = WidgetTestData::copyOf(chemistry);
    // The page is declared before the grid, so the grid is destroyed first. In the other order the
    // page would delete its layout, which is a local variable here and not on the heap.
    QWidget page;
    NameSettingsGrid grid(profile.get(), &page);
    QCOMPARE(grid.rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        // The grid shows the first two settings in sorted order, one to a row, so the row number
        // is also the index in the list.
        StructSetting *setting = profile->getSortedSettingsList().at(row);
        QCOMPARE(spacerAt(&grid, row, 0)->sizeHint(), QSize(65, 0));
        auto *edit = cell<SettingsLineEdit>(&grid, row, 1);
        QVERIFY(edit);
        QCOMPARE(edit->getSetting(), setting);
        QCOMPARE(edit->text(), setting->valueString());
        // At least 150 pixels wide, and as wide as the page has room beside the name.
        QCOMPARE(edit->minimumSize(), QSize(150, 34));
        QCOMPARE(edit->maximumHeight(), 34);
        QCOMPARE(edit->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(grid.columnStretch(1), 1);
        // One character less than the array leaves room for the terminating zero: an array of 16
        // takes 15 characters.
        QCOMPARE(edit->maxLength(), setting->arraySize() - 1);
        // The description in the main window's type; a text that shows whole keeps it.
        QCOMPARE(edit->font().pointSize(), setting->name() == QLatin1String("description") ? 15 : 18);
        QVERIFY(!edit->styleSheet().isEmpty());
        QCOMPARE(spacerAt(&grid, row, 2)->sizeHint(), QSize(30, 0));
        auto *name = cell<QLabel>(&grid, row, 3);
        QCOMPARE(name->text(), setting->displayName());
        QCOMPARE(name->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(name->font().pointSize(), 15);
        QCOMPARE(grid.itemAtPosition(row, 3)->alignment(), Qt::AlignVCenter);
        QCOMPARE(spacerAt(&grid, row, 4)->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    }
    // The loop only compared the grid with the sorted list; this fixes which two settings these
    // are.
    QCOMPARE(cell<SettingsLineEdit>(&grid, 0, 1)->getSetting()->name(), QStringLiteral("title"));
    QCOMPARE(cell<SettingsLineEdit>(&grid, 1, 1)->getSetting()->name(), QStringLiteral("description"));

    // Switched off and on again, because a grid that only ever disabled its editors would pass the
    // first half.
    grid.editSettings(false);
    QVERIFY(!cell<SettingsLineEdit>(&grid, 0, 1)->isEnabled());
    QVERIFY(!cell<SettingsLineEdit>(&grid, 1, 1)->isEnabled());
    grid.editSettings(true);
    QVERIFY(cell<SettingsLineEdit>(&grid, 0, 1)->isEnabled());
    QVERIFY(cell<SettingsLineEdit>(&grid, 1, 1)->isEnabled());
}

void TestProfileGrids::nameGridOfAShortStruct()
{
    // A structure with a single setting gets one row. The grid must stop at the end of the list
    // and not reach for a second setting.
    const auto structSettings = WidgetTestData::numberStruct(0, 10, 1, 5);
    QWidget page;
    NameSettingsGrid grid(structSettings.get(), &page);
    QVERIFY(cell<SettingsLineEdit>(&grid, 0, 1));
    QVERIFY(!grid.itemAtPosition(1, 1));
}

void TestProfileGrids::basicGrid_data()
{
    QTest::addColumn<QString>("structName");
    QTest::addColumn<int>("typeNumber");
    // Names of the settings in the order of the grid's rows. The type number beside them selects
    // the tooltips, and an empty list means that the grid has no setting rows.
    QTest::addColumn<QStringList>("rows");
    const QStringList chemistryRows = {"bulk_I", "nominal_full_V", "charge_timer"};
    QTest::newRow("Lithium") << "Lithium" << 8 << chemistryRows;
    QTest::newRow("Nickel") << "Nickel" << 9 << chemistryRows;
    QTest::newRow("Lead") << "Lead" << 10 << chemistryRows;
    QTest::newRow("device settings") << "Device Settings" << 5
                                     << QStringList{"brightness", "dim_brightness", "flip_display", "key_beep",
                                                    "show_fahrenheit", "screen_timeout", "idle_power_off"};
    QTest::newRow("no basic settings") << "Barcode" << 12 << QStringList();
}

void TestProfileGrids::basicGrid()
{
    QFETCH(QString, structName);
    QFETCH(int, typeNumber);
    QFETCH(QStringList, rows);
    const auto profile = WidgetTestData::copyOf(structName);
    QWidget page;
    BasicSettingsGrid grid(profile.get(), WidgetTestData::generator(), &page);
    // Row 0 holds only a spacer that takes up spare height, which is why the setting rows start at
    // 1.
    QCOMPARE(spacerAt(&grid, 0, 0)->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(spacerAt(&grid, 0, 0)->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    QStringList shown;
    for (int row = 1; row <= rows.size(); ++row) {
        QCOMPARE(spacerAt(&grid, row, 0)->sizeHint(), QSize(65, 0));
        QCOMPARE(grid.rowMinimumHeight(row), 25);
        auto *name = cell<QLabel>(&grid, row, 4);
        QVERIFY(name);
        QCOMPARE(name->font().pointSize(), 15);
        // Column 1 tells the two kinds of row apart: a line edit is there, with its units in
        // column 2, while a check box takes column 2 itself and leaves column 1 empty.
        if (auto *edit = cell<SettingsLineEdit>(&grid, row, 1)) {
            StructSetting *setting = edit->getSetting();
            shown << setting->name();
            // Equal minimum and maximum sizes fix the field, so it neither stretches nor shrinks
            // with the page.
            QCOMPARE(edit->minimumSize(), QSize(85, 26));
            QCOMPARE(edit->maximumSize(), QSize(85, 26));
            QCOMPARE(edit->maxLength(), 6);
            QCOMPARE(edit->font().pointSize(), 18);
            QVERIFY(edit->alignment() & Qt::AlignRight);
            auto *units = cell<QLabel>(&grid, row, 2);
            QCOMPARE(units->text(), setting->units());
            QCOMPARE(units->maximumSize(), QSize(70, 30));
            QCOMPARE(units->toolTip(), tooltipOf(typeNumber, setting->name()));
            QCOMPARE(spacerAt(&grid, row, 3)->sizeHint(), QSize(20, 0));
            QCOMPARE(grid.itemAtPosition(row, 4)->alignment(), Qt::AlignVCenter);
            QCOMPARE(name->text(), setting->displayName());
            QCOMPARE(name->toolTip(), tooltipOf(typeNumber, setting->name()));
        } else {
            auto *box = cell<SettingsCheckBox>(&grid, row, 2);
            QVERIFY(box);
            shown << box->getSetting()->name();
            QCOMPARE(grid.itemAtPosition(row, 2)->alignment(), Qt::AlignCenter);
            QCOMPARE(grid.itemAtPosition(row, 4)->alignment(), Qt::AlignLeft);
            QCOMPARE(name->text(), box->getSetting()->displayName());
            QCOMPARE(name->toolTip(), tooltipOf(typeNumber, box->getSetting()->name()));
        }
    }
    // Compares names and order in one step. The loop ran only over the expected rows, so a surplus
    // row is left for the row count below to find.
    QCOMPARE(shown, rows);
    QSpacerItem *end = spacerAt(&grid, rows.size() + 1, 4);
    QVERIFY(end);
    QCOMPARE(end->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    // The spacer rows above and below add two: three settings lie in rows 1 to 3 between spacers
    // in rows 0 and 4, which makes 5.
    QCOMPARE(grid.rowCount(), rows.size() + 2);

    grid.editSettings(false);
    // Column 1 has to be tried first. In a line edit's row, column 2 holds the units label, and
    // the check would then look at the label instead of the editor.
    for (int row = 1; row <= rows.size(); ++row)
        QVERIFY(!(editorAt(&grid, row, 1) ? editorAt(&grid, row, 1) : editorAt(&grid, row, 2))->isEnabled());
    grid.editSettings(true);
    for (int row = 1; row <= rows.size(); ++row)
        QVERIFY((editorAt(&grid, row, 1) ? editorAt(&grid, row, 1) : editorAt(&grid, row, 2))->isEnabled());
}

void TestProfileGrids::advancedGrid_data()
{
    QTest::addColumn<QString>("structName");
    QTest::addColumn<int>("typeNumber");
    QTest::addColumn<QStringList>("rows");
    // The position in this list is the row in the grid: full_V is in row 0 and auto_restart in row
    // 9, where the advanced mode test looks for them.
    const QStringList chemistryRows = {"full_V",      "max_V",  "term_I",     "termination",         "topoff_timer",
                                       "max_T",       "min_T",  "dTdt",       "external_thermistor", "auto_restart",
                                       "beep_done",   "float_charge", "charge_power"};
    QTest::newRow("Lithium") << "Lithium" << 8 << chemistryRows;
    QTest::newRow("Nickel") << "Nickel" << 9 << chemistryRows;
    QTest::newRow("Lead") << "Lead" << 10 << chemistryRows;
    QTest::newRow("lifetime statistics")
        << "Lifetime Stats" << 7
        << QStringList{"total_cycles", "total_Ah", "on_time", "highest_T", "lowest_T", "faults"};
    // A lone text setting, here to cover a name for which tooltipOf finds nothing.
    QTest::newRow("text without tooltip") << "Barcode" << 12 << QStringList{"serial"};
    QTest::newRow("no advanced settings") << "Device Settings" << 5 << QStringList();
}

void TestProfileGrids::advancedGrid()
{
    QFETCH(QString, structName);
    QFETCH(int, typeNumber);
    QFETCH(QStringList, rows);
    const auto profile = WidgetTestData::copyOf(structName);
    QWidget page;
    AdvancedSettingsGrid grid(profile.get(), WidgetTestData::generator(), &page);
    QCOMPARE(grid.columnMinimumWidth(1), 150);
    QStringList shown;
    // Setting rows start at 0, because this grid has no spacer row on top.
    for (int row = 0; row < rows.size(); ++row) {
        QCOMPARE(spacerAt(&grid, row, 0)->sizeHint(), QSize(20, 0));
        QCOMPARE(spacerAt(&grid, row, 2)->sizeHint(), QSize(10, 0));
        QCOMPARE(grid.rowMinimumHeight(row), 25);
        QWidget *editor = editorAt(&grid, row, 3);
        StructSetting *setting = boundSetting(editor);
        // Stops the test here when the cell holds no editor, since the lines below dereference the
        // setting.
        QVERIFY(setting);
        shown << setting->name();
        // A new grid is locked: advanced mode has not been switched on yet.
        QVERIFY(!editor->isEnabled());
        auto *name = cell<QLabel>(&grid, row, 1);
        QCOMPARE(name->text(), "<b>" + setting->displayName() + ":</b>");
        QCOMPARE(name->toolTip(), tooltipOf(typeNumber, setting->name()));
        // Relative to a plain label, so the check holds whatever the platform's default font size
        // is.
        QCOMPARE(name->font().pointSize(), QLabel().font().pointSize() + 2);
        QVERIFY(name->alignment() & Qt::AlignRight);
        QCOMPARE(grid.itemAtPosition(row, 1)->alignment(), Qt::AlignVCenter);
        if (auto *edit = qobject_cast<SettingsLineEdit *>(editor)) {
            // Wider only for a value its font does not show whole in 70 pixels.
            const int width = qMax(70, TextFit::lineEditWidthShowing(edit, edit->text()));
            QCOMPARE(edit->maximumWidth(), width);
            QCOMPARE(edit->minimumWidth(), width);
            QCOMPARE(edit->maxLength(), 7);
            auto *units = cell<QLabel>(&grid, row, 4);
            QCOMPARE(units->text(), setting->units());
            QCOMPARE(units->toolTip(), tooltipOf(typeNumber, setting->name()));
        } else {
            QVERIFY(qobject_cast<SettingsCheckBox *>(editor));
            // A check box has no units, so the cell beside it stays empty.
            QVERIFY(!grid.itemAtPosition(row, 4));
        }
    }
    QCOMPARE(shown, rows);
    // Two spacers close the grid. The second one takes the spare height, which keeps the rows at
    // the top.
    QCOMPARE(spacerAt(&grid, rows.size(), 4)->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(spacerAt(&grid, rows.size() + 1, 4)->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

void TestProfileGrids::advancedModeSwitchesViewAndEditors()
{
    const auto profile = WidgetTestData::copyOf("Lithium");
    QWidget page;
    AdvancedSettingsGrid grid(profile.get(), WidgetTestData::generator(), &page);
    // Rows 0 and 9 give one line edit and one check box, so both kinds of editor are followed
    // through the switches. The names are checked next, because a shifted row would make the later
    // checks look at other settings.
    auto *fullVoltage = cell<SettingsLineEdit>(&grid, 0, 3);
    auto *autoRestart = cell<SettingsCheckBox>(&grid, 9, 3);
    QCOMPARE(fullVoltage->getSetting()->name(), QStringLiteral("full_V"));
    QCOMPARE(autoRestart->getSetting()->name(), QStringLiteral("auto_restart"));

    // Editing alone is not enough: an advanced editor is enabled only once advanced mode is on as
    // well.
    grid.editSettings(true);
    QVERIFY(!fullVoltage->isEnabled());
    grid.setAdvancedMode(true);
    QVERIFY(fullVoltage->isEnabled());
    QVERIFY(autoRestart->isEnabled());
    // Written through the profile and not the widgets, so the editors have to follow. The text
    // carries the setting's two decimals, 45 showing as 45.00.
    profile->getSetting("full_V")->setValue(45);
    profile->getSetting("auto_restart")->setBoolValue(true);
    QCOMPARE(fullVoltage->text(), QStringLiteral("45.00"));
    QVERIFY(autoRestart->isChecked());

    // Switching editing off also ends advanced mode for the editors. Switching it on again leaves
    // them disabled until setAdvancedMode(true) is called once more.
    grid.editSettings(false);
    QVERIFY(!fullVoltage->isEnabled());
    grid.editSettings(true);
    QVERIFY(!fullVoltage->isEnabled());
    grid.setAdvancedMode(true);
    QVERIFY(fullVoltage->isEnabled());

    // Leaving advanced editing puts the defaults back and disables the editors; basic settings keep theirs.
    profile->getSetting("bulk_I")->setValue(7);
    grid.setAdvancedMode(false);
    // The default of full_V is 42, so the 45 from above must be gone from both the setting and its
    // field.
    QCOMPARE(profile->getSetting("full_V")->value(), 42.0);
    QCOMPARE(fullVoltage->text(), QStringLiteral("42.00"));
    QVERIFY(!profile->getSetting("auto_restart")->boolValue());
    QVERIFY(!autoRestart->isChecked());
    QVERIFY(!fullVoltage->isEnabled());
    QVERIFY(!autoRestart->isEnabled());
    QCOMPARE(profile->getSetting("bulk_I")->value(), 7.0);
}

void TestProfileGrids::layingOutChangesNoProfile_data()
{
    QTest::addColumn<QString>("structName");
    for (const char *name : {"Lithium", "Nickel", "Lead", "Device Settings", "Profile Stats", "Lifetime Stats",
                             "Version", "Page Counter", "Hardware Version", "Barcode"})
        QTest::newRow(name) << name;
}

void TestProfileGrids::layingOutChangesNoProfile()
{
    QFETCH(QString, structName);
    const auto profile = WidgetTestData::copyOf(structName);
    // Values with more digits than shown, and a text longer than the grids' fields.
    for (StructSetting *setting : profile->getSettingsList()) {
        // The lowest allowed value plus a long fraction stays close to the lower limit and has
        // more digits than a field shows: a minimum of 0 gives 0.123456789. The setting named type
        // keeps its value.
        if (setting->settingType() == StructSetting::numType && setting->name() != "type")
            WidgetTestData::storeFinerValue(setting, setting->minFormula()->evaluate() + 0.123456789);
        else if (setting->settingType() == StructSetting::stringType)
            setting->setStringValue("ABCDEFGHIJKLMNOPQRSTUVW");
    }
    // Taken after the values are prepared and before a grid exists, so a later difference can come
    // only from the grids.
    const QStringList values = WidgetTestData::exactValues(profile.get());
    const QStringList formulas = WidgetTestData::formulaTexts(profile.get());
    {
        // The inner block ends the life of the window, and with it the grids, before the closing
        // comparison.
        auto *layout = new QVBoxLayout;
        // These grids get no parent widget, because addLayout takes over a layout only if it does
        // not belong to a widget already.
        layout->addLayout(new NameSettingsGrid(profile.get()));
        layout->addLayout(new BasicSettingsGrid(profile.get(), WidgetTestData::generator()));
        layout->addLayout(new AdvancedSettingsGrid(profile.get(), WidgetTestData::generator()));
        Host host(layout);
        // First comparison with the window on screen, after the grids were built, laid out and
        // given their sizes.
        QCOMPARE(WidgetTestData::exactValues(profile.get()), values);
        QCOMPARE(WidgetTestData::formulaTexts(profile.get()), formulas);
    }
    // Second comparison after the widgets are gone, since a field that wrote back its shortened
    // text while closing would be noticed only here.
    QCOMPARE(WidgetTestData::exactValues(profile.get()), values);
    QCOMPARE(WidgetTestData::formulaTexts(profile.get()), formulas);
}

void TestProfileGrids::tabbingThroughKeepsEveryValue_data()
{
    // Uses the same column and rows as the name grid test, one row for each chemistry.
    nameGrid_data();
}

// Moving through every field of a profile's editors, pressing Return in each, writes nothing back.
void TestProfileGrids::tabbingThroughKeepsEveryValue()
{
    QFETCH(QString, chemistry);
    auto profile = std::make_unique<ProfileSettings>();
    QVERIFY(profile->createFromChemistry(chemistry, WidgetTestData::generator()));
    StructSettings *settings = profile->structSettings;
    // Values with more digits than their fields show. An editor that committed its visible text
    // would change the stored bits, and the snapshot would differ.
    WidgetTestData::storeFinerValue(settings->getSetting("bulk_I"), 4.987654321);
    WidgetTestData::storeFinerValue(settings->getSetting("full_V"), 44.123456789);
    WidgetTestData::storeFinerValue(settings->getSetting("nominal_full_V"), 1234.5678);
    settings->getSetting("title")->setStringValue("A title of 15");

    auto *layout = new QVBoxLayout;
    layout->addLayout(new NameSettingsGrid(settings));
    layout->addLayout(new BasicSettingsGrid(settings, WidgetTestData::generator()));
    auto *advanced = new AdvancedSettingsGrid(settings, WidgetTestData::generator());
    layout->addLayout(advanced);
    // Held by a pointer so that the window can be destroyed in the middle of the test, while the
    // profile lives on.
    auto host = std::make_unique<Host>(layout);
    // Both switches are needed to enable the advanced editors, as disabled ones would be passed
    // over by Tab. They come before the snapshot, so that it covers the key presses alone.
    advanced->editSettings(true);
    advanced->setAdvancedMode(true);
    const QStringList values = WidgetTestData::exactValues(settings);

    const QList<SettingsLineEdit *> edits = host->findChildren<SettingsLineEdit *>();
    // Guards against an empty result, with which the loops below would check nothing and first()
    // would have no element to return.
    QVERIFY(edits.size() >= 8);
    edits.first()->setFocus();
    // Focus may arrive only through the event loop, so the check is repeated until it succeeds or
    // times out.
    QTRY_COMPARE(QApplication::focusWidget(), edits.first());
    // Holds plain widgets and not just line edits, because Tab also stops at the check boxes.
    QSet<QWidget *> visited;
    // Ends when Tab has come round to a widget seen before. The bound of 100 steps keeps a broken
    // tab order from running on.
    for (int step = 0; step < 100 && !visited.contains(QApplication::focusWidget()); ++step) {
        QWidget *focused = QApplication::focusWidget();
        visited << focused;
        // Gives a line edit two occasions to commit: QLineEdit reports finished editing on Return
        // and again when Tab takes the focus away.
        QTest::keyClick(focused, Qt::Key_Return);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // A calculated field takes no focus: nothing can be typed into it.
    for (SettingsLineEdit *edit : edits)
        QVERIFY2(visited.contains(edit) != edit->getSetting()->isCalculated(), qPrintable(edit->getSetting()->name()));
    QCOMPARE(WidgetTestData::exactValues(settings), values);

    // The widgets go; the profile stays whole and usable.
    host.reset();
    QCOMPARE(WidgetTestData::exactValues(settings), values);
    // Changes a setting whose editor no longer exists. The notification must not reach a destroyed
    // widget, and the new value must still be stored.
    settings->getSetting("bulk_I")->setValue(2);
    QCOMPARE(settings->getSetting("bulk_I")->value(), 2.0);
}

QTEST_MAIN(TestProfileGrids)
#include "tst_profilegrids.moc"
