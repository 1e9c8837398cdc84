/*
 * Runs the flasher as a child process and turns what it prints into progress on the form, a log
 * and one result. flash() unpacks the bundle, clears what the last run left, starts the timers and
 * then the process; from there signals drive the run. readStream() hands the output to the log and
 * then to the follower, whose events move the form. A verified image, a fault, the watchdog, the
 * deadline or a closing window ends the run through stopFlasherProcess(), which clears m_process,
 * so isRunning() turns false and late signals are ignored.
 */
#include "FirmwareFlasher.h"

#include "BrenmoraBundle.h"
#include "FirmwareMessageDialogs.h"
#include "FlasherDeadlines.h"
#include "GlobalConstants.h"
#include "Platform.h"

#include <QFileInfo>
#include <QWidget>

#include <cstdio>

namespace FirmwareTool {
namespace {

const QString NO_PATH = QStringLiteral("NOPATH");
// A killed program is gone at once; this only bounds the wait.
constexpr int KILL_WAIT_MS = 5000;

// The image is named twice, after -w and after -v, and both must stay the same file. Each entry is
// an argument of its own, so a path with spaces needs no quotes.
QStringList firmwareArguments(const QString &port, const QString &image)
{
    return {QStringLiteral("-s"), port,  QStringLiteral("-h"), QStringLiteral("-V"), QStringLiteral("-e"),
            QStringLiteral("-w"), image, QStringLiteral("-v"), image};
}

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void sayStage(FlasherStage stage)
{
    say(stage == Loading ? "Entering loading state"
                         : stage == Uploading ? "Entering uploading state" : "Entering verifying state");
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

FirmwareFlasher::FirmwareFlasher(QWidget *parentWindow, Ui_BrenmoraFirmwareToolWindow *form)
    : QObject(parentWindow)
    , m_filePath(NO_PATH)
    , m_parentWindow(parentWindow)
    , m_form(form)
    , m_display(form)
    , m_watchdog(this)
{
    m_watchdog.setInterval(WATCHDOG_TICK_MS);
    connect(&m_watchdog, &QTimer::timeout, this, &FirmwareFlasher::checkAppFrozen);
    m_deadline.setSingleShot(true);
    // Precise: the box says how long was waited, and a coarse timer may fire early.
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, &FirmwareFlasher::passDeadline);
}

FirmwareFlasher::~FirmwareFlasher()
{
    abandonRun();
}

void FirmwareFlasher::abandonRun()
{
    // A window closed during a run ends the flasher with it.
    if (isRunning())
        stopFlasherProcess();
}

void FirmwareFlasher::setFilePath(const QString &path)
{
    m_filePath = path.isEmpty() ? NO_PATH : path;
}

void FirmwareFlasher::setComPort(const QString &portName)
{
    m_port = Platform::devicePath(portName);
}

void FirmwareFlasher::setWatchdog(int tickMs, int stallLimitMs)
{
    m_watchdog.setInterval(tickMs);
    m_stallLimitMs = stallLimitMs;
}

void FirmwareFlasher::flash()
{
    if (isRunning())
        return;
    m_lastFlashSucceeded = false;
    m_outputBytes = 0;
    emit flashStarted();
    if (!unpackBundle()) {
        m_display.enableButtons();
        endRun(false);
        return;
    }
    m_follower.restart();
    m_display.resetProgress();
    // Must follow resetProgress(), which sets the erase bar's maximum back to 100 and would end
    // its busy animation.
    m_display.advanceStage(Erasing);
    noteActivity();
    if (!m_log.open(m_filePath))
        say("Could not open file!");
    // The timers start before the process: start() may report a failure before it returns, and
    // stopFlasherProcess() must then find them running, or they would tick on without a run.
    m_watchdog.start();
    m_sinceStart.start();
    m_deadline.start(FlasherDeadlines::firmwareMs());
    startFlasherProcess();
}

// The first step that fails gives the reason, and the later ones are not tried. The bundle stays
// in m_bundle because startFlasherProcess() takes the image's name from it.
bool FirmwareFlasher::unpackBundle()
{
    m_bundle = std::make_unique<BrenmoraBundle>(m_filePath);
    const QString name = quoted(QFileInfo(m_filePath).fileName());
    QString reason;
    if (!m_bundle->unpack())
        reason = name + QStringLiteral(" cannot be read, or is not a complete firmware bundle");
    else if (m_bundle->hexFileName().isEmpty())
        reason = name + QStringLiteral(" holds no firmware image");
    else if (!BrenmoraBundle::installDeviceFile(m_overwriteProfiles))
        reason = quoted(m_overwriteProfiles ? GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME
                                            : GlobalConstants::DEVICE_KEEP_PROFILES_FILE_NAME)
            + QStringLiteral(" could not be put in place as ") + quoted(GlobalConstants::DEVICE_FILE_NAME);
    if (reason.isEmpty())
        return true;
    FirmwareMessageDialogs::showUnpackFailed(reason, m_parentWindow);
    return false;
}

void FirmwareFlasher::startFlasherProcess()
{
    m_process = new QProcess(this);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &FirmwareFlasher::readStream);
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &FirmwareFlasher::onFlasherFinished);
    connect(m_process, &QProcess::errorOccurred, this, &FirmwareFlasher::onFlasherError);
    // Only standard output is followed; kept, standard error would grow without bound.
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start(Platform::flasherProgram(), firmwareArguments(m_port, m_bundle->hexFileName()),
                     QIODevice::ReadWrite);
}

void FirmwareFlasher::readStream()
{
    if (!isRunning())
        return;
    QByteArray chunk = m_process->readAllStandardOutput();
    // Compared with the room left: with room for 100 bytes, a piece of 130 is cut to 100 and the
    // total stops exactly at MOST_OUTPUT_BYTES, while a piece of exactly 100 passes whole.
    const bool overflowing = chunk.size() > MOST_OUTPUT_BYTES - m_outputBytes;
    if (overflowing)
        chunk.truncate(int(MOST_OUTPUT_BYTES - m_outputBytes));
    m_outputBytes += chunk.size();
    // Logged first, because followOutput() may end the run and close the log.
    m_log.append(chunk);
    followOutput(chunk);
    // The bytes before the cut may already have ended the run, and that result stands.
    if (overflowing && isRunning())
        failWithReason(quoted(Platform::flasherFileName()) + QStringLiteral(" printed more than ")
                       + QString::number(MOST_OUTPUT_BYTES >> 20)
                       + QStringLiteral(" MB, far more than any firmware run, and was stopped before the firmware was "
                                        "verified."));
}

void FirmwareFlasher::followOutput(const QByteArray &chunk)
{
    // Read before follow(), which moves the follower through the whole piece at once. If 95%, the
    // end of the upload and 5% arrive together, the events are Progress 95, StageEntered
    // Verifying, Progress 5; this copy moves along with them, so each percentage reaches its own
    // bar.
    FlasherStage stage = m_follower.stage();
    const QList<FlasherEvent> events = m_follower.follow(chunk);
    for (const FlasherEvent &event : events) {
        switch (event.kind) {
        case FlasherEvent::Progress:
            m_display.showProgress(stage, event.value);
            noteActivity();
            break;
        case FlasherEvent::StageEntered:
            stage = FlasherStage(event.value);
            if (stage == Done)
                return succeed();
            sayStage(stage);
            m_display.advanceStage(stage);
            noteActivity();
            break;
        case FlasherEvent::Fault:
            return failWithFault(FlasherFault(event.value));
        }
    }
}

void FirmwareFlasher::onFlasherFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // What the flasher said last may end the run by itself.
    readStream();
    if (!isRunning())
        return;
    // An exit before verification is a failure even with exit code 0. The follower's rules go by
    // stage, so "Can not open comport" during loading ends nothing by itself, but namedFault()
    // keeps it for this message.
    QString reason = quoted(Platform::flasherFileName())
        + (exitStatus == QProcess::CrashExit
               ? QStringLiteral(" crashed")
               : QStringLiteral(" ended with exit code ") + QString::number(exitCode))
        + QStringLiteral(" before the firmware was verified.");
    // Only the flasher knows why; no cause is guessed for it.
    if (const std::optional<FlasherFault> named = m_follower.namedFault())
        reason += QStringLiteral(" It said: ") + FirmwareMessageDialogs::faultText(*named);
    failWithReason(reason);
}

void FirmwareFlasher::onFlasherError(QProcess::ProcessError error)
{
    // A crash also ends in finished(), which judges it.
    if (error != QProcess::FailedToStart || !isRunning())
        return;
    // A program that never started sends no finished(), so the run has to end here. The error text
    // is read before failWithReason() lets go of the process.
    failWithReason(quoted(Platform::flasherFileName()) + QStringLiteral(" could not be started (")
                   + m_process->errorString() + QStringLiteral("). Please try reinstalling the program."));
}

void FirmwareFlasher::succeed()
{
    m_display.advanceStage(Done);
    stopFlasherProcess();
    m_lastFlashSucceeded = true;
    emit flashed();
    emit resetBrenmoraSignalFF(m_port);
    m_display.enableButtons();
    endRun(true);
}

void FirmwareFlasher::failWithFault(FlasherFault fault)
{
    stopFlasherProcess();
    noteActivity();
    FirmwareMessageDialogs::showFault(fault, m_form, m_parentWindow);
    endRun(false);
}

void FirmwareFlasher::failWithReason(const QString &reason)
{
    // Still a stage with a bar and a mark of its own, since Done and named faults end the run
    // elsewhere.
    const FlasherStage stage = m_follower.stage();
    stopFlasherProcess();
    m_display.markStageFailed(stage);
    FirmwareMessageDialogs::showFlasherFailed(reason, m_log.path(), m_parentWindow);
    m_display.enableButtons();
    endRun(false);
}

void FirmwareFlasher::passDeadline()
{
    if (!isRunning())
        return;
    // A flasher that prints progress without end is never idle, so only the deadline ends it.
    failWithReason(quoted(Platform::flasherFileName()) + QStringLiteral(" had not finished after ")
                   + QString::number(qRound(m_sinceStart.elapsed() / 1000.0))
                   + QStringLiteral(" seconds, far longer than a firmware flash takes, and was stopped before the "
                                    "firmware was verified."));
}

// A stall is seen only on a tick. With a tick every 5000 ms and a limit of 3000 ms, activity 1 s
// into the run is 4 s old at the first tick and the run ends; activity at 4 s is only 1 s old
// there, and the run lasts until the 10 s tick if nothing follows.
void FirmwareFlasher::checkAppFrozen()
{
    if (!isRunning() || m_sinceActivity.elapsed() <= m_stallLimitMs)
        return;
    stopFlasherProcess();
    FirmwareMessageDialogs::Error9(m_log.path(), m_parentWindow);
    m_display.enableButtons();
    endRun(false);
}

void FirmwareFlasher::stopFlasherProcess()
{
    // No further output or end of the program is looked at.
    m_process->disconnect(this);
    m_log.close();
    // Ending the program frees the port at once, for the reset frame or the next run.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(KILL_WAIT_MS);
    }
    // Not deleted directly, because this may be running inside one of the process's own signals.
    m_process->deleteLater();
    m_process = nullptr;
    m_watchdog.stop();
    m_deadline.stop();
}

void FirmwareFlasher::endRun(bool succeeded)
{
    // Set before the signal, whose slots may ask lastFlashSucceeded().
    m_lastFlashSucceeded = succeeded;
    emit flashEnded(succeeded);
}

} // namespace FirmwareTool
