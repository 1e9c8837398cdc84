#include "TextFile.h"

#include <QFile>
#include <QSaveFile>

namespace TextFile {

QByteArray toCrLf(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\r') {
            out.append("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;
        } else if (c == '\n') {
            out.append("\r\n");
        } else {
            out.append(c);
        }
    }
    return out;
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // commit() ignores a failed flush of buffered bytes (a full disk, a size limit)
    // and would put the cut file in place, so flush first and check it.
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.write(bytes) == bytes.size()
                         && file.flush()
                         && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

bool writeBytesIfChanged(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile current(path);
    // The size first: a file of another size is not read at all.
    const bool same = current.size() == bytes.size() && current.open(QIODevice::ReadOnly) && current.readAll() == bytes
                      && current.error() == QFileDevice::NoError;
    return same || writeBytes(path, bytes, error);
}

bool writeCrLf(const QString &path, const QString &text, QString *error)
{
    return writeBytes(path, toCrLf(text.toUtf8()), error);
}

} // namespace TextFile
