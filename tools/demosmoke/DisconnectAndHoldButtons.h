#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

class MainWindow;

// Disconnects as a user does (Disconnect in the tool bar), waits until the
// simulated charger took the reset and left bootloader mode, as a real one
// does, then holds its buttons the way the demo tells its user to:
// "scripts/demo --hold-buttons".
class DisconnectAndHoldButtons : public QObject
{
    Q_OBJECT

public:
    DisconnectAndHoldButtons(MainWindow *window, const QString &demoScript);

    void start();

signals:
    // Empty once the charger is back in bootloader mode, else what went wrong.
    void finished(const QString &problem);

private:
    bool disconnectedAndReset() const;
    void holdButtons();
    void buttonsHeld(int exitCode, QProcess::ExitStatus status);

    MainWindow *window;
    QString demoScript;
    QProcess command;
};
