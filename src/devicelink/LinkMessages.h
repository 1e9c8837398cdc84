#pragma once

#include "FlasherWatchdog.h"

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
int showRunFailed(QWidget *parent, QMessageBox::StandardButtons buttons, FlasherStop stopped, ProfileArea area);

// The "Failed!" box of a write whose read-back differs from what was written.
void showWriteNotHeld(QWidget *parent);

// The box of a known charger whose profile memory is erased: Save Data writes the list back.
void showNoProfilesHeld(QWidget *parent);

// The note shown in a dialog whose window cannot be closed while the charger is written.
QString waitForWriteNote();

} // namespace UploadDownload::LinkMessages
