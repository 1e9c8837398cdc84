#pragma once

#include <QObject>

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

signals:
    // A bundle was downloaded through a dialog; the bundle is to be reloaded.
    void newBundle();

public slots:
    void on_checkFirmwareButtonPressed();
    void onCheckForSoftwareUpdates();

private:
    UpdateCheckerDialog *openDialog();
};

} // namespace NewFirmwareChecker
