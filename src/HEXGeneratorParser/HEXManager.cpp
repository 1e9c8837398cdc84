/*
 * Moves profile images between HEX files and the rest of the program, both for the fixed exchange
 * files and for files the user picks. Exports go through writeImage() and imports through
 * importImage(), which the button slots and the fixed-file calls share. An import under the master
 * structure stops halfway and emits sortedFSElements(); importFSElements(), called back within
 * that emission, finds the pending import through firstPass and finishes it. That works only while
 * the handlers run synchronously. Failures come back as a bool for writes and as an ImportCode for
 * reads, and the button slots turn them into message boxes.
 */
#include "HEXManager.h"

#include "DialogSeam.h"
#include "Generator.h"
#include "GlobalConstants.h"
#include "HexUtility.h"
#include "ImportCode.h"
#include "ImportProfilesMain.h"
#include "MessageDialogs.h"
#include "ParsedFSElement.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ProfileSettings.h"
#include "ReadFromHEX.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "WriteToHEX.h"

#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTextStream>

#include <memory>

using ImportProfiles::ImportProfilesMain;
using ImportProfiles::ParsedFSElement;
namespace ImportCode = ImportProfiles::ImportCode;

namespace HEXGeneratorParser {

namespace {

// Qt's file dialogs separate the filters at the double semicolon.
const QString hexFileFilter = QStringLiteral("HEX files (*.hex);;Any files (*.*)");
const QString exportStatusTitle = QStringLiteral("Export to HEX status");

} // namespace

// Keeps the pointers it is given without taking ownership, so they must outlive it. The start
// directory is relative and applies until rememberDirectory() replaces it.
HEXManager::HEXManager(QWidget *mainWindow, QListWidget *profileList, HParser::Generator *generator,
                       ImportProfilesMain *importer, QObject *parent)
    : QObject(parent)
    , mainWindow(mainWindow)
    , profileList(profileList)
    , generator(generator)
    , importer(importer)
    , lastDirectory(QStringLiteral("saved_profiles"))
{
}

int HEXManager::getNumProfiles() const
{
    return profileList->count();
}

int HEXManager::getNumProfilesAllowed() const
{
    return HexUtility::getNumProfilesAllowed(generator);
}

// The new ids stay on the profiles even when the write itself then fails.
bool HEXManager::writeProfilesToHEX(const QString &fileName)
{
    const QList<ProfileName *> shown = ProfileNameListWidget::entriesOf(profileList);
    // Tested before the loop, so a list that is too long leaves every entry and id untouched.
    if (shown.size() > getNumProfilesAllowed())
        return false;

    QList<ProfileSettings *> profiles;
    for (int position = 0; position < shown.size(); ++position) {
        ProfileName *entry = shown.at(position);
        entry->setEditing(false);
        ProfileSettings *profile = entry->getProfileSettings();
        // Ids are zero-based list positions: the third entry gets 2.
        profile->setProfileId(position);
        profiles.append(profile);
    }
    return writeImage(fileName.isEmpty() ? GlobalConstants::WRITE_HEX_FILE_NAME : fileName, profiles);
}

// The count is not compared with getNumProfilesAllowed() here, unlike in writeProfilesToHEX().
bool HEXManager::writeSettingsToHEX(const QList<ProfileSettings *> &profiles)
{
    return writeImage(GlobalConstants::WRITE_HEX_FILE_NAME, profiles);
}

// Refreshes every entry of the list, not only those that were part of the last write.
void HEXManager::clearUnsavedMarks()
{
    for (ProfileName *entry : ProfileNameListWidget::entriesOf(profileList)) {
        entry->updateTitle();
        entry->updateDescription();
    }
}

void HEXManager::rememberDirectory(const QString &filePath)
{
    // Keeps the folder and drops the file name: "/a/b/c.hex" becomes "/a/b".
    lastDirectory = QFileInfo(filePath).absolutePath();
}

// Serves as both the start of an import and its second pass; firstPass tells the two apart.
int HEXManager::importFSElements()
{
    // Run by the structure change of an import under way: continue that import.
    if (firstPass && !firstPass->secondPassRan) {
        // Set before the import runs, so a further call made during it does not start this pass
        // again.
        firstPass->secondPassRan = true;
        // Takes the file and list choice of the first pass, so a file picked by the user is read
        // again instead of the fixed one.
        firstPass->secondPassResult = importImage(firstPass->fileName, firstPass->replaceList);
        return firstPass->secondPassResult;
    }
    return importImage(GlobalConstants::READ_HEX_FILE_NAME, true);
}

// The steps go from harmless to destructive: read the file, hand the elements to the importer, and
// only then touch the profile list. A failure on the way returns its code with the list as it was.
int HEXManager::importImage(const QString &fileName, bool replaceList)
{
    QList<ParsedFSElement *> elements;
    const int readResult = readImage(fileName, &elements);
    if (readResult != ImportCode::success)
        return readResult;

    // Comes after a successful read, so an unreadable file leaves the importer's earlier elements
    // in place. In a second pass it also clears away those of the first.
    importer->clearParsedElements();
    const int stackResult = importer->importFlashStack(elements);
    if (stackResult != ImportCode::success)
        return stackResult;

    // The master structure is only good for finding the charger's model, so no profile is taken
    // from this pass.
    if (generator->isMasterFile())
        return continueUnderModelStructure(fileName, replaceList);

    // Only now is the image known to be good: the list is replaced, not lost.
    if (replaceList)
        emit deleteAllProfiles();
    // Directly connected slots run here, after any deletion and before the profiles are imported.
    emit unitSettingsRead_hex(true);
    importer->importProfiles(importer->getProfileElements(), importer->getStatsElements(), QList<int>());
    return ImportCode::success;
}

int HEXManager::continueUnderModelStructure(const QString &fileName, bool replaceList)
{
    // Lives on the stack and is reachable through firstPass only during the emission below.
    FirstPass pass;
    pass.fileName = fileName;
    pass.replaceList = replaceList;
    {
        // Puts the previous firstPass back when the block is left, so the member never points to a
        // FirstPass that is gone.
        const QScopedValueRollback<FirstPass *> underWay(firstPass, &pass);
        // The second pass has to happen inside this emission. A queued connection would deliver
        // after the rollback, and this import would be reported as failed.
        emit sortedFSElements();
    }
    // Nothing called importFSElements() during the emission, so there is no second result to
    // return.
    if (!pass.secondPassRan) {
        QTextStream(stdout) << "No structure file for the charger's hardware version: nothing imported\n";
        return ImportCode::unknownHardwareVersion;
    }
    return pass.secondPassResult;
}

// The start address and the parsing both follow the structure the generator holds now, so the same
// file can give different elements in the two passes.
int HEXManager::readImage(const QString &fileName, QList<ParsedFSElement *> *elements) const
{
    ReadFromHEX reader;
    if (!reader.readHEXFile(fileName, generator->getProfileStartAddress()))
        return ImportCode::unreadableFile;
    return reader.parseFlashStack(generator, elements);
}

bool HEXManager::writeImage(const QString &fileName, const QList<ProfileSettings *> &profiles) const
{
    QString error;
    WriteToHEX writer;
    const bool written = writer.writeProfilesToHEX(fileName, profiles, generator, &error);
    // The reason goes to standard output only; callers learn just that the write failed.
    if (!written)
        QTextStream(stdout) << "Profile image not written: " << error << '\n';
    return written;
}

// Reads the fixed import file anew and emits one answer per call; a failed read answers false.
void HEXManager::compareBrenmoraAndVQ()
{
    QTextStream(stdout) << "compare brenmora and vq\n";
    emit brenmoraAndVQMatch(chargerIdentityMatches());
}

// The identity structs just read must equal those read before, value for value
// at full precision, and the image must hold at least one of them: an erased or
// foreign image proves no identity.
bool HEXManager::chargerIdentityMatches() const
{
    QList<ParsedFSElement *> elements;
    const int code = readImage(GlobalConstants::READ_HEX_FILE_NAME, &elements);
    if (code != ImportCode::success) {
        // An unreadable file counts as a plain mismatch and is not reported; parse errors are
        // printed with their code.
        if (code != ImportCode::unreadableFile)
            QTextStream(stdout) << "Error parsing flashstack elements #" << code << '\n';
        return false;
    }

    int compared = 0;
    bool same = true;
    for (const ParsedFSElement *element : qAsConst(elements)) {
        // Elements that are not identity structs have no counterpart and are passed over.
        const HParser::StructSettings *known = generator->findIdentityStruct(element->value(ParsedFSElement::nameKey));
        if (!known)
            continue;
        // Built from the defaults, as the import filled `known`: a value the charger
        // left empty must not inherit the one read before.
        std::unique_ptr<HParser::StructSettings> read(generator->newStructSettings(known->getDescriptiveName()));
        // A struct that cannot be built is skipped without being counted, so it cannot make the
        // match succeed alone.
        if (!read)
            continue;
        ImportProfilesMain::applyElementValues(element, read.get());
        ++compared;
        if (!known->equals(read.get())) {
            same = false;
            break;
        }
    }
    // The early exit uses break rather than return so that the elements are freed here on a
    // mismatch too.
    qDeleteAll(elements);
    return same && compared > 0;
}

void HEXManager::on_exportAsHEXButtonClicked()
{
    exportFileName = DialogSeam::getSaveFileName(mainWindow, QStringLiteral("Select HEX File to Export Profiles"),
                                                 lastDirectory, hexFileFilter);
    // An empty name must stop here: writeProfilesToHEX() would take it to mean the fixed file.
    if (exportFileName.isEmpty())
        return;
    rememberDirectory(exportFileName);

    // writeProfilesToHEX() makes the same test but only returns false; testing here first lets the
    // message give both numbers.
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
    importFileName = DialogSeam::getOpenFileName(mainWindow, QStringLiteral("Select HEX File to Import Profiles"),
                                                 lastDirectory, hexFileFilter);
    if (importFileName.isEmpty())
        return;
    rememberDirectory(importFileName);

    // With an empty list there is nothing to keep, so no question is asked.
    bool replaceList = true;
    if (getNumProfiles() > 0)
        replaceList = MessageDialogs::askAddOrReplaceProfiles(mainWindow) != QMessageBox::Yes;
    showUserImportFailure(importImage(importFileName, replaceList));
}

void HEXManager::showExportStatus(const QString &text) const
{
    QMessageBox box(mainWindow);
    box.setWindowTitle(exportStatusTitle);
    box.setText(text);
    DialogSeam::exec(box);
}

// Also receives the success code, which falls to the default branch and shows nothing.
void HEXManager::showUserImportFailure(int code) const
{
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
