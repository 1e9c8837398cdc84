#pragma once

#include "FlasherOutputFollower.h"

#include <QString>

class QWidget;
class Ui_BrenmoraFirmwareToolWindow;

// The firmware tool's own boxes. Each error box writes its name to standard
// output first; the boxes for the flasher's error phrases mark on the form
// where the run failed and enable "Update Firmware" again once closed.
namespace FirmwareTool::FirmwareMessageDialogs {

// What the flasher's output says when it names this fault.
QString faultText(FlasherFault fault);

void Error1(Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent);
void Error2(Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent);
void Error3(Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent);
void Error4(Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent);
void Error5(Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent);
// The watchdog stopped a run; `logPath` is where its log is ("logs/...").
void Error9(const QString &logPath, QWidget *parent);
void Error13(Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent);

// The box of the fault the flasher's output named.
void showFault(FlasherFault fault, Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent);

// The bundle could not be unpacked, so nothing was flashed.
void showUnpackFailed(const QString &reason, QWidget *parent);
// The flasher could not start, crashed, gave up or printed without end;
// `reason` says which.
void showFlasherFailed(const QString &reason, const QString &logPath, QWidget *parent);

// The window's checks before a run.
void showNoFile(QWidget *parent);
void showWrongFile(QWidget *parent);
void showNoPort(QWidget *parent);

void showBasicUsage(QWidget *parent);

} // namespace FirmwareTool::FirmwareMessageDialogs
