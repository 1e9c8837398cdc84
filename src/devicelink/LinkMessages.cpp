/*
 * Holds the texts and boxes that tell the user how a transfer with the device went wrong.
 * showRunFailed() assembles its text from parts, depending on why the watchdog stopped the run and
 * whether the profile memory may be erased. The remaining boxes have fixed texts with a single Ok
 * button, and waitForWriteNote() only supplies text for a dialog to show in its own window.
 */
#include "LinkMessages.h"

#include "DialogSeam.h"
#include "FlasherWatchdog.h"

namespace UploadDownload::LinkMessages {

namespace {

const QString bootloaderHelp = QStringLiteral(
    "<p>Please make sure to select the correct COM port, that the Brenmora is in bootloader mode, and that you are "
    "connected to the computer, and try again.</p><p>To enter bootloader when the Brenmora is on, hold down both "
    "buttons to enter the setup menu and select \"Connect to PC\".</p><p>If this is a reoccurring issue, turn off "
    "the Brenmora fully and double check every cable connection. Once all the cables are fully connected, turn on "
    "the Brenmora and then enter bootloader mode.</p>");

// Gives the paragraph for a run the watchdog ended, or an empty string for one that failed by
// itself, so that the caller can join it without a test.
QString stoppedNote(FlasherStop stopped)
{
    switch (stopped.reason) {
    case FlasherStop::noProgress:
        // The wait arrives already rounded to whole seconds: a run stopped after 60,004 ms reads
        // "60 seconds".
        return QStringLiteral("<p>The transfer got no answer for %1 seconds and was stopped.</p>")
            .arg(stopped.waited.count());
    case FlasherStop::tooMuchOutput:
        // Names no time, because this stop depends on the amount of output and not on a wait.
        return QStringLiteral("<p>The flasher printed far more than a transfer does and was stopped.</p>");
    case FlasherStop::deadlinePassed:
        return QStringLiteral("<p>The transfer had not ended after %1 seconds, far longer than a transfer takes, and "
                              "was stopped.</p>")
            .arg(stopped.waited.count());
    default:
        return QString();
    }
}

const QString mayBeErasedNote = QStringLiteral(
    "<p><strong>The profile memory of the Brenmora may have been erased.</strong> Your profile list was not "
    "changed: press Save Data to write it to the Brenmora again.</p>");

void showWarning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    DialogSeam::exec(box);
}

} // namespace

int showRunFailed(QWidget *parent, QMessageBox::StandardButtons buttons, FlasherStop stopped, ProfileArea area)
{
    // A run that was not stopped adds nothing here, which leaves the bootloader help alone.
    QString text = stoppedNote(stopped) + bootloaderHelp;
    // The warning goes in front, so the full order is erased memory, reason for the stop, then
    // help. A failed first read passes untouched and gets no such warning, as nothing was written
    // by then.
    if (area == ProfileArea::mayBeErased)
        text = mayBeErasedNote + text;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Failed!"), text, buttons, parent);
    // The result is the button chosen; it matters to callers that offer more than Ok, such as the
    // connect dialog with its Cancel.
    return DialogSeam::exec(box);
}

void showWriteNotHeld(QWidget *parent)
{
    // Here the runs themselves succeeded and only the comparison failed, so the bootloader help is
    // left out and the user is told to save again.
    showWarning(parent, QStringLiteral("Failed!"),
                QStringLiteral("<p><strong>The Brenmora does not hold your profile list:</strong> what was read back "
                               "after writing differs from what was written.</p><p>Your profile list was not "
                               "changed: press Save Data to write it to the Brenmora again.</p>"));
}

void showNoProfilesHeld(QWidget *parent)
{
    showWarning(parent, QStringLiteral("No Profiles on the Brenmora"),
                QStringLiteral("<p>This Brenmora holds no profiles: its profile memory is empty.</p><p>Your profile "
                               "list was not changed: press Save Data to write it back to the Brenmora.</p>"));
}

QString waitForWriteNote()
{
    return QStringLiteral("Please wait until the Brenmora has been written: closing now could leave its profile "
                          "memory erased.");
}

} // namespace UploadDownload::LinkMessages
