/*
 * Builds the real ProfileEdit over a newly made profile and checks its layout, its basic and
 * advanced editing, and its cancel path. Input goes into editors found by setting name, and
 * results are read from the StructSettings behind them, so widget and model are checked against
 * each other. A test that needs advanced edit from the start sets that flag before openEditor(),
 * because building the editor acts on it. Editing itself is switched afterwards with
 * enableEditingSlot(). The generator serves the whole run, while profile, entry and editor last
 * for one test row.
 */
#include "ProfileEdit.h"

#include "ChemistryRef.h"
#include "EditorTestData.h"
#include "Generator.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ProfileSettings.h"
#include "SettingsCheckBox.h"
#include "SettingsLineEdit.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "ViewTestData.h"
#include "WidgetTestData.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using EditorTestData::clickBox;
using EditorTestData::editorOf;
using EditorTestData::typeInto;
using HParser::StructSetting;
using HParser::StructSettings;

// Qt Test runs init() and cleanup() around each test function and around each row of a data-driven
// one, so a row never sees values typed by the row before it.
class TestProfileEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void manySettingsGrowTheAdvancedPane();
    void openingOutsideAdvancedEditPutsDefaultsBack();
    void openingInAdvancedEditKeepsValues();
    void editingOffDisablesEverything();
    void advancedViewOnAndOff();
    void flagChangedElsewhereMovesOnlyTheButton();
    void statisticsPane_data();
    void statisticsPane();
    void cancelGivesTheProfileBackExactly_data();
    void cancelGivesTheProfileBackExactly();
    void screenshot();

private:
    // Follows the profile's pointer at each call, so setting() also works on the short struct that
    // form() puts in its place.
    StructSettings *profileStruct() const { return profile->structSettings; }
    StructSetting *setting(const QString &name) const { return profileStruct()->getSetting(name); }
    // Call it after the profile is prepared: the constructor may already change values, and the
    // tests rely on what it does at that moment.
    void openEditor();
    // Found by object name, so renaming the button in the form makes this null and the tests that
    // use it crash rather than fail.
    QPushButton *editAdvanced() const { return editor->findChild<QPushButton *>(QStringLiteral("editAdvanced")); }
    QWidget *pane(const char *name) const { return editor->findChild<QWidget *>(QString::fromLatin1(name)); }
    // The profile's entry in the list, which keeps the edit backup.
    void makeEntry();

    // Members are destroyed in reverse order, so the editor goes before the profile and the
    // generator whose raw pointers it was given.
    std::unique_ptr<HParser::Generator> generator;
    std::shared_ptr<ProfileSettings> profile;
    std::unique_ptr<ProfileNameListWidget> entry;
    std::unique_ptr<ProfileEdit> editor;
};

void TestProfileEdit::initTestCase()
{
    // Set before any widget exists, so that all editors are built with the same font.
    ViewTestData::useProgramFont();
    generator = ViewTestData::loadedGenerator();
    // A failure here makes Qt Test skip the test functions, which would otherwise work with a null
    // generator.
    QVERIFY(generator);
}

void TestProfileEdit::init()
{
    // A new profile for each row. Lithium supplies the numbers the tests expect, such as 42.0 for
    // full_V and 5.0 for bulk_I.
    profile = std::make_shared<ProfileSettings>();
    QVERIFY(profile->createFromChemistry(QStringLiteral("Lithium"), generator.get()));
}

void TestProfileEdit::cleanup()
{
    // The editor holds a raw pointer to the profile and must be gone before the last shared owner
    // lets go. This also runs after a failed check, when a test has returned early.
    editor.reset();
    entry.reset();
    profile.reset();
}

void TestProfileEdit::openEditor()
{
    editor = std::make_unique<ProfileEdit>(generator.get(), profile.get());
}

void TestProfileEdit::makeEntry()
{
    entry = std::make_unique<ProfileNameListWidget>(profile);
}

void TestProfileEdit::form()
{
    // A chemistry with few settings keeps the advanced pane at its base height of 220, so the
    // plain form geometry can be compared. The next test covers the taller case.
    const std::unique_ptr<StructSettings> fewSettings = EditorTestData::shortChemistry();
    // The struct stays owned by the local pointer; the profile only borrows it for this test.
    profile->structSettings = fewSettings.get();
    openEditor();
    QCOMPARE(editor->objectName(), QStringLiteral("ProfileEdit"));
    QCOMPARE(editor->size(), QSize(450, 540));
    QCOMPARE(editor->minimumSize(), QSize(450, 540));
    QCOMPARE(editor->windowTitle(), QStringLiteral("Form"));

    // Each string is the object name, then x,y and width x height. The comparison includes the
    // order of the children, so adding or reordering widgets in the form changes the result even
    // when nothing moves.
    QCOMPARE(EditorTestData::childWidgets(editor.get()), (QStringList{"profileSettings 0,-4 450x120", "editAdvanced 20,126 410x27",
                                                                   "hline2 30,374 390x10", "profileStats 0,403 450x135",
                                                                   "hline 30,116 390x10", "profileSettingsAdvanced 0,156 450x220",
                                                                   "label 180,384 100x17"}));

    QPushButton *button = editAdvanced();
    QVERIFY(button->isCheckable());
    QCOMPARE(button->text(), QStringLiteral("Override Defaults"));
    QCOMPARE(button->toolTip(),
             QStringLiteral("<html><head/><body><p>Can generally be left at defaults. Leaving this button clicked "
                            "disables autopopulating defaults.</p></body></html>"));
    // The colour depends on the enabled state: red while the defaults can be overridden, grey
    // while editing is off.
    QVERIFY(button->styleSheet().contains(QStringLiteral("#editAdvanced:enabled{color: red;}")));
    QVERIFY(button->styleSheet().contains(QStringLiteral("#editAdvanced:disabled{color: rgb(161, 160, 160);}")));
    for (const char *line : {"hline", "hline2"}) {
        auto *frame = qobject_cast<QFrame *>(pane(line));
        QCOMPARE(frame->frameShape(), QFrame::HLine);
        QCOMPARE(frame->frameShadow(), QFrame::Sunken);
    }
    auto *label = qobject_cast<QLabel *>(pane("label"));
    QCOMPARE(label->text(), QStringLiteral("Profile Stats"));
    QCOMPARE(label->font().pointSize(), 12);
    // The form leaves these three panes empty of named children above, so a layout is the sign
    // that the editor has set them up for their settings.
    QVERIFY(pane("profileSettings")->layout());
    QVERIFY(pane("profileSettingsAdvanced")->layout());
    QVERIFY(pane("profileStats")->layout());
    // The short struct dies when this function returns, which is before cleanup() runs, so the
    // editor showing it has to be destroyed here.
    editor.reset();
}

void TestProfileEdit::manySettingsGrowTheAdvancedPane()
{
    openEditor();
    QWidget *advanced = pane("profileSettingsAdvanced");
    // The full Lithium chemistry needs more than the 220 pixels of the form. The surplus is
    // measured, not fixed, so the test survives a changed number of settings.
    const int excess = advanced->height() - 220;
    QVERIFY(excess > 0);
    QCOMPARE(advanced->geometry(), QRect(0, 156, 450, 220 + excess));
    // Whatever lies below the advanced pane moves down by the same surplus and keeps its size.
    // With a surplus of 100, hline2 would go from y 374 to 474 and the window from 540 to 640
    // high.
    QCOMPARE(pane("hline2")->geometry(), QRect(30, 374 + excess, 390, 10));
    QCOMPARE(pane("label")->geometry(), QRect(180, 384 + excess, 100, 17));
    QCOMPARE(pane("profileStats")->geometry(), QRect(0, 403 + excess, 450, 135));
    QCOMPARE(editor->minimumSize(), QSize(450, 540 + excess));
    QCOMPARE(editor->size(), QSize(450, 540 + excess));
    // Growing the pane is only useful if the rows really fit, so the editors inside both panes
    // must not cover each other.
    QVERIFY(!EditorTestData::editorsOverlap(advanced));
    QVERIFY(!EditorTestData::editorsOverlap(pane("profileSettings")));
}

void TestProfileEdit::openingOutsideAdvancedEditPutsDefaultsBack()
{
    // Leaves advanced settings changed while the struct is not in advanced edit, one of each kind:
    // a number, a switch and a text. Opening has to undo all three.
    StructSetting *full = setting(QStringLiteral("full_V"));
    full->setAdvancedView(true);
    full->setValue(50.0);
    setting(QStringLiteral("float_charge"))->setBoolValue(true);
    setting(QStringLiteral("termination"))->setStringValue(QStringLiteral("Timer"));
    setting(QStringLiteral("bulk_I"))->setValue(7.5);

    openEditor();
    QVERIFY(!editAdvanced()->isChecked());
    // The default returns in the model as well as on screen: 50.0 becomes 42.0 here, and the field
    // below reads 42.00.
    QCOMPARE(full->value(), 42.0);
    QVERIFY(!full->advancedView());
    QCOMPARE(setting(QStringLiteral("float_charge"))->boolValue(), false);
    QCOMPARE(setting(QStringLiteral("termination"))->stringValue(), QStringLiteral("Current"));
    // Basic settings keep what they hold.
    QCOMPARE(setting(QStringLiteral("bulk_I"))->value(), 7.5);
    QCOMPARE(editorOf<SettingsLineEdit>(editor.get(), QStringLiteral("full_V"))->text(), QStringLiteral("42.00"));
}

void TestProfileEdit::openingInAdvancedEditKeepsValues()
{
    // Must come before openEditor(). Without it the constructor would put full_V back to 42.0, as
    // the previous test shows.
    profileStruct()->setAdvancedEdited(true);
    StructSetting *full = setting(QStringLiteral("full_V"));
    full->setAdvancedView(true);
    full->setValue(50.0);

    openEditor();
    QVERIFY(editAdvanced()->isChecked());
    QCOMPARE(full->value(), 50.0);
    QVERIFY(full->advancedView());
    QCOMPARE(editorOf<SettingsLineEdit>(editor.get(), QStringLiteral("full_V"))->text(), QStringLiteral("50.00"));
}

void TestProfileEdit::editingOffDisablesEverything()
{
    // Advanced edit is on, so the advanced editors would be enabled if editing were; what disables
    // them here is the slot alone.
    profileStruct()->setAdvancedEdited(true);
    openEditor();
    // The pane switches editing right after building the editor.
    editor->enableEditingSlot(false);
    QVERIFY(!editAdvanced()->isEnabled());
    // Disabling the button must not uncheck it, since its checked state stands for the struct's
    // advanced flag and not for editing.
    QVERIFY(editAdvanced()->isChecked());
    const QList<QWidget *> editors = EditorTestData::settingEditors(editor.get());
    // Guards the loop below, which would pass without checking anything if no editors were found.
    QVERIFY(editors.size() > 10);
    for (QWidget *settingEditor : editors)
        QVERIFY(!settingEditor->isEnabled());

    // Typing and clicking change nothing.
    QVERIFY(typeInto(editor.get(), QStringLiteral("bulk_I"), QStringLiteral("7")));
    // A true result from typeInto() and clickBox() does not mean that a value changed. The proof
    // is in the comparisons that follow, which still find 5.0, 42.0 and false.
    QVERIFY(typeInto(editor.get(), QStringLiteral("full_V"), QStringLiteral("50")));
    QVERIFY(clickBox(editor.get(), QStringLiteral("float_charge")));
    QCOMPARE(setting(QStringLiteral("bulk_I"))->value(), 5.0);
    QCOMPARE(setting(QStringLiteral("full_V"))->value(), 42.0);
    QCOMPARE(setting(QStringLiteral("float_charge"))->boolValue(), false);
    // Advanced view stays as the button says.
    QVERIFY(setting(QStringLiteral("full_V"))->advancedView());
}

void TestProfileEdit::advancedViewOnAndOff()
{
    openEditor();
    // The spies start after the editor is built, so the counts below cover the slot call alone.
    QSignalSpy advancedSignals(editor.get(), &ProfileEdit::editAdvancedSignal);
    QSignalSpy editingSignals(editor.get(), &ProfileEdit::enableEditingSignal);
    editor->enableEditingSlot(true);
    // One call of the slot announces both states once: editing is now on, and advanced edit is
    // still off. Listeners therefore learn the advanced state without a click on the button.
    QCOMPARE(editingSignals.count(), 1);
    QCOMPARE(editingSignals.at(0).at(0).toBool(), true);
    QCOMPARE(advancedSignals.count(), 1);
    QCOMPARE(advancedSignals.at(0).at(0).toBool(), false);

    auto *bulk = editorOf<SettingsLineEdit>(editor.get(), QStringLiteral("bulk_I"));
    auto *full = editorOf<SettingsLineEdit>(editor.get(), QStringLiteral("full_V"));
    auto *floatCharge = editorOf<SettingsCheckBox>(editor.get(), QStringLiteral("float_charge"));
    // Editing on outside advanced edit frees the basic settings and the button, while the advanced
    // editors stay locked.
    QVERIFY(bulk->isEnabled());
    QVERIFY(editAdvanced()->isEnabled());
    QVERIFY(!full->isEnabled());
    QVERIFY(!floatCharge->isEnabled());

    // On: every advanced editor enabled, the struct remembers it.
    QTest::mouseClick(editAdvanced(), Qt::LeftButton);
    QVERIFY(profileStruct()->isAdvancedEdited());
    // Uses last() because the slot call above has already left one entry in this spy.
    QCOMPARE(advancedSignals.last().at(0).toBool(), true);
    QVERIFY(full->isEnabled());
    QVERIFY(floatCharge->isEnabled());
    QVERIFY(typeInto(editor.get(), QStringLiteral("full_V"), QStringLiteral("50")));
    QVERIFY(clickBox(editor.get(), QStringLiteral("float_charge")));
    QCOMPARE(setting(QStringLiteral("full_V"))->value(), 50.0);
    QCOMPARE(setting(QStringLiteral("float_charge"))->boolValue(), true);

    // Off: defaults back, editors disabled; on again does not bring the values back.
    QTest::mouseClick(editAdvanced(), Qt::LeftButton);
    QVERIFY(!profileStruct()->isAdvancedEdited());
    QCOMPARE(setting(QStringLiteral("full_V"))->value(), 42.0);
    QCOMPARE(setting(QStringLiteral("float_charge"))->boolValue(), false);
    // The field is checked apart from the value, since an editor that missed the reset would still
    // show 50.00.
    QCOMPARE(full->text(), QStringLiteral("42.00"));
    QVERIFY(!floatCharge->isChecked());
    QVERIFY(!full->isEnabled());
    QVERIFY(bulk->isEnabled());
    QTest::mouseClick(editAdvanced(), Qt::LeftButton);
    QCOMPARE(setting(QStringLiteral("full_V"))->value(), 42.0);
    QVERIFY(full->isEnabled());

    // Editing off keeps advanced view, disables all.
    editor->enableEditingSlot(false);
    QVERIFY(setting(QStringLiteral("full_V"))->advancedView());
    QVERIFY(!full->isEnabled());
    QVERIFY(!bulk->isEnabled());
    QVERIFY(!editAdvanced()->isEnabled());
}

void TestProfileEdit::flagChangedElsewhereMovesOnlyTheButton()
{
    openEditor();
    editor->enableEditingSlot(true);
    // Sets the flag directly on the struct instead of clicking the button. The button follows the
    // flag, but the change of view and the enabling of editors belong to the click, so full_V
    // stays locked.
    profileStruct()->setAdvancedEdited(true);
    QVERIFY(editAdvanced()->isChecked());
    QVERIFY(!setting(QStringLiteral("full_V"))->advancedView());
    QVERIFY(!editorOf<SettingsLineEdit>(editor.get(), QStringLiteral("full_V"))->isEnabled());
}

void TestProfileEdit::statisticsPane_data()
{
    QTest::addColumn<bool>("withStats");
    QTest::newRow("no statistics") << false;
    QTest::newRow("read from the charger") << true;
}

void TestProfileEdit::statisticsPane()
{
    QFETCH(bool, withStats);
    if (withStats) {
        // Statistics are a struct of their own, made from the "Profile Stats" chemistry and
        // attached before the editor is built.
        auto *stats = new ChemistryRef;
        QVERIFY(stats->init(QStringLiteral("Profile Stats"), generator.get()));
        stats->structSettings->getSetting(QStringLiteral("charge_cycles"))->setAdvancedViewFlag(true);
        stats->structSettings->getSetting(QStringLiteral("charge_cycles"))->setValue(17);
        profile->setProfileStats(stats);
    }
    openEditor();
    // Editing is switched on to show that it does not reach the statistics: their fields must
    // still be disabled at the end.
    editor->enableEditingSlot(true);
    QStringList texts;
    for (const QLabel *label : pane("profileStats")->findChildren<QLabel *>())
        texts << label->text();
    const QList<SettingsLineEdit *> values = pane("profileStats")->findChildren<SettingsLineEdit *>();
    if (!withStats) {
        // Compares the whole list, so the notice has to be the only label in the pane.
        QCOMPARE(texts, QStringList{QStringLiteral("No stats yet for this profile!")});
        QVERIFY(values.isEmpty());
        return;
    }
    QVERIFY(texts.contains(QStringLiteral("<b>Lifetime Totals</b>")));
    QVERIFY(texts.contains(QStringLiteral("<b>Charge Cycles:</b>")));
    QCOMPARE(values.size(), 3);
    // Searches inside the statistics pane only. A cycle count is shown as a whole number, 17 and
    // not 17.00.
    QCOMPARE(editorOf<SettingsLineEdit>(pane("profileStats"), QStringLiteral("charge_cycles"))->text(),
             QStringLiteral("17"));
    for (const SettingsLineEdit *value : values)
        QVERIFY(!value->isEnabled());
}

void TestProfileEdit::cancelGivesTheProfileBackExactly_data()
{
    QTest::addColumn<QString>("chemistry");
    QTest::addColumn<bool>("advancedEdited");
    // Three chemistries, each with and without advanced edit, give six rows.
    for (const char *chemistry : {"Lithium", "Nickel", "Lead"}) {
        QTest::addRow("%s, basic edit", chemistry) << QString::fromLatin1(chemistry) << false;
        QTest::addRow("%s, advanced edit", chemistry) << QString::fromLatin1(chemistry) << true;
    }
}

void TestProfileEdit::cancelGivesTheProfileBackExactly()
{
    QFETCH(QString, chemistry);
    QFETCH(bool, advancedEdited);
    // Replaces the Lithium content from init() with the chemistry of this row.
    QVERIFY(profile->createFromChemistry(chemistry, generator.get()));
    // Values with more digits than their fields show, as an import may leave them.
    WidgetTestData::storeFinerValue(setting(QStringLiteral("bulk_I")), 5.123456789);
    // Advanced values are made unusual only in advanced edit, because opening the editor otherwise
    // puts them back to defaults before the snapshot.
    if (advancedEdited) {
        profileStruct()->setAdvancedEdited(true);
        WidgetTestData::storeFinerValue(setting(QStringLiteral("full_V")), 50.987654321);
        WidgetTestData::storeFinerValue(setting(QStringLiteral("min_T")), 14.75);
        setting(QStringLiteral("termination"))->setAdvancedViewFlag(true);
        setting(QStringLiteral("termination"))->setStringValue(QStringLiteral("Timer"));
    }
    makeEntry();
    openEditor();
    // Taken after openEditor(), so that any defaults the constructor restored are part of the
    // state Cancel has to return to. Exact values are compared because 5.123456789 and the
    // displayed 5.1 would look alike on screen.
    const QStringList before = WidgetTestData::exactValues(profileStruct());
    // The pane's Edit: the entry's backup first, then editing on.
    entry->profileNameWidget->takeEditBackup();
    editor->enableEditingSlot(true);

    // Every kind through the editor, and limits that pull other values along.
    QVERIFY(typeInto(editor.get(), QStringLiteral("bulk_I"), QStringLiteral("0.5")));
    QVERIFY(typeInto(editor.get(), QStringLiteral("nominal_full_V"), QStringLiteral("47")));
    QVERIFY(typeInto(editor.get(), QStringLiteral("charge_timer"), QStringLiteral("99")));
    // The advanced editors used next are locked in basic edit. This click also sets the advanced
    // flag, which Cancel must clear again.
    if (!advancedEdited)
        QTest::mouseClick(editAdvanced(), Qt::LeftButton);
    QVERIFY(typeInto(editor.get(), QStringLiteral("max_T"), QStringLiteral("20")));
    QVERIFY(typeInto(editor.get(), QStringLiteral("termination"), QStringLiteral("Other")));
    QVERIFY(clickBox(editor.get(), QStringLiteral("float_charge")));
    QVERIFY(clickBox(editor.get(), QStringLiteral("external_thermistor")));
    setting(QStringLiteral("title"))->setStringValue(QStringLiteral("Edited"));
    // Without a real change the comparison after Cancel would prove nothing.
    QVERIFY(WidgetTestData::exactValues(profileStruct()) != before);
    // Nobody typed into min_T: setting max_T to 20 pulled it from 14.75 down to 10.0. Cancel must
    // therefore also restore values changed by limits. The number is checked only where the
    // starting value was set above.
    if (advancedEdited)
        QCOMPARE(setting(QStringLiteral("min_T"))->value(), 10.0);

    // The pane's Cancel: the entry's backup back, then editing off.
    entry->profileNameWidget->restoreEditBackup();
    editor->enableEditingSlot(false);
    QCOMPARE(WidgetTestData::exactValues(profileStruct()), before);
    // In the basic rows the flag went from false to true during editing, so this shows that the
    // backup covers the flag and that the button follows it back.
    QCOMPARE(profileStruct()->isAdvancedEdited(), advancedEdited);
    QCOMPARE(editAdvanced()->isChecked(), advancedEdited);
    // The field is rounded to 5.1 while the model holds 5.123456789 again, so refreshing the text
    // must not write the rounded number back.
    QCOMPARE(editorOf<SettingsLineEdit>(editor.get(), QStringLiteral("bulk_I"))->text(), QStringLiteral("5.1"));
    QCOMPARE(editorOf<SettingsLineEdit>(editor.get(), QStringLiteral("termination"))->text(),
             setting(QStringLiteral("termination"))->stringValue());
    QCOMPARE(editorOf<SettingsCheckBox>(editor.get(), QStringLiteral("float_charge"))->isChecked(),
             setting(QStringLiteral("float_charge"))->boolValue());
    for (QWidget *settingEditor : EditorTestData::settingEditors(editor.get()))
        QVERIFY(!settingEditor->isEnabled());

    // Editing again starts from the restored values.
    entry->profileNameWidget->takeEditBackup();
    // Switching editing on must not alter the restored values, not even by rounding them to what
    // the fields show.
    editor->enableEditingSlot(true);
    QCOMPARE(WidgetTestData::exactValues(profileStruct()), before);
}

void TestProfileEdit::screenshot()
{
    auto *stats = new ChemistryRef;
    QVERIFY(stats->init(QStringLiteral("Profile Stats"), generator.get()));
    profile->setProfileStats(stats);
    // Advanced edit and attached statistics fill all the panes, so the picture shows the editor
    // with its fields in use.
    profileStruct()->setAdvancedEdited(true);
    openEditor();
    editor->enableEditingSlot(true);
    editor->show();
    // The window system shows windows asynchronously, so the picture has to wait until the window
    // is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    QVERIFY(ViewTestData::saveScreenshot(editor.get(), QStringLiteral("ProfileEdit")));
    QVERIFY(editAdvanced()->isVisible());
}

// Provides main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestProfileEdit)
#include "tst_profileedit.moc"
