#include "PortAnnouncer.h"

#include "SimulatedBootloader.h"
#include "SimulatedPorts.h"
#include "SimulatorEnvironment.h"

#include <QByteArray>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t unplugged = 0;

void unplug(int)
{
    unplugged = 1;
}

// Quiet this long, the line gives up a frame cut short.
constexpr int QUIET_MS = 100;

int openTerminal(QString *slavePath, int *slave)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return -1;
    *slavePath = QString::fromLocal8Bit(ptsname(master));
    // Keeping one end of the slave open spares reading errors while no one else has it open.
    *slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    termios raw{};
    if (*slave >= 0 && tcgetattr(*slave, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(*slave, TCSANOW, &raw);
    }
    return master;
}

// Answers that nobody reads are dropped rather than left to block the charger.
void send(int master, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = write(master, bytes.constData() + written, size_t(bytes.size() - written));
        if (step <= 0)
            return;
        written += step;
    }
}

} // namespace

int runPortAnnouncer(const QString &name)
{
    const QString stateFolder = qEnvironmentVariable(SimulatorEnvironment::STATE_VARIABLE);
    if (stateFolder.isEmpty() || SimulatedPorts::announcementFile().isEmpty()) {
        std::fprintf(stderr, "%s and %s must be set\n", SimulatorEnvironment::STATE_VARIABLE,
                     SimulatedPorts::ANNOUNCEMENT_VARIABLE);
        return 2;
    }
    QString path;
    int slave = -1;
    const int master = openTerminal(&path, &slave);
    if (master < 0 || !SimulatedPorts::announce({name, path})) {
        std::fprintf(stderr, "could not attach the simulated charger\n");
        return 1;
    }
    std::signal(SIGTERM, unplug);
    std::signal(SIGINT, unplug);
    // Whoever plugged the charger in owns it: a test that ended without unplugging
    // it (aborted, killed) must not leave it behind holding the port.
    const pid_t owner = getppid();
    std::printf("%s\t%s\n", qPrintable(name), qPrintable(path));
    std::fflush(stdout);

    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    SimulatedBootloader bootloader(stateFolder);
    while (!unplugged && getppid() == owner) {
        pollfd watched{master, POLLIN, 0};
        if (poll(&watched, 1, QUIET_MS) <= 0 || !(watched.revents & POLLIN)) {
            bootloader.lineQuiet();
            continue;
        }
        char buffer[256];
        const ssize_t count = read(master, buffer, sizeof buffer);
        if (count > 0)
            send(master, bootloader.receive(QByteArray(buffer, int(count))));
    }
    SimulatedPorts::withdraw(name);
    close(slave);
    close(master);
    return 0;
}
