/*
 * Writes one text log per firmware flash: open() finds an unused name and writes the header,
 * append() writes what m_kept lets through, and close() adds what m_kept still returns at the end.
 * Output appended while no log is open is dropped.
 */
#include "FirmwareFlashLog.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace FirmwareTool {
namespace {

const QString LOG_FOLDER = QStringLiteral("logs");

// Same-second runs: the first keeps the plain name, later ones count on.
constexpr int MOST_RUNS_PER_SECOND = 1000;

// Run 2 of "a.txt" becomes "a-2.txt".
QString numbered(const QString &name, int run)
{
    if (run == 1)
        return name;
    const QFileInfo info(name);
    return info.completeBaseName() + QLatin1Char('-') + QString::number(run) + QLatin1Char('.') + info.suffix();
}

} // namespace

QString FirmwareFlashLog::fileName(const QDateTime &startedAt)
{
    // The C locale keeps day and month names English whatever the system's language.
    const QLocale english = QLocale::c();
    return QStringLiteral("outputlog-") + english.toString(startedAt.date(), QStringLiteral("ddd-MMMM-d-yyyy--"))
        + english.toString(startedAt.time(), QStringLiteral("h-m-s-ap")) + QStringLiteral(".txt");
}

bool FirmwareFlashLog::open(const QString &bundlePath, const QDateTime &startedAt)
{
    close();
    // Without the folder, the log goes into the working directory.
    const QString folder = QDir().mkpath(LOG_FOLDER) ? LOG_FOLDER + QLatin1Char('/') : QString();
    const QString name = fileName(startedAt);
    // A failed open on a name that exists means it is taken, so the next number is tried; a
    // failure with no such file has another cause, which further numbers would not cure.
    for (int run = 1; run <= MOST_RUNS_PER_SECOND && !m_file.isOpen(); ++run) {
        m_file.setFileName(folder + numbered(name, run));
        // NewOnly: a log of an earlier run is never overwritten. Unbuffered: what
        // was written is on disk even when the program ends during the run.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) && !m_file.exists())
            break;
    }
    if (!m_file.isOpen()) {
        m_path.clear();
        return false;
    }
    m_path = m_file.fileName();
    // Starts afresh, so that nothing kept from an earlier run reaches this log.
    m_kept = OutputHeadAndTail();
    const QString header = QStringLiteral("FLASHING BRENMORA FIRMWARE\r\nHex File Name: ") + bundlePath
        + QStringLiteral("\r\nOutput File Log Name : ") + QFileInfo(m_path).fileName()
        + QStringLiteral("\r\n---------------------\r\n\r\n");
    m_file.write(header.toUtf8());
    return true;
}

void FirmwareFlashLog::append(const QByteArray &output)
{
    if (m_file.isOpen())
        m_file.write(m_kept.take(output));
}

void FirmwareFlashLog::close()
{
    if (!m_file.isOpen())
        return;
    // Must precede the file's close, or the end of the output would be lost.
    m_file.write(m_kept.end());
    m_file.close();
}

} // namespace FirmwareTool
