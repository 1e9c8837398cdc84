/*
 * Connects the profile list and the user's file dialogs to the image files. On export the entries
 * are gathered from the list, checked against the limit and handed over as plain profile pointers
 * in row order. On import the image code reports through signals, which are passed on from here,
 * and the rows are laid out once the call returns. The button slots add the questions and message
 * boxes, while the other calls report only by return value or signal.
 */
#include "HEXManager.h"

#include "DialogSeam.h"
#include "GlobalConstants.h"
#include "MessageDialogs.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"

#include <QListWidget>
#include <QMessageBox>
#include <QTextStream>

using ImportProfiles::ImportCode;

namespace HEXGeneratorParser {

namespace {

const QString hexFileFilter = QStringLiteral("HEX files (*.hex);;Any files (*.*)");
const QString exportStatusTitle = QStringLiteral("Export to HEX status");

} // namespace

HEXManager::HEXManager(QWidget *mainWindow, QListWidget *profileList, HParser::Generator *generator,
                       ImportProfiles::ImportProfilesMain *importer, QObject *parent)
    : QObject(parent)
    , mainWindow(mainWindow)
    , profileList(profileList)
    , imageFiles(generator, importer)
    , files(mainWindow)
{
    // Signal to signal: a notice raised during an import reaches this object's listeners within
    // that call, before the import code is returned.
    connect(&imageFiles, &ProfileImageFiles::deleteAllProfiles, this, &HEXManager::deleteAllProfiles);
    connect(&imageFiles, &ProfileImageFiles::unitSettingsRead_hex, this, &HEXManager::unitSettingsRead_hex);
    connect(&imageFiles, &ProfileImageFiles::sortedFSElements, this, &HEXManager::sortedFSElements);
}

int HEXManager::getNumProfiles() const
{
    // Counts every row, even one that entriesOf would leave out for having no profile.
    return profileList->count();
}

int HEXManager::getNumProfilesAllowed() const
{
    return imageFiles.profilesAllowed();
}

bool HEXManager::writeProfilesToHEX(const QString &fileName)
{
    const QList<ProfileName *> shown = ProfileNameListWidget::entriesOf(profileList);
    // Tested before the loop, so a refused write leaves every entry's edit state alone. With a
    // limit of 20, 20 entries pass and 21 return false.
    if (shown.size() > getNumProfilesAllowed())
        return false;
    QList<ProfileSettings *> profiles;
    for (ProfileName *entry : shown) {
        // Each entry leaves editing before its profile is handed over for writing.
        entry->setEditing(false);
        profiles << entry->getProfileSettings();
    }
    return imageFiles.writeNumbered(fileName.isEmpty() ? GlobalConstants::WRITE_HEX_FILE_NAME : fileName, profiles);
}

bool HEXManager::writeSettingsToHEX(const QList<ProfileSettings *> &profiles)
{
    return imageFiles.write(GlobalConstants::WRITE_HEX_FILE_NAME, profiles);
}

void HEXManager::clearUnsavedMarks()
{
    for (ProfileName *entry : ProfileNameListWidget::entriesOf(profileList)) {
        entry->updateTitle();
        entry->updateDescription();
    }
}

void HEXManager::rememberDirectory(const QString &filePath)
{
    files.remember(filePath);
}

ImportCode HEXManager::importFSElements()
{
    const ImportCode code = imageFiles.importFSElements();
    // Runs whatever the code is, so rows added before a failure are placed too.
    ProfileNameListWidget::layOutRows(profileList);
    return code;
}

void HEXManager::compareBrenmoraAndVQ()
{
    QTextStream(stdout) << "compare brenmora and vq\n";
    // The answer is emitted before this slot returns, so a listener must be connected before
    // asking.
    emit brenmoraAndVQMatch(imageFiles.chargerIdentityMatches());
}

void HEXManager::on_exportAsHEXButtonClicked()
{
    exportFileName = files.saveFile(QStringLiteral("Select HEX File to Export Profiles"), hexFileFilter);
    // An empty name means that no file was chosen, and the slot ends without a message.
    if (exportFileName.isEmpty())
        return;

    // Checked here as well as in writeProfilesToHEX, whose plain false could not tell the user the
    // numbers: 12 rows with a limit of 10 are reported as such, and no write is tried.
    if (getNumProfiles() > getNumProfilesAllowed()) {
        showExportStatus(QStringLiteral("You currently have %1 profiles, but only %2 profiles can be exported to a "
                                        "single HEX file. Please delete some profiles and try again")
                             .arg(getNumProfiles())
                             .arg(getNumProfilesAllowed()));
        return;
    }
    showExportStatus(writeProfilesToHEX(exportFileName)
                         ? QStringLiteral("The profiles have been successfully exported!")
                         : QStringLiteral("An error occured while exporting profiles to HEX. Please try again."));
}

void HEXManager::on_importFromHEXButtonClicked()
{
    importFileName = files.openFile(QStringLiteral("Select HEX File to Import Profiles"), hexFileFilter);
    if (importFileName.isEmpty())
        return;

    // An empty list has nothing to keep, so the question is left out.
    bool replaceList = true;
    // Yes makes this false and keeps the present profiles; any other answer makes it true.
    if (getNumProfiles() > 0)
        replaceList = MessageDialogs::askAddOrReplaceProfiles(mainWindow) != QMessageBox::Yes;
    const ImportCode code = imageFiles.importImage(importFileName, replaceList);
    // The rows are placed before a failure box can open over the list.
    ProfileNameListWidget::layOutRows(profileList);
    showUserImportFailure(code);
}

void HEXManager::showExportStatus(const QString &text) const
{
    QMessageBox box(mainWindow);
    box.setWindowTitle(exportStatusTitle);
    box.setText(text);
    DialogSeam::exec(box);
}

void HEXManager::showUserImportFailure(ImportCode code) const
{
    // Success also ends in the default branch, so the caller can pass on every code without
    // testing it first.
    switch (code) {
    case ImportCode::unreadableFile:
    case ImportCode::damagedImage:
        MessageDialogs::showHEXImportError(mainWindow);
        break;
    case ImportCode::checksumMismatch:
        MessageDialogs::showHEXChecksumError(mainWindow);
        break;
    case ImportCode::invalidType:
        MessageDialogs::showHEXTypeError(mainWindow);
        break;
    case ImportCode::unknownHardwareVersion:
        MessageDialogs::showUnknownHardwareVersion(mainWindow);
        break;
    default:
        // An outdated image or one without a page counter shows no box here.
        break;
    }
}

} // namespace HEXGeneratorParser
