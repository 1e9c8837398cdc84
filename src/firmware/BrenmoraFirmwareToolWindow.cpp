/*
 * Collects a bundle path, a port and the profile option from the form and hands them to the
 * flasher, which does the run. The path and the option reach the flasher as they change, while the
 * port is read from the dropdown only on submit. A port watcher keeps the dropdown in step with
 * devices that come and go. The flasher's signals are passed on to whoever listens to the window,
 * and an accepted close abandons the run before closed() is emitted.
 */
#include "BrenmoraFirmwareToolWindow.h"

#include "COMDeviceWatcher.h"
#include "DialogSeam.h"
#include "FirmwareFlasher.h"
#include "FirmwareMessageDialogs.h"
#include "FirmwareToolWindowForm.h"
#include "LegacyDeviceFile.h"
#include "QextSerialEnumerator.h"

#include <QCloseEvent>
#include <QFileInfo>

namespace FirmwareTool {
namespace {

// A flasher path equal to this counts as no file chosen.
const QString NO_PATH = QStringLiteral("NOPATH");
const QString BUNDLE_EXTENSION = QStringLiteral(".brenmora");

// Only the end of the file name counts, and its case matters: "fw.brenmora" passes, "fw.BRENMORA"
// and "fw.brenmora.zip" do not.
bool namesBundle(const QString &path)
{
    return QFileInfo(path).fileName().endsWith(BUNDLE_EXTENSION);
}

} // namespace

BrenmoraFirmwareToolWindow::BrenmoraFirmwareToolWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_form(std::make_unique<Ui::BrenmoraFirmwareToolWindow>())
    , m_lastFolder(QStringLiteral("./"))
{
    m_form->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Brenmora Firmware Tool"));
    setWindowModality(Qt::ApplicationModal);

    connect(m_form->actionLoad_File, &QAction::triggered, this,
            &BrenmoraFirmwareToolWindow::on_selectFileButton_clicked);
    connect(m_form->actionExit, &QAction::triggered, this, &BrenmoraFirmwareToolWindow::exitProgram);
    connect(m_form->closeButton, &QPushButton::clicked, this, &BrenmoraFirmwareToolWindow::exitProgram);
    connect(m_form->actionHelp, &QAction::triggered, this, &BrenmoraFirmwareToolWindow::helpProgram);

    listPresentPorts();
    // Rows inserted above the current one push it down, so without this the first port enumerated
    // would stay chosen instead of the top row.
    m_form->comPortsDropdown->setCurrentIndex(0);
    m_portWatcher = std::make_unique<COMDeviceWatcher>();
    connect(m_portWatcher.get(), &COMDeviceWatcher::devicesAdded, this,
            &BrenmoraFirmwareToolWindow::onDevicesConnected);
    connect(m_portWatcher.get(), &COMDeviceWatcher::devicesRemoved, this,
            &BrenmoraFirmwareToolWindow::onDevicesDisconnected);
    m_portWatcher->start();

    // The flasher is a child, deleted by the base class after the m_form member is gone, so its
    // destructor must not touch the form.
    m_flasher = new FirmwareFlasher(this, m_form.get());
    connect(m_flasher, &FirmwareFlasher::flashed, this, &BrenmoraFirmwareToolWindow::flashed);
    connect(m_flasher, &FirmwareFlasher::resetBrenmoraSignalFF, this,
            &BrenmoraFirmwareToolWindow::resetBrenmoraSlotFT);
    show();
}

// Defaulted here because the unique_ptr members need the complete form and watcher types to delete
// them.
BrenmoraFirmwareToolWindow::~BrenmoraFirmwareToolWindow() = default;

bool BrenmoraFirmwareToolWindow::lastFlashSucceeded() const
{
    return m_flasher->lastFlashSucceeded();
}

void BrenmoraFirmwareToolWindow::exitProgram()
{
    // A failed restore is only logged; the window closes all the same.
    if (!LegacyDeviceFile::restore())
        qWarning("The legacy device description could not be restored; \"device.txt\" was kept.");
    // Emitted here alone: closing by the title bar goes straight to closeEvent().
    emit closing();
    close();
}

void BrenmoraFirmwareToolWindow::closeEvent(QCloseEvent *event)
{
    // The base class settles the event first, so a refused close leaves the run going.
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The "-f" start ends the process once told, before this window is destroyed.
    m_flasher->abandonRun();
    emit closed();
}

void BrenmoraFirmwareToolWindow::helpProgram()
{
    FirmwareMessageDialogs::showBasicUsage(this);
}

void BrenmoraFirmwareToolWindow::on_deleteProfilesCB_toggled(bool checked)
{
    m_flasher->setDeleteProfiles(checked);
}

void BrenmoraFirmwareToolWindow::on_submitButton_clicked()
{
    // The three checks come before the buttons are locked, so a refused submit leaves the form
    // usable.
    if (m_flasher->filePath() == NO_PATH)
        return FirmwareMessageDialogs::showNoFile(this);
    if (!namesBundle(m_flasher->filePath()))
        return FirmwareMessageDialogs::showWrongFile(this);
    if (m_form->comPortsDropdown->count() == 0)
        return FirmwareMessageDialogs::showNoPort(this);
    // Only these two buttons are locked here; the Exit action still leads to exitProgram(), and
    // closeEvent() then abandons the run.
    m_form->submitButton->setEnabled(false);
    m_form->closeButton->setEnabled(false);
    m_flasher->setComPort(m_form->comPortsDropdown->currentText());
    m_flasher->flash();
}

void BrenmoraFirmwareToolWindow::on_selectFileButton_clicked()
{
    const QString path = DialogSeam::getOpenFileName(
        this, QStringLiteral("Select Brenmora Firmware File"), m_lastFolder.absolutePath(),
        QStringLiteral("Brenmora Firmware Files (*.brenmora);;All Files (*.*)"));
    // An empty path means the dialog was cancelled; the earlier choice stays.
    if (path.isEmpty())
        return;
    m_lastFolder = QFileInfo(path).dir();
    m_flasher->setFilePath(path);
    // setText() does not emit textEdited, so the label has to be updated here as well.
    m_form->fileInputBox->setText(m_flasher->filePath());
    showFileSelected(path);
}

void BrenmoraFirmwareToolWindow::on_fileInputBox_textEdited(const QString &text)
{
    // Each edit is passed on unchecked, half-typed paths too; the extension is tested on submit.
    m_flasher->setFilePath(text);
    showFileSelected(text);
}

void BrenmoraFirmwareToolWindow::showFileSelected(const QString &path)
{
    m_form->fileSelectedLabel->setText(QStringLiteral("File Selected : ") + QFileInfo(path).fileName());
}

void BrenmoraFirmwareToolWindow::listPresentPorts()
{
    // The last port enumerated stands first.
    for (const QextPortInfo &port : QextSerialEnumerator::getPorts())
        m_form->comPortsDropdown->insertItem(0, port.portName);
}

void BrenmoraFirmwareToolWindow::onDevicesConnected(const QList<QextPortInfo> &ports)
{
    for (const QextPortInfo &port : ports)
        addPort(port.portName);
}

void BrenmoraFirmwareToolWindow::onDevicesDisconnected(const QList<QextPortInfo> &ports)
{
    for (const QextPortInfo &port : ports)
        removePort(port.portName);
}

void BrenmoraFirmwareToolWindow::addPort(const QString &portName)
{
    QComboBox *ports = m_form->comPortsDropdown;
    // A port already listed causes no rebuild, so a repeated notice leaves the user's choice
    // alone.
    if (ports->findText(portName, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    // With COM3 listed and COM5 enumerated after it, this is 1 and the rebuilt rows are COM5,
    // COM3: row 0 matches and COM5 is chosen. Enumerated first, COM5 lands in row 1, outside the
    // loop, but is already current as the first port inserted.
    const int rowsBefore = ports->count();
    ports->clear();
    listPresentPorts();
    // The new port is chosen when it stands among the rows there were before;
    // otherwise the rebuild's own choice, its first port, stays.
    for (int row = 0; row < rowsBefore && row < ports->count(); ++row) {
        if (ports->itemText(row) == portName) {
            ports->setCurrentIndex(row);
            return;
        }
    }
}

void BrenmoraFirmwareToolWindow::removePort(const QString &portName)
{
    const int row = m_form->comPortsDropdown->findText(portName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0)
        m_form->comPortsDropdown->removeItem(row);
}

void BrenmoraFirmwareToolWindow::resetBrenmoraSlotFT(const QString &devicePath)
{
    emit resetBrenmoraSignalFT(devicePath);
}

} // namespace FirmwareTool
