#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// One call of the installed flasher stand-in, run to its end (or killed after
// the time limit), with its output as it arrived piece by piece.
struct FlasherCall
{
    bool ended = false;
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    QByteArray output;
    QByteArray errors;
    QList<QByteArray> pieces;

    static FlasherCall run(const QString &dataDir, const QStringList &arguments, int limitMs = 20000);
};

// The profile area's command lines, as the suite builds them.
QStringList readArguments(const QString &device, const QString &file = QStringLiteral("fs_to_read.hex"));
QStringList eraseArguments(const QString &device);
QStringList writeArguments(const QString &device, const QString &file = QStringLiteral("fs_to_write.hex"));
QStringList firmwareArguments(const QString &device, const QString &image);

// Writes `bytes` as a HEX file at the word address, the way the suite writes its profile file.
bool writeHexFile(const QString &path, const QByteArray &bytes, unsigned int startWord);
// Reads a HEX file back; the flash buffer, or an empty array when unreadable.
QByteArray readHexFile(const QString &path);
