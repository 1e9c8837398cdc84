#pragma once

#include "QextPortInfo.h"

#include <QDir>
#include <QList>
#include <QMainWindow>
#include <QString>

#include <memory>

class COMDeviceWatcher;

namespace Ui {
class BrenmoraFirmwareToolWindow;
}

namespace FirmwareTool {

class FirmwareFlasher;

// The window in which the user flashes new charger firmware: a bundle file,
// the port of the programming cable and whether the stored profiles are to be
// overwritten, then "Update Firmware". It shows itself when made and deletes
// itself when closed.
class BrenmoraFirmwareToolWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit BrenmoraFirmwareToolWindow(QWidget *parent = nullptr);
    ~BrenmoraFirmwareToolWindow() override;

    FirmwareFlasher *flasher() const { return m_flasher; }
    // Whether the last flash in this window ended with the firmware verified.
    bool lastFlashSucceeded() const;

signals:
    void flashed();
    // "Close" or "Exit" was chosen.
    void closing();
    void resetBrenmoraSignalFT(QString devicePath);
    // The window closed, in whatever way; it is deleted right after.
    void closed();

public slots:
    void exitProgram();
    void helpProgram();
    void on_deleteProfilesCB_toggled(bool checked);
    void on_submitButton_clicked();
    void on_selectFileButton_clicked();
    void on_fileInputBox_textEdited(const QString &text);
    void onDevicesConnected(const QList<QextPortInfo> &ports);
    void onDevicesDisconnected(const QList<QextPortInfo> &ports);
    void resetBrenmoraSlotFT(const QString &devicePath);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void listPresentPorts();
    void addPort(const QString &portName);
    void removePort(const QString &portName);
    void showFileSelected(const QString &path);

    std::unique_ptr<Ui::BrenmoraFirmwareToolWindow> m_form;
    QDir m_lastFolder;
    FirmwareFlasher *m_flasher = nullptr;
    std::unique_ptr<COMDeviceWatcher> m_portWatcher;
};

} // namespace FirmwareTool
