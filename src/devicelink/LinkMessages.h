#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The boxes the device link shows about its flasher runs and the serial port.
namespace UploadDownload::LinkMessages {

// What happened to the charger's profile memory when a run failed.
enum class ProfileArea { untouched, mayBeErased };

// The "Failed!" box of a failed flasher run, with the way into bootloader mode;
// a run that had to be stopped, and a profile memory that may be erased, are
// named too. Returns the button that closed the box.
int showRunFailed(QWidget *parent, QMessageBox::StandardButtons buttons, bool timedOut, ProfileArea area);

// The note shown in a dialog whose window cannot be closed while the charger is written.
QString waitForWriteNote();

} // namespace UploadDownload::LinkMessages
