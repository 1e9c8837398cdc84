#pragma once

#include "QextPortInfo.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class COMDeviceWatcher;
class Ui_ConnectDialog;

namespace UploadDownload {

class DownloadProfiles;

// Lets the user pick the charger's serial port, kept current as cables come
// and go, and connects by reading the charger's profile area.
class ConnectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ConnectDialog(QWidget *parent = nullptr);
    ~ConnectDialog() override;

    void addPort(const QextPortInfo &port);
    void removePort(const QextPortInfo &port);
    // Selects the row of that port name and connects; false if it is not listed.
    bool connectToPort(const QString &portName);

signals:
    void settingsRead();
    void COMPortChosen(QString com);
    void settingsWrite(bool written);

public slots:
    void on_okButtonPressed();
    void connectSuccess();
    void connectFail();
    void onDevicesConnected(QList<QextPortInfo> added);
    void onDevicesDisconnected(QList<QextPortInfo> removed);

private:
    void fillWithPresentPorts();
    // "No COM Port available!" and the button as the port list stands.
    void followPortList();

    Ui_ConnectDialog *ui;
    COMDeviceWatcher *watcher;
    QPointer<DownloadProfiles> m_read;
};

} // namespace UploadDownload
