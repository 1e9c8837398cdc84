/*
 * Carries the export and import of the profile list from a button click through a file dialog to
 * xmlFile, and reports the outcome by signal or message box. An import runs in a fixed order: read
 * the file, ask the user, let the drop check object, empty the list if it is to be replaced, then
 * hand over device settings and profiles. exportToFile() and importFile() do the file work alone,
 * for callers that bring their own file name.
 */
#include "XMLManager.h"

#include "DialogSeam.h"
#include "MessageDialogs.h"
#include "ProfileNameListWidget.h"

#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>

namespace XMLGeneratorParser {

namespace {

const QString fileFilter = QStringLiteral("XML files (*.xml);;Any files (*.*)");

} // namespace

XMLManager::XMLManager(QWidget *mainWindow, QListWidget *profileList,
                       ImportProfiles::ImportProfilesMain *importer, HParser::Generator *generator,
                       QObject *parent)
    : QObject(parent)
    , mainWindow(mainWindow)
    , profileList(profileList)
    , xmlFile(generator, importer)
    , files(mainWindow)
{
}

void XMLManager::setLastDirectory(const QString &fileName)
{
    files.remember(fileName);
}

bool XMLManager::exportToFile(const QString &fileName, bool exportUnitSettings)
{
    return xmlFile.write(fileName, ProfileNameListWidget::listedProfiles(profileList), exportUnitSettings);
}

bool XMLManager::importFile(const QString &fileName)
{
    if (!xmlFile.read(fileName))
        return false;
    xmlFile.importDeviceSettings();
    xmlFile.importProfiles();
    ProfileNameListWidget::layOutRows(profileList);
    return true;
}

void XMLManager::on_exportAsXMLButtonClicked(bool exportUnitSettings)
{
    exportFileName = files.saveFile(tr("Select XML File to Export Profiles"), fileFilter);
    if (exportFileName.isEmpty())
        return;
    // The member is passed by reference, so the write below goes to the name with the extension
    // added.
    if (!finalExportName(exportFileName))
        return;
    if (!exportToFile(exportFileName, exportUnitSettings)) {
        showExportFailure();
        return;
    }
    emit exported(exportUnitSettings);
}

void XMLManager::on_importFromXMLButtonClicked()
{
    importFileName = files.openFile(tr("Select XML File to Import"), fileFilter);
    if (importFileName.isEmpty())
        return;

    // The whole file is read and checked before the list is touched or anything is asked.
    if (!xmlFile.read(importFileName)) {
        MessageDialogs::showXMLReadError(mainWindow);
        return;
    }
    // Taken before deleteAllProfiles and the import change the count; the final signal still needs
    // the earlier state.
    const bool listWasEmpty = profileList->count() == 0;
    // Escape means Replace, as any answer but Add does.
    const bool replaces = !listWasEmpty && MessageDialogs::askAddOrReplaceProfiles(mainWindow) != QMessageBox::Yes;
    // Without a drop check the import just goes on. The check comes before the first change, so a
    // refusal only has to release what was read.
    if (dropCheck && !dropCheck(replaces, xmlFile.holdsDeviceSettings())) {
        xmlFile.letGo();
        return;
    }
    // The old entries have to go before importProfiles() adds the new ones, or they would be
    // deleted together.
    if (replaces)
        emit deleteAllProfiles();
    const bool tookDeviceSettings = xmlFile.importDeviceSettings();
    if (tookDeviceSettings)
        emit unitSettingsRead_xml(true);
    xmlFile.importProfiles();
    ProfileNameListWidget::layOutRows(profileList);
    // Into an empty list the file's profiles are the whole list, as after a replace.
    emit profilesLoaded(replaces || listWasEmpty, tookDeviceSettings);
}

bool XMLManager::finalExportName(QString &fileName)
{
    // Any suffix counts, not just xml: "list" becomes "list.xml", while "list.old" is written
    // under that name.
    if (!QFileInfo(fileName).suffix().isEmpty())
        return true; // the dialog already asked about this very name
    fileName += QStringLiteral(".xml");
    if (!QFileInfo::exists(fileName))
        return true;
    // The dialog asked about the name without the extension, so ask about the real one.
    QMessageBox box(QMessageBox::Warning, tr("Select XML File to Export Profiles"),
                    tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(fileName).fileName()),
                    QMessageBox::Yes | QMessageBox::No, mainWindow);
    // Pressing Enter without reading must not overwrite a file.
    box.setDefaultButton(QMessageBox::No);
    return DialogSeam::exec(box) == QMessageBox::Yes;
}

void XMLManager::showExportFailure()
{
    QMessageBox box(QMessageBox::Critical, tr("Export to XML Status"), tr("The profiles failed to be exported!"),
                    QMessageBox::Ok, mainWindow);
    box.setInformativeText(xmlFile.errorString());
    DialogSeam::exec(box);
}

} // namespace XMLGeneratorParser
