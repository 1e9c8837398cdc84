/*
 * Moves profiles between the list widget and XML files. An export copies the list's entries into
 * plain values for a writer; an import lets a reader parse the whole file, then passes device
 * settings to the generator and profiles to the importer. The two button slots put file dialogs
 * and questions around this, while exportToFile and importFile run without them. Writer and reader
 * last for one call, so their error text is copied into lastError.
 */
#include "XMLManager.h"

#include "DialogSeam.h"
#include "Generator.h"
#include "ImportProfilesMain.h"
#include "MessageDialogs.h"
#include "ProfileNameListWidget.h"
#include "ReadFromXML.h"
#include "WriteToXML.h"

#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>

namespace XMLGeneratorParser {

namespace {

const QString fileFilter = QStringLiteral("XML files (*.xml);;Any files (*.*)");

} // namespace

// The list, the importer and the generator are used later without a null check, so they must
// outlive this object. The start folder is a relative path until a first file is chosen.
XMLManager::XMLManager(QWidget *mainWindow, QListWidget *profileList,
                       ImportProfiles::ImportProfilesMain *importer, HParser::Generator *generator,
                       QObject *parent)
    : QObject(parent)
    , mainWindow(mainWindow)
    , profileList(profileList)
    , importer(importer)
    , generator(generator)
    , lastDirectory(QStringLiteral("saved_profiles"))
{
}

void XMLManager::setLastDirectory(const QString &fileName)
{
    // Works on the path alone: /data/set.xml gives /data, whether or not the file exists.
    lastDirectory = QFileInfo(fileName).absolutePath();
}

bool XMLManager::exportToFile(const QString &fileName, bool exportUnitSettings)
{
    QList<ProfileToWrite> profiles;
    for (const ProfileName *entry : ProfileNameListWidget::entriesOf(profileList))
        profiles << ProfileToWrite{entry->getProfileSettings(), entry->isActive(), entry->isDefault()};
    WriteToXML writer;
    // A null pointer makes the writer leave out the GlobalSettings block.
    const bool written = writer.writeProfiles(fileName, profiles,
                                              exportUnitSettings ? generator->getGlobalSettings() : nullptr);
    // Copied whatever the outcome, so the text of an earlier failure is replaced.
    lastError = writer.errorString();
    return written;
}

bool XMLManager::importFile(const QString &fileName)
{
    ReadFromXML reader;
    if (!reader.read(fileName)) {
        // Set on failure only, so errorString() speaks of this import just when false is returned.
        lastError = reader.errorString();
        return false;
    }
    importRead(reader, false);
    return true;
}

void XMLManager::on_exportAsXMLButtonClicked(bool exportUnitSettings)
{
    exportFileName = DialogSeam::getSaveFileName(mainWindow, tr("Select XML File to Export Profiles"),
                                                 lastDirectory, fileFilter);
    if (exportFileName.isEmpty())
        return;
    setLastDirectory(exportFileName);
    // May append the extension to exportFileName, so it has to run before the name is used for
    // writing.
    if (!finalExportName(exportFileName))
        return;
    if (!exportToFile(exportFileName, exportUnitSettings))
        showExportFailure();
}

void XMLManager::on_importFromXMLButtonClicked()
{
    importFileName = DialogSeam::getOpenFileName(mainWindow, tr("Select XML File to Import"), lastDirectory,
                                                 fileFilter);
    if (importFileName.isEmpty())
        return;
    setLastDirectory(importFileName);

    // The whole file is read and checked before the list is touched or anything is asked.
    ReadFromXML reader;
    if (!reader.read(importFileName)) {
        lastError = reader.errorString();
        MessageDialogs::showXMLReadError(mainWindow);
        return;
    }
    // An empty list needs no question. Any answer but Yes empties the list, which has to happen
    // before the new profiles arrive.
    if (profileList->count() > 0 && MessageDialogs::askAddOrReplaceProfiles(mainWindow) != QMessageBox::Yes)
        emit deleteAllProfiles();
    importRead(reader, true);
}

bool XMLManager::finalExportName(QString &fileName)
{
    // Any suffix counts: "set.v2" stays as it is, while "set" becomes "set.xml".
    if (!QFileInfo(fileName).suffix().isEmpty())
        return true; // the dialog already asked about this very name
    fileName += QStringLiteral(".xml");
    if (!QFileInfo::exists(fileName))
        return true;
    // The dialog asked about the name without the extension, so ask about the real one.
    QMessageBox box(QMessageBox::Warning, tr("Select XML File to Export Profiles"),
                    tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(fileName).fileName()),
                    QMessageBox::Yes | QMessageBox::No, mainWindow);
    box.setDefaultButton(QMessageBox::No);
    return DialogSeam::exec(box) == QMessageBox::Yes;
}

void XMLManager::showExportFailure()
{
    QMessageBox box(QMessageBox::Critical, tr("Export to XML Status"), tr("The profiles failed to be exported!"),
                    QMessageBox::Ok, mainWindow);
    box.setInformativeText(lastError);
    DialogSeam::exec(box);
}

void XMLManager::importRead(const ReadFromXML &reader, bool announceDeviceSettings)
{
    // Null when the file has no GlobalSettings block of at least five entries; the generator's
    // settings then stay as they are and no signal goes out.
    if (ImportProfiles::ParsedFSElement *deviceSettings = reader.getGlobalSettings()) {
        ImportProfiles::ImportProfilesMain::applyElementValues(deviceSettings, generator->getGlobalSettings());
        if (announceDeviceSettings)
            emit unitSettingsRead_xml(true);
    }
    // The reader owns these elements and is a local of the calling method, so they can be used
    // only until that method returns.
    importer->importProfiles(reader.getProfileElements(), {}, takenProfileIds);
}

} // namespace XMLGeneratorParser
