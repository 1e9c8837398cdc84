#include "SimulatedCharger.h"

#include "CallLog.h"
#include "FaultQueue.h"
#include "SimulatedPorts.h"
#include "SimulatorEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int ATTACH_WAIT_MS = 5000;
const char *const VARIABLES[] = {SimulatorEnvironment::STATE_VARIABLE,
                                 SimulatorEnvironment::CALL_LOG_VARIABLE,
                                 SimulatedPorts::ANNOUNCEMENT_VARIABLE};

} // namespace

SimulatedCharger::SimulatedCharger(const QString &portName)
    : m_portName(portName)
{
    // Without a temporary folder nothing is set up: isValid() stays false and the variables are
    // left alone.
    if (!m_root.isValid())
        return;
    QDir root(m_root.path());
    // The order matters: both later steps write into the data folder, and the chain stops at the
    // first step that fails.
    m_valid = root.mkpath(QStringLiteral("data")) && root.mkpath(QStringLiteral("state"))
        && installFlasher(dataDir()) && writeDeviceFile(0x400, ChargerState::FLASH_WORD_ADDRESSES);
    qputenv(SimulatorEnvironment::STATE_VARIABLE, QFile::encodeName(stateDir()));
    qputenv(SimulatorEnvironment::CALL_LOG_VARIABLE, QFile::encodeName(callLogPath()));
    qputenv(SimulatedPorts::ANNOUNCEMENT_VARIABLE, QFile::encodeName(root.filePath(QStringLiteral("ports.txt"))));
}

SimulatedCharger::~SimulatedCharger()
{
    // The process works with files in the temporary folder, which is removed only after this body,
    // when m_root is destroyed.
    detach();
    for (const char *variable : VARIABLES)
        qunsetenv(variable);
}

QString SimulatedCharger::dataDir() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("data"));
}

QString SimulatedCharger::stateDir() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("state"));
}

QString SimulatedCharger::callLogPath() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("calls.jsonl"));
}

QString SimulatedCharger::devicePath() const
{
    return QStringLiteral("\\\\.\\") + m_portName;
}

bool SimulatedCharger::attach()
{
    // A second call while the process runs starts no second one.
    if (m_attachment.state() != QProcess::NotRunning)
        return true;
    m_attachment.start(flasherBinary(), {QStringLiteral("--attach"), m_portName});
    // The stand-in prints "name<TAB>path" once the port is announced.
    if (!m_attachment.waitForStarted(ATTACH_WAIT_MS) || !m_attachment.waitForReadyRead(ATTACH_WAIT_MS)
        || !m_attachment.canReadLine()) {
        detach();
        return false;
    }
    // Keeps what follows the first tab: "COM7<TAB>/dev/pts/3" gives "/dev/pts/3". A line without a
    // tab gives an empty path, and attach() reports failure.
    m_portPath = QString::fromLocal8Bit(m_attachment.readLine().trimmed()).section(QLatin1Char('\t'), 1);
    return !m_portPath.isEmpty();
}

void SimulatedCharger::detach()
{
    // Does nothing to a process that is not running, so it can be called at any time. One that
    // ignores the polite request for 5 s is killed, and the second wait collects it.
    if (m_attachment.state() != QProcess::NotRunning) {
        m_attachment.terminate();
        if (!m_attachment.waitForFinished(ATTACH_WAIT_MS)) {
            m_attachment.kill();
            m_attachment.waitForFinished(ATTACH_WAIT_MS);
        }
    }
    m_portPath.clear();
}

void SimulatedCharger::queueFault(const QString &fault)
{
    FaultQueue::push(stateDir(), fault);
}

void SimulatedCharger::queueBootloaderFault(const QString &fault)
{
    FaultQueue::push(stateDir(), fault, FaultQueue::BOOTLOADER_QUEUE);
}

ChargerState SimulatedCharger::state() const
{
    return ChargerState(stateDir());
}

QList<QJsonObject> SimulatedCharger::calls() const
{
    return CallLog::read(callLogPath());
}

bool SimulatedCharger::runPaused() const
{
    // The file itself is the signal: it exists while a run is held, and resumeRun() removes it to
    // let the run go on.
    return QFile::exists(state().pausedRunPath());
}

void SimulatedCharger::resumeRun() const
{
    QFile::remove(state().pausedRunPath());
}

bool SimulatedCharger::giveDefaultProfiles(const QString &hexFile) const
{
    const QString target = state().defaultProfilesPath();
    // QFile::copy refuses to overwrite, so an earlier file has to go first.
    QFile::remove(target);
    return QFile::copy(hexFile, target);
}

bool SimulatedCharger::holdButtons() const
{
    // Waits for the process to end. A failed start or a crash gives a negative code, so it counts
    // as false like any other nonzero code.
    return QProcess::execute(flasherBinary(), {QStringLiteral("--hold-buttons")}) == 0;
}

// The record names the end before the start, the reverse of the parameters: (0x400, 0x800) puts
// 0x800 in the fourth column and 0x400 in the seventh. An existing device.txt is replaced.
bool SimulatedCharger::writeDeviceFile(unsigned int startWord, unsigned int endWord) const
{
    // Columns of a device record: key, word, name, erase end, word, word, erase start,
    // erase page size, flash row size, flash word size, flash address size, and the rest.
    const QByteArray record = "BRENMORA\t0\tBrenmora\t0x" + QByteArray::number(endWord, 16)
        + "\t0\t0\t0x" + QByteArray::number(startWord, 16)
        + "\t512\t384\t4\t2\t0\t0xFFFFFF00\t4\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n";
    QFile file(QDir(dataDir()).filePath(QStringLiteral("device.txt")));
    return file.open(QIODevice::WriteOnly) && file.write(record) == record.size();
}

bool SimulatedCharger::installFlasher(const QString &dataDir)
{
    const QString target = QDir(dataDir).filePath(QStringLiteral("vrel.exe"));
    QFile::remove(target);
    return QFile::copy(flasherBinary(), target)
        && QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeUser);
}

QString SimulatedCharger::flasherBinary()
{
    return QStringLiteral(SIMCHARGER_FLASHER_BINARY);
}
