#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class MainWindow;

namespace DialogSeam {
class ScopedAnswerer;
}
namespace FirmwareTool {
class BrenmoraFirmwareToolWindow;
}

// Flashes a bundle's firmware as a user does: File > Update Brenmora Firmware..., the
// bundle chosen in the file dialog, the charger's port, Flash; then asks the
// simulated charger (its state folder, BRENMORA_SIM_STATE) which firmware
// version it reports, which must be the bundle's.
class FlashAsUser : public QObject
{
    Q_OBJECT

public:
    FlashAsUser(MainWindow *window, DialogSeam::ScopedAnswerer *answerer, const QString &portName);

    // The bundle file in the data folder, as the file dialog gets it.
    void start(const QString &bundleFile);
    // The caption of the file dialog the run answers.
    static QString fileDialogCaption();

signals:
    // The version the charger reports, and empty or what went wrong.
    void finished(const QString &reported, const QString &problem);

private:
    void flashEnded(bool succeeded);

    MainWindow *window;
    DialogSeam::ScopedAnswerer *answerer;
    QString portName;
    QString bundleVersion;
    QPointer<FirmwareTool::BrenmoraFirmwareToolWindow> tool;
};
