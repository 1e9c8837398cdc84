/*
 * Offers the present serial ports in a dropdown and connects by starting a DownloadProfiles run on
 * the chosen one. The device watcher keeps the list current, and followPortList() has to run after
 * a change to the list or to m_read, because the button state and the "no port" message derive
 * from both. A successful read emits settingsRead() and closes the dialog; a failed one emits
 * settingsWrite(false) and leaves the dialog open for another try unless the user cancels.
 */
#include "ConnectDialog.h"

#include "COMDeviceWatcher.h"
#include "DownloadProfiles.h"
#include "LinkDialogForms.h"
#include "LinkMessages.h"
#include "Platform.h"
#include "QextSerialEnumerator.h"

namespace UploadDownload {

ConnectDialog::ConnectDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_ConnectDialog)
    , watcher(new COMDeviceWatcher)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    setWindowTitle(QStringLiteral("Connect"));
    ui->dialogTitleLabel->setText(QStringLiteral("Connect to Brenmora"));
    ui->okButton->setText(QStringLiteral("Connect"));
    ui->okButton->setFocusPolicy(Qt::NoFocus);
    connect(ui->okButton, &QPushButton::clicked, this, &ConnectDialog::on_okButtonPressed);

    fillWithPresentPorts();
    followPortList();
    // Inserting above the current row moves the selection down with its item. With COM3 then COM5
    // enumerated, the list reads COM5, COM3 and COM3 is still selected, until this selects COM5.
    ui->comPortsDropdown->setCurrentIndex(0);

    connect(watcher, &COMDeviceWatcher::devicesAdded, this, &ConnectDialog::onDevicesConnected);
    connect(watcher, &COMDeviceWatcher::devicesRemoved, this, &ConnectDialog::onDevicesDisconnected);
    watcher->start();

    ui->statusLabel->setText(QStringLiteral("Stopped"));
    ui->progressBar->setValue(0);
}

ConnectDialog::~ConnectDialog()
{
    // A read nobody waits for any more would only keep the port busy.
    if (m_read)
        m_read->stop();
    // Created without a parent, so nothing else deletes it.
    delete watcher;
    delete ui;
}

void ConnectDialog::fillWithPresentPorts()
{
    // Each port goes on top, so the port enumerated last is listed first.
    for (const QextPortInfo &port : QextSerialEnumerator::getPorts())
        ui->comPortsDropdown->insertItem(0, port.portName);
}

void ConnectDialog::followPortList()
{
    // Compared with the label's text below, so that only this message is cleared when a port
    // appears and any other text stays.
    const QString noPort = QStringLiteral("No COM Port available!");
    const bool anyPort = ui->comPortsDropdown->count() > 0;
    if (!anyPort)
        ui->errorMessage->setText(noPort);
    else if (ui->errorMessage->text() == noPort)
        ui->errorMessage->clear();
    // While a read runs the button stays off: a second run would only find the port busy.
    ui->okButton->setEnabled(anyPort && !m_read);
}

void ConnectDialog::on_okButtonPressed()
{
    ui->okButton->setEnabled(false);
    ui->statusLabel->setText(QStringLiteral("Working..."));
    ui->progressBar->setRange(0, 0);

    const QString portName = ui->comPortsDropdown->currentText();
    // Emitted before the run starts, so listeners know the port by the time the outcome arrives.
    emit COMPortChosen(portName);

    // With a parent widget the run belongs to that widget and can outlive this dialog, which is
    // why the destructor stops it explicitly.
    QObject *runParent = parentWidget() ? static_cast<QObject *>(parentWidget()) : this;
    m_read = new DownloadProfiles(Platform::devicePath(portName), runParent);
    connect(m_read, &DownloadProfiles::finished, this, &ConnectDialog::connectSuccess);
    connect(m_read, &DownloadProfiles::errorDownloading, this, &ConnectDialog::connectFail);
    m_read->start();
}

void ConnectDialog::connectSuccess()
{
    m_read.clear();
    ui->statusLabel->setText(QStringLiteral("Connected!"));
    ui->progressBar->setRange(0, 100);
    ui->progressBar->setValue(100);
    // The import runs inside this emission, so its boxes open over the dialog.
    emit settingsRead();
    close();
}

void ConnectDialog::connectFail()
{
    const FlasherStop stopped = m_read ? m_read->stopped() : FlasherStop::none;
    // Must precede followPortList(): the run frees itself only later through deleteLater(), and
    // while m_read is set the button would stay disabled and "Try Again" could not be pressed.
    m_read.clear();
    emit settingsWrite(false);
    ui->statusLabel->setText(QStringLiteral("Failed!"));
    ui->progressBar->setRange(0, 100);
    ui->progressBar->setValue(0);
    ui->okButton->setText(QStringLiteral("Try Again"));
    followPortList();

    const int answer = LinkMessages::showRunFailed(parentWidget(), QMessageBox::Cancel | QMessageBox::Ok, stopped,
                                                   LinkMessages::ProfileArea::untouched);
    // Any other answer keeps the dialog, with its port list and the "Try Again" button.
    if (answer == QMessageBox::Cancel)
        close();
}

void ConnectDialog::addPort(const QextPortInfo &port)
{
    if (ui->comPortsDropdown->findText(port.portName, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    // The list is rebuilt from a fresh enumeration instead of inserting this one name, which keeps
    // the order of fillWithPresentPorts(). When several ports arrive together, the first rebuild
    // usually lists them all and the remaining calls return above.
    ui->comPortsDropdown->clear();
    fillWithPresentPorts();
}

void ConnectDialog::removePort(const QextPortInfo &port)
{
    // The match is on the whole name, so removing COM1 leaves COM10 alone; a port that is not
    // listed is ignored.
    const int row = ui->comPortsDropdown->findText(port.portName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0)
        ui->comPortsDropdown->removeItem(row);
}

bool ConnectDialog::connectToPort(const QString &portName)
{
    const int row = ui->comPortsDropdown->findText(portName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row < 0)
        return false;
    // The row has to be selected first, because on_okButtonPressed() takes the port from the
    // current text. The true returned below means that the read was started, not that it
    // succeeded.
    ui->comPortsDropdown->setCurrentIndex(row);
    on_okButtonPressed();
    return true;
}

void ConnectDialog::onDevicesConnected(QList<QextPortInfo> added)
{
    for (const QextPortInfo &port : qAsConst(added))
        addPort(port);
    followPortList();
    ui->comPortsDropdown->setCurrentIndex(0);
}

void ConnectDialog::onDevicesDisconnected(QList<QextPortInfo> removed)
{
    for (const QextPortInfo &port : qAsConst(removed))
        removePort(port);
    followPortList();
}

} // namespace UploadDownload
