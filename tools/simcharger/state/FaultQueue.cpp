/*
 * Keeps queues of faults as text files in the state folder, first in, first out. Both push and pop
 * read the whole file, change the list and write it back, so a queue outlives the process that
 * filled it.
 */
#include "FaultQueue.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

QStringList readQueue(const QString &path)
{
    QFile file(path);
    // A missing file is an empty queue, so the first push can create it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList faults;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Blank lines are dropped, so an empty fault that was pushed is never returned by pop.
        if (!line.trimmed().isEmpty())
            faults.append(line.trimmed());
    }
    return faults;
}

bool writeQueue(const QString &path, const QStringList &faults)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &fault : faults)
        file.write(fault.toUtf8() + '\n');
    // QSaveFile remembers a failed write, so commit's result covers the lines written above too.
    return file.commit();
}

} // namespace

namespace FaultQueue {

bool push(const QString &stateFolder, const QString &fault, const QString &queue)
{
    QDir().mkpath(stateFolder);
    const QString path = QDir(stateFolder).filePath(queue);
    return writeQueue(path, readQueue(path) << fault.trimmed());
}

QString pop(const QString &stateFolder, const QString &queue)
{
    const QString path = QDir(stateFolder).filePath(queue);
    QStringList faults = readQueue(path);
    if (faults.isEmpty())
        return QString();
    const QString first = faults.takeFirst();
    writeQueue(path, faults);
    return first;
}

} // namespace FaultQueue
