/*
 * Turns the raw bytes of a serial line into syncs and checked frames, and builds frames for the
 * way back. take() keeps its place between calls, so a frame may arrive in pieces of any length.
 * Outside a frame it counts 55 bytes; inside one, takeInFrame() undoes the escapes and checks the
 * sum.
 */
#include "BootloaderLine.h"

namespace {

constexpr char START = 0x55;
constexpr char END = 0x04;
constexpr char ESCAPE = 0x05;
// No sound frame is longer; a longer one is noise.
constexpr int LONGEST_CONTENT = 1024;

unsigned char sumOf(const QByteArray &bytes)
{
    unsigned int sum = 0;
    for (char byte : bytes)
        sum += static_cast<unsigned char>(byte);
    return static_cast<unsigned char>(sum);
}

} // namespace

QList<BootloaderLine::Arrival> BootloaderLine::take(const QByteArray &bytes)
{
    QList<Arrival> arrivals;
    for (char byte : bytes) {
        if (m_inFrame) {
            takeInFrame(byte, &arrivals);
        } else if (byte == START) {
            // From the third byte on, a run is a sync.
            if (++m_startRun >= 3)
                arrivals.append(Arrival{true, QByteArray()});
        } else if (m_startRun >= 2) {
            // This byte is already the frame's first content byte, so it goes through
            // takeInFrame(), where it may also be an escape.
            m_startRun = 0;
            m_inFrame = true;
            m_escaped = false;
            m_content.clear();
            takeInFrame(byte, &arrivals);
        } else {
            m_startRun = 0;
        }
    }
    return arrivals;
}

void BootloaderLine::takeInFrame(char byte, QList<Arrival> *arrivals)
{
    // Tested first, so that an escaped 04, 05 or 55 counts as data.
    if (m_escaped) {
        m_escaped = false;
        m_content.append(byte);
    } else if (byte == ESCAPE) {
        m_escaped = true;
    } else if (byte == END) {
        m_inFrame = false;
        // Needs at least one body byte and the checksum, which brings the sum to a multiple of
        // 256: 01 FF passes and yields 01.
        if (m_content.size() >= 2 && sumOf(m_content) == 0)
            arrivals->append(Arrival{false, m_content.chopped(1)});
    } else if (byte == START) {
        // An unescaped start byte: the frame was cut short and a new one begins.
        m_inFrame = false;
        // This byte already counts as the first of the new run, so one more 55 is enough to start
        // a frame.
        m_startRun = 1;
    } else {
        m_content.append(byte);
    }
    if (m_content.size() > LONGEST_CONTENT)
        m_inFrame = false;
}

void BootloaderLine::dropPartialFrame()
{
    m_inFrame = false;
    // Otherwise a 55 before the silence and one after it would together start a frame.
    m_startRun = 0;
}

QByteArray BootloaderLine::frame(const QByteArray &body, int checksumError)
{
    // Body 04 gives checksum FC and the wire bytes 55 55 05 04 FC 04. The checksum is escaped like
    // the body when it needs it.
    const char checksum = char(0x100 - sumOf(body) + checksumError);
    QByteArray wire(2, START);
    for (char byte : body + checksum) {
        if (byte == START || byte == END || byte == ESCAPE)
            wire.append(ESCAPE);
        wire.append(byte);
    }
    return wire.append(END);
}
