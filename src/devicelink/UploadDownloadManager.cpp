#include "UploadDownloadManager.h"

#include "CommunicationDialog.h"
#include "ConnectDialog.h"
#include "DialogSeam.h"
#include "FlasherRun.h"
#include "GlobalConstants.h"
#include "HEXManager.h"
#include "ImportCode.h"
#include "ImportStatusBoxes.h"
#include "LinkMessages.h"
#include "Platform.h"
#include "ResetFrame.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QTextStream>
#include <QWidget>

namespace UploadDownload {

namespace {

enum TransferMode { readMode = 0, settingsMode = 1, saveMode = 3 };

const QString uploadErrorTitle = QStringLiteral("Error while uploading!");

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    DialogSeam::exec(box);
}

QString portOpenErrorText(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("<strong>Device Not Found error:<strong/><br/><br/>Could not find device requested!");
    case QSerialPort::PermissionError:
        return QStringLiteral("<strong>Permissions error:</strong><br/><br/>Could not open serial port because it "
                              "was in use already!");
    default:
        return QStringLiteral("<strong>Unknown error:</strong><br/><br/>Unknown error occurred when trying to open "
                              "the serial port!");
    }
}

} // namespace

UploadDownloadManager::UploadDownloadManager(HEXGeneratorParser::HEXManager *hexManager, QWidget *parent)
    : QObject(parent)
    , m_hexManager(hexManager)
{
}

QWidget *UploadDownloadManager::window() const
{
    return qobject_cast<QWidget *>(parent());
}

void UploadDownloadManager::on_connectButtonPressed()
{
    // What a failed write left on the charger before does not vouch for the one found now.
    forgetCharger();
    auto *dialog = new ConnectDialog(window());
    connect(dialog, &ConnectDialog::COMPortChosen, this, &UploadDownloadManager::on_COMPortChosen);
    // The port is chosen as its read starts; a read that failed leaves the dialog to try again.
    connect(dialog, &ConnectDialog::COMPortChosen, this, [this, dialog] { m_transfers.begin(dialog); });
    connect(dialog, &ConnectDialog::settingsWrite, this, [this, dialog] { m_transfers.end(dialog); });
    DialogSeam::show(*dialog);
    connect(dialog, &ConnectDialog::settingsRead, this, &UploadDownloadManager::importFSElements);
}

void UploadDownloadManager::on_COMPortChosen(QString com)
{
    m_portName = com;
}

CommunicationDialog *UploadDownloadManager::openTransfer(int mode)
{
    auto *dialog = new CommunicationDialog(window(), mode);
    dialog->setPort(Platform::devicePath(m_portName));
    // Until its outcome is told: a failed run closes the dialog after its box.
    m_transfers.begin(dialog);
    return dialog;
}

void UploadDownloadManager::on_readButtonPressed()
{
    CommunicationDialog *dialog = openTransfer(readMode);
    connect(dialog, &CommunicationDialog::settingsWrite, this, [this](bool read) {
        if (!read)
            dropLink();
    });
    connect(dialog, &CommunicationDialog::settingsRead, this, &UploadDownloadManager::importFSElements);
    dialog->start();
}

void UploadDownloadManager::on_writeButtonPressed()
{
    const int count = m_hexManager->getNumProfiles();
    const int allowed = m_hexManager->getNumProfilesAllowed();
    if (allowed < count) {
        showBox(window(), QMessageBox::NoIcon, QStringLiteral("Upload profiles status"),
                QStringLiteral("You currently have %1 profiles, but only %2 profiles can be exported to the "
                               "Brenmora. Please delete some profiles and try again")
                    .arg(count)
                    .arg(allowed));
        return;
    }
    startCheckedWrite(saveMode);
}

void UploadDownloadManager::startCheckedWrite(int mode)
{
    m_writeMode = mode;
    m_writeDialog = openTransfer(mode);
    // Success waits for the read-back; a failed run keeps the link for Save Data to be pressed again.
    connect(m_writeDialog, &CommunicationDialog::settingsWrite, this, [this](bool written) {
        if (!written)
            emit writeFailed();
    });
    connect(m_writeDialog, &CommunicationDialog::settingsRead, m_hexManager,
            &HEXGeneratorParser::HEXManager::compareBrenmoraAndVQ);
    connect(this, &UploadDownloadManager::continueWrite, m_writeDialog, &CommunicationDialog::write);
    m_writeDialog->start();
}

void UploadDownloadManager::verifyWrite(CommunicationDialog *dialog, int mode)
{
    if (!m_hexManager->chargerHoldsWrittenImage()) {
        m_unheldImage = m_hexManager->chargerProfileArea();
        emit writeFailed();
        dialog->showWriteNotHeld();
        return;
    }
    m_unheldImage.clear();
    dialog->showWriteHeld();
    if (mode == settingsMode) {
        emit unitSettingsWrite(true);
    } else {
        // Only profiles the charger holds lose their unsaved marks; the list is then rebuilt from the read-back.
        m_hexManager->clearUnsavedMarks();
        emit settingsWrite(true);
        importFSElements();
    }
    m_transfers.end(dialog);
}

void UploadDownloadManager::continueWithWrite(bool success)
{
    // The user may have closed the dialog before the charger was checked: nothing to write then.
    if (!m_writeDialog)
        return;
    // A read that left no image failed, whatever its exit code said; that is no other charger.
    if (!success && !QFileInfo::exists(GlobalConstants::READ_HEX_FILE_NAME)) {
        CommunicationDialog *dialog = m_writeDialog;
        m_writeDialog.clear();
        dialog->readFail();
        return;
    }
    // A charger left damaged by a write it did not take is still the one written: it may be written again.
    if (!success && !m_unheldImage.isEmpty() && m_hexManager->chargerProfileArea() == m_unheldImage)
        success = true;
    if (!success) {
        CommunicationDialog *dialog = m_writeDialog;
        dialog->showMismatch();
        m_writeDialog.clear();
        dropLink();
        m_transfers.end(dialog);
        return;
    }
    // The device settings' image was written before the dialog opened.
    if (m_writeMode == saveMode && !m_hexManager->writeProfilesToHEX(QString())) {
        showBox(window(), QMessageBox::Critical, uploadErrorTitle,
                QStringLiteral("An error occured while exporting profiles to HEX. Please try again."));
        return;
    }
    // The read-back after the write is compared with what was written.
    disconnect(m_writeDialog, &CommunicationDialog::settingsRead, m_hexManager,
               &HEXGeneratorParser::HEXManager::compareBrenmoraAndVQ);
    CommunicationDialog *dialog = m_writeDialog;
    const int mode = m_writeMode;
    connect(dialog, &CommunicationDialog::settingsRead, this, [this, dialog, mode] { verifyWrite(dialog, mode); });
    emit continueWrite();
    disconnect(this, &UploadDownloadManager::continueWrite, m_writeDialog, &CommunicationDialog::write);
    m_writeDialog.clear();
}

void UploadDownloadManager::saveUnitSettingsToBren(QList<ProfileSettings *> profileSettings)
{
    if (!m_hexManager->writeSettingsToHEX(profileSettings)) {
        showBox(window(), QMessageBox::Critical, uploadErrorTitle,
                QStringLiteral("An error occured while exporting settings to HEX. Please try again."));
        return;
    }
    // As Save Data does: a charger swapped since the last read is not written.
    startCheckedWrite(settingsMode);
}

void UploadDownloadManager::importFSElements()
{
    emit settingsRead(true);
    // An erased charger holds nothing to import, and the list must not go with it. Nor does
    // it hold an identity: a write may only carry the one read earlier in this run.
    if (m_hexManager->chargerProfileAreaBlank()) {
        emit profileMemoryBlank();
        if (m_hexManager->restoreChargerIdentity()) {
            LinkMessages::showNoProfilesHeld(window());
            emit chargerHoldsNoProfiles();
            return;
        }
        // Unknown, it is not written; a reset has the charger rebuild its default profiles.
        showImportFailure(window(), ImportProfiles::ImportCode::noPageCounter);
        forgetCharger();
        emit settingsRead(false);
        return;
    }
    const ImportProfiles::ImportCode code = m_hexManager->importFSElements();
    if (code == ImportProfiles::ImportCode::success) {
        emit chargerProfilesRead();
        return;
    }
    showImportFailure(window(), code);
    forgetCharger();
    emit settingsRead(false);
}

void UploadDownloadManager::forgetCharger()
{
    m_unheldImage.clear();
}

void UploadDownloadManager::dropLink()
{
    forgetCharger();
    emit settingsWrite(false);
}

void UploadDownloadManager::on_disconnectButtonPressed()
{
    forgetCharger();
    emit settingsRead(false);
    // Before the first connect there is no charger to reset.
    if (!m_portName.isEmpty())
        resetCharger();
}

void UploadDownloadManager::resetCharger()
{
    const ResetOutcome outcome = sendResetFrame(Platform::devicePath(m_portName));
    if (!outcome.opened) {
        showBox(window(), QMessageBox::Information, QStringLiteral("Failed Opening Serial Port"),
                portOpenErrorText(outcome.openError));
    } else if (!outcome.written) {
        showBox(window(), QMessageBox::Information, QStringLiteral("Failed Resetting Brenmora"),
                QStringLiteral("<strong>Write error:</strong><br/><br/>The reset could not be sent to the Brenmora. "
                               "Please turn the Brenmora off and on again to leave bootloader mode."));
    }
}

void UploadDownloadManager::firmwareMayHaveChanged()
{
    forgetCharger();
    m_hexManager->forgetChargerIdentity();
}

void UploadDownloadManager::onResetFromFirmware(QString newCOMPort)
{
    m_portName = Platform::portNameOf(newCOMPort);
    on_disconnectButtonPressed();
}

bool UploadDownloadManager::onResetFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    return flasherRunSucceeded(exitCode, exitStatus);
}

void UploadDownloadManager::onResetFailed(QProcess::ProcessError error)
{
    QTextStream(stdout) << "Error resetting: " << int(error) << '\n';
}

} // namespace UploadDownload
