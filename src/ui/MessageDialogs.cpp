/*
 * Builds the application's message boxes, from plain notices to yes/no questions, and hands the
 * user's choice back as an int. Most functions only choose an icon, title, text and buttons and
 * pass them to showBox; the HEX and installation errors go through a thin wrapper that fixes their
 * title first. Boxes that need custom buttons, extra width or a list of profile names are put
 * together separately. Either way the finished box goes to DialogSeam::exec, the single point
 * where a box is run. Nothing here acts on an answer or changes profiles, so the caller must carry
 * out what the text announces.
 */
#include "MessageDialogs.h"

#include "DialogSeam.h"
#include "GlobalConstants.h"
#include "GlobalValues.h"
#include "UpdateServerSettings.h"
#include "VersionString.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace MessageDialogs {
namespace {

// Build identifiers shown in the About box; a new build may bring its own.
const QString buildIdentifiers = QStringLiteral("B1E5A101|0C4D2E77|9F30A6B2");

// Both arguments go into the markup as they are, so they must already be fit for HTML.
QString link(const QString &target, const QString &text)
{
    // The two-argument arg() fills both places in one pass. With chained calls, a "%20" inside the
    // target would itself be taken for a place marker by the second call.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text);
}

// Assembles the help page as one HTML string: heading, numbered steps, then notes with a link
// built from the update server's base address.
QString basicUsageText()
{
    // The order matters, because each entry's number comes from its position in the <ol>. A new
    // step is added here without touching the loop.
    const QStringList steps{
        QStringLiteral("Connect the USB end of the USB->TTL programming cable to your computer, and TRS end (1/8\" "
                       "audio plug) to the programming adapter cable of the Brenmora."),
        QStringLiteral("Put the Brenmora in bootloader mode. With V0.9 or later firmware, this is done by pressing "
                       "and holding both buttons to enter the setup menu, then selecting \"Connect to PC\". "
                       "Alternately, it can be accomplished by leaving the Brenmora powered off for 15 seconds, and "
                       "then pressing and holding the lower button when AC power is applied. If bootloader mode is "
                       "accessed while powering on the Brenmora, the OLED display screen will be completely blank."),
        QStringLiteral("With the Brenmora on and in bootloader mode, you can then connect to it with the ")
            + QStringLiteral("\"Connect to Brenmora\" button. This will read all the profiles and settings from the "
                             "Brenmora and display them."),
        QStringLiteral("You will be prompted to select the COM port in a pop-up window. Usually the default is "
                       "correct, but if in doubt, unplug and replug the USB cable from your computer to see which "
                       "COM Port item disappears and then reappears from the list."),
    };
    // The break goes before every item except the first, so the four steps get three breaks
    // between them and none at the top of the list.
    QString list = QStringLiteral("<ol>");
    for (int i = 0; i < steps.size(); ++i)
        list += (i > 0 ? QStringLiteral("<br>") : QString()) + QStringLiteral("<li>") + steps.at(i)
                + QStringLiteral("</li>");
    list += QStringLiteral("</ol>");

    return QStringLiteral("<b><font size = \"5\">Brenmora Software Suite Basic Usage:</font></b>")
           + QStringLiteral("<font size = \"4\">") + list + QStringLiteral("<b>Notes:</b>")
           + QStringLiteral("<br/><br/>- If you are unsure about the meaning of any setting, hover over it's name. "
                            "There are helpful tooltips for each one, even the advanced Device Settings</p>")
           + QStringLiteral("<br/><br/>- If you are unsure of which profile to select, refer to our web app the ")
           + link(UpdateServerSettings::baseUrl() + QStringLiteral("/profile-finder"),
                  QStringLiteral("Brenmora Profile Finder"))
           + QStringLiteral(".") + QStringLiteral("</font>");
}

// The bold part ends just before the bundle line, so only the product name and the build line
// stand out. The bundle version is inserted after a fixed "v" and must come without one: "2.1"
// shows as "v2.1", and an empty string leaves a bare "v".
QString aboutText(const QString &bundleVersion)
{
    // Rich text shows the run of blanks after each break as one space.
    const QString lineBreak = QStringLiteral("<br>") + QString(22, QLatin1Char(' '));
    return QStringLiteral("<center><b>Brenmora Software Suite") + lineBreak + QStringLiteral("Build: v")
           + SOFTWARE_VERSION + QStringLiteral(" - ") + buildIdentifiers + QStringLiteral(" - Windows")
           + lineBreak + lineBreak + QStringLiteral("</b>Brenmora Bundle Version: v") + bundleVersion + lineBreak
           + lineBreak + QStringLiteral("Brenmora chargers are designed and supported by the Brenmora team.")
           + lineBreak + QStringLiteral("Questions and feedback are welcome at our ")
           + link(UpdateServerSettings::baseUrl() + QStringLiteral("/support"), QStringLiteral("support page"))
           + QStringLiteral("</center>");
}

// The common path for boxes with standard buttons. Left at their defaults, the last two arguments
// give a single OK button and leave the choice of default button to QMessageBox.
int showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // The box already has its buttons from the constructor, which setDefaultButton needs: it can
    // only pick a button that is in the box.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return DialogSeam::exec(box);
}

int showInstallationError(QWidget *parent, const QString &text)
{
    return showBox(parent, QMessageBox::Critical, QStringLiteral("Installation Error"), text);
}

int showHEXImportStatus(QWidget *parent, const QString &text)
{
    return showBox(parent, QMessageBox::Warning, QStringLiteral("Import from HEX status"), text);
}

// The failed-import sentence, with the reason in brackets when there is one.
QString hexImportFailed(const QString &reason = QString())
{
    // The reason is formatted on its own and then appended, so "Checksum" gives "... Please try
    // again. (Checksum)" and an empty reason leaves no empty brackets.
    const QString text = QStringLiteral("An error occured while importing profiles from HEX. Please try again.");
    return reason.isEmpty() ? text : text + QStringLiteral(" (%1)").arg(reason);
}

// Runs a box whose title and text come from showIncompatibleProfiles, so the notice and the
// question built on it share the same wording and differ in icon, buttons and closing sentence.
int showIncompatibleProfilesBox(QWidget *parent, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                const QString &modelVoltage, const QString &closingSentence,
                                const QStringList &profileNames,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(parent);
    showIncompatibleProfiles(&box, modelVoltage, closingSentence, profileNames);
    box.setIcon(icon);
    // Must come before setDefaultButton, which has no effect for a button the box does not yet
    // hold.
    box.setStandardButtons(buttons);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return DialogSeam::exec(box);
}

} // namespace

void widen(QMessageBox &box, int width)
{
    // A message box lays itself out in a grid. If the cast fails there is no grid to extend, and
    // the box keeps its own width.
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    if (!layout)
        return;
    // QMessageBox works out its own size when shown, so a plain resize would not last; a spacer in
    // its grid takes part in that calculation. rowCount() is the first row after the existing
    // ones, and the spacer spans all columns, so no single column has to take the full width. The
    // layout owns the spacer and deletes it.
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                    layout->rowCount(), 0, 1, layout->columnCount());
}

int showNewFirmware(QWidget *parent)
{
    return showBox(parent, QMessageBox::Information, QStringLiteral("New Firmware!"),
                   QStringLiteral("The latest firmware has been downloaded. Please go to File -->Update Brenmora "
                                  "Firmware... to flash it."));
}

// Only asks; the caller deletes after comparing the result with Yes. Escape also gives No, since
// QMessageBox uses the one button with the No role as its escape button.
int askDeleteAllProfiles(QWidget *parent)
{
    return showBox(parent, QMessageBox::Question, QStringLiteral("Delete All Profiles?"),
                   QStringLiteral("This will remove all profiles from the profile list. This operation cannot be "
                                  "undone. Continue?"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
}

// The answers are Discard and Cancel, not Yes and No, so a caller that tests for Yes would never
// go on. Escape counts as Cancel.
int askDiscardUnsavedChanges(QWidget *parent)
{
    return showBox(parent, QMessageBox::Warning, QStringLiteral("Discard Unsaved Changes?"),
                   QStringLiteral("Some profiles or device settings were changed but not saved to the Brenmora. "
                                  "Discard these changes?"),
                   QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
}

int showConnectAgainAfterBundleReload(QWidget *parent)
{
    return showBox(parent, QMessageBox::Information, QStringLiteral("Brenmora Disconnected"),
                   QStringLiteral("A new bundle was loaded, so the settings read from the Brenmora no longer apply. "
                                  "Please connect to the Brenmora again."));
}

// Custom button labels rule out showBox, so the clicked button is translated into Yes or No here
// and callers can treat it like the other questions.
int askAddOrReplaceProfiles(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Add Profiles to List?"),
                    QStringLiteral("Do you want to add the imported profiles to the current list of profiles, or "
                                   "replace them?<br>"),
                    QMessageBox::NoButton, parent);
    QPushButton *add = box.addButton(QStringLiteral("&Add Profiles"), QMessageBox::YesRole);
    QPushButton *replace = box.addButton(QStringLiteral("&Replace Profiles"), QMessageBox::NoRole);
    // Escape and closing the window count as a click on Replace, so they return No just as that
    // button does.
    box.setEscapeButton(replace);
    DialogSeam::exec(box);
    // The value from exec is ignored because it does not identify custom buttons reliably. The
    // pointers are compared while the box, which owns both buttons, still exists.
    return box.clickedButton() == add ? QMessageBox::Yes : QMessageBox::No;
}

int showFilesFolderMissing(QWidget *parent)
{
    return showInstallationError(parent, QStringLiteral("The folder Brenmora Software Suite Files could not be found. "
                                                        "Please try reinstalling the program."));
}

// The text has line breaks and no tags, so it is shown as plain text and the "\n\n" gives a blank
// line.
int showFileMissing(QWidget *parent)
{
    return showInstallationError(
        parent, QStringLiteral("The file \"") + GlobalConstants::MASTER_VQ_FILE_NAME
                    + QStringLiteral("\" could not be found.\n\nPlease try reinstalling the program. If that doesn't "
                                     "work the \".brenmora\" bundle might be corrupted, try looking for a more recent "
                                     "version of software."));
}

int showExecutableMissing(QWidget *parent)
{
    return showInstallationError(
        parent, QStringLiteral("The executable vrel.exe could not be found. Please try reinstalling the program."));
}

int showDeviceFileMissing(QWidget *parent)
{
    return showInstallationError(parent, QStringLiteral("The file device.txt could not be found. Please try "
                                                        "reinstalling the program.If that doesn't work the .brenmora "
                                                        "bundle might be corrupted, please find a new one."));
}

int showHEXImportError(QWidget *parent)
{
    return showHEXImportStatus(parent, hexImportFailed());
}

int showHEXChecksumError(QWidget *parent)
{
    return showHEXImportStatus(parent, hexImportFailed(QStringLiteral("Checksum")));
}

int showHEXTypeError(QWidget *parent)
{
    return showHEXImportStatus(parent, hexImportFailed(QStringLiteral("Invalid Type Field")));
}

// Has its own sentence instead of hexImportFailed, since trying again with the same software would
// not help. It tells the user that the profile list was not changed, so call it only when that is
// true.
int showUnknownHardwareVersion(QWidget *parent)
{
    return showHEXImportStatus(
        parent, QStringLiteral("The profiles could not be imported: the hardware version of this Brenmora is not "
                               "known to this software. Your profile list was not changed. Please install the latest "
                               "Brenmora Software Suite and try again."));
}

int showXMLReadError(QWidget *parent)
{
    return showBox(parent, QMessageBox::Warning, QStringLiteral("Import from XML status"),
                   QStringLiteral("Failed to read the XML file specified. Please try again."));
}

int showUpdateCheckError(QWidget *parent)
{
    return showBox(parent, QMessageBox::Warning, QStringLiteral("Error!"),
                   QStringLiteral("An error occured while checking for firmware updates. Please make sure you are "
                                  "connected to the internet, and try again."));
}

// The text says the write is being aborted, but stopping it is up to the caller.
int showUnitNotRecognised(QWidget *parent)
{
    return showBox(parent, QMessageBox::Warning, QStringLiteral("Brenmora Not Recognized"),
                   QStringLiteral("The Brenmora you are attempting to save to doesn't match either the hardware "
                                  "version or the barcode of the Brenmora previously connected!<br><br>Aborting "
                                  "write!"));
}

// Sets title and text only; icon, buttons and running the box stay with the caller. The box must
// not be null. An empty name list still gives the full message with no names in it, so check for
// that first.
void showIncompatibleProfiles(QMessageBox *box, const QString &modelVoltage, const QString &closingSentence,
                              const QStringList &profileNames)
{
    // The "V" is added here, so modelVoltage is the bare number: "120" gives "the 120V
    // Brenmora's". Qt looks for tags only before the first line break when it guesses the text
    // format, so a profile named "<b>Cone</b>" further down is shown literally.
    QString text = QStringLiteral("The following profiles aren't compatible with the ") + modelVoltage
                   + QStringLiteral("V Brenmora's hardware limits. \n\n");
    for (const QString &name : profileNames)
        text += name + QLatin1Char('\n');
    // Each name already ends its own line, so this extra break leaves a blank line: names A and B
    // give "A", "B", an empty line, then the closing sentence.
    text += QLatin1Char('\n') + closingSentence;
    box->setWindowTitle(QStringLiteral("Incompatible Profiles"));
    box->setText(text);
}

int showProfilesNotImported(QWidget *parent, const QString &modelVoltage, const QStringList &profileNames)
{
    return showIncompatibleProfilesBox(parent, QMessageBox::Information, QMessageBox::Ok, modelVoltage,
                                       QStringLiteral("They can not be imported."), profileNames);
}

// Removes nothing itself; the caller does so when the result is Yes.
int askRemoveIncompatibleProfiles(QWidget *parent, const QString &modelVoltage, const QStringList &profileNames)
{
    return showIncompatibleProfilesBox(
        parent, QMessageBox::Question, QMessageBox::No | QMessageBox::Yes, modelVoltage,
        QStringLiteral("They must be removed. Are you sure you would like to continue?"), profileNames,
        // Return alone must not remove profiles.
        QMessageBox::No);
}

int showProfilesWithoutFreeId(QWidget *parent, int mostProfiles, const QStringList &profileNames)
{
    // The number is filled in before any names are appended, so a profile name that contains "%1"
    // stays as it is.
    QString text = QStringLiteral("The Brenmora can hold no more than %1 profiles, and every one of their "
                                  "numbers is already given to another profile. \n\n")
                       .arg(mostProfiles);
    for (const QString &name : profileNames)
        text += name + QLatin1Char('\n');
    text += QStringLiteral("\nThey can not be imported.");
    QMessageBox box(QMessageBox::Information, QStringLiteral("Too Many Profiles"), text, QMessageBox::Ok, parent);
    return DialogSeam::exec(box);
}

int showNewSoftware(QWidget *parent)
{
    return showBox(parent, QMessageBox::Information, QStringLiteral("New Software Available!"),
                   QStringLiteral("There is a new software upgrade available! Please click ")
                       + link(UpdateServerSettings::softwareDownloadPage(), QStringLiteral("here"))
                       + QStringLiteral(" to download the latest version."));
}

// The counterpart of showSoftwareUpdateRequired: here the bundle is too old for the software,
// there the software is too old for the bundle. The versions are not compared here, so the caller
// must have chosen the right one.
int showBundleUpdateRequired(QWidget *parent, const VersionString &softwareVersion,
                             const VersionString &requiredBundleVersion)
{
    return showBox(parent, QMessageBox::Information, QStringLiteral("Brenmora Bundle Update Required"),
                   QStringLiteral("Brenmora Software Suite version ") + softwareVersion.getString()
                       + QStringLiteral(" requires Brenmora Bundle version ") + requiredBundleVersion.getString()
                       + QStringLiteral(" or higher. Please reinstall the Software Suite."));
}

int showSoftwareUpdateRequired(QWidget *parent, const QString &bundleVersion,
                               const VersionString &requiredSoftwareVersion)
{
    // Read once, so the address shown and the one the link opens are the same.
    const QString page = UpdateServerSettings::softwareDownloadPage();
    return showBox(parent, QMessageBox::Information, QStringLiteral("Software Update Required"),
                   QStringLiteral("Brenmora Bundle v") + bundleVersion
                       + QStringLiteral(" requires Brenmora Software Suite v") + requiredSoftwareVersion.getString()
                       + QStringLiteral(" or higher. Download it from:<br/>") + QStringLiteral("<center>")
                       + link(page, page) + QStringLiteral("</center>"));
}

// Builds its own box because showBox runs the box at once and would leave no moment to widen it.
int showBasicUsage(QWidget *parent)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Basic Usage"), basicUsageText(),
                    QMessageBox::Ok, parent);
    // Has to happen before exec, which returns only when the box has been closed.
    widen(box, 520);
    return DialogSeam::exec(box);
}

int showAbout(QWidget *parent)
{
    // The bundle version is looked up at each call, so the box shows the value stored at that
    // moment.
    return showBox(parent, QMessageBox::NoIcon, QStringLiteral("About Brenmora Software Suite"),
                   aboutText(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY)));
}

} // namespace MessageDialogs
