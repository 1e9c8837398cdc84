/*
 * Drives the settings pane through its widgets and checks what then stands in the fields, in the
 * profile's settings and in the generator's device settings. A profile test imports an entry,
 * clicks it in the list, toggles edit mode with editProfileButton and may end with a cancel or
 * with a second press that saves. A device test that needs a read charger first calls
 * saveUnitSettingsBackup(true), then opens the view with viewDeviceSettings and follows the
 * unsaved mark until unitSettingsWritten(true) clears it. init() builds a new harness for each
 * test, so profiles, marks and edit modes do not carry over.
 */
#include "DialogSeam.h"
#include "Generator.h"
#include "PaneHarness.h"
#include "WidgetTestData.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "UnitSettingsDisplay.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using HParser::StructSetting;

namespace {

// As the user types it: the whole text replaced, then Return.
void typeInto(QLineEdit *edit, const QString &text)
{
    // Selecting first lets the typed text replace the old one instead of being inserted into it.
    // Return makes the line edit emit editingFinished. The field has to be enabled, since a
    // disabled widget ignores key events, so callers switch edit mode on first.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class TestSettingsPaneManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsEmptyWithEveryPaneWidgetHidden();
    void showingAProfileFillsThePane();
    void cancelRestoresEverySettingNameAndButtons();
    void saveKeepsTheEditsAndTheTypedNames();
    void namesOfTheLongestLengthShowWhole();
    void editModeStaysWithTheEntry();
    void deviceSettingsMarkUnsavedChangesOnce();
    void deviceViewShowsPendingMark();
    void deviceSaveNeedsAReadCharger();
    void cancelReturnsToTheDeviceSettingsAsRead();
    void deletingTheShownProfileKeepsTheDeviceView();
    void disconnectStopsMarking();
    void aNewStructureRebindsTheDeviceView();
    void unsavedDeviceSettingsOutliveANewStructure();

private:
    StructSetting *deviceSetting(const QString &name) const;
    QList<QWidget *> paneWidgets() const;

    std::unique_ptr<PaneHarness> harness;
    std::unique_ptr<DialogSeam::ScopedAnswerer> answerer;
};

void TestSettingsPaneManager::init()
{
    // Installed before the harness exists, so that a dialog raised while the pane is being built
    // meets the answerer too.
    answerer = std::make_unique<DialogSeam::ScopedAnswerer>();
    harness = std::make_unique<PaneHarness>();
}

void TestSettingsPaneManager::cleanup()
{
    // Harness first, so that the answerer is still in place while the pane is torn down. Leaving
    // this to the destructor would reverse the order, because members die in reverse order of
    // declaration.
    harness.reset();
    answerer.reset();
}

StructSetting *TestSettingsPaneManager::deviceSetting(const QString &name) const
{
    // Looks the setting up at each call. loadVQFile() replaces the device settings, so a pointer
    // obtained before a load must not be used after it; call this again instead.
    return harness->generator->getGlobalSettings()->getSetting(name);
}

QList<QWidget *> TestSettingsPaneManager::paneWidgets() const
{
    // Holds widgets of both the profile view and the device view, so finding all of them hidden
    // means that neither view is open. viewDeviceSettings is left out because it is the switch
    // that opens the device view.
    const Ui::MainWindow &ui = harness->ui;
    return {ui.profileSettingsName,  ui.profileSettingsDescription, ui.editProfileButton, ui.profileActiveButton,
            ui.profileDefaultButton, ui.profileModifiableButton,    ui.containerScroll,   ui.cancelChangesButton,
            ui.unitSettingsDisplay,  ui.unitSettingsTitle,          ui.resetDefaults,     ui.saveChangesButton};
}

void TestSettingsPaneManager::startsEmptyWithEveryPaneWidgetHidden()
{
    for (QWidget *widget : paneWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    QVERIFY(!harness->pane->shownProfile());
    QVERIFY(!harness->pane->isDeviceConnected());
}

void TestSettingsPaneManager::showingAProfileFillsThePane()
{
    harness->import("Fast", false, false);
    // Set before the click, because the pane takes the button states from the profile when it
    // shows it. With false, false passed to import() the active and default buttons stay
    // unchecked, so modifiable is the one flag that is on.
    harness->entry(0)->profileNameWidget->getProfileSettings()->setModifiable(true);
    harness->click(0);
    const Ui::MainWindow &ui = harness->ui;
    QCOMPARE(ui.profileSettingsName->text(), QStringLiteral("Fast"));
    QCOMPARE(ui.profileSettingsDescription->text(), QStringLiteral("Fast cells"));
    QVERIFY(!ui.profileActiveButton->isChecked());
    QVERIFY(!ui.profileDefaultButton->isChecked());
    QVERIFY(ui.profileModifiableButton->isChecked());
    QVERIFY(ui.containerScroll->widget());
    QVERIFY(ui.editProfileButton->isVisible());
    // The display and the save button belong to the device view and stay hidden for a profile.
    // Cancel and the name field are merely disabled until edit mode starts.
    QVERIFY(!ui.unitSettingsDisplay->isVisible());
    QVERIFY(!ui.saveChangesButton->isVisible());
    QVERIFY(!ui.cancelChangesButton->isEnabled());
    QVERIFY(!ui.profileSettingsName->isEnabled());
    // The modifiable flag follows its button.
    ui.profileModifiableButton->click();
    // Reaches the profile at once and without edit mode, as editProfileButton has not been pressed
    // here.
    QVERIFY(!harness->entry(0)->profileNameWidget->getProfileSettings()->isModifiable());
}

void TestSettingsPaneManager::cancelRestoresEverySettingNameAndButtons()
{
    harness->import("Fast", true, false);
    harness->click(0);
    ProfileSettings *profile = harness->entry(0)->profileNameWidget->getProfileSettings();
    // Taken before edit mode starts, so it also holds the old title. The comparison after the
    // cancel therefore covers the typed name as well as the two numbers.
    const QStringList before = WidgetTestData::exactValues(profile->structSettings);
    const Ui::MainWindow &ui = harness->ui;
    ui.editProfileButton->click();
    QVERIFY(ui.cancelChangesButton->isEnabled());
    QVERIFY(ui.profileSettingsName->isEnabled());
    profile->structSettings->getSetting("bulk_I")->setValue(2.5);
    profile->structSettings->getSetting("nominal_full_V")->setValue(40.1);
    typeInto(ui.profileSettingsName, QStringLiteral("Renamed"));
    // Return writes the name into the title setting straight away, not at the save, so the cancel
    // below has a real change to undo.
    QCOMPARE(profile->structSettings->getSetting("title")->stringValue(), QStringLiteral("Renamed"));
    ui.cancelChangesButton->click();
    QCOMPARE(WidgetTestData::exactValues(profile->structSettings), before);
    QCOMPARE(ui.profileSettingsName->text(), QStringLiteral("Fast"));
    // The name is held in three places: the title setting, the pane's field and the list entry. A
    // cancel has to put back all three.
    QCOMPARE(harness->entry(0)->profileNameWidget->getTitle(), QStringLiteral("Fast"));
    QVERIFY(ui.profileActiveButton->isChecked());
    QVERIFY(!ui.editProfileButton->isChecked());
    QVERIFY(!ui.profileSettingsName->isEnabled());
}

void TestSettingsPaneManager::saveKeepsTheEditsAndTheTypedNames()
{
    harness->import("Fast");
    harness->click(0);
    ProfileSettings *profile = harness->entry(0)->profileNameWidget->getProfileSettings();
    const Ui::MainWindow &ui = harness->ui;
    // Created before the first press, so that it counts both the start and the end of editing.
    QSignalSpy editing(harness->pane.get(), &SettingsPaneManager::editing);
    ui.editProfileButton->click();
    profile->structSettings->getSetting("bulk_I")->setValue(2.5);
    typeInto(ui.profileSettingsName, QStringLiteral("Slow"));
    typeInto(ui.profileSettingsDescription, QStringLiteral("Lead cells"));
    // The same button saves: its first press starts edit mode and this second one ends it, keeping
    // the values.
    ui.editProfileButton->click();
    QCOMPARE(profile->structSettings->getSetting("title")->stringValue(), QStringLiteral("Slow"));
    QCOMPARE(profile->structSettings->getSetting("description")->stringValue(), QStringLiteral("Lead cells"));
    QCOMPARE(profile->structSettings->getSetting("bulk_I")->value(), 2.5);
    // One signal for each press makes 2, and the last one carries false because editing is over.
    QCOMPARE(editing.count(), 2);
    QCOMPARE(editing.at(1).at(0).toBool(), false);
    QVERIFY(!harness->entry(0)->profileNameWidget->isEditing());
}

// The fields hold the longest texts a profile holds and show them whole; neither
// leaving a field nor saving writes anything else back.
void TestSettingsPaneManager::namesOfTheLongestLengthShowWhole()
{
    harness->import("Fast");
    ProfileSettings *profile = harness->entry(0)->profileNameWidget->getProfileSettings();
    // The texts state their own length: 15 and 23 characters. A field with a lower maximum length
    // would cut them, and the comparisons below would fail.
    profile->structSettings->getSetting("title")->setStringValue(QStringLiteral("Fifteen letters"));
    profile->structSettings->getSetting("description")->setStringValue(QStringLiteral("Twenty-three characters"));
    harness->click(0);
    const Ui::MainWindow &ui = harness->ui;
    QCOMPARE(ui.profileSettingsName->text(), QStringLiteral("Fifteen letters"));
    QCOMPARE(ui.profileSettingsDescription->text(), QStringLiteral("Twenty-three characters"));
    ui.editProfileButton->click();
    typeInto(ui.profileSettingsName, ui.profileSettingsName->text());
    QCOMPARE(profile->structSettings->getSetting("title")->stringValue(), QStringLiteral("Fifteen letters"));
    // Stands for leaving the field without typing. Whatever the field holds may be written back at
    // this point, so a shortened text would damage the description.
    emit ui.profileSettingsDescription->editingFinished();
    ui.editProfileButton->click();
    QCOMPARE(profile->structSettings->getSetting("description")->stringValue(), QStringLiteral("Twenty-three characters"));
}

void TestSettingsPaneManager::editModeStaysWithTheEntry()
{
    harness->import("One");
    harness->import("Two");
    harness->click(0);
    harness->ui.editProfileButton->click();
    harness->click(1);
    // Entry 0 is still being edited, but the button speaks for the shown entry. It goes off for
    // entry 1 and comes back on when entry 0 is shown again.
    QVERIFY(!harness->ui.editProfileButton->isChecked());
    harness->click(0);
    QVERIFY(harness->ui.editProfileButton->isChecked());
    QVERIFY(harness->entry(0)->profileNameWidget->isEditing());
    QVERIFY(harness->ui.cancelChangesButton->isEnabled());
}

void TestSettingsPaneManager::deviceSettingsMarkUnsavedChangesOnce()
{
    const Ui::MainWindow &ui = harness->ui;
    // The texts are read before any change, so the checks can ask for exactly one added "*"
    // whatever the labels say.
    const QString title = ui.unitSettingsTitle->text();
    const QString saveText = ui.saveChangesButton->text();
    const QString viewText = ui.viewDeviceSettings->text();
    // Takes the place of a charger read. Without it the save button would stay disabled, as
    // deviceSaveNeedsAReadCharger() shows.
    harness->pane->saveUnitSettingsBackup(true);
    ui.viewDeviceSettings->setChecked(true);
    QVERIFY(ui.unitSettingsDisplay->isVisible());
    QVERIFY(ui.saveChangesButton->isEnabled());
    QVERIFY(!ui.editProfileButton->isVisible());
    auto *view = qobject_cast<UnitSettingsDisplay *>(ui.unitSettingsDisplay->widget());
    QVERIFY(view);
    // Emitted twice on purpose: a mark appended on every change would give "**".
    emit view->settingChanged();
    emit view->settingChanged();
    QCOMPARE(ui.unitSettingsTitle->text(), title + "*");
    QCOMPARE(ui.saveChangesButton->text(), saveText + "*");
    QCOMPARE(ui.viewDeviceSettings->text(), viewText + "*");
    QSignalSpy save(harness->pane.get(), &SettingsPaneManager::saveUnitSettings);
    // The click just asks for the save by signal. The mark stays until unitSettingsWritten()
    // reports the result: false keeps it for another try, true removes it from all three texts.
    ui.saveChangesButton->click();
    QCOMPARE(save.count(), 1);
    // Saved only once the charger took them.
    QCOMPARE(ui.unitSettingsTitle->text(), title + "*");
    harness->pane->unitSettingsWritten(false);
    QCOMPARE(ui.saveChangesButton->text(), saveText + "*");
    harness->pane->unitSettingsWritten(true);
    QCOMPARE(ui.unitSettingsTitle->text(), title);
    QCOMPARE(ui.saveChangesButton->text(), saveText);
    QCOMPARE(ui.viewDeviceSettings->text(), viewText);
}

void TestSettingsPaneManager::deviceViewShowsPendingMark()
{
    const Ui::MainWindow &ui = harness->ui;
    harness->pane->saveUnitSettingsBackup(true);
    // The change is noted while the device view is closed, so the mark has to be remembered and
    // put on the button when the view opens.
    harness->pane->unsavedChanges();
    ui.viewDeviceSettings->setChecked(true);
    QCOMPARE(ui.saveChangesButton->text(), QStringLiteral("Save to Brenmora*"));
}

void TestSettingsPaneManager::deviceSaveNeedsAReadCharger()
{
    harness->ui.viewDeviceSettings->setChecked(true);
    QVERIFY(harness->ui.unitSettingsDisplay->isVisible());
    // No saveUnitSettingsBackup(true) came before, so the view can be opened but there is no
    // charger to save to.
    QVERIFY(!harness->ui.saveChangesButton->isEnabled());
    // Without a charger edits are not marked.
    auto *view = qobject_cast<UnitSettingsDisplay *>(harness->ui.unitSettingsDisplay->widget());
    QVERIFY(view);
    emit view->settingChanged();
    QVERIFY(!harness->ui.unitSettingsTitle->text().endsWith("*"));
}

void TestSettingsPaneManager::cancelReturnsToTheDeviceSettingsAsRead()
{
    StructSetting *brightness = deviceSetting("brightness");
    QCOMPARE(brightness->value(), 80.0);
    harness->pane->saveUnitSettingsBackup(true);
    // Plays the values arriving from the charger after the first backup was taken at 80.
    // deviceSettingsImported() then makes them the new point of return, so the cancel must give
    // this value and not 80.
    brightness->setValue(55);
    // Read back instead of written as 55, so the test compares with what the setting really
    // stores.
    const double asRead = brightness->value();
    harness->pane->deviceSettingsImported();
    harness->ui.viewDeviceSettings->setChecked(true);
    brightness->setValue(asRead + 1);
    harness->ui.cancelChangesButton->click();
    QCOMPARE(brightness->value(), asRead);
}

void TestSettingsPaneManager::deletingTheShownProfileKeepsTheDeviceView()
{
    harness->import("One");
    harness->click(0);
    harness->ui.viewDeviceSettings->setChecked(true);
    harness->list->deleteProfile(harness->entry(0));
    QVERIFY(harness->ui.unitSettingsDisplay->isVisible());
    QVERIFY(harness->ui.saveChangesButton->isVisible());
    // The profile goes away behind the open device view: the pane must forget it without closing
    // that view.
    QVERIFY(!harness->pane->shownProfile());
    // Closing the device view would normally uncover the profile. As that one is deleted, nothing
    // may come back.
    harness->ui.viewDeviceSettings->setChecked(false);
    for (QWidget *widget : paneWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestSettingsPaneManager::disconnectStopsMarking()
{
    // Makes saving and marking possible first; otherwise the checks below would hold even if
    // disconnectSettingsChanges() did nothing.
    harness->pane->saveUnitSettingsBackup(true);
    harness->ui.viewDeviceSettings->setChecked(true);
    harness->pane->disconnectSettingsChanges();
    QVERIFY(!harness->ui.saveChangesButton->isEnabled());
    auto *view = qobject_cast<UnitSettingsDisplay *>(harness->ui.unitSettingsDisplay->widget());
    QVERIFY(view);
    emit view->settingChanged();
    QVERIFY(!harness->ui.unitSettingsTitle->text().endsWith("*"));
}

void TestSettingsPaneManager::aNewStructureRebindsTheDeviceView()
{
    harness->ui.viewDeviceSettings->setChecked(true);
    // Loading the same file again gives the same settings as new objects, to which the open view
    // has to be bound.
    QVERIFY(harness->generator->loadVQFile(harness->generator->getFileName()));
    // The replaced device settings are gone once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    deviceSetting("brightness")->setValue(42);
    auto *view = qobject_cast<UnitSettingsDisplay *>(harness->ui.unitSettingsDisplay->widget());
    QVERIFY(view);
    // The reset runs through the view. If it still pointed at the replaced settings, the new
    // brightness would stay at 42 instead of going back to its default of 80.
    view->on_resetDefaultsClicked();
    QCOMPARE(deviceSetting("brightness")->value(), 80.0);
}

// A disconnect loads the master structure again: edits not yet saved stay, with their mark.
void TestSettingsPaneManager::unsavedDeviceSettingsOutliveANewStructure()
{
    harness->pane->saveUnitSettingsBackup(true);
    harness->ui.viewDeviceSettings->setChecked(true);
    // Changes the setting itself instead of emitting settingChanged by hand, so this also covers
    // the way from a setting to the mark.
    deviceSetting("brightness")->setValue(55);
    QVERIFY(harness->ui.unitSettingsTitle->text().endsWith("*"));
    QVERIFY(harness->generator->loadVQFile(harness->generator->getFileName()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The fresh structure starts at 80, so 55 shows that the pending edit was carried over into
    // the new objects.
    QCOMPARE(deviceSetting("brightness")->value(), 55.0);
    QVERIFY(harness->ui.unitSettingsTitle->text().endsWith("*"));

    // Once the charger took them, the new structure brings its own.
    harness->pane->unitSettingsWritten(true);
    // With the mark gone nothing is pending, so this load drops 55 and brightness is back at 80.
    QVERIFY(harness->generator->loadVQFile(harness->generator->getFileName()));
    QCOMPARE(deviceSetting("brightness")->value(), 80.0);
}

QTEST_MAIN(TestSettingsPaneManager)
#include "tst_settingspanemanager.moc"
