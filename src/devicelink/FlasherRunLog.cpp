#include "FlasherRunLog.h"

namespace UploadDownload {

namespace {

// Longer than any line a real run prints; the rest of such a line counts as a line of its own.
constexpr int longestLine = 4096;

bool endsLine(char c)
{
    // Progress is redrawn with carriage returns or backspaces.
    return c == '\n' || c == '\r' || c == '\b';
}

} // namespace

FlasherRunLog::FlasherRunLog(const QString &fileName)
    : m_fileName(fileName)
{
    // Created even when the run prints nothing, as the user looks for it.
    writeToFile(QByteArray());
}

FlasherRunLog::~FlasherRunLog()
{
    finish();
}

bool FlasherRunLog::append(const QByteArray &output)
{
    if (m_finished || output.isEmpty())
        return false;
    const qint64 headRoom = qMax<qint64>(0, keptBytes - m_size);
    if (headRoom > 0)
        writeToFile(output.left(int(qMin<qint64>(headRoom, output.size()))));
    if (output.size() > headRoom) {
        m_end += output.mid(int(headRoom));
        // Trimmed only now and then, so keeping the end costs a copy per kept size, not per piece.
        if (m_end.size() > 2 * keptBytes)
            m_end = m_end.right(int(keptBytes));
    }
    m_size += output.size();
    return takeLines(output);
}

bool FlasherRunLog::takeLines(const QByteArray &output)
{
    bool newLine = false;
    for (const char c : output) {
        if (!endsLine(c) && m_openLine.size() < longestLine) {
            m_openLine += c;
            continue;
        }
        if (!m_openLine.isEmpty() && !m_linesSeen.contains(m_openLine)) {
            m_linesSeen.insert(m_openLine);
            newLine = true;
        }
        m_openLine.clear();
        if (!endsLine(c))
            m_openLine += c;
    }
    return newLine;
}

void FlasherRunLog::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    const QByteArray end = m_end.right(int(keptBytes));
    const qint64 leftOut = m_size - keptBytes - end.size();
    if (leftOut > 0)
        writeToFile("\r\n[" + QByteArray::number(leftOut) + " bytes of output left out]\r\n");
    writeToFile(end);
}

void FlasherRunLog::writeToFile(const QByteArray &bytes) const
{
    QFile file(m_fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(bytes);
}

} // namespace UploadDownload
