#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <memory>

class ProfileEdit;
class ProfileName;
class ProfileSettings;
class QLineEdit;
class QWidget;
class UnitSettingsDisplay;
class UnsavedWork;

namespace Ui {
class MainWindow;
}

namespace HParser {
class Generator;
class StructSetting;
class StructSettings;
}

// The right-hand pane of the main window: one profile with its buttons and
// editor, or the charger's device settings with Save, Cancel and Load
// Defaults. Runs a profile's edit-save-cancel cycle, keeps the device
// settings' backup for Cancel and marks their unsaved changes with "*".
class SettingsPaneManager : public QObject
{
    Q_OBJECT

public:
    SettingsPaneManager(Ui::MainWindow *ui, HParser::Generator *generator, QWidget *window);
    ~SettingsPaneManager() override;

    // The shown entry was replaced by a moved copy; nothing on screen changes.
    void setCurrentProfileName(ProfileName *entry) { currentProfile = entry; }
    ProfileName *shownProfile() const { return currentProfile; }
    bool isDeviceSettingsShown() const { return deviceSettingsShown; }
    bool isDeviceConnected() const { return deviceConnected; }
    // Where the user's changes to the shown profile and to the device settings are noted.
    void setUnsavedWork(UnsavedWork *work) { unsavedWork = work; }

signals:
    void editing(bool edit);
    void saveUnitSettings();
    void resize();

public slots:
    void quickUpdateSettingsPane(ProfileName *entry);
    void on_profilesListEmpty();
    void on_cancelButtonClicked();
    void on_saveButtonClicked();
    void updateSettingsPane(ProfileName *entry);
    void enableEditing(bool enable);
    void on_editButtonClicked(bool checked);
    void activateMeClicked(bool checked);
    void defaultMeClicked(bool checked);
    void saveUnitSettingsBackup(bool connected);
    // A write to the charger ended; the device settings count as saved only when it succeeded.
    void unitSettingsWritten(bool written);
    // The device settings as just read from the charger become what Cancel returns to.
    void deviceSettingsImported();
    void unsavedChanges();
    void unitSettingsUISaved();
    void disconnectSettingsChanges();
    void updateButtonSettings();
    void on_viewDeviceSettingsClicked(bool show);
    void on_viewDeviceSettingsClicked();
    void currentProfileDeleted();
    void saveNameAndDescrip();

private:
    void setProfileWidgetsHidden(bool hidden);
    // The shown profile is gone: its hidden editor goes too, and with it the last hold on the profile.
    void dropProfileEditor();
    // Notes every change of the shown profile's values as the user's work.
    void followShownProfile();
    void noteProfileChange();
    void noteDeviceSettingsChange();
    bool deviceSettingsHoldWork() const;
    void setDeviceSettingsShown(bool show);
    void showDeviceSettings();
    void followNewStructure();
    void takeUnitSettingsBackup();
    void restoreUnitSettingsBackup();
    HParser::StructSetting *profileSetting(const QString &settingName) const;
    void showNameLines();
    void takeTypedText(QLineEdit *edit, const QString &settingName);
    HParser::StructSettings *liveUnitSettings() const;

    Ui::MainWindow *ui;
    HParser::Generator *generator;
    QWidget *mainWindow;
    ProfileName *currentProfile = nullptr;
    bool editingProfile = false;
    QPointer<ProfileEdit> profileEdit;
    // The profile the editor shows stays while the editor does, even when its entry is gone.
    std::shared_ptr<ProfileSettings> editedProfile;
    bool deviceSettingsShown = false;
    bool deviceSettingsClean = true;
    bool deviceConnected = false;
    QPointer<UnitSettingsDisplay> unitSettingsView;
    // The device settings the pane last followed; the generator frees a replaced struct later.
    QPointer<HParser::StructSettings> followedUnitSettings;
    std::unique_ptr<HParser::StructSettings> unitSettingsBackupStruct;
    QList<HParser::StructSetting *> unitSettingsBackup;
    // Whether the device settings in the backup held unsaved work: Cancel gives that back too.
    bool backupHoldsWork = false;
    UnsavedWork *unsavedWork = nullptr;
    QVector<QMetaObject::Connection> shownProfileLinks;
};
