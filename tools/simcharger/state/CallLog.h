#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// Every flasher call, one JSON object per line:
// {"args": [...], "cwd": "...", "exit": 0 | "crash" | "hang"}.
namespace CallLog {

void append(const QString &logPath, const QStringList &arguments, const QString &workingDirectory,
            const QJsonValue &exit);
QList<QJsonObject> read(const QString &logPath);

} // namespace CallLog
