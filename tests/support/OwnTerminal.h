#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <termios.h>
#include <thread>

// A pseudo-terminal of the test's own, announced as a port under the given
// name: what the program writes to it arrives at the master end, and the
// master end also sees the line settings the program gave the port.
class OwnTerminal
{
public:
    explicit OwnTerminal(const QString &portName);
    ~OwnTerminal();
    OwnTerminal(const OwnTerminal &) = delete;
    OwnTerminal &operator=(const OwnTerminal &) = delete;

    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }

    // Holds back what the program writes until release(), so its port stays
    // open with its settings while the test looks at them.
    void holdOutput();
    void release();

    speed_t speed() const;
    // Sends the bytes to the program, as the peer on the line; false when not all went.
    bool send(const QByteArray &bytes) const;
    QByteArray readAtMost(int bytes, std::chrono::milliseconds limit) const;

private:
    QString m_portName;
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    bool m_valid = false;
};

// What arrived while the program had the port open.
struct ObservedLine
{
    std::atomic<unsigned int> speed{0};
    QByteArray bytes;
};

// Watches from another thread while the GUI thread writes a frame: waits
// until the port is set to 38400 baud (the write is held back till then),
// notes the speed, lets the frame through and reads its six bytes.
std::thread watchForFrame(OwnTerminal &terminal, ObservedLine &observed);
