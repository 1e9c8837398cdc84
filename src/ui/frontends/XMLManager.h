#pragma once

#include "FileChooser.h"
#include "ProfilesXMLFile.h"

#include <QObject>
#include <QString>

#include <functional>

class QListWidget;
class QWidget;

namespace HParser {
class Generator;
}

namespace ImportProfiles {
class ImportProfilesMain;
}

namespace XMLGeneratorParser {

// Behind the menu entries that save the profile list (with or without the
// device settings) to an XML file and load one back: the file dialogs, the
// add-or-replace question and the status boxes. ProfilesXMLFile does the
// reading, writing and the hand-over to the importer.
class XMLManager : public QObject
{
    Q_OBJECT

public:
    XMLManager(QWidget *mainWindow, QListWidget *profileList, ImportProfiles::ImportProfilesMain *importer,
               HParser::Generator *generator, QObject *parent = nullptr);

    // Asked before an import replaces the list, the device settings or both;
    // false leaves everything as it is and ends the import.
    using DropCheck = std::function<bool(bool replacesList, bool replacesDeviceSettings)>;
    void setDropCheck(DropCheck mayDrop) { dropCheck = std::move(mayDrop); }

    // The folder of the file becomes the start folder of both dialogs.
    void setLastDirectory(const QString &fileName);
    QString getLastDirectory() const { return files.folder(); }

    // Writes the list's entries in row order; false when nothing was written.
    bool exportToFile(const QString &fileName, bool exportUnitSettings);
    // Reads and imports a file without dialog, question, signal or message.
    bool importFile(const QString &fileName);
    // Why the last export or import failed.
    QString errorString() const { return xmlFile.errorString(); }

signals:
    void deleteAllProfiles();
    void unitSettingsRead_xml(bool available);
    // A file was loaded: the list now is the file's (or was added to), the device settings the file's when it held them.
    void profilesLoaded(bool replacedList, bool tookDeviceSettings);
    // The list, and the device settings when asked, were written to a file.
    void exported(bool withDeviceSettings);

public slots:
    void on_exportAsXMLButtonClicked(bool exportUnitSettings);
    void on_importFromXMLButtonClicked();

private:
    // The extension-less name gets ".xml"; false when the user will not
    // overwrite the file that name already names.
    bool finalExportName(QString &fileName);
    void showExportFailure();

    QWidget *mainWindow;
    QString exportFileName;
    QString importFileName;
    QListWidget *profileList;
    DropCheck dropCheck;
    ProfilesXMLFile xmlFile;
    FileChooser files;
};

} // namespace XMLGeneratorParser
