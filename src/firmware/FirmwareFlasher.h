#pragma once

#include "FirmwareFlashLog.h"
#include "FlashProgressDisplay.h"
#include "FlasherOutputFollower.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <memory>

class BrenmoraBundle;
class QWidget;
class Ui_BrenmoraFirmwareToolWindow;

namespace FirmwareTool {

// One firmware flash at a time: unpacks the chosen bundle, puts the chosen
// device description in place, runs the flasher on the bundle's firmware
// image and follows its output through erase, load, upload and verify on the
// window's form, with a log under "logs", a watchdog for a run that stops
// making progress and a deadline (FlasherDeadlines) for one that never ends.
class FirmwareFlasher : public QObject
{
    Q_OBJECT

public:
    static constexpr int WATCHDOG_TICK_MS = 5000;
    static constexpr int STALL_LIMIT_MS = 3000;
    // Far more than any real run prints, verbose as it may be (the stand-in's
    // some KB); only a flasher that never ends reaches it, and is stopped. The
    // output is followed and logged in bounded memory, whatever its length.
    static constexpr qint64 MOST_OUTPUT_BYTES = qint64(64) << 20;

    FirmwareFlasher(QWidget *parentWindow, Ui_BrenmoraFirmwareToolWindow *form);
    ~FirmwareFlasher() override;

    // "NOPATH" stands for no file.
    void setFilePath(const QString &path);
    QString filePath() const { return m_filePath; }
    // The port name as listed; the flasher gets its device path.
    void setComPort(const QString &portName);
    void setDeleteProfiles(bool overwrite) { m_overwriteProfiles = overwrite; }
    // How often the watchdog looks, and how long a run may go without a new
    // stage or percentage.
    void setWatchdog(int tickMs, int stallLimitMs);

    // Starts a run; the window has disabled its buttons, and every end of the
    // run enables them again.
    void flash();
    // Ends a run under way without a box, as when the window closes; its log is written.
    void abandonRun();

    bool isRunning() const { return m_process != nullptr; }
    // Whether the last run ended with the firmware verified.
    bool lastFlashSucceeded() const { return m_lastFlashSucceeded; }
    // The last run's log, relative to the working directory; empty without one.
    QString logPath() const { return m_log.path(); }

signals:
    // A run begins; flashEnded() follows unless the window is closed first.
    void flashStarted();
    void flashed();
    // Asks for the reset frame on the device path just flashed.
    void resetBrenmoraSignalFF(QString devicePath);
    // Every run ends with this, after its box is closed.
    void flashEnded(bool succeeded);

public slots:
    void readStream();
    void checkAppFrozen();

private:
    // Unpacks and installs the device description; false (after saying why) when that failed.
    bool unpackBundle();
    void startFlasherProcess();
    void followOutput(const QByteArray &chunk);
    void onFlasherFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onFlasherError(QProcess::ProcessError error);
    void succeed();
    void failWithFault(FlasherFault fault);
    void failWithReason(const QString &reason);
    void passDeadline();
    void stopFlasherProcess();
    void endRun(bool succeeded);
    void noteActivity() { m_sinceActivity.restart(); }

    QString m_filePath;
    std::unique_ptr<BrenmoraBundle> m_bundle;
    QString m_port;
    bool m_overwriteProfiles = false;
    QProcess *m_process = nullptr;
    QWidget *m_parentWindow;
    Ui_BrenmoraFirmwareToolWindow *m_form;
    FlashProgressDisplay m_display;
    FlasherOutputFollower m_follower;
    FirmwareFlashLog m_log;
    QTimer m_watchdog;
    QTimer m_deadline;
    QElapsedTimer m_sinceStart;
    int m_stallLimitMs = STALL_LIMIT_MS;
    QElapsedTimer m_sinceActivity;
    bool m_lastFlashSucceeded = false;
    qint64 m_outputBytes = 0;
};

} // namespace FirmwareTool
