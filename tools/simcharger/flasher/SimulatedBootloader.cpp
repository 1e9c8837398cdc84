/*
 * Answers the bytes a serial port delivers as the charger's bootloader would. BootloaderLine cuts
 * them into syncs and frames, and receive answers these in order, joined into one byte string.
 * Outside bootloader mode only the reset frame among them has an effect. A queued fault can spoil
 * a reply, but only after its command was carried out.
 */
#include "SimulatedBootloader.h"

#include "BootloaderMemory.h"
#include "DefaultProfiles.h"
#include "FaultQueue.h"

namespace {

// Sync bytes this soon after an answer, with neither a frame nor a quiet line
// in between, are the same sync still coming in.
constexpr qint64 SYNC_REPEAT_MS = 1000;
const QByteArray SYNC_ANSWER = QByteArray("CA") + char(2) + char(10);
const QByteArray VERSION = QByteArray::fromHex("0002020A");
const QByteArray RESET = QByteArray::fromHex("0000");
const QByteArray REFUSED = QByteArray::fromHex("FF");

} // namespace

SimulatedBootloader::SimulatedBootloader(const QString &stateFolder)
    : m_state(stateFolder)
    , m_stateFolder(stateFolder)
{
}

QByteArray SimulatedBootloader::receive(const QByteArray &bytes)
{
    QByteArray answer = m_state.echoes() ? bytes : QByteArray();
    const QList<BootloaderLine::Arrival> arrivals = m_line.take(bytes);
    for (const BootloaderLine::Arrival &arrival : arrivals)
        answer += arrival.sync ? answerSync() : answerFrame(arrival.body);
    return answer;
}

void SimulatedBootloader::lineQuiet()
{
    m_line.dropPartialFrame();
    m_sinceSyncAnswer.invalidate();
}

QByteArray SimulatedBootloader::answerSync()
{
    // A suppressed sync does not restart the timer: after an answer at 0 ms, a sync at 900 ms gets
    // nothing and one at 1000 ms is answered again.
    if (!m_state.bootloaderMode()
        || (m_sinceSyncAnswer.isValid() && m_sinceSyncAnswer.elapsed() < SYNC_REPEAT_MS))
        return QByteArray();
    m_sinceSyncAnswer.start();
    return SYNC_ANSWER;
}

QByteArray SimulatedBootloader::answerFrame(const QByteArray &body)
{
    m_sinceSyncAnswer.invalidate();
    // The firmware, too, takes the reset frame; nothing else outside bootloader mode.
    if (body == RESET) {
        // The firmware starts; counted only after, so whoever sees the count sees its memory too.
        DefaultProfiles::restoreIfBlank(m_state);
        m_state.noteReset();
        return QByteArray();
    }
    if (!m_state.bootloaderMode())
        return QByteArray();
    // Taken for each frame that gets this far, even one that earns no reply; the reset frame has
    // returned earlier and uses up no fault.
    const QString fault = FaultQueue::pop(m_stateFolder, FaultQueue::BOOTLOADER_QUEUE);
    QByteArray reply = carryOut(body);
    if (reply.isEmpty() || fault == QLatin1String("silent"))
        return QByteArray();
    // Flips the top bit of the command byte, so 0x01 goes out as 0x81. This comes before framing,
    // so the frame is built over the changed byte.
    if (fault == QLatin1String("command"))
        reply[0] = char(reply.at(0) ^ 0x80);
    QByteArray wire = BootloaderLine::frame(reply, fault == QLatin1String("checksum") ? 1 : 0);
    if (fault == QLatin1String("start"))
        wire[0] = '\0';
    return wire;
}

QByteArray SimulatedBootloader::carryOut(const QByteArray &body)
{
    BootloaderMemory memory(m_state);
    switch (body.at(0)) {
    case 0x00:
        // Only the exact body 00 02 gets the version; the reset body 00 00 never reaches this
        // point.
        return body == VERSION.left(2) ? VERSION : REFUSED;
    case 0x01:
        return memory.readFlash(body);
    case 0x02:
        return memory.writeFlash(body);
    case 0x03:
        return memory.eraseFlash(body);
    case 0x04:
        return memory.readEeprom(body);
    case 0x05:
        return memory.writeEeprom(body);
    case 0x08:
        return body.left(1);
    default:
        return REFUSED;
    }
}
