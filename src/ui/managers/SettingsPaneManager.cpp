/*
 * Switches one pane between two views, the editor of the shown profile and the device settings,
 * which share the Save and Cancel buttons. deviceSettingsShown decides which view a button acts
 * on. Profile edits go straight into the profile, and Cancel returns to a backup the entry took
 * when editing began; device settings are edited live too, with their backup kept here. Structures
 * can be replaced while a view is open, so views are rebuilt and unsaved device edits carried over
 * by setting name. Edits are also noted in unsavedWork, independently of the "*" marks, which need
 * a connected charger.
 */
#include "SettingsPaneManager.h"

#include "FontFit.h"
#include "Generator.h"
#include "MainWindowForm.h"
#include "ProfileEdit.h"
#include "ProfileName.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "UnitSettingsDisplay.h"
#include "UnsavedWork.h"

#include <utility>

namespace {

// A value carried by its text, as the backup keeps it: full precision for numbers.
void takeValueText(HParser::StructSetting *target, const QString &text)
{
    switch (target->settingType()) {
    case HParser::StructSetting::numType:
        target->setValue(text.toDouble());
        break;
    case HParser::StructSetting::boolType:
        // Only the exact text "true" switches the value on; "True" or "1" would switch it off.
        target->setBoolValue(text == QLatin1String("true"));
        break;
    default:
        target->setStringValue(text);
        break;
    }
}

const QString unsavedMark = QStringLiteral("*");
// A line edit's own maximum, for a text declared without a length.
constexpr int MAX_TEXT_LENGTH = 32767;

} // namespace

SettingsPaneManager::SettingsPaneManager(Ui::MainWindow *ui, HParser::Generator *generator, QWidget *window)
    : ui(ui)
    , generator(generator)
    , mainWindow(window)
{
    unitSettingsUISaved();
    saveUnitSettingsBackup(false);
    // Remembered so that followNewStructure() can tell a replaced structure from the same one and
    // find the edits made in the old one.
    followedUnitSettings = liveUnitSettings();
    // A new structure replaces the device settings the view edits; the old ones are freed.
    connect(generator, &HParser::Generator::finished, this, &SettingsPaneManager::followNewStructure);
    connect(ui->editProfileButton, &QPushButton::clicked, this, &SettingsPaneManager::on_editButtonClicked);
    connect(ui->cancelChangesButton, &QPushButton::clicked, this, &SettingsPaneManager::on_cancelButtonClicked);
    connect(ui->saveChangesButton, &QPushButton::clicked, this, &SettingsPaneManager::on_saveButtonClicked);
    // clicked comes from the user only, not from setChecked(). The pane can therefore set these
    // buttons to match an entry without starting another change.
    for (QPushButton *button : {ui->profileActiveButton, ui->profileDefaultButton, ui->profileModifiableButton})
        connect(button, &QPushButton::clicked, this, &SettingsPaneManager::updateButtonSettings);
    // A name line shows its text whole, in smaller type where it must.
    FontFit::followText(ui->profileSettingsName);
    FontFit::followText(ui->profileSettingsDescription);
    connect(ui->profileSettingsName, &QLineEdit::editingFinished, this, &SettingsPaneManager::saveNameAndDescrip);
    connect(ui->profileSettingsDescription, &QLineEdit::editingFinished, this,
            &SettingsPaneManager::saveNameAndDescrip);
    setProfileWidgetsHidden(true);
}

SettingsPaneManager::~SettingsPaneManager() = default;

HParser::StructSettings *SettingsPaneManager::liveUnitSettings() const
{
    return generator->getGlobalSettings();
}

// Needs a shown profile: currentProfile is not tested here, so callers do that first. The result
// may be null when the structure has no setting of that name.
HParser::StructSetting *SettingsPaneManager::profileSetting(const QString &settingName) const
{
    return currentProfile->getProfileSettings()->structSettings->getSetting(settingName);
}

// As long as the shown profile's structure lets the text be, and from its start.
void SettingsPaneManager::showNameLines()
{
    for (const auto &[edit, settingName] : {std::pair{ui->profileSettingsName, QStringLiteral("title")},
                                            std::pair{ui->profileSettingsDescription, QStringLiteral("description")}}) {
        const HParser::StructSetting *setting = profileSetting(settingName);
        // The limit is set before the text, or a shorter limit left by the previous profile would
        // cut the new text. An array size of 16 allows 15 characters; without a size the field's
        // own maximum applies.
        edit->setMaxLength(setting && setting->arraySize() > 0 ? setting->arraySize() - 1 : MAX_TEXT_LENGTH);
        edit->setText(setting ? setting->stringValue() : QString());
        edit->setCursorPosition(0);
    }
}

// Covers the widgets of both views, not just those of the profile. Callers hide or show everything
// with this and then let setDeviceSettingsShown() pick the view.
void SettingsPaneManager::setProfileWidgetsHidden(bool hidden)
{
    const QList<QWidget *> paneWidgets{ui->profileSettingsName,  ui->profileSettingsDescription,
                                       ui->editProfileButton,    ui->profileActiveButton,
                                       ui->profileDefaultButton, ui->profileModifiableButton,
                                       ui->containerScroll,      ui->cancelChangesButton,
                                       ui->unitSettingsDisplay,  ui->unitSettingsTitle,
                                       ui->resetDefaults,        ui->saveChangesButton};
    for (QWidget *widget : paneWidgets)
        widget->setHidden(hidden);
}

// The links go first, so nothing is noted while the editor is torn down. The shared profile is
// released last, because the editor was built on it.
void SettingsPaneManager::dropProfileEditor()
{
    for (const QMetaObject::Connection &link : qAsConst(shownProfileLinks))
        disconnect(link);
    shownProfileLinks.clear();
    delete profileEdit;
    editedProfile.reset();
}

void SettingsPaneManager::followShownProfile()
{
    // The links are kept one by one, since they come from the settings of one profile and have to
    // end when another is shown.
    for (const QMetaObject::Connection &link : qAsConst(shownProfileLinks))
        disconnect(link);
    shownProfileLinks.clear();
    // A checksum or a calculated value follows from the others: it is never the user's change.
    for (HParser::StructSetting *setting : editedProfile->structSettings->getSettingsList()) {
        if (!setting->isChecksum() && !setting->isCalculated())
            shownProfileLinks << connect(setting, &HParser::StructSetting::valueChanged, this,
                                         &SettingsPaneManager::noteProfileChange);
    }
}

void SettingsPaneManager::noteProfileChange()
{
    if (unsavedWork)
        unsavedWork->note(UnsavedWork::profileList);
}

void SettingsPaneManager::noteDeviceSettingsChange()
{
    if (unsavedWork)
        unsavedWork->note(UnsavedWork::deviceSettings);
}

// Without an UnsavedWork object the answer is false, and a new structure then takes over no edits.
bool SettingsPaneManager::deviceSettingsHoldWork() const
{
    return unsavedWork && unsavedWork->holds(UnsavedWork::deviceSettings);
}

void SettingsPaneManager::setDeviceSettingsShown(bool show)
{
    deviceSettingsShown = show;
    ui->viewDeviceSettings->setChecked(show);
    for (QWidget *widget : {static_cast<QWidget *>(ui->unitSettingsDisplay), static_cast<QWidget *>(ui->unitSettingsTitle),
                            static_cast<QWidget *>(ui->resetDefaults), static_cast<QWidget *>(ui->saveChangesButton)})
        widget->setVisible(show);
    ui->editProfileButton->setVisible(!show);
    if (!show)
        return;
    ui->cancelChangesButton->setVisible(true);
    ui->cancelChangesButton->setEnabled(true);
    // Device settings can be edited without a charger, but Save writes to it and so needs the
    // connection.
    ui->saveChangesButton->setEnabled(deviceConnected);
    if (!deviceSettingsClean)
        ui->saveChangesButton->setText(QStringLiteral("Save to Brenmora*"));
}

void SettingsPaneManager::quickUpdateSettingsPane(ProfileName *entry)
{
    ui->profileActiveButton->setChecked(entry->isActive());
    ui->profileDefaultButton->setChecked(entry->isDefault());
}

void SettingsPaneManager::on_profilesListEmpty()
{
    // This also hides the device settings, so they are shown again below if they were the current
    // view.
    setProfileWidgetsHidden(true);
    currentProfile = nullptr;
    dropProfileEditor();
    if (deviceSettingsShown)
        setDeviceSettingsShown(true);
}

// Rebuilds the profile view for the given entry, also when it is the one shown before. The entry
// is not owned: it has to be reported through currentProfileDeleted() or on_profilesListEmpty()
// before the pointer goes stale.
void SettingsPaneManager::updateSettingsPane(ProfileName *entry)
{
    currentProfile = entry;
    // Read before the next line unhides everything. isHidden() tells whether the widget itself was
    // hidden, whereas isVisible() would also be false while the window is not on screen.
    const bool profileViewShown = !ui->editProfileButton->isHidden();
    setProfileWidgetsHidden(false);
    setDeviceSettingsShown(false);
    // Cancel stands elsewhere in the profile view: lay out once the view is there.
    if (!profileViewShown)
        emit resize();
    showNameLines();
    quickUpdateSettingsPane(entry);
    ui->profileModifiableButton->setChecked(entry->getProfileSettings()->isModifiable());
    profileEdit = new ProfileEdit(generator, entry->getProfileSettings());
    // Connected before enableEditing() runs at the end, so the new editor receives the entry's
    // state too.
    connect(this, &SettingsPaneManager::editing, profileEdit, &ProfileEdit::enableEditingSlot);
    // The editor shown before goes with this.
    ui->containerScroll->setWidget(profileEdit);
    // Replaced only after setWidget() has removed the old editor, so the previous profile outlives
    // the editor that used it.
    editedProfile = entry->sharedProfile();
    // Only after the editor was built: building it may put settings back to their defaults.
    followShownProfile();
    // The editing state belongs to the entry: leaving a profile in mid-edit and coming back finds
    // it still open for editing.
    enableEditing(entry->isEditing());
}

void SettingsPaneManager::enableEditing(bool enable)
{
    ui->cancelChangesButton->setEnabled(enable);
    if (currentProfile)
        currentProfile->setEditing(enable);
    editingProfile = enable;
    ui->editProfileButton->setChecked(enable);
    for (QLineEdit *edit : {ui->profileSettingsName, ui->profileSettingsDescription}) {
        edit->setEnabled(enable);
        // Shown, not edited: a text too long for its field reads from its start.
        if (!enable)
            edit->setCursorPosition(0);
    }
    emit editing(enable);
}

void SettingsPaneManager::on_editButtonClicked(bool checked)
{
    // The button is a toggle: switching it off ends the editing and counts as Save, not as Cancel.
    if (!checked) {
        on_saveButtonClicked();
        return;
    }
    // The backup must hold the values from before the first edit, so it is taken before the fields
    // are enabled.
    if (currentProfile)
        currentProfile->takeEditBackup();
    enableEditing(true);
}

void SettingsPaneManager::activateMeClicked(bool checked)
{
    ui->profileActiveButton->setChecked(checked);
}

void SettingsPaneManager::defaultMeClicked(bool checked)
{
    ui->profileDefaultButton->setChecked(checked);
}

void SettingsPaneManager::on_saveButtonClicked()
{
    if (deviceSettingsShown) {
        // The marks stay until the charger took the settings (unitSettingsWritten).
        emit saveUnitSettings();
        return;
    }
    if (!currentProfile)
        return;
    saveNameAndDescrip();
    enableEditing(false);
}

void SettingsPaneManager::on_cancelButtonClicked()
{
    if (deviceSettingsShown) {
        restoreUnitSettingsBackup();
        // Comes after the restore, so that marks set by the values changing back are removed as
        // well.
        unitSettingsUISaved();
        // If the backup itself was taken while unsaved edits existed, returning to it leaves those
        // edits in place, and the note has to stay.
        if (unsavedWork && !backupHoldsWork)
            unsavedWork->clear(UnsavedWork::deviceSettings);
        return;
    }
    if (!currentProfile)
        return;
    // The backup goes back into the profile first; the fields and buttons below are then filled
    // from it.
    currentProfile->restoreEditBackup();
    showNameLines();
    quickUpdateSettingsPane(currentProfile);
    ui->profileModifiableButton->setChecked(currentProfile->getProfileSettings()->isModifiable());
    enableEditing(false);
}

void SettingsPaneManager::updateButtonSettings()
{
    if (!currentProfile)
        return;
    // The click has already toggled the button, so a difference from the entry is the user's
    // request. It goes through the entry's own handler instead of being set here, as for a click
    // in the list.
    if (ui->profileActiveButton->isChecked() != currentProfile->isActive())
        currentProfile->on_activeProfileButton_clicked();
    if (ui->profileDefaultButton->isChecked() != currentProfile->isDefault())
        currentProfile->on_defaultProfileButton_clicked();
    ProfileSettings *profile = currentProfile->getProfileSettings();
    // Compared before the value is written, so that a click on one of the other two buttons is not
    // noted as a change of this one.
    if (profile->isModifiable() != ui->profileModifiableButton->isChecked())
        noteProfileChange();
    profile->setModifiable(ui->profileModifiableButton->isChecked());
}

void SettingsPaneManager::saveNameAndDescrip()
{
    if (!currentProfile)
        return;
    takeTypedText(ui->profileSettingsName, QStringLiteral("title"));
    takeTypedText(ui->profileSettingsDescription, QStringLiteral("description"));
}

// Only what the user typed: a field passed through writes nothing back.
void SettingsPaneManager::takeTypedText(QLineEdit *edit, const QString &settingName)
{
    HParser::StructSetting *setting = profileSetting(settingName);
    // setText() resets the modified flag, so a text the pane filled in itself does not count as
    // typed.
    if (!setting || !edit->isModified() || edit->text() == setting->stringValue())
        return;
    setting->setStringValue(edit->text());
    // The field shows what the profile holds: the charger keeps no more of a text than that.
    if (edit->text() != setting->stringValue())
        edit->setText(setting->stringValue());
}

// Does nothing if the view is already open. Callers that need it rebuilt, for a new structure or a
// changed connection, therefore clear deviceSettingsShown first.
void SettingsPaneManager::showDeviceSettings()
{
    if (deviceSettingsShown)
        return;
    unitSettingsView = new UnitSettingsDisplay(liveUnitSettings(), generator);
    connect(ui->resetDefaults, &QPushButton::clicked, unitSettingsView, &UnitSettingsDisplay::on_resetDefaultsClicked);
    // Every edit is the user's work, connected or not; the "*" marks only differences from a charger read.
    connect(unitSettingsView, &UnitSettingsDisplay::settingChanged, this, &SettingsPaneManager::noteDeviceSettingsChange);
    if (deviceConnected)
        connect(unitSettingsView, &UnitSettingsDisplay::settingChanged, this, &SettingsPaneManager::unsavedChanges);
    ui->unitSettingsDisplay->setFrameShape(QFrame::NoFrame);
    // The view shown before goes with this.
    ui->unitSettingsDisplay->setWidget(unitSettingsView);
    // Lines up the right edges of the two buttons. QRect::right() is left + width - 1, hence the +
    // 1: with Cancel from 100 to 179 and a width of 60, the button starts at 120 and also ends at
    // 179.
    ui->resetDefaults->move(ui->cancelChangesButton->geometry().right() - ui->resetDefaults->width() + 1,
                            ui->resetDefaults->y());
    setProfileWidgetsHidden(true);
    setDeviceSettingsShown(true);
    emit resize();
}

void SettingsPaneManager::saveUnitSettingsBackup(bool connected)
{
    deviceConnected = connected;
    // Whether edits set the "*" marks is decided when the view is built, so an open view is
    // rebuilt for the new connection state.
    if (deviceSettingsShown) {
        deviceSettingsShown = false;
        showDeviceSettings();
    }
    takeUnitSettingsBackup();
}

void SettingsPaneManager::unitSettingsWritten(bool written)
{
    if (!written)
        return;
    // Cleared before the backup is taken, because that records whether the backup holds unsaved
    // work.
    if (unsavedWork)
        unsavedWork->clear(UnsavedWork::deviceSettings);
    // What the charger now holds loses its marks and is what Cancel returns to.
    unitSettingsUISaved();
    saveUnitSettingsBackup(true);
}

void SettingsPaneManager::followNewStructure()
{
    HParser::StructSettings *live = liveUnitSettings();
    // Unsaved edits are the user's, made connected or not: a new structure keeps them.
    if (deviceSettingsHoldWork() && followedUnitSettings && live && followedUnitSettings != live) {
        // Matched by name, since the new structure may hold other settings or another order. A
        // setting the old structure lacks keeps its new value.
        for (HParser::StructSetting *setting : live->getSettingsList()) {
            if (const HParser::StructSetting *edited = followedUnitSettings->getSetting(setting->name()))
                takeValueText(setting, edited->valueString());
        }
    }
    followedUnitSettings = live;
    if (deviceSettingsShown) {
        deviceSettingsShown = false;
        showDeviceSettings();
    }
}

// The imported values become the state Cancel returns to. As after a write, the note is cleared
// before the backup is taken, so that backupHoldsWork becomes false.
void SettingsPaneManager::deviceSettingsImported()
{
    if (unsavedWork)
        unsavedWork->clear(UnsavedWork::deviceSettings);
    takeUnitSettingsBackup();
    if (deviceSettingsShown) {
        deviceSettingsShown = false;
        showDeviceSettings();
    }
}

void SettingsPaneManager::takeUnitSettingsBackup()
{
    const HParser::StructSettings *live = liveUnitSettings();
    // The list holds plain pointers into the backup structure, so it is emptied before that
    // structure is freed. Without live settings both stay empty.
    unitSettingsBackup.clear();
    unitSettingsBackupStruct.reset();
    if (!live)
        return;
    unitSettingsBackupStruct.reset(live->clone());
    unitSettingsBackupStruct->initialize();
    for (const HParser::StructSetting *setting : live->getSettingsList()) {
        HParser::StructSetting *copy = unitSettingsBackupStruct->getSetting(setting->name());
        if (!copy)
            continue;
        copy->setAdvancedViewFlag(true);
        takeValueText(copy, setting->valueString());
    }
    unitSettingsBackup = unitSettingsBackupStruct->getSettingsList();
    backupHoldsWork = deviceSettingsHoldWork();
    unitSettingsUISaved();
}

// Pairs the settings by position, so both structures must list them in the same order. The loop
// ends with the shorter list, and an empty backup changes nothing.
void SettingsPaneManager::restoreUnitSettingsBackup()
{
    const HParser::StructSettings *live = liveUnitSettings();
    if (!live)
        return;
    const QList<HParser::StructSetting *> settings = live->getSettingsList();
    for (int index = 0; index < settings.size() && index < unitSettingsBackup.size(); ++index)
        takeValueText(settings.at(index), unitSettingsBackup.at(index)->valueString());
}

void SettingsPaneManager::unsavedChanges()
{
    // Only the first edit adds the marks; without this test each further one would append another
    // "*".
    if (!deviceSettingsClean)
        return;
    deviceSettingsClean = false;
    ui->unitSettingsTitle->setText(ui->unitSettingsTitle->text() + unsavedMark);
    for (QPushButton *button : {ui->saveChangesButton, ui->viewDeviceSettings})
        button->setText(button->text() + unsavedMark);
}

void SettingsPaneManager::unitSettingsUISaved()
{
    deviceSettingsClean = true;
    auto dropMark = [](QString text) {
        // Texts without a mark stay as they are, so this can be called repeatedly: "Save*" becomes
        // "Save" and then remains so.
        if (text.contains(unsavedMark))
            text.chop(1);
        return text;
    };
    ui->unitSettingsTitle->setText(dropMark(ui->unitSettingsTitle->text()));
    for (QPushButton *button : {ui->saveChangesButton, ui->viewDeviceSettings})
        button->setText(dropMark(button->text()));
}

// Existing marks stay, and edits are still noted as unsaved work; only the marking of further
// edits and the Save button end with the connection.
void SettingsPaneManager::disconnectSettingsChanges()
{
    deviceConnected = false;
    if (deviceSettingsShown)
        ui->saveChangesButton->setEnabled(false);
    if (unitSettingsView)
        disconnect(unitSettingsView, &UnitSettingsDisplay::settingChanged, this, &SettingsPaneManager::unsavedChanges);
}

void SettingsPaneManager::on_viewDeviceSettingsClicked(bool show)
{
    if (show) {
        showDeviceSettings();
        return;
    }
    if (currentProfile) {
        updateSettingsPane(currentProfile);
        return;
    }
    // The flag is cleared directly here, because setDeviceSettingsShown(false) would bring up the
    // edit button with no profile to edit.
    setProfileWidgetsHidden(true);
    deviceSettingsShown = false;
}

void SettingsPaneManager::on_viewDeviceSettingsClicked()
{
    on_viewDeviceSettingsClicked(true);
}

void SettingsPaneManager::currentProfileDeleted()
{
    currentProfile = nullptr;
    dropProfileEditor();
    // An open device settings view does not depend on the deleted profile and stays on screen.
    if (!deviceSettingsShown)
        setProfileWidgetsHidden(true);
}
