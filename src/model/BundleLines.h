#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads a bundle line by line with each line's bytes unchanged; a line ends
// at LF or CR LF, and the line end is not part of it. The file is read in
// blocks and cut up here, which costs far less per line than the device's
// own line reading.
class BundleLines
{
public:
    explicit BundleLines(const QString &path) : m_file(path) {}

    bool open() { return m_file.open(QIODevice::ReadOnly); }
    bool atEnd() const { return m_pos >= m_buffer.size() && m_file.atEnd(); }
    QByteArray next();

    // The bytes as 8-bit text, for matching.
    static QString text(const QByteArray &line) { return QString::fromLatin1(line); }

private:
    // Appends the next block to what is still unread; false at the end of the file.
    bool readBlock();

    QFile m_file;
    QByteArray m_buffer;
    int m_pos = 0;
};
