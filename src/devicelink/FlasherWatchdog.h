#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <chrono>

namespace UploadDownload {

// How long a profile-area run may go without writing to the flasher log and
// without ending before it is stopped; 60 s unless changed (tests shorten it).
std::chrono::milliseconds flasherTimeout();
void setFlasherTimeout(std::chrono::milliseconds timeout);

// Ends a flasher that hangs: once per time-out it looks whether the flasher
// log grew, and kills the process when it did not. The killed process then
// ends as a crash, which its run reports as a failure like any other.
class FlasherWatchdog : public QObject
{
    Q_OBJECT

public:
    explicit FlasherWatchdog(QObject *parent);

    void watch(QProcess *process);
    // True once it had to end a run.
    bool expired() const { return m_expired; }

private:
    void check();

    QPointer<QProcess> m_process;
    QTimer m_timer;
    qint64 m_logSize = -1;
    bool m_expired = false;
};

} // namespace UploadDownload
