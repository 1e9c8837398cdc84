#include "BundleLines.h"

#include <QFileInfo>

#include <limits>

namespace {

const int blockSize = 64 * 1024;
// What one byte array can hold, less room for the next block.
const qint64 longestPossibleLine = std::numeric_limits<int>::max() - 2 * qint64(blockSize);

} // namespace

bool BundleLines::open()
{
    return QFileInfo(m_file.fileName()).isFile() && m_file.open(QIODevice::ReadOnly);
}

QByteArray BundleLines::next()
{
    if (m_gaveUp)
        return QByteArray();
    // Where the search for the line end goes on, so a long line is scanned once.
    int scanned = 0;
    int end = m_buffer.indexOf('\n', m_pos);
    while (end < 0) {
        scanned = m_buffer.size() - m_pos;
        // A CR before the LF is not part of the line, so one byte more may come.
        if (qint64(scanned) > qMin(qint64(m_longestLine) + 1, longestPossibleLine)) {
            m_gaveUp = true;
            return QByteArray();
        }
        if (!readBlock())
            break;
        end = m_buffer.indexOf('\n', m_pos + scanned);
    }
    if (m_gaveUp)
        return QByteArray();
    QByteArray line = m_buffer.mid(m_pos, end < 0 ? -1 : end - m_pos);
    m_pos = end < 0 ? m_buffer.size() : end + 1;
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.size() > m_longestLine) {
        m_gaveUp = true;
        return QByteArray();
    }
    return line;
}

bool BundleLines::readBlock()
{
    // Only the unread rest moves, and it moves once: later blocks of the same
    // line are added behind it.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const int kept = m_buffer.size();
    m_buffer.resize(kept + blockSize);
    const qint64 read = m_file.read(m_buffer.data() + kept, blockSize);
    m_buffer.resize(kept + int(qMax<qint64>(read, 0)));
    // What a failed read hides is not known, as after a line too long.
    if (read < 0)
        m_gaveUp = true;
    return read > 0;
}
