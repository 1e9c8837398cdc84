/*
 * Makes a pseudo-terminal pair, announces its far end as a port through SimulatedPorts, and plays
 * the peer from the master end. The constructor gives up at the first step that fails and leaves
 * isValid() false, so ask that before anything else. watchForFrame() joins the other methods into
 * one sequence: hold the output, poll the speed, release, read.
 */
#include "OwnTerminal.h"

#include "SimulatedPorts.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

OwnTerminal::OwnTerminal(const QString &portName)
    : m_portName(portName)
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return;
    m_path = QString::fromLocal8Bit(ptsname(m_master));
    // Kept open for the object's whole life: holdOutput() and release() act through this end, and
    // on Linux a read from the master fails once no one has the other end open.
    m_slave = open(ptsname(m_master), O_RDWR | O_NOCTTY);
    termios settings{};
    if (m_slave < 0 || tcgetattr(m_slave, &settings) != 0)
        return;
    // Another speed than the one expected, so the program's own setting shows.
    cfmakeraw(&settings);
    cfsetspeed(&settings, B9600);
    m_valid = tcsetattr(m_slave, TCSANOW, &settings) == 0 && SimulatedPorts::announce({m_portName, m_path});
}

OwnTerminal::~OwnTerminal()
{
    SimulatedPorts::withdraw(m_portName);
    if (m_slave >= 0)
        close(m_slave);
    if (m_master >= 0)
        close(m_master);
}

void OwnTerminal::holdOutput()
{
    tcflow(m_slave, TCOOFF);
}

void OwnTerminal::release()
{
    tcflow(m_slave, TCOON);
}

speed_t OwnTerminal::speed() const
{
    termios settings{};
    // On the master end this reads the settings of the port's own end.
    return tcgetattr(m_master, &settings) == 0 ? cfgetospeed(&settings) : speed_t(0);
}

bool OwnTerminal::send(const QByteArray &bytes) const
{
    return write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

QByteArray OwnTerminal::readAtMost(int bytes, std::chrono::milliseconds limit) const
{
    QByteArray received;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (received.size() < bytes && std::chrono::steady_clock::now() < deadline) {
        pollfd watched{m_master, POLLIN, 0};
        // Waits 100 ms at most, so the deadline is looked at again even on a silent line.
        if (poll(&watched, 1, 100) <= 0)
            continue;
        char buffer[64];
        const ssize_t count = read(m_master, buffer, sizeof buffer);
        if (count > 0)
            received.append(buffer, int(count));
    }
    return received;
}

std::thread watchForFrame(OwnTerminal &terminal, ObservedLine &observed)
{
    // Done before the thread starts, so a frame written after this function returns is already
    // held.
    terminal.holdOutput();
    return std::thread([&terminal, &observed] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        speed_t speed = terminal.speed();
        while (speed != B38400 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            speed = terminal.speed();
        }
        // Also reached when the 15 seconds run out; the output is released either way, so the
        // writer is not left waiting.
        observed.speed = speed;
        terminal.release();
        observed.bytes = terminal.readAtMost(6, std::chrono::seconds(15));
    });
}
