/*
 * Shows the firmware tool's message boxes and sets the form to match a fault the flasher named.
 * showFault() picks the function for the fault; that one writes its tag to standard output, puts
 * the bars and marks of the failed stage right, shows the text from faultText() and enables the
 * submit button after the box. Functions without a form argument leave the form to their caller.
 * Nothing is kept between calls: the state is in the form's widgets, and the boxes run through
 * DialogSeam::exec().
 */
#include "FirmwareMessageDialogs.h"

#include "DialogSeam.h"
#include "FirmwareToolWindowForm.h"
#include "FlashProgressDisplay.h"
#include "MessageDialogs.h"

#include <QMessageBox>

#include <cstdio>

namespace FirmwareTool::FirmwareMessageDialogs {
namespace {

constexpr int FULL = 100;
constexpr int HELP_WIDTH = 520;

const QString FLASHING_ERROR = QStringLiteral("Flashing Error!");

// Flushed at once, so the tag is out before the box opens even when standard output is a pipe or a
// file.
void writeTag(const char *tag)
{
    std::printf("%s\n", tag);
    std::fflush(stdout);
}

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
             QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    QMessageBox box(icon, title, text, buttons, parent);
    DialogSeam::exec(box);
}

// A busy bar has the range 0 to 0 and holds 100 as its value. That value has to go to 0, or the
// bar would show full once its maximum is 100 again.
void emptyIdleBar(QProgressBar *bar)
{
    bar->setValue(0);
    bar->setMaximum(FULL);
}

// The flasher named a fault: its box, then "Update Firmware" for the next try.
void showPhraseFault(Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent, QMessageBox::Icon icon,
                     const QString &title, const QString &text)
{
    showBox(parent, icon, title, text);
    form->submitButton->setEnabled(true);
}

// The erase found no charger to talk to.
void showEraseFault(const char *tag, Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent, const QString &text)
{
    writeTag(tag);
    emptyIdleBar(form->eraseFlashPB);
    showPhraseFault(form, parent, QMessageBox::NoIcon, FLASHING_ERROR, text);
}

QString basicUsageText()
{
    const QString gap(34, QLatin1Char(' '));
    const QStringList steps{
        QStringLiteral("Connect the USB end of the USB->TTL programming cable to your computer, and TRS end (1/8\" "
                       "audio plug) to the programming adapter cable of the Brenmora."),
        QStringLiteral("Put the Brenmora in bootloader mode. This is accomplished by leaving the Brenmora powered off "
                       "for 30 seconds, and then pressing and holding the lower button when AC power is applied. If "
                       "bootloader mode if reached before powering on the Brenmora, the OLED display screen will be "
                       "completely blank."),
        QStringLiteral("Select the firmware file to upload via the \"Browse...\" button of the software tool."),
        QStringLiteral("Select the correct COM port from the drop down list. It will default to the highest number COM "
                       "port available, which is usually correct. If in doubt, you can check the windows device "
                       "manager and expand the \"Ports (COM & LPT)\" field to see which COM port number is associated "
                       "with the USB Serial Port."),
        QStringLiteral("With the Brenmora plugged in and in bootloader mode, a firmware file selected, and the correct "
                       "COM port chosen, press the \"Update Firmware\" button. The progress bars will show the upload "
                       "process as the Brenmora is erased, repogrammed, and then verified. Do not unplug the Brenmora "
                       "until this process is complete."),
    };
    QStringList pieces{QStringLiteral("<b><font size = \"5\">Brenmora Firmware Tool Basic Usage:</font></b>"),
                       QStringLiteral("<font size = \"4\">"), QStringLiteral("<ol>")};
    // Only the first step goes without a line break before it: it finds the three opening pieces
    // in the list, the second step finds four.
    for (const QString &step : steps)
        pieces << (pieces.size() > 3 ? QStringLiteral("<br>") : QString()) + QStringLiteral("<li>") + step
                + QStringLiteral("</li>");
    pieces << QStringLiteral("</ol>") << QStringLiteral("</font>");
    return pieces.join(gap);
}

} // namespace

// FirmwareFlasher also puts these texts after "It said: " when the flasher ends by itself after
// naming a fault, so they have to read well there and alone in a box.
QString faultText(FlasherFault fault)
{
    switch (fault) {
    case FlasherFault::NotInBootloader:
        return QStringLiteral("Incorrect COM port or Brenmora is not in Bootloader");
    case FlasherFault::FirmwareFileMissing:
        return QStringLiteral("Firmware file not found!");
    case FlasherFault::DeviceFileMissing:
        return QStringLiteral("\"device.txt\" not found! Please reinstall the program.");
    case FlasherFault::ComPortUnavailable:
        return QStringLiteral("Cannot open COM port. Please try selecting a different one.");
    case FlasherFault::VerifyFailed:
        return QStringLiteral("Verification Failed. The firmware file could be corrupted.");
    case FlasherFault::NoStxChar:
        return QStringLiteral("\"no stx char!\" - Known bug. Please try again.");
    }
    return QString();
}

void Error1(Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent)
{
    showEraseFault("Error1", form, parent, faultText(FlasherFault::NotInBootloader));
}

void Error2(Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent)
{
    writeTag("Error2");
    FlashProgressDisplay display(form);
    // The missing file can be reported while erasing or while loading; either way the form ends
    // with a full erase bar and the failure on the load row. The value may come before the
    // maximum, since a bar with the range 0 to 0 accepts 100 and then shows it as full.
    form->eraseFlashPB->setValue(FULL);
    form->eraseFlashPB->setMaximum(FULL);
    display.markOf(Erasing)->show();
    emptyIdleBar(form->loadFilePB);
    display.markStageFailed(Loading);
    showPhraseFault(form, parent, QMessageBox::Critical, QStringLiteral("Flashing Error"),
                    faultText(FlasherFault::FirmwareFileMissing));
}

void Error3(Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent)
{
    showEraseFault("Error3", form, parent, faultText(FlasherFault::DeviceFileMissing));
}

void Error4(Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent)
{
    showEraseFault("Error4", form, parent, faultText(FlasherFault::ComPortUnavailable));
}

void Error5(Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent)
{
    writeTag("Error5");
    // The verify bar is never made busy, so markStageFailed() leaves its value alone: a verify
    // that failed at 40 keeps showing 40.
    FlashProgressDisplay(form).markStageFailed(Verifying);
    showPhraseFault(form, parent, QMessageBox::NoIcon, FLASHING_ERROR, faultText(FlasherFault::VerifyFailed));
}

// Takes no form, because checkAppFrozen() stops the process before this box and enables the
// buttons after it. The line-break tags make Qt show the text as rich text, where the 19 spaces
// collapse.
void Error9(const QString &logPath, QWidget *parent)
{
    writeTag("Error9");
    showBox(parent, QMessageBox::NoIcon, QStringLiteral("Unknown Error!"),
            QStringLiteral("Please make sure you selected a valid Brenmora firmware file, the correct COM port, "
                           "<br>and it is in bootloader mode.<br><br>")
                + QString(19, QLatin1Char(' ')) + QStringLiteral("The log file \"") + logPath
                + QStringLiteral("\"<br>will contain more information"));
}

void Error13(Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent)
{
    showEraseFault("Error13", form, parent, faultText(FlasherFault::NoStxChar));
}

// A value without a case shows no box and leaves the form as it is, so a new fault needs a case
// here and in faultText().
void showFault(FlasherFault fault, Ui_BrenmoraFirmwareToolWindow *form, QWidget *parent)
{
    switch (fault) {
    case FlasherFault::NotInBootloader:
        return Error1(form, parent);
    case FlasherFault::FirmwareFileMissing:
        return Error2(form, parent);
    case FlasherFault::DeviceFileMissing:
        return Error3(form, parent);
    case FlasherFault::ComPortUnavailable:
        return Error4(form, parent);
    case FlasherFault::VerifyFailed:
        return Error5(form, parent);
    case FlasherFault::NoStxChar:
        return Error13(form, parent);
    }
}

// The reason is a fragment without a full stop, because it is set between a colon and the rest of
// the message: a bundle without an image reads as "could not be unpacked: "a.brenmora" holds no
// firmware image. Nothing was flashed."
void showUnpackFailed(const QString &reason, QWidget *parent)
{
    showBox(parent, QMessageBox::Critical, FLASHING_ERROR,
            QStringLiteral("The firmware file could not be unpacked: ") + reason
                + QStringLiteral(". Nothing was flashed. Please choose a valid .brenmora file and try again."));
}

// Here the reason opens the message and brings its own punctuation. The form is not touched;
// failWithReason() marks the failed stage before the box and enables the buttons after it.
void showFlasherFailed(const QString &reason, const QString &logPath, QWidget *parent)
{
    showBox(parent, QMessageBox::Critical, FLASHING_ERROR,
            reason + QStringLiteral("<br><br>The log file \"") + logPath
                + QStringLiteral("\"<br>will contain more information"));
}

// Like the two boxes after it, this one writes no tag and changes nothing on the form, since no
// run has begun.
void showNoFile(QWidget *parent)
{
    showBox(parent, QMessageBox::Information, QStringLiteral("No File"),
            QStringLiteral("Please specify a file to flash to the Brenmroa."));
}

void showWrongFile(QWidget *parent)
{
    showBox(parent, QMessageBox::Information, QStringLiteral("Wrong File"),
            QStringLiteral("Please choose a .brenmora file to flash to the Brenmora."));
}

void showNoPort(QWidget *parent)
{
    showBox(parent, QMessageBox::Information, QStringLiteral("No COM Port"),
            QStringLiteral("No COM port was found. Please plug in the USB->TTL programming cable of the Brenmora, "
                           "then choose its COM port."));
}

void showBasicUsage(QWidget *parent)
{
    // Built here and not by showBox(), because the box has to be widened between its making and
    // its exec().
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Basic Usage"), basicUsageText(), QMessageBox::Ok, parent);
    MessageDialogs::widen(box, HELP_WIDTH);
    DialogSeam::exec(box);
}

} // namespace FirmwareTool::FirmwareMessageDialogs
