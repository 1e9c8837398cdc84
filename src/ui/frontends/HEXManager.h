#pragma once

#include "FileChooser.h"
#include "ImportCode.h"
#include "ProfileImageFiles.h"

#include <QList>
#include <QObject>
#include <QString>

class ProfileSettings;
class QListWidget;
class QWidget;

namespace HParser {
class Generator;
}

namespace ImportProfiles {
class ImportProfilesMain;
}

namespace HEXGeneratorParser {

// The charger's profile image for the rest of the program: writes the profile
// list and the device settings to "fs_to_write.hex", imports "fs_to_read.hex",
// checks before a write that the charger is the one read before, and counts the
// profiles the image takes; also the user's own HEX export and import.
//
// The user-interface side of ProfileImageFiles, which does the data work: this
// class hands it the list's profiles as values, forwards its signals (the two
// import passes included) and asks and answers the user.
class HEXManager : public QObject
{
    Q_OBJECT

public:
    // mainWindow parents the dialogs and boxes; the list's items are ProfileNameListWidget entries.
    HEXManager(QWidget *mainWindow, QListWidget *profileList, HParser::Generator *generator,
               ImportProfiles::ImportProfilesMain *importer, QObject *parent = nullptr);

    int getNumProfiles() const;
    // Computed from the structure loaded now.
    int getNumProfilesAllowed() const;

    // Numbers the list's profiles by position and writes them with the device
    // settings; an empty name means "fs_to_write.hex". False, with nothing
    // renumbered or written, when the list holds more profiles than fit.
    bool writeProfilesToHEX(const QString &fileName = QString());
    // These profiles as they are (ids untouched) with the device settings, to "fs_to_write.hex".
    bool writeSettingsToHEX(const QList<ProfileSettings *> &profiles);

    void rememberDirectory(const QString &filePath);

    // The charger's read-back equals, byte for byte, the image last written.
    bool chargerHoldsWrittenImage() const { return imageFiles.chargerHoldsWrittenImage(); }
    // The charger's profile area, as last read, is erased.
    bool chargerProfileAreaBlank() const { return imageFiles.chargerProfileAreaBlank(); }
    // The charger's profile area as last read; empty when it cannot be read.
    QByteArray chargerProfileArea() const { return imageFiles.chargerProfileArea(); }
    // The identity of the last charger read in this run, and its model structure, are loaded again.
    bool restoreChargerIdentity() { return imageFiles.restoreChargerIdentity(); }
    // Once the charger's firmware may have changed, that identity is gone.
    void forgetChargerIdentity() { imageFiles.forgetChargerIdentity(); }

public slots:
    // Imports "fs_to_read.hex" (or continues the import under way in its
    // second pass): ImportCode::success or the failure's code.
    ImportProfiles::ImportCode importFSElements();
    // Drops the unsaved marks from the entries' titles; for the caller to
    // invoke once the written profiles have reached the charger.
    void clearUnsavedMarks();
    // Answers with brenmoraAndVQMatch().
    void compareBrenmoraAndVQ();
    void on_exportAsHEXButtonClicked();
    void on_importFromHEXButtonClicked();

signals:
    void deleteAllProfiles();
    void unitSettingsRead_hex(bool read);
    void sortedFSElements();
    void brenmoraAndVQMatch(bool match);

private:
    void showExportStatus(const QString &text) const;
    void showUserImportFailure(ImportProfiles::ImportCode code) const;

    QWidget *mainWindow;
    QListWidget *profileList;
    ProfileImageFiles imageFiles;
    FileChooser files;
    QString exportFileName;
    QString importFileName;
};

} // namespace HEXGeneratorParser
