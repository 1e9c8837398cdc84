/*
 * Appends calls to a log file as compact JSON, one line each, and reads such a file back into
 * objects, oldest first.
 */
#include "CallLog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace CallLog {

void append(const QString &logPath, const QStringList &arguments, const QString &workingDirectory,
            const QJsonValue &exit)
{
    QFile file(logPath);
    // An empty path turns logging off; a file that cannot be opened drops the entry.
    if (logPath.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QJsonObject call{{QStringLiteral("args"), QJsonArray::fromStringList(arguments)},
                           {QStringLiteral("cwd"), workingDirectory},
                           {QStringLiteral("exit"), exit}};
    file.write(QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n');
}

QList<QJsonObject> read(const QString &logPath)
{
    QList<QJsonObject> calls;
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The newline after the last entry leaves an empty piece at the end of the split; like a
    // damaged line, it parses to no object and is skipped.
    for (const QByteArray &line : lines) {
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (document.isObject())
            calls.append(document.object());
    }
    return calls;
}

} // namespace CallLog
