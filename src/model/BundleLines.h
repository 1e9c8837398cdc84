#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <limits>

// Reads a bundle line by line with each line's bytes unchanged; a line ends
// at LF or CR LF, and the line end is not part of it. The file is read in
// blocks and cut up here, so a line costs time in proportion to its length,
// however long it is. Given a longest line, the reader gives up at the first
// line past it without reading the rest of that line; it always gives up at
// a line too long for one byte array (2 GiB).
class BundleLines
{
public:
    explicit BundleLines(const QString &path, int longestLine = std::numeric_limits<int>::max())
        : m_file(path), m_longestLine(longestLine)
    {
    }

    // Only a plain file is opened: a pipe may never answer, a device never end.
    bool open();
    // Also true once the reader gave up.
    bool atEnd() const { return m_gaveUp || (m_pos >= m_buffer.size() && m_file.atEnd()); }
    QByteArray next();
    // A line was longer than the longest line, or a read failed; nothing after it is read.
    bool gaveUp() const { return m_gaveUp; }

    // The bytes as 8-bit text, for matching.
    static QString text(const QByteArray &line) { return QString::fromLatin1(line); }

private:
    // Adds the next block to what is still unread; false at the end of the file.
    bool readBlock();

    QFile m_file;
    const int m_longestLine;
    QByteArray m_buffer;
    int m_pos = 0;
    bool m_gaveUp = false;
};
