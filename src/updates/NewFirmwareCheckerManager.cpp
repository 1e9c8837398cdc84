/*
 * Each menu check gets a new dialog and is started on it, and the manager keeps no pointer to it
 * afterwards.
 */
#include "NewFirmwareCheckerManager.h"

#include "UpdateCheckerDialog.h"

#include <QWidget>

namespace NewFirmwareChecker {

NewFirmwareCheckerManager::NewFirmwareCheckerManager(QObject *parent)
    : QObject(parent)
{
}

void NewFirmwareCheckerManager::on_checkFirmwareButtonPressed()
{
    UpdateCheckerDialog *dialog = openDialog();
    // Set and connected before the check starts, so that it cannot run ahead of either.
    dialog->setDownloadCheck(downloadCheck);
    connect(dialog, &UpdateCheckerDialog::newBundle, this, &NewFirmwareCheckerManager::newBundle);
    dialog->checkForFirmwareUpdates();
}

void NewFirmwareCheckerManager::onCheckForSoftwareUpdates()
{
    openDialog()->checkForSoftwareUpdates();
}

UpdateCheckerDialog *NewFirmwareCheckerManager::openDialog()
{
    // The cast gives null when the manager has no parent or one that is not a widget.
    return new UpdateCheckerDialog(qobject_cast<QWidget *>(parent()));
}

} // namespace NewFirmwareChecker
