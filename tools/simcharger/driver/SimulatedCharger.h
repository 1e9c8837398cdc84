#pragma once

#include "ChargerState.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Drives a simulated charger for tests and the demo: a data folder with the
// flasher stand-in installed as "vrel.exe" and a device description, a state
// folder, a call log and a port announcement file, all in a temporary folder,
// and the environment variables that point the stand-in and the suite at them.
// One instance at a time per process: it owns those environment variables.
class SimulatedCharger
{
public:
    explicit SimulatedCharger(const QString &portName = QStringLiteral("COM7"));
    ~SimulatedCharger();

    SimulatedCharger(const SimulatedCharger &) = delete;
    SimulatedCharger &operator=(const SimulatedCharger &) = delete;

    bool isValid() const { return m_valid; }
    QString dataDir() const;
    QString stateDir() const;
    QString callLogPath() const;
    QString portName() const { return m_portName; }
    // The Windows form that the suite hands the flasher ("\\.\" + name).
    QString devicePath() const;
    // The pseudo-terminal while attached, else empty.
    QString portPath() const { return m_portPath; }

    // Plugs the charger in: its port appears in the port list (waits up to 5 s).
    bool attach();
    // Unplugs it: the port disappears.
    void detach();

    void queueFault(const QString &fault);
    // A fault for the next reply of the attached bootloader (see the README).
    void queueBootloaderFault(const QString &fault);
    ChargerState state() const;
    // A run holds still at a `pause` fault; resumeRun() lets it go on.
    bool runPaused() const;
    void resumeRun() const;
    QList<QJsonObject> calls() const;

    // The default profiles its firmware writes into a blank profile memory as it starts.
    bool giveDefaultProfiles(const QString &hexFile) const;
    // The user holds its buttons ("--hold-buttons"): bootloader mode again, as after a start.
    bool holdButtons() const;

    // A device description whose record erases [startWord, endWord) on a firmware run.
    bool writeDeviceFile(unsigned int startWord, unsigned int endWord) const;

    // Copies the stand-in into `dataDir` as "vrel.exe" with its run bit.
    static bool installFlasher(const QString &dataDir);
    static QString flasherBinary();

private:
    QTemporaryDir m_root;
    QString m_portName;
    QString m_portPath;
    QProcess m_attachment;
    bool m_valid = false;
};
