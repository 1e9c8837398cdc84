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

QString timedOutNote()
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(flasherTimeout()).count();
    return QStringLiteral("<p>The transfer got no answer for %1 seconds and was stopped.</p>").arg(seconds);
}

const QString mayBeErasedNote = QStringLiteral(
    "<p><strong>The profile memory of the Brenmora may have been erased.</strong> Your profile list was not "
    "changed: press Save Data to write it to the Brenmora again.</p>");

} // namespace

int showRunFailed(QWidget *parent, QMessageBox::StandardButtons buttons, bool timedOut, ProfileArea area)
{
    QString text = bootloaderHelp;
    if (timedOut)
        text = timedOutNote() + text;
    if (area == ProfileArea::mayBeErased)
        text = mayBeErasedNote + text;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Failed!"), text, buttons, parent);
    return DialogSeam::exec(box);
}

QString waitForWriteNote()
{
    return QStringLiteral("Please wait until the Brenmora has been written: closing now could leave its profile "
                          "memory erased.");
}

} // namespace UploadDownload::LinkMessages
