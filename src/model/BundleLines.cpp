#include "BundleLines.h"

namespace {

const qint64 blockSize = 64 * 1024;

} // namespace

QByteArray BundleLines::next()
{
    // Where the search for the line end goes on, so a long line is scanned once.
    int from = m_pos;
    int end = m_buffer.indexOf('\n', from);
    while (end < 0) {
        from = m_buffer.size() - m_pos;
        if (!readBlock())
            break;
        end = m_buffer.indexOf('\n', from);
    }
    QByteArray line = m_buffer.mid(m_pos, end < 0 ? -1 : end - m_pos);
    m_pos = end < 0 ? m_buffer.size() : end + 1;
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool BundleLines::readBlock()
{
    const QByteArray block = m_file.read(blockSize);
    if (block.isEmpty())
        return false;
    m_buffer = m_buffer.mid(m_pos) + block;
    m_pos = 0;
    return true;
}
