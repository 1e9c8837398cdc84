#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class ConnectAsUser;
class MainWindow;

namespace DialogSeam {
class ScopedAnswerer;
}

// The demo's smoke check, step by step on the event loop: connect to the demo
// charger, then hold the list and the settings pane against its profiles, and
// optionally grab the window with a profile shown. Ends the event loop with 0
// when all held, 1 otherwise; every box or further dialog that came up is
// reported as a failure, and so is a step that never ends.
class SmokeRun : public QObject
{
    Q_OBJECT

public:
    SmokeRun(MainWindow *window, DialogSeam::ScopedAnswerer *answerer, const QString &screenshotFile);

    void start();

private:
    void connected(const QString &problem);
    void checkShownProfiles();
    bool grabWindow();
    void timedOut();
    void finish(const QStringList &problems);
    QStringList boxesAndDialogs() const;

    MainWindow *window;
    DialogSeam::ScopedAnswerer *answerer;
    QString screenshotFile;
    ConnectAsUser *connection;
    QString stage;
    QTimer watchdog;
    bool finished = false;
};
