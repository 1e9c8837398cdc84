#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace NewFirmwareChecker {

class UpdateCheckerDialog;

// The main window's entry for the two menu checks: each opens an update
// checker dialog over the manager's parent window.
class NewFirmwareCheckerManager : public QObject
{
    Q_OBJECT

public:
    explicit NewFirmwareCheckerManager(QObject *parent = nullptr);

    // Asked, over the dialog, before a firmware check fetches a newer bundle; false fetches nothing.
    void setDownloadCheck(std::function<bool(QWidget *parent)> mayDownload) { downloadCheck = std::move(mayDownload); }

signals:
    // A bundle was downloaded through a dialog; the bundle is to be reloaded.
    void newBundle();

public slots:
    void on_checkFirmwareButtonPressed();
    void onCheckForSoftwareUpdates();

private:
    UpdateCheckerDialog *openDialog();

    std::function<bool(QWidget *parent)> downloadCheck;
};

} // namespace NewFirmwareChecker
