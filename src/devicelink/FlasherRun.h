#pragma once

#include "FlasherWatchdog.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace UploadDownload {

// The flasher's command lines for the profile area.
enum class FlasherRun { readProfileArea, eraseProfileArea, writeProfileArea };

// The arguments after the program; `port` is the device path, passed as given.
QStringList flasherArguments(FlasherRun run, const QString &port);

// "vrelLog.txt": the standard output of every profile-area run, run after run.
QString flasherLogFileName();

// A run succeeded exactly when the flasher exited normally with code 0.
bool flasherRunSucceeded(int exitCode, QProcess::ExitStatus exitStatus);

// Starts the flasher in `process`, without waiting; its output is for the watchdog to read.
void startFlasherProcess(QProcess *process, FlasherRun run, const QString &port);

// Starts one run for a run object: the process goes with the run object,
// `watchdog` takes its output into the flasher log and ends it when it
// hangs, its end goes to `done`, and a flasher that cannot be started to
// `failed`. A crash is judged by `done` alone (it always ends in finished()),
// so every failed run is reported exactly once.
template <typename RunObject>
QProcess *startFlasherRun(FlasherRun run, const QString &port, RunObject *runObject, FlasherWatchdog &watchdog,
                          void (RunObject::*done)(int, QProcess::ExitStatus),
                          void (RunObject::*failed)())
{
    auto *process = new QProcess(runObject);
    watchdog.watch(process);
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                     runObject, done);
    QObject::connect(process, &QProcess::errorOccurred, runObject,
                     [runObject, failed](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             (runObject->*failed)();
                     });
    startFlasherProcess(process, run, port);
    return process;
}

} // namespace UploadDownload
