#include "FaultQueue.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

QString queuePath(const QString &stateFolder)
{
    return QDir(stateFolder).filePath(QStringLiteral("faults.txt"));
}

QStringList readQueue(const QString &stateFolder)
{
    QFile file(queuePath(stateFolder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList faults;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            faults.append(line.trimmed());
    }
    return faults;
}

bool writeQueue(const QString &stateFolder, const QStringList &faults)
{
    QSaveFile file(queuePath(stateFolder));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &fault : faults)
        file.write(fault.toUtf8() + '\n');
    return file.commit();
}

} // namespace

namespace FaultQueue {

bool push(const QString &stateFolder, const QString &fault)
{
    QDir().mkpath(stateFolder);
    return writeQueue(stateFolder, readQueue(stateFolder) << fault.trimmed());
}

QString pop(const QString &stateFolder)
{
    QStringList faults = readQueue(stateFolder);
    if (faults.isEmpty())
        return QString();
    const QString first = faults.takeFirst();
    writeQueue(stateFolder, faults);
    return first;
}

} // namespace FaultQueue
