#pragma once

#include "Console.h"

#include <QJsonValue>
#include <QSerialPort>
#include <QStringList>

// One call of the flasher: checks what a real flasher checks (device
// description, port, a charger answering in bootloader mode), applies the
// queued fault, runs the command and logs the call.
class FlasherSession
{
public:
    explicit FlasherSession(const QStringList &arguments);

    int run();

private:
    int runOnCharger();
    bool openPort(const QString &devicePath);
    bool chargerAnswers() const;
    // Marks the run paused and holds still until the mark is gone; false past the hang limit.
    bool holdWhilePaused();
    int finish(int exitCode);
    void logCall(const QJsonValue &exit);

    QStringList m_arguments;
    QString m_stateFolder;
    Console m_console;
    QString m_portPath;
    QSerialPort m_port;
};
