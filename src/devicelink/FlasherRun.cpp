/*
 * Builds the flasher's command line for each kind of profile-area run, starts the process and
 * judges its end.
 */
#include "FlasherRun.h"

#include "GlobalConstants.h"
#include "Platform.h"

namespace {

const QString PROFILE_AREA_START = QStringLiteral("0x9C00");
const QString PROFILE_AREA_END = QStringLiteral("0xA000");

} // namespace

namespace UploadDownload {

QStringList flasherArguments(FlasherRun run, const QString &port)
{
    // The port and these switches are common to all runs. An erase, for example, becomes: -s, the
    // port, -h, -V, -E, 0x9C00, 0xA000. The write names only its image file and no address range.
    QStringList arguments{QStringLiteral("-s"), port, QStringLiteral("-h"), QStringLiteral("-V")};
    switch (run) {
    case FlasherRun::readProfileArea:
        arguments << QStringLiteral("-l") << PROFILE_AREA_START << PROFILE_AREA_END
                  << GlobalConstants::READ_HEX_FILE_NAME;
        break;
    case FlasherRun::eraseProfileArea:
        arguments << QStringLiteral("-E") << PROFILE_AREA_START << PROFILE_AREA_END;
        break;
    case FlasherRun::writeProfileArea:
        arguments << QStringLiteral("-w") << GlobalConstants::WRITE_HEX_FILE_NAME;
        break;
    }
    return arguments;
}

QString flasherLogFileName()
{
    return QStringLiteral("vrelLog.txt");
}

bool flasherRunSucceeded(int exitCode, QProcess::ExitStatus exitStatus)
{
    // Both are tested because the exit code means nothing after a crash, which is also how a
    // killed run ends.
    return exitCode == 0 && exitStatus == QProcess::NormalExit;
}

void startFlasherProcess(QProcess *process, FlasherRun run, const QString &port)
{
    // Only its standard output is followed and logged; kept, standard error would
    // grow without bound against a flasher that writes to it without end.
    process->setStandardErrorFile(QProcess::nullDevice());
    // Returns at once; a program that cannot be started is reported through errorOccurred, so the
    // caller connects to it beforehand.
    process->start(Platform::flasherProgram(), flasherArguments(run, port), QIODevice::ReadWrite);
}

} // namespace UploadDownload
