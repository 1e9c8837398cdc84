/*
 * Drives the firmware tool through its own widgets, found by object name, and reports the result
 * through finished(). start() works through the user's clicks in order and hands over to
 * flashEnded(), which runs when the tool's flasher signals its end. That compares the version the
 * simulated charger reports with the one read from the bundle before the flash.
 */
#include "FlashAsUser.h"

#include "BrenmoraBundle.h"
#include "BrenmoraFirmwareToolWindow.h"
#include "ChargerState.h"
#include "DialogSeam.h"
#include "FirmwareFlasher.h"
#include "MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>

FlashAsUser::FlashAsUser(MainWindow *window, DialogSeam::ScopedAnswerer *answerer, const QString &portName)
    : QObject(window)
    , window(window)
    , answerer(answerer)
    , portName(portName)
{
}

QString FlashAsUser::fileDialogCaption()
{
    return QStringLiteral("Select Brenmora Firmware File");
}

void FlashAsUser::start(const QString &bundleFile)
{
    bundleVersion = BrenmoraBundle::bundleVersion(bundleFile);
    auto *flash = window->findChild<QAction *>(QStringLiteral("actionFlashFirmware"));
    if (!flash || !flash->isEnabled()) {
        emit finished(QString(), QStringLiteral("The File menu has no enabled \"Update Brenmora Firmware...\"."));
        return;
    }
    // trigger() runs directly connected slots before it returns, so the tool window is looked up
    // right after it. Without a window all three widgets stay null and end in the one message
    // below.
    flash->trigger();
    tool = window->findChild<FirmwareTool::BrenmoraFirmwareToolWindow *>();
    auto *select = tool ? tool->findChild<QPushButton *>(QStringLiteral("selectFileButton")) : nullptr;
    auto *ports = tool ? tool->findChild<QComboBox *>(QStringLiteral("comPortsDropdown")) : nullptr;
    auto *submit = tool ? tool->findChild<QPushButton *>(QStringLiteral("submitButton")) : nullptr;
    if (!select || !ports || !submit || ports->findText(portName) < 0) {
        emit finished(QString(), QStringLiteral("The firmware tool did not open with %1 among its ports.").arg(portName));
        return;
    }
    // Connected before the submit click, so that an end signalled during the click is not missed.
    connect(tool->flasher(), &FirmwareTool::FirmwareFlasher::flashEnded, this, &FlashAsUser::flashEnded);
    // The answer has to be in place before the click that opens the file dialog.
    answerer->answerFileDialogs({QFileInfo(bundleFile).absoluteFilePath()});
    select->click();
    ports->setCurrentIndex(ports->findText(portName));
    submit->click();
}

void FlashAsUser::flashEnded(bool succeeded)
{
    // The QPointer is null if the window was deleted in the meantime.
    if (tool)
        tool->close();
    if (!succeeded) {
        emit finished(QString(), QStringLiteral("Flashing the firmware of v%1 failed.").arg(bundleVersion));
        return;
    }
    const QString reported = ChargerState(qEnvironmentVariable("BRENMORA_SIM_STATE")).firmwareVersion();
    if (reported != bundleVersion)
        emit finished(reported, QStringLiteral("After flashing the bundle v%1 the charger reports firmware %2.")
                                    .arg(bundleVersion, reported));
    else
        emit finished(reported, QString());
}
