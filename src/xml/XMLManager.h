#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QListWidget;
class QWidget;

namespace HParser {
class Generator;
}

namespace ImportProfiles {
class ImportProfilesMain;
}

namespace XMLGeneratorParser {

class ReadFromXML;

// Behind the menu entries that save the profile list (with or without the
// device settings) to an XML file and load one back: the file dialogs, the
// add-or-replace question, the status boxes, and the hand-over of what was
// read to the importer.
class XMLManager : public QObject
{
    Q_OBJECT

public:
    XMLManager(QWidget *mainWindow, QListWidget *profileList, ImportProfiles::ImportProfilesMain *importer,
               HParser::Generator *generator, QObject *parent = nullptr);

    // The folder of the file becomes the start folder of both dialogs.
    void setLastDirectory(const QString &fileName);
    QString getLastDirectory() const { return lastDirectory; }

    // Writes the list's entries in row order; false when nothing was written.
    bool exportToFile(const QString &fileName, bool exportUnitSettings);
    // Reads and imports a file without dialog, question, signal or message.
    bool importFile(const QString &fileName);
    // Why the last export or import failed.
    QString errorString() const { return lastError; }

signals:
    void deleteAllProfiles();
    void unitSettingsRead_xml(bool available);

public slots:
    void on_exportAsXMLButtonClicked(bool exportUnitSettings);
    void on_importFromXMLButtonClicked();

private:
    // The extension-less name gets ".xml"; false when the user will not
    // overwrite the file that name already names.
    bool finalExportName(QString &fileName);
    void showExportFailure();
    void importRead(const ReadFromXML &reader, bool announceDeviceSettings);

    QWidget *mainWindow;
    QString exportFileName;
    QString importFileName;
    QListWidget *profileList;
    ImportProfiles::ImportProfilesMain *importer;
    HParser::Generator *generator;
    // Ids passed to the importer as taken; stays empty (ids are renumbered before every write).
    QList<int> takenProfileIds;
    QString lastDirectory;
    QString lastError;
};

} // namespace XMLGeneratorParser
