/*
 * Shows the progress of one transfer and drives it as a chain of signals: start() launches the
 * first run for the mode, the end of that run arrives in a success or fail slot, and a successful
 * write launches its read-back itself. After a read in modes 1 and 3 the chain rests at
 * settingsRead() until the caller calls write(), and after the read-back until it calls
 * showWriteHeld() or showWriteNotHeld(). setPort() must come before start(), because a run takes
 * m_port when it is created. m_written tells a failed first read from a failed read-back.
 */
#include "CommunicationDialog.h"

#include "DialogSeam.h"
#include "DownloadProfiles.h"
#include "LinkDialogForms.h"
#include "LinkMessages.h"
#include "UploadProfiles.h"

#include <QStyle>

namespace UploadDownload {

namespace {

enum Mode { readMode = 0, settingsMode = 1, writeMode = 2, saveMode = 3 };

QString titleOf(int mode)
{
    switch (mode) {
    case readMode:
        return QStringLiteral("Reading from Brenmora");
    case settingsMode:
        return QStringLiteral("Writing Settings");
    case writeMode:
        return QStringLiteral("Writing");
    case saveMode:
        return QStringLiteral("Writing to Brenmora");
    default:
        return QString();
    }
}

} // namespace

CommunicationDialog::CommunicationDialog(QWidget *parent, int mode)
    : QDialog(parent)
    , ui(new Ui_CommunicationDialog)
    , m_mode(mode)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Progress"));
    if (mode >= readMode && mode <= saveMode) {
        ui->title->setText(titleOf(mode));
        // A plain read closes the dialog by itself on success and on failure, so it needs no Ok
        // button.
        ui->okButton->setVisible(mode != readMode);
        // With minimum and maximum both 0, QProgressBar shows a busy indicator instead of a
        // percentage; showFailed() and showSucceeded() end that by restoring 100.
        ui->bar->setMaximum(0);
        ui->status->setText(QStringLiteral("Working..."));
    }
    DialogSeam::show(*this);
}

CommunicationDialog::~CommunicationDialog()
{
    delete ui;
}

void CommunicationDialog::setPort(const QString &port)
{
    m_port = port;
}

bool CommunicationDialog::start()
{
    switch (m_mode) {
    case readMode:
    case settingsMode:
    case saveMode:
        read();
        break;
    case writeMode:
        write();
        break;
    // A mode outside 0 to 3, such as 4, starts no run, so no outcome signal will follow.
    default:
        return false;
    }
    // Ok stays off until showSucceeded() or showMismatch() turns it on; the other failures close
    // the dialog instead.
    ui->okButton->setEnabled(false);
    return true;
}

void CommunicationDialog::read()
{
    m_read = new DownloadProfiles(m_port, this);
    // Connected before start(), so that even a run that fails at once is heard.
    connect(m_read, &DownloadProfiles::finished, this, &CommunicationDialog::readSuccess);
    connect(m_read, &DownloadProfiles::errorDownloading, this, &CommunicationDialog::readFail);
    m_read->start();
}

void CommunicationDialog::write()
{
    ui->errorMessage->clear();
    m_write = new UploadProfiles(m_port, this);
    connect(m_write, &UploadProfiles::finished, this, &CommunicationDialog::writeSuccess);
    connect(m_write, &UploadProfiles::errorUploading, this, &CommunicationDialog::writeFail);
    m_write->start();
}

void CommunicationDialog::readSuccess()
{
    m_read.clear();
    // WA_DeleteOnClose deletes through deleteLater(), so the dialog is still alive for the signal
    // emitted after close().
    if (m_mode == readMode)
        close();
    // A read-back shows its outcome once the caller compared it with what was written.
    emit settingsRead();
}

void CommunicationDialog::writeSuccess()
{
    m_write.clear();
    // From here on a failed read is a failed read-back, and readFail() warns that the profile
    // memory may be erased.
    m_written = true;
    // Removes the note reject() puts here when the user tries to leave during the write.
    ui->errorMessage->clear();
    ui->bar->setMaximum(0);
    ui->status->setText(QStringLiteral("Working..."));
    read();
    emit settingsWrite(true);
}

void CommunicationDialog::readFail()
{
    // The reason must be fetched before the pointer is cleared on the next line; a run that is
    // already gone counts as not stopped.
    const FlasherStop stopped = m_read ? m_read->stopped() : FlasherStop::none;
    m_read.clear();
    showFailed();
    emit settingsWrite(false);
    // A read-back that failed leaves the write unconfirmed.
    LinkMessages::showRunFailed(this, QMessageBox::Ok, stopped,
                                m_written ? LinkMessages::ProfileArea::mayBeErased
                                          : LinkMessages::ProfileArea::untouched);
    close();
}

void CommunicationDialog::writeFail()
{
    const FlasherStop stopped = m_write ? m_write->stopped() : FlasherStop::none;
    // Cleared before close(), which passes through reject(): a write still held here and running
    // would keep the window open.
    m_write.clear();
    ui->errorMessage->clear();
    showFailed();
    emit settingsWrite(false);
    LinkMessages::showRunFailed(this, QMessageBox::Ok, stopped, LinkMessages::ProfileArea::mayBeErased);
    close();
}

void CommunicationDialog::showMismatch()
{
    // Unlike the other failures this one is told inside the dialog, which therefore stays open,
    // and Ok is enabled at the end so that the user can leave.
    showFailed();
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QPixmap warning = style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size);
    ui->errorIcon->setPixmap(warning);
    ui->errorIcon->resize(warning.width(), warning.height() + 10);
    ui->errorIcon->adjustSize();
    ui->errorMessage->setText(QStringLiteral("This Brenmora doesn't match either the hardware version or the barcode "
                                             "of the Brenmora previously connected!"));
    ui->okButton->setEnabled(true);
}

void CommunicationDialog::showWriteHeld()
{
    showSucceeded();
}

void CommunicationDialog::showWriteNotHeld()
{
    showFailed();
    LinkMessages::showWriteNotHeld(this);
    close();
}

void CommunicationDialog::reject()
{
    // Ending the flasher now could leave the profile memory erased: the run finishes first
    // (it has a deadline), and then the dialog can always be left.
    if (m_write && m_write->isRunning()) {
        ui->errorMessage->setText(LinkMessages::waitForWriteNote());
        return;
    }
    QDialog::reject();
}

void CommunicationDialog::showFailed()
{
    ui->bar->setMaximum(100);
    ui->bar->setValue(0);
    ui->status->setText(QStringLiteral("Failed!"));
}

void CommunicationDialog::showSucceeded()
{
    ui->bar->setMaximum(100);
    ui->bar->setValue(100);
    ui->status->setText(QStringLiteral("Success!"));
    ui->okButton->setEnabled(true);
}

} // namespace UploadDownload
