/*
 * Keeps a table of serial ports for the whole process and passes reads, writes and the CTS query
 * to SerialLine by port number. comOpen fills a slot; the other calls go through openSlot, which
 * gives null for a number out of range or a port that is not open. Such a port therefore reads as
 * 0 bytes, writes as -1 and shows CTS as off, without any message.
 */
#include "ComPort.h"

#include "BootConsole.h"
#include "Platform.h"
#include "SerialLine.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace {

constexpr int READ_LIMIT = 4096;
constexpr int BAUD_RATES[] = {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 128000, 256000};

struct Slot
{
    bool open = false;
    SerialLine::Handle handle{};
};

// One more than the highest number, because 256 is itself a valid port.
std::array<Slot, COM_PORT_HIGHEST + 1> portTable;

Slot *openSlot(int port)
{
    if (port < 0 || port > COM_PORT_HIGHEST || !portTable[std::size_t(port)].open)
        return nullptr;
    return &portTable[std::size_t(port)];
}

} // namespace

int comOpen(int port, int baud, const char *path)
{
    if (port < 0 || port > COM_PORT_HIGHEST)
        return 1;
    if (std::find(std::begin(BAUD_RATES), std::end(BAUD_RATES), baud) == std::end(BAUD_RATES)) {
        bootSay("invalid baudrate\n");
        return 1;
    }
    // A port opened again is closed first, so its old handle is not lost. If opening then fails,
    // the port stays closed, whereas a bad port number or baud rate returns earlier and leaves an
    // open port as it was.
    comClose(port);
    // The encoded path needs a variable of its own, since constData points into it during the call
    // below.
    const QByteArray openable = QFile::encodeName(Platform::openablePath(QString::fromLocal8Bit(path)));
    Slot &slot = portTable[std::size_t(port)];
    bool eventMaskSet = false;
    switch (SerialLine::open(openable.constData(), baud, &slot.handle, &eventMaskSet)) {
    case SerialLine::OpenResult::Opened:
        break;
    case SerialLine::OpenResult::NotOpened:
        bootSay("unable to open comport\n");
        return 1;
    case SerialLine::OpenResult::SettingsRejected:
        bootSay("unable to set comport dcb settings\n");
        return 1;
    case SerialLine::OpenResult::SettingsRefused:
        bootSay("unable to set comport cfg settings\n");
        return 1;
    case SerialLine::OpenResult::TimeoutsRefused:
        bootSay("unable to set comport time-out settings\n");
        return 1;
    }
    // Set only after success, so a handle from a failed opening is never used.
    slot.open = true;
    // A missing event mask is reported but does not count as a failure; the port stays open.
    if (!eventMaskSet)
        bootSay("Unable to set event mask!\n");
    return 0;
}

int comRead(int port, unsigned char *buffer, int length)
{
    return comReadWaiting(port, buffer, length, 0);
}

int comReadWaiting(int port, unsigned char *buffer, int length, int waitMs)
{
    Slot *slot = openSlot(port);
    if (!slot || length <= 0)
        return 0;
    // A negative result is turned into 0 below, so callers cannot tell a read error from silence
    // and must rely on their own time limits.
    const long received = SerialLine::read(slot->handle, buffer, std::size_t(std::min(length, READ_LIMIT)), waitMs);
    return received > 0 ? int(received) : 0;
}

int comWrite(int port, const unsigned char *buffer, int count)
{
    Slot *slot = openSlot(port);
    if (!slot || count < 0)
        return -1;
    return int(SerialLine::write(slot->handle, buffer, std::size_t(count)));
}

int comWriteByte(int port, unsigned char byte)
{
    comWrite(port, &byte, 1);
    return 0;
}

int comWriteString(int port, const char *text)
{
    for (; *text != '\0'; ++text)
        comWriteByte(port, static_cast<unsigned char>(*text));
    return 0;
}

// Closing a port that is not open does nothing, which comOpen depends on.
void comClose(int port)
{
    if (Slot *slot = openSlot(port)) {
        SerialLine::close(slot->handle);
        slot->open = false;
    }
}

int comCtsState(int port)
{
    Slot *slot = openSlot(port);
    return slot && SerialLine::ctsOn(slot->handle) ? 1 : 0;
}
