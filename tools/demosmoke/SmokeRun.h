#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class ConnectAsUser;
class DisconnectAndHoldButtons;
class FlashAsUser;
class MainWindow;
class UpdateCheckAsUser;

namespace DialogSeam {
class ScopedAnswerer;
}

// The demo's smoke check, step by step on the event loop: connect to the demo
// charger and hold the list and the settings pane against its profiles; then
// disconnect, hold the charger's buttons as the demo tells its user, connect
// and check the profiles again, check for new firmware on the demo's update
// server and flash the downloaded bundle's firmware, which the charger must
// then report as its version. For a screenshot it stops after the first check and grabs
// the window with a profile shown. Ends the event loop with 0 when all held,
// 1 otherwise; every box or dialog that no step asked for is reported as a
// failure, and so is a step that never ends.
class SmokeRun : public QObject
{
    Q_OBJECT

public:
    // `demoScript` is scripts/demo, whose --hold-buttons the run uses; with a
    // screenshot file the run only connects and grabs the window.
    SmokeRun(MainWindow *window, DialogSeam::ScopedAnswerer *answerer, const QString &demoScript,
             const QString &screenshotFile);

    void start();

private:
    void connectToCharger();
    void connected(const QString &problem);
    void buttonsHeld(const QString &problem);
    void updateChecked(const QString &outcome, const QString &problem);
    void firmwareFlashed(const QString &reported, const QString &problem);
    bool checkShownProfiles();
    void takeScreenshot();
    void timedOut();
    void finish(const QStringList &problems);
    QStringList boxesAndDialogs() const;

    MainWindow *window;
    DialogSeam::ScopedAnswerer *answerer;
    QString screenshotFile;
    ConnectAsUser *connection;
    DisconnectAndHoldButtons *reconnection;
    UpdateCheckAsUser *updateCheck;
    FlashAsUser *firmwareFlash;
    int connections = 0;
    QStringList expectedDialogs;
    QStringList expectedBoxes;
    QStringList expectedFileDialogs;
    QString stage;
    QTimer watchdog;
    bool finished = false;
};
