/*
 * Helpers that tests share: catching a fatal error as text, reading the kernel's counts and open
 * files from /proc, checking waits the program reports, and writing large fixtures. They keep no
 * state between calls. Failure comes back as a value (-1, false or a null string), so the caller
 * has to check it.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace TestSupport {

QString sourceDataDir() { return QStringLiteral(BRENMORA_SOURCE_DATA_DIR); }
QString buildDataDir() { return QStringLiteral(BRENMORA_BUILD_DATA_DIR); }
QString toolsDir() { return QStringLiteral(BRENMORA_TOOLS_DIR); }

QString fatalConditionOf(const std::function<void()> &action)
{
    // The handler is in force only until this function returns. Only Fatal::Error is caught;
    // another exception passes on to the caller.
    Fatal::ScopedThrowingHandler throwing;
    try {
        action();
    } catch (const Fatal::Error &error) {
        return error.condition();
    }
    return QString();
}

namespace {

// The bytes read so far, as an io file under /proc tells them; -1 when it does not.
qint64 charactersRead(const QString &ioFile)
{
    QFile io(ioFile);
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

} // namespace

qint64 bytesReadBy(qint64 pid)
{
    return charactersRead(QStringLiteral("/proc/%1/io").arg(pid == 0 ? QStringLiteral("self") : QString::number(pid)));
}

qint64 bytesReadByThisThread()
{
    return charactersRead(QStringLiteral("/proc/thread-self/io"));
}

int secondsNamedAfter(const QString &text, const QString &lead)
{
    const int at = text.indexOf(lead);
    if (at < 0)
        return -1;
    // The number must follow the lead at once: with the lead "after ", "after 4 seconds" gives 4
    // and "after about 4 seconds" gives -1.
    const QRegularExpressionMatch seconds =
        QRegularExpression(QStringLiteral("^(\\d+) seconds")).match(text.mid(at + lead.size()));
    return seconds.hasMatch() ? seconds.captured(1).toInt() : -1;
}

bool waitWithin(qint64 namedS, qint64 limitS, qint64 seenMs)
{
    // Half a second is added before the division to round to the nearest second: 4600 ms seen
    // allows a named 5, 4400 ms only 4.
    return namedS >= limitS && namedS <= (seenMs + 500) / 1000;
}

bool writeLargeFile(const QString &path, const QByteArray &start, qint64 totalBytes, const QByteArray &end,
                    const QByteArray &fill)
{
    const QByteArray line = fill.isEmpty() ? "//" + QByteArray(77, '-') + "\n" : fill;
    // About a mebibyte a write.
    const QByteArray block = line.repeated(qMax(1, (1 << 20) / line.size()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(start) != start.size())
        return false;
    qint64 filler = totalBytes - start.size() - end.size();
    for (; filler >= block.size(); filler -= block.size()) {
        if (file.write(block) != block.size())
            return false;
    }
    // Fills the gap to the exact byte: 200 bytes left with 80-byte lines make two lines and 40
    // slashes. A total smaller than start and end together adds no filler and fails the size check
    // below.
    const QByteArray rest = line.repeated(int(filler / line.size())) + QByteArray(int(filler % line.size()), '/');
    return file.write(rest + end) == rest.size() + end.size() && file.size() == totalBytes;
}

QStringList filesHeldOpenIn(const QString &folder)
{
    // The closing slash keeps a neighbour such as "data2" from matching "data".
    const QString inside = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    QStringList held;
    // QDir::System also lists links whose target no longer exists, as those of deleted files do.
    for (const QString &descriptor : descriptors.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString target = QFile::symLinkTarget(descriptors.filePath(descriptor));
        if (target.startsWith(inside))
            held << target;
    }
    return held;
}

} // namespace TestSupport
