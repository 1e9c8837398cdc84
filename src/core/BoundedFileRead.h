#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Reads a whole file from outside into memory only when it is no larger than
// the caller's bound, so that a huge or endless file (a pipe, a device) costs
// no more than the bound: a file that tells its size is refused before any of
// it is read, one that does not is read up to one byte past the bound.
namespace BoundedFileRead {

enum class Outcome { read, unreadable, tooLarge };

struct Contents
{
    Outcome outcome = Outcome::unreadable;
    // The whole file, when it was read.
    QByteArray bytes;
    // Why it was not: the file's error, or its size when it told one.
    QString error;
};

// The file named, opened for reading here.
Contents read(const QString &path, qint64 mostBytes);
// A file already open for reading, from where it stands.
Contents read(QFile &file, qint64 mostBytes);

// "4 MiB", "100 KiB": a size for a message.
QString sizeText(qint64 bytes);

} // namespace BoundedFileRead
