#pragma once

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
class ParsedFSElement;
}

namespace HEXGeneratorParser {

// The charger's profile image for the rest of the program: writes the profile
// list and the device settings to "fs_to_write.hex", imports "fs_to_read.hex",
// checks before a write that the charger is the one read before, and counts the
// profiles the image takes.
//
// A charger read under the master structure runs in two passes: the first fills
// the charger's global structs and emits sortedFSElements(), the generator then
// loads the charger's model structure and its strictVQFileLoaded() runs
// importFSElements() again, inside that emission. Failures travel as
// ImportProfiles::ImportCode values; the second pass's code reaches the caller
// of the first. The profile list is replaced only once an import has succeeded.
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

public slots:
    // Imports "fs_to_read.hex": ImportCode::success or the failure's code.
    int importFSElements();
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
    // The import under way while the structure change runs its second pass.
    struct FirstPass
    {
        QString fileName;
        bool replaceList = true;
        bool secondPassRan = false;
        int secondPassResult = -1;
    };

    int importImage(const QString &fileName, bool replaceList);
    int continueUnderModelStructure(const QString &fileName, bool replaceList);
    int readImage(const QString &fileName, QList<ImportProfiles::ParsedFSElement *> *elements) const;
    bool writeImage(const QString &fileName, const QList<ProfileSettings *> &profiles) const;
    bool chargerIdentityMatches() const;
    void showExportStatus(const QString &text) const;
    void showUserImportFailure(int code) const;

    QWidget *mainWindow;
    QListWidget *profileList;
    HParser::Generator *generator;
    ImportProfiles::ImportProfilesMain *importer;
    QString lastDirectory;
    QString exportFileName;
    QString importFileName;
    FirstPass *firstPass = nullptr;
};

} // namespace HEXGeneratorParser
