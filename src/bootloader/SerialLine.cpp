#include "SerialLine.h"

#ifdef _WIN32

#include <windows.h>

#include <cstdio>

namespace SerialLine {

namespace {

// A read returns at once with whatever has arrived; a positive wait lets it
// wait that long for the first byte.
bool setReadWait(HANDLE handle, int waitMs)
{
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    if (waitMs > 0) {
        timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
        timeouts.ReadTotalTimeoutConstant = DWORD(waitMs);
    }
    return SetCommTimeouts(handle, &timeouts) != 0;
}

} // namespace

OpenResult open(const char *path, int baud, Handle *handle, bool *eventMaskSet)
{
    HANDLE port = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE)
        return OpenResult::NotOpened;
    char settings[64];
    std::snprintf(settings, sizeof settings, "baud=%d data=8 parity=N stop=1", baud);
    DCB lineSettings{};
    lineSettings.DCBlength = sizeof lineSettings;
    OpenResult result = OpenResult::Opened;
    if (!BuildCommDCBA(settings, &lineSettings))
        result = OpenResult::SettingsRejected;
    else if (!SetCommState(port, &lineSettings))
        result = OpenResult::SettingsRefused;
    else if (!setReadWait(port, 0))
        result = OpenResult::TimeoutsRefused;
    if (result != OpenResult::Opened) {
        CloseHandle(port);
        return result;
    }
    *eventMaskSet = SetCommMask(port, EV_TXEMPTY) != 0;
    *handle = port;
    return OpenResult::Opened;
}

long read(Handle handle, unsigned char *buffer, std::size_t length, int waitMs)
{
    DWORD received = 0;
    if (!setReadWait(handle, waitMs) || !ReadFile(handle, buffer, DWORD(length), &received, nullptr))
        return -1;
    setReadWait(handle, 0);
    return long(received);
}

long write(Handle handle, const unsigned char *buffer, std::size_t count)
{
    DWORD written = 0;
    if (!WriteFile(handle, buffer, DWORD(count), &written, nullptr))
        return -1;
    return long(written);
}

void close(Handle handle)
{
    CloseHandle(handle);
}

bool ctsOn(Handle handle)
{
    DWORD status = 0;
    return GetCommModemStatus(handle, &status) && (status & MS_CTS_ON);
}

} // namespace SerialLine

#else

// The kernel's own termios2 takes any baud rate (128000 and 256000 have no
// B constant); it cannot share a file with <termios.h>.
#include <asm/termbits.h>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace SerialLine {

namespace {

bool setRawLine(int fd, int baud)
{
    termios2 line{};
    if (ioctl(fd, TCGETS2, &line) != 0)
        return false;
    line.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    line.c_oflag &= ~tcflag_t(OPOST);
    line.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    line.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    line.c_cflag |= CS8 | CLOCAL | CREAD | BOTHER | (BOTHER << IBSHIFT);
    line.c_ispeed = speed_t(baud);
    line.c_ospeed = speed_t(baud);
    // Reads return at once with whatever has arrived.
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    return ioctl(fd, TCSETS2, &line) == 0;
}

} // namespace

OpenResult open(const char *path, int baud, Handle *handle, bool *eventMaskSet)
{
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return OpenResult::NotOpened;
    // Not shared: the exclusive mode keeps others out, the lock also those who may ignore it.
    if (ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return OpenResult::NotOpened;
    }
    if (!setRawLine(fd, baud)) {
        ::close(fd);
        return OpenResult::SettingsRefused;
    }
    // Writes wait until they are done; reads still return at once (VMIN and VTIME 0).
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return OpenResult::TimeoutsRefused;
    }
    // Whatever waited in the line from an earlier session is no answer to us.
    ioctl(fd, TCFLSH, TCIFLUSH);
    *eventMaskSet = true;
    *handle = fd;
    return OpenResult::Opened;
}

long read(Handle handle, unsigned char *buffer, std::size_t length, int waitMs)
{
    pollfd watched{handle, POLLIN, 0};
    const int ready = poll(&watched, 1, waitMs > 0 ? waitMs : 0);
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    if (ready == 0)
        return 0;
    if (!(watched.revents & POLLIN)) {
        // Hung up (the other end is gone): wait out the time instead of spinning.
        poll(nullptr, 0, waitMs > 0 ? waitMs : 0);
        return 0;
    }
    const ssize_t received = ::read(handle, buffer, length);
    if (received < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    return long(received);
}

long write(Handle handle, const unsigned char *buffer, std::size_t count)
{
    std::size_t written = 0;
    while (written < count) {
        const ssize_t step = ::write(handle, buffer + written, count - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return -1;
        written += std::size_t(step);
    }
    return long(written);
}

void close(Handle handle)
{
    ::close(handle);
}

bool ctsOn(Handle handle)
{
    int lines = 0;
    return ioctl(handle, TIOCMGET, &lines) == 0 && (lines & TIOCM_CTS);
}

} // namespace SerialLine

#endif
