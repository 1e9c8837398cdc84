#pragma once

#include <QList>
#include <QObject>

class ProfileName;
class ProfileNameListWidget;
class ProfileSettings;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;
class SettingsPaneManager;
class UnsavedWork;

namespace HParser {
class Generator;
class StructSettings;
}

// The profile list on the left of the main window: one entry per profile from
// an import or the wizard, the shown entry and the one default profile, the
// active and default rules, deleting and moving, the check against a newly
// chosen charger model, and the "**" marks while a charger is connected.
class ProfileNamesListManager : public QObject
{
    Q_OBJECT

public:
    ProfileNamesListManager(QWidget *window, QListWidget *list, QPushButton *addButton, QWidget *deviceSettingsArea,
                            QPushButton *upButton, QPushButton *downButton, HParser::Generator *generator,
                            SettingsPaneManager *settingsPane);
    ~ProfileNamesListManager() override;

    ProfileNameListWidget *shownEntry() const { return currentEntry; }
    ProfileNameListWidget *defaultProfileEntry() const { return defaultEntry; }
    bool isMarkingChanges() const { return markingChanges; }
    // Some entry shows the "**" mark of a change not yet written to the charger.
    bool hasMarkedChanges() const;
    // Where the user's changes to the list are noted.
    void setUnsavedWork(UnsavedWork *work) { unsavedWork = work; }

signals:
    void settingsPaneUpdateNeeded(ProfileName *entry);
    void quickSettingsPaneUpdateNeeded(ProfileName *entry);
    void noMoreProfilesLeft();
    void currentProfileDeleted();
    void revertHardwareLimits();

public slots:
    void profilePushUp();
    void profilePushDown();
    void deleteProfile(ProfileNameListWidget *profileListWidget);
    void deleteProfileWithConfirmation(ProfileName *profileNameWidget);
    void on_profileReadyForImport(ProfileSettings *settings, bool activeStatus, bool defaultStatus);
    bool deleteAllProfilesAskConfirmation();
    void deleteAllProfilesNoConfirmation();
    void on_listWidgetClicked(QListWidgetItem *item);
    void on_activeStatusChangeRequest(ProfileName *entry, bool active);
    void on_defaultStatusChangeRequest(ProfileName *entry, bool isDefaultProfile);
    void on_createProfileButtonClicked();
    void addNewProfile(ProfileSettings *settings);
    void deleteAllOutOfBoundsProfiles();
    void profilesWrittenToBrenmora(bool success);
    void setEnabledMarkingChanges(bool enable);
    void enableMarkingChanges();
    void disableMarkingChanges();
    // The next disconnect ends the link, not the user's edits: their marks stay.
    void keepMarksThroughNextDisconnect();

private:
    ProfileNameListWidget *newEntry(ProfileSettings *settings, bool active = false, bool isDefaultProfile = false);
    void wireEntry(ProfileNameListWidget *entry);
    void moveCurrentTo(int row);
    // The shown and the default entry, the buttons and the pane after these entries left the list.
    void forgetDeleted(const QList<ProfileNameListWidget *> &deleted);
    void announceShownEntryState();
    QList<ProfileNameListWidget *> entries() const;
    void noteChange();

    SettingsPaneManager *settingsPane;
    HParser::Generator *generator;
    QWidget *mainWindow;
    QListWidget *profileList;
    QPushButton *addButton;
    QWidget *deviceSettingsArea;
    QPushButton *upButton;
    QPushButton *downButton;
    ProfileNameListWidget *currentEntry = nullptr;
    ProfileNameListWidget *defaultEntry = nullptr;
    bool markingChanges = false;
    // Set while the model choice is put back, so the check it sets off asks nothing.
    bool revertingLimits = false;
    // Set by a failed write for the disconnect that follows it, which then leaves the "**" marks.
    bool keepMarksThroughDisconnect = false;
    UnsavedWork *unsavedWork = nullptr;
};
