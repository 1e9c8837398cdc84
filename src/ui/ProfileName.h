#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

class ProfileNameListWidget;
class ProfileSettings;

namespace HParser {
class StructSetting;
class StructSettings;
}

namespace Ui {
class ProfileName;
}

// One row of the profile list as the user sees it: the profile's title and
// description, a light for its active state, a "D" for the default profile and
// an "x" to delete it. The entry only asks (through its signals); the list
// manager decides and calls back. It also keeps the value copies that mark
// unsaved changes ("**") and that let the settings pane cancel an edit.
class ProfileName : public QWidget
{
    Q_OBJECT

public:
    explicit ProfileName(ProfileNameListWidget *item, QWidget *parent = nullptr);
    ~ProfileName() override;

    // Binds the profile and writes its "active" and "defaultprofile" values to
    // false without announcing it: the list manager applies the wanted state.
    // The profile is shared with whoever else still shows it (a moved copy of
    // the entry, the settings pane's editor) and goes with the last of them.
    void setProfileSettings(std::shared_ptr<ProfileSettings> settings);
    ProfileSettings *getProfileSettings() const { return profileSettings.get(); }
    const std::shared_ptr<ProfileSettings> &sharedProfile() const { return profileSettings; }
    ProfileNameListWidget *getListItem() const { return listItem; }
    // Hands a cleared widget to the entry that takes it over.
    void setListItem(ProfileNameListWidget *item) { listItem = item; }
    // Back to the state of a newly built widget: no profile, no edit state,
    // nothing connected to its requests, not shown as current. The active and
    // default looks stay for the next entry, which sets its own.
    // Gives back its share of the profile.
    std::shared_ptr<ProfileSettings> clearForReuse();

    // Follows the changes of the profile's title and description, or of every
    // setting when the entry judges its changes; clearForReuse ends it.
    void followProfile(bool everySetting);

    void setActive(bool active);
    void setDefault(bool isDefaultProfile);
    bool isActive() const;
    bool isDefault() const;

    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    QString getTitle() const;
    QString getSubtitle() const;

    void setEditing(bool editing) { inEditMode = editing; }
    bool isEditing() const { return inEditMode; }

    void showAsCurrent();
    void showAsNotCurrent();

    // Whether the title shows the "**" mark of a change the charger does not hold.
    bool isMarkedChanged() const;
    // The state against which "**" is judged.
    void takeChangeSnapshot();
    void clearChangeSnapshot();
    HParser::StructSettings *getChangeSnapshot() const { return changeSnapshot.get(); }

    // The copy an edit is cancelled back to; the active and default flags stay as shown.
    void takeEditBackup();
    void restoreEditBackup();
    HParser::StructSettings *getEditBackup() const { return editBackup.get(); }
    bool getBackupAdvancedEdited() const { return backupAdvancedEdited; }
    // Gives this entry a copy of another entry's edit state and change snapshot,
    // so a moved entry can still be cancelled and keeps its "**" mark.
    void copyUnsavedStateFrom(const ProfileName &other);

signals:
    void deleteMeSignal(ProfileName *entry);
    void activeStatusChangeRequest(ProfileName *entry, bool active);
    void defaultStatusChangeRequest(ProfileName *entry, bool isDefaultProfile);

public slots:
    void on_activeProfileButton_clicked();
    void on_defaultProfileButton_clicked();
    void on_deleteProfileButton_clicked();
    void settingValueChanged();
    void updateTitle();
    void updateDescription();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    HParser::StructSetting *profileSetting(const QString &name) const;
    QString valueText(const QString &settingName) const;
    void setLabelsItalic(bool italic);

    ProfileNameListWidget *listItem;
    Ui::ProfileName *ui;
    std::shared_ptr<ProfileSettings> profileSettings;
    HParser::StructSetting *activeSetting = nullptr;
    HParser::StructSetting *defaultSetting = nullptr;
    bool inEditMode = false;
    std::unique_ptr<HParser::StructSettings> editBackup;
    std::unique_ptr<HParser::StructSettings> changeSnapshot;
    bool backupAdvancedEdited = false;
    QVector<QMetaObject::Connection> profileLinks;
};
