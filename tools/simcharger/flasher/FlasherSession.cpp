/*
 * Plays one flasher call from command line to exit code, checking in turn the state folder, the
 * arguments, the queued fault, device.txt, the port and the charger's answer before a command
 * touches the flash. Faults take effect at the step they imitate, so moving a check changes which
 * message a caller sees first. openPort has to run before chargerAnswers, because it sets the port
 * path that the other looks up. A call is logged through finish with its exit code, or through
 * logCall with a word when it hangs, floods or crashes.
 */
#include "FlasherSession.h"

#include "CallLog.h"
#include "ChargerState.h"
#include "DeviceDescription.h"
#include "Fault.h"
#include "FaultQueue.h"
#include "FirmwareRun.h"
#include "FlasherCommand.h"
#include "ProfileAreaRuns.h"
#include "Platform.h"
#include "SimulatedPorts.h"
#include "SimulatorEnvironment.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

constexpr int EXIT_FLASHER_ERROR = 1;
constexpr int EXIT_BAD_CALL = 2;
// Returned directly rather than through finish, because the paths that use it have already logged
// a word in place of a number.
constexpr int EXIT_GAVE_UP = 124;
const QByteArray BOOTLOADER_VERSION = "2.10";
constexpr int ONE_SECOND_MS = 1000;
constexpr int LINES_PER_WRITE = 256;

// The n-th write of a counting flood: the text with the next numbers, one a line.
QByteArray countedLines(const QByteArray &text, qint64 write)
{
    QByteArray lines;
    for (qint64 line = (write - 1) * LINES_PER_WRITE + 1; line <= write * LINES_PER_WRITE; ++line)
        lines += text + QByteArray::number(line) + '\n';
    return lines;
}

} // namespace

FlasherSession::FlasherSession(const QStringList &arguments)
    : m_arguments(arguments)
    , m_stateFolder(qEnvironmentVariable(SimulatorEnvironment::STATE_VARIABLE))
{
}

int FlasherSession::run()
{
    if (m_stateFolder.isEmpty()) {
        m_console.say(QByteArray(SimulatorEnvironment::STATE_VARIABLE) + " is not set\n");
        return finish(EXIT_BAD_CALL);
    }
    return runOnCharger();
}

int FlasherSession::runOnCharger()
{
    const FlasherCommand command = FlasherCommand::parse(m_arguments);
    if (command.kind == FlasherCommand::Invalid) {
        m_console.say(FlasherCommand::usage());
        return finish(EXIT_BAD_CALL);
    }
    // The queue is read only once the command line has parsed, so a malformed call returns without
    // using up a fault meant for a later one.
    const Fault fault = Fault::parse(FaultQueue::pop(m_stateFolder));
    if (fault.kind == Fault::Unknown) {
        m_console.say("unknown fault\n");
        return finish(EXIT_BAD_CALL);
    }
    if (fault.kind == Fault::Stderr)
        m_console.complain(fault.argument.toUtf8() + "\n");
    if (!DeviceDescription::isPresent() || fault.is(Fault::Error, QStringLiteral("device-file"))) {
        m_console.say("Could not find device.txt file\n");
        return finish(EXIT_FLASHER_ERROR);
    }
    if (fault.is(Fault::Error, QStringLiteral("comport")) || !openPort(command.device)) {
        m_console.say("Can not open comport\n");
        return finish(EXIT_FLASHER_ERROR);
    }
    // These faults come after the port has opened, so with an unusable device path the comport
    // message wins, even over an exit fault with code 0.
    switch (fault.kind) {
    case Fault::Exit:
        m_console.say((fault.exitText.isEmpty() ? QByteArray("simulated failure") : fault.exitText.toUtf8()) + "\n");
        return finish(fault.exitCode);
    case Fault::Crash:
        // Logged first, since abort ends the process without returning to finish.
        logCall(QStringLiteral("crash"));
        std::abort();
    case Fault::Hang:
        logCall(QStringLiteral("hang"));
        m_console.hang();
        return EXIT_GAVE_UP;
    default:
        break;
    }
    const bool timeout = fault.is(Fault::Error, QStringLiteral("timeout"))
        || fault.is(Fault::Split, QStringLiteral("timeout"));
    if (timeout || !chargerAnswers()) {
        // One write, as the suite only recognises the pair within one piece of output.
        if (fault.is(Fault::Split, QStringLiteral("timeout")))
            m_console.sayInTwo("Bootloader Version is ", "\nTimeout!\n");
        else
            m_console.say("Bootloader Version is \nTimeout!\n");
        return finish(EXIT_FLASHER_ERROR);
    }
    m_console.step("Bootloader Version is " + BOOTLOADER_VERSION + "\n");
    // Ends with success before any command runs, so a read reports exit code 0 yet writes no file.
    if (fault.kind == Fault::NoFile)
        return finish(0);
    if (fault.kind == Fault::Pause && !holdWhilePaused()) {
        logCall(QStringLiteral("hang"));
        return EXIT_GAVE_UP;
    }
    if (fault.is(Fault::Stall, QStringLiteral("version"))) {
        logCall(QStringLiteral("hang"));
        m_console.hang();
        return EXIT_GAVE_UP;
    }
    if (fault.kind == Fault::Repeat) {
        logCall(QStringLiteral("hang"));
        // Whole lines per write, so a reader sees the same line again and again.
        const QByteArray line = fault.argument.toUtf8() + "\n";
        // Fills up to 4 KiB per write: a 10-byte line is repeated 409 times, and a line longer
        // than 4096 bytes still goes out once.
        m_console.flood(line.repeated(qMax(1, 4096 / line.size())));
        return EXIT_GAVE_UP;
    }

    if (fault.kind == Fault::Count || fault.kind == Fault::Tick) {
        logCall(QStringLiteral("flood"));
        // Every line differs from the ones before it, as a counting retry does.
        const QByteArray text = fault.argument.toUtf8() + ' ';
        if (fault.kind == Fault::Tick)
            m_console.printEndlessly([text](qint64 n) { return text + QByteArray::number(n) + '\n'; }, ONE_SECOND_MS);
        else
            m_console.printEndlessly([text](qint64 n) { return countedLines(text, n); }, 0);
        return EXIT_GAVE_UP;
    }

    // A flood ends only when the flasher is killed.
    if ((fault.kind == Fault::Flood && fault.mebibytes == 0) || fault.kind == Fault::Slow)
        logCall(QStringLiteral("flood"));
    if (fault.is(Fault::Flood, QStringLiteral("stderr"))) {
        m_console.flood(QByteArray("flasher complaint\n").repeated(4096), stderr);
        return EXIT_GAVE_UP;
    }
    ChargerState state(m_stateFolder);
    // flashFirmware closes m_port through this context before its last phrase, so the port may
    // already be closed when the run returns.
    const RunContext context{command, state, m_console, fault, m_port};
    int exitCode = EXIT_BAD_CALL;
    switch (command.kind) {
    case FlasherCommand::ReadArea:
        exitCode = readArea(context);
        break;
    case FlasherCommand::EraseArea:
        exitCode = eraseArea(context);
        break;
    case FlasherCommand::WriteFile:
        exitCode = writeFile(context);
        break;
    case FlasherCommand::FlashFirmware:
        exitCode = flashFirmware(context);
        break;
    case FlasherCommand::Invalid:
        break;
    }
    // RUN_STALLED is a marker from the run code and not an exit code, so it is turned into a hang
    // here and never reaches finish.
    if (exitCode == RUN_STALLED) {
        logCall(QStringLiteral("hang"));
        m_console.hang();
        return EXIT_GAVE_UP;
    }
    return finish(exitCode);
}

bool FlasherSession::openPort(const QString &devicePath)
{
    // Held until the process ends, so the port shows busy for the whole run.
    m_portPath = Platform::openablePath(devicePath);
    m_port.setPortName(m_portPath);
    return m_port.open(QIODevice::ReadWrite);
}

bool FlasherSession::holdWhilePaused()
{
    const QString mark = ChargerState(m_stateFolder).pausedRunPath();
    QFile paused(mark);
    // Without the mark nobody could end the pause, so the caller treats this like a wait that ran
    // out.
    if (!paused.open(QIODevice::WriteOnly))
        return false;
    // Only the file's existence matters: it stays empty, and removing it lets the run continue.
    paused.close();
    return m_console.holdUntil([&mark] { return !QFile::exists(mark); });
}

// An open port doesn't prove a charger is behind it, so an ordinary serial port is turned down
// here. The path must be among the announced simulated ports, and the stored state must say
// bootloader mode.
bool FlasherSession::chargerAnswers() const
{
    bool simulatedCharger = false;
    for (const SimulatedPort &port : SimulatedPorts::announced())
        simulatedCharger = simulatedCharger || port.path == m_portPath;
    return simulatedCharger && ChargerState(m_stateFolder).bootloaderMode();
}

int FlasherSession::finish(int exitCode)
{
    logCall(exitCode);
    return exitCode;
}

// Takes a JSON value so that one log field can hold either the number from finish or a word such
// as "hang".
void FlasherSession::logCall(const QJsonValue &exit)
{
    CallLog::append(qEnvironmentVariable(SimulatorEnvironment::CALL_LOG_VARIABLE), m_arguments,
                    QDir::currentPath(), exit);
}
