#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads a bundle line by line with each line's bytes unchanged; a line ends
// at LF or CR LF, and the line end is not part of it.
class BundleLines
{
public:
    explicit BundleLines(const QString &path) : m_file(path) {}

    bool open() { return m_file.open(QIODevice::ReadOnly); }
    bool atEnd() const { return m_file.atEnd(); }

    QByteArray next()
    {
        QByteArray line = m_file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    }

    // The bytes as 8-bit text, for matching.
    static QString text(const QByteArray &line) { return QString::fromLatin1(line); }

private:
    QFile m_file;
};
