#include "BoundedFileRead.h"

#include <QFile>
#include <QLocale>

#include <algorithm>

namespace BoundedFileRead {
namespace {

// Small pieces, so that what is held never passes the bound by much.
constexpr qint64 pieceBytes = 1 << 20;

Contents failed(Outcome outcome, const QString &error)
{
    Contents contents;
    contents.outcome = outcome;
    contents.error = error;
    return contents;
}

} // namespace

Contents read(const QString &path, qint64 mostBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(Outcome::unreadable, file.errorString());
    return read(file, mostBytes);
}

Contents read(QFile &file, qint64 mostBytes)
{
    if (!file.isSequential() && file.size() - file.pos() > mostBytes)
        return failed(Outcome::tooLarge, QStringLiteral("it holds %1, more than %2")
                                             .arg(sizeText(file.size() - file.pos()), sizeText(mostBytes)));
    Contents contents;
    // A file may grow, and a pipe tells no size: one byte past the bound tells.
    while (contents.bytes.size() <= mostBytes) {
        const QByteArray piece = file.read(std::min(pieceBytes, mostBytes + 1 - contents.bytes.size()));
        if (piece.isEmpty())
            break;
        contents.bytes += piece;
    }
    if (contents.bytes.size() > mostBytes)
        return failed(Outcome::tooLarge, QStringLiteral("it holds more than %1").arg(sizeText(mostBytes)));
    if (file.error() != QFileDevice::NoError)
        return failed(Outcome::unreadable, file.errorString());
    contents.outcome = Outcome::read;
    return contents;
}

QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 0);
}

} // namespace BoundedFileRead
