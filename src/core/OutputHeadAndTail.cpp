#include "OutputHeadAndTail.h"

#include <QtGlobal>

QByteArray OutputHeadAndTail::take(const QByteArray &output)
{
    const qint64 headRoom = qMax<qint64>(0, keptBytes - m_size);
    m_size += output.size();
    if (output.size() <= headRoom)
        return output;
    m_end += output.mid(int(headRoom));
    // Trimmed only now and then, so keeping the end costs a copy per kept size, not per piece.
    if (m_end.size() > 2 * keptBytes)
        m_end = m_end.right(int(keptBytes));
    return output.left(int(headRoom));
}

QByteArray OutputHeadAndTail::end()
{
    QByteArray text;
    const QByteArray tail = m_end.right(int(keptBytes));
    const qint64 leftOut = m_size - keptBytes - tail.size();
    if (leftOut > 0)
        text = "\r\n[" + QByteArray::number(leftOut) + " bytes of output left out]\r\n";
    text += tail;
    m_end = QByteArray();
    return text;
}
