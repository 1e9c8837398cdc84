/*
 * Owns the rules of the profile list and keeps two pointers into it, the shown entry and the
 * default entry. Entries come from an import or the wizard and are wired to this object; their
 * widgets only request a change of the active or default flag, which is then carried out here.
 * Signals pass the shown entry on to the settings pane, and whatever removes or replaces an entry
 * must also repair the two pointers. A new charger model is tried on copies of the profiles before
 * the list itself is touched. The change marks depend on two flags that follow the connection and
 * the outcome of a write.
 */
#include "ProfileNamesListManager.h"

#include "DialogSeam.h"
#include "Generator.h"
#include "MainWindowLook.h"
#include "MessageDialogs.h"
#include "NewProfileWizard.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ProfileNameRecycler.h"
#include "ProfileSettings.h"
#include "SettingsPaneManager.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "UnsavedWork.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <vector>

ProfileNamesListManager::ProfileNamesListManager(QWidget *window, QListWidget *list, QPushButton *addButton,
                                                 QWidget *deviceSettingsArea, QPushButton *upButton,
                                                 QPushButton *downButton, HParser::Generator *generator,
                                                 SettingsPaneManager *settingsPane)
    : settingsPane(settingsPane)
    , generator(generator)
    , mainWindow(window)
    , profileList(list)
    , addButton(addButton)
    , deviceSettingsArea(deviceSettingsArea)
    , upButton(upButton)
    , downButton(downButton)
{
    // Entries are appended and inserted without naming a list, so this shared pointer is set
    // before the first one is made.
    ProfileNameListWidget::list = profileList;
    profileList->setItemDelegate(new ProfileNameRecycler(profileList));
    // The shown entry has its own look; the view's selection would only compete with it.
    profileList->setSelectionMode(QAbstractItemView::NoSelection);
    profileList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    profileList->setStyleSheet(MainWindowLook::PROFILE_LIST_STYLE_SHEET);
    // With no entry shown there is nothing to move; on_listWidgetClicked() enables both buttons.
    upButton->setEnabled(false);
    downButton->setEnabled(false);
    connect(profileList, &QListWidget::itemClicked, this, &ProfileNamesListManager::on_listWidgetClicked);
    connect(addButton, &QPushButton::clicked, this, &ProfileNamesListManager::on_createProfileButtonClicked);
    connect(upButton, &QPushButton::clicked, this, &ProfileNamesListManager::profilePushUp);
    connect(downButton, &QPushButton::clicked, this, &ProfileNamesListManager::profilePushDown);
}

ProfileNamesListManager::~ProfileNamesListManager() = default;

QList<ProfileNameListWidget *> ProfileNamesListManager::entries() const
{
    QList<ProfileNameListWidget *> all;
    for (int row = 0; row < profileList->count(); ++row) {
        // Items of another type are skipped, so a position in the result is not necessarily a row
        // number.
        if (auto *entry = dynamic_cast<ProfileNameListWidget *>(profileList->item(row)))
            all << entry;
    }
    return all;
}

// A read or an XML "Replace" clears what it noted once the list is replaced.
void ProfileNamesListManager::noteChange()
{
    if (unsavedWork)
        unsavedWork->note(UnsavedWork::profileList);
}

// The raw pointer must not belong to another shared_ptr already, or the profile would be freed
// twice. The entry is wired but not yet in the list: the caller appends it and notes the change.
ProfileNameListWidget *ProfileNamesListManager::newEntry(ProfileSettings *settings, bool active,
                                                         bool isDefaultProfile)
{
    // The entry takes the profile; it goes once no entry or editor shows it any more.
    auto *entry = new ProfileNameListWidget(std::shared_ptr<ProfileSettings>(settings), active, isDefaultProfile);
    wireEntry(entry);
    return entry;
}

// Needed once for each entry widget, including that of a clone made by a move, because the
// connections of the old widget do not carry over.
void ProfileNamesListManager::wireEntry(ProfileNameListWidget *entry)
{
    ProfileName *widget = entry->profileNameWidget;
    connect(widget, &ProfileName::deleteMeSignal, this, &ProfileNamesListManager::deleteProfileWithConfirmation);
    connect(widget, &ProfileName::activeStatusChangeRequest, this,
            &ProfileNamesListManager::on_activeStatusChangeRequest);
    connect(widget, &ProfileName::defaultStatusChangeRequest, this,
            &ProfileNamesListManager::on_defaultStatusChangeRequest);
    widget->followProfile(markingChanges);
}

void ProfileNamesListManager::on_profileReadyForImport(ProfileSettings *settings, bool activeStatus,
                                                       bool defaultStatus)
{
    // Only the first default profile keeps that flag. If A and B are both read as default, A
    // becomes defaultEntry and B is added as an ordinary entry, with its active flag unchanged.
    const bool firstDefault = defaultStatus && !defaultEntry;
    ProfileNameListWidget *entry = newEntry(settings, activeStatus, firstDefault);
    entry->appendToList();
    if (firstDefault)
        defaultEntry = entry;
    // Taken once the flags are as read, so a default profile is not marked as changed by the read itself;
    // an entry made while no charger is attached never judges its changes, so it takes none.
    if (markingChanges)
        entry->profileNameWidget->takeChangeSnapshot();
    noteChange();
}

void ProfileNamesListManager::on_createProfileButtonClicked()
{
    auto *wizard = new NewProfileWizard(generator, mainWindow);
    connect(wizard, &NewProfileWizard::newProfileMade, this, &ProfileNamesListManager::addNewProfile);
}

void ProfileNamesListManager::addNewProfile(ProfileSettings *settings)
{
    // A wizard profile starts neither active nor default. It is then shown through the click
    // handler, so the previous entry, the buttons and the pane are updated just as for a click.
    ProfileNameListWidget *entry = newEntry(settings);
    entry->appendToList();
    noteChange();
    profileList->scrollToBottom();
    on_listWidgetClicked(entry);
}

void ProfileNamesListManager::on_listWidgetClicked(QListWidgetItem *item)
{
    auto *entry = dynamic_cast<ProfileNameListWidget *>(item);
    // A click on the entry already shown does nothing, unless the device settings cover the pane:
    // then the same click brings the profile back.
    if (!entry || (entry == currentEntry && !deviceSettingsArea->isVisible()))
        return;
    // The old entry has to lose its look before the pointer moves on, since nothing else remembers
    // which one it was.
    if (currentEntry)
        currentEntry->profileNameWidget->showAsNotCurrent();
    currentEntry = entry;
    currentEntry->profileNameWidget->showAsCurrent();
    upButton->setEnabled(true);
    downButton->setEnabled(true);
    emit settingsPaneUpdateNeeded(currentEntry->profileNameWidget);
}

void ProfileNamesListManager::announceShownEntryState()
{
    if (currentEntry)
        emit quickSettingsPaneUpdateNeeded(currentEntry->profileNameWidget);
}

void ProfileNamesListManager::on_activeStatusChangeRequest(ProfileName *entry, bool active)
{
    noteChange();
    entry->setActive(active);
    announceShownEntryState();
    if (active)
        return;
    // An inactive profile cannot be the default, so switching it off takes both flags.
    entry->setDefault(false);
    announceShownEntryState();
    // Switching off some other entry must leave the default where it is, hence the comparison.
    if (defaultEntry && defaultEntry->profileNameWidget == entry)
        defaultEntry = nullptr;
}

void ProfileNamesListManager::on_defaultStatusChangeRequest(ProfileName *entry, bool isDefaultProfile)
{
    noteChange();
    if (isDefaultProfile) {
        // The old default is cleared before the new one is set, so there is one default at most.
        // If the entry already is the default, the next line simply sets it again.
        if (defaultEntry)
            defaultEntry->profileNameWidget->setDefault(false);
        entry->setDefault(true);
        // The counterpart of the rule for switching off: becoming the default also makes a profile
        // active.
        entry->setActive(true);
        defaultEntry = entry->getListItem();
    } else {
        entry->setDefault(false);
        defaultEntry = nullptr;
    }
    announceShownEntryState();
}

void ProfileNamesListManager::deleteProfile(ProfileNameListWidget *profileListWidget)
{
    // An entry that is not in the list has row -1 and is left alone, neither deleted nor noted as
    // a change.
    const int row = profileList->row(profileListWidget);
    if (row < 0)
        return;
    // The entry's widget goes back to the list's recycler; the profile stays valid for whoever still shows it.
    delete profileList->takeItem(row);
    forgetDeleted({profileListWidget});
}

// The entries are already freed when this runs, so the pointers may be compared but not
// dereferenced. It must be called after the removal, because the count decides whether the list is
// now empty.
void ProfileNamesListManager::forgetDeleted(const QList<ProfileNameListWidget *> &deleted)
{
    noteChange();
    if (currentEntry && deleted.contains(currentEntry)) {
        // Cleared before the signal, so a slot that asks for shownEntry() gets null and not the
        // freed entry.
        currentEntry = nullptr;
        emit currentProfileDeleted();
    }
    if (profileList->count() == 0) {
        upButton->setEnabled(false);
        downButton->setEnabled(false);
        emit noMoreProfilesLeft();
    }
    if (defaultEntry && deleted.contains(defaultEntry))
        defaultEntry = nullptr;
}

void ProfileNamesListManager::deleteProfileWithConfirmation(ProfileName *profileNameWidget)
{
    // The box shows rich text, so the title is escaped: a profile called "a<b" appears as typed
    // and is not taken for markup.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Deleting Profile"),
                    QStringLiteral("Do you really want to remove the profile <b>\"")
                        + profileNameWidget->getTitle().toHtmlEscaped() + QStringLiteral("\"</b>?"),
                    QMessageBox::Yes | QMessageBox::No, mainWindow);
    box.setTextFormat(Qt::RichText);
    box.setDefaultButton(QMessageBox::No);
    if (DialogSeam::exec(box) == QMessageBox::Yes)
        deleteProfile(profileNameWidget->getListItem());
}

void ProfileNamesListManager::deleteAllProfilesNoConfirmation()
{
    if (profileList->count() == 0)
        return;
    // The pointers are collected before clear() frees the entries, since afterwards the list could
    // no longer tell which ones it held.
    const QList<ProfileNameListWidget *> all = entries();
    // One reset of the list: a removal per row would walk every row widget's index each time.
    profileList->clear();
    forgetDeleted(all);
}

// Returns true only when the profiles were really deleted. An empty list gives false without a
// question, just as a refusal does.
bool ProfileNamesListManager::deleteAllProfilesAskConfirmation()
{
    if (profileList->count() == 0)
        return false;
    if (MessageDialogs::askDeleteAllProfiles(mainWindow) != QMessageBox::Yes)
        return false;
    deleteAllProfilesNoConfirmation();
    return true;
}

void ProfileNamesListManager::profilePushUp()
{
    // Without a shown entry the row is -1, which fails the test below; so does row 0, which is
    // already at the top.
    const int row = currentEntry ? profileList->row(currentEntry) : -1;
    if (row > 0)
        moveCurrentTo(row - 1);
}

void ProfileNamesListManager::profilePushDown()
{
    const int row = currentEntry ? profileList->row(currentEntry) : -1;
    if (row >= 0 && row < profileList->count() - 1)
        moveCurrentTo(row + 1);
}

// Takes the shown entry out and puts a clone in at the given row. The row counts in the list
// without the old entry: moving from row 2 to row 3 in a list of four leaves three items, and
// inserting at 3 puts the clone last.
void ProfileNamesListManager::moveCurrentTo(int row)
{
    auto *moved = dynamic_cast<ProfileNameListWidget *>(profileList->takeItem(profileList->row(currentEntry)));
    if (!moved)
        return;
    noteChange();
    ProfileNameListWidget *copy = moved->clone();
    // Both pointers and the signal connections refer to the old entry, so each has to be moved to
    // the clone. This comparison comes before the delete.
    if (moved == defaultEntry)
        defaultEntry = copy;
    delete moved;
    wireEntry(copy);
    copy->insertIntoList(row);
    currentEntry = copy;
    copy->profileNameWidget->showAsCurrent();
    profileList->scrollToItem(copy);
    // The pane still refers to the widget of the deleted entry, so it is handed the new one
    // directly.
    settingsPane->setCurrentProfileName(copy->profileNameWidget);
}

// Works in two passes: the first tries the new limits on copies and collects the profiles that do
// not fit, the second changes the real ones after the user has agreed. A refusal therefore leaves
// all profiles untouched and only asks for the old model to be restored.
void ProfileNamesListManager::deleteAllOutOfBoundsProfiles()
{
    if (revertingLimits)
        return;
    const QList<ProfileNameListWidget *> all = entries();
    std::vector<std::unique_ptr<HParser::StructSettings>> templates;
    QList<ProfileNameListWidget *> outOfBounds;
    QStringList outOfBoundsNames;
    for (ProfileNameListWidget *entry : all) {
        const HParser::StructSettings *profile = entry->profileNameWidget->getProfileSettings()->structSettings;
        // applyLimitsFrom() can change what it is called on, so it is tried on a copy that is
        // thrown away.
        std::unique_ptr<HParser::StructSettings> copy(profile->cloneWithValues());
        std::unique_ptr<HParser::StructSettings> fresh(generator->newStructSettings(copy->getDescriptiveName()));
        if (fresh)
            fresh->initialize();
        // If the generator has no structure of this name, the profile is not judged and stays in
        // the list with the limits it has.
        if (fresh && !copy->applyLimitsFrom(fresh.get())) {
            outOfBounds << entry;
            outOfBoundsNames << profile->getSetting(QStringLiteral("title"))->stringValue() + QStringLiteral(" - ")
                                    + profile->getSetting(QStringLiteral("description"))->stringValue();
        }
        // A null template is stored too, so that templates[index] keeps belonging to all.at(index)
        // in the second pass.
        templates.push_back(std::move(fresh));
    }
    if (!outOfBounds.isEmpty()
        && MessageDialogs::askRemoveIncompatibleProfiles(mainWindow, QString::number(generator->modelVoltage()),
                                                         outOfBoundsNames)
               != QMessageBox::Yes) {
        // The model goes back once; the check that sets off must not ask again.
        revertingLimits = true;
        emit revertHardwareLimits();
        revertingLimits = false;
        return;
    }
    // This has to finish before the deletions below, because the list of all entries still holds
    // pointers to those about to be freed.
    for (int index = 0; index < all.size(); ++index) {
        if (templates[index])
            all.at(index)->profileNameWidget->getProfileSettings()->structSettings->applyLimitsFrom(
                templates[index].get());
    }
    for (ProfileNameListWidget *entry : outOfBounds)
        deleteProfile(entry);
    // The shown editor was built with the old limits, so the pane is asked to build it anew.
    if (currentEntry)
        emit settingsPaneUpdateNeeded(currentEntry->profileNameWidget);
    else
        emit currentProfileDeleted();
}

void ProfileNamesListManager::profilesWrittenToBrenmora(bool success)
{
    // The charger did not take them: the link drops next, and the marks must outlive that.
    keepMarksThroughDisconnect = !success;
    if (!success)
        return;
    for (ProfileNameListWidget *entry : entries())
        entry->profileNameWidget->updateTitle();
}

// The flag that keeps the marks lasts for one call. After a failed write the next call with false
// leaves snapshots and marks alone, and a further one clears them; a call with true uses the flag
// up as well.
void ProfileNamesListManager::setEnabledMarkingChanges(bool enable)
{
    if (!enable && !keepMarksThroughDisconnect) {
        for (ProfileNameListWidget *entry : entries()) {
            entry->profileNameWidget->clearChangeSnapshot();
            entry->profileNameWidget->updateTitle();
        }
    }
    keepMarksThroughDisconnect = false;
    markingChanges = enable;
}

// Entries already in the list get no snapshot here; on_profileReadyForImport() takes one for those
// that arrive from now on.
void ProfileNamesListManager::enableMarkingChanges()
{
    keepMarksThroughDisconnect = false;
    markingChanges = true;
}

void ProfileNamesListManager::keepMarksThroughNextDisconnect()
{
    keepMarksThroughDisconnect = true;
}

bool ProfileNamesListManager::hasMarkedChanges() const
{
    const QList<ProfileNameListWidget *> all = entries();
    return std::any_of(all.cbegin(), all.cend(),
                       [](const ProfileNameListWidget *entry) { return entry->profileNameWidget->isMarkedChanged(); });
}

void ProfileNamesListManager::disableMarkingChanges()
{
    setEnabledMarkingChanges(false);
}
