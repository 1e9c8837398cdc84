/*
 * Turns the code of a failed import into one message box for the user. Most texts are built here
 * and go through showBox(), while a damaged image and an unknown hardware version are handed to
 * MessageDialogs. The choice depends on the code alone and nothing is returned, so callers learn
 * nothing from the box.
 */
#include "ImportStatusBoxes.h"

#include "DialogSeam.h"
#include "MessageDialogs.h"
#include "UpdateServerSettings.h"

#include <QMessageBox>

namespace UploadDownload {

namespace {

using ImportProfiles::ImportCode;

const QString importStatusTitle = QStringLiteral("Import from HEX status");

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // The box lives on the stack and is gone when this function returns, so it has to be run to
    // its end here.
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    DialogSeam::exec(box);
}

QString outdatedProfilesText()
{
    // The address is put together on each call, so a changed base URL shows up in the next box.
    const QString helpPage = UpdateServerSettings::baseUrl() + QStringLiteral("/outdated-profiles");
    // The text contains HTML, which QMessageBox detects and renders, making the link clickable.
    // arg() binds to the anchor piece alone, so it fills the %1 there before the pieces are
    // joined.
    return QStringLiteral("An error occurred while importing profiles.<br/><br/>This can happen when trying to "
                          "connect to a Brenmora with outdated firmware or outdated profiles. Please click ")
           + QStringLiteral("<a href=\"%1\">here</a>").arg(helpPage)
           + QStringLiteral(" for more information on how to upgrade to the latest firmware correctly.");
}

} // namespace

void showImportFailure(QWidget *parent, ImportCode code)
{
    switch (code) {
    case ImportCode::unreadableFile:
        showBox(parent, QMessageBox::Warning, importStatusTitle,
                QStringLiteral("An error occurred while reading profiles from HEX. Please try again."));
        break;
    case ImportCode::checksumMismatch:
        showBox(parent, QMessageBox::Warning, importStatusTitle,
                QStringLiteral("An error occurred while importing profiles from HEX: Invalid Checksum. Please check "
                               "firmware version and try again."));
        break;
    case ImportCode::invalidType:
        showBox(parent, QMessageBox::Warning, importStatusTitle,
                QStringLiteral("An error occurred while importing profiles from HEX: Invalid Type Field. Please try "
                               "again."));
        break;
    // Shown as critical rather than as a warning, since trying again is not enough here: the text
    // asks for a reset of the device.
    case ImportCode::noPageCounter:
        showBox(parent, QMessageBox::Critical, importStatusTitle,
                QStringLiteral("No page count when reading from Brenmora! Please reset your Brenmora so it can "
                               "recover."));
        break;
    case ImportCode::outdatedImage:
        showBox(parent, QMessageBox::Warning, QStringLiteral("Outdated Profiles"), outdatedProfilesText());
        break;
    case ImportCode::damagedImage:
        MessageDialogs::showHEXImportError(parent);
        break;
    case ImportCode::unknownHardwareVersion:
        MessageDialogs::showUnknownHardwareVersion(parent);
        break;
    // Any code without a case above ends here, whatever it means, so call this function only after
    // an import has failed.
    default:
        showBox(parent, QMessageBox::Critical, importStatusTitle,
                QStringLiteral("An error occurred while importing profiles from HEX. Please try again."));
        break;
    }
}

} // namespace UploadDownload
