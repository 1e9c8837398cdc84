/*
 * Produces a profiles document with a title of any length without building it in memory here. Both
 * ways put the same head and tail around a run of x characters: write goes to a plain file, while
 * Pipe lets a shell child stream into a named pipe.
 */
#include "LongTitleProfiles.h"

#include "TestSupport.h"

#include <QFile>

#include <sys/stat.h>

namespace LongTitleProfiles {

QByteArray head()
{
    return "<BrenmoraProfiles>\r\n"
           "\t<profile id=\"0\" active=\"true\" default=\"false\" modifiable=\"true\">\r\n"
           "\t\t<name>Lithium</name>\r\n"
           "\t\t<title>";
}

QByteArray tail()
{
    return "</title>\r\n"
           "\t\t<description>Long</description>\r\n"
           "\t</profile>\r\n"
           "</BrenmoraProfiles>\r\n";
}

bool write(const QString &path, qint64 titleBytes)
{
    // The size passed on is that of the whole file, so head and tail are added to the title's
    // length.
    return TestSupport::writeLargeFile(path, head(), head().size() + titleBytes + tail().size(), tail(), "x");
}

Pipe::Pipe(const QString &path, qint64 titleBytes)
{
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) {
        m_problem = QStringLiteral("cannot make the pipe %1").arg(path);
        return;
    }
    // Opening the pipe for writing waits for its reader.
    const QString script = QStringLiteral(
        "exec > \"$4\"; printf %s \"$1\"; head -c \"$2\" /dev/zero | tr '\\0' x; printf %s \"$3\"");
    // The second sh becomes $0, so head, title length, tail and path arrive as $1 to $4. As
    // arguments they need no quoting inside the script.
    m_writer.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"),
                                          QString::fromLatin1(head()), QString::number(titleBytes),
                                          QString::fromLatin1(tail()), path});
    if (!m_writer.waitForStarted())
        m_problem = QStringLiteral("cannot start the pipe's writer: %1").arg(m_writer.errorString());
}

Pipe::~Pipe()
{
    // The child may still be waiting for a reader that never came, so it is killed and then reaped
    // before its QProcess goes away.
    if (m_writer.state() != QProcess::NotRunning) {
        m_writer.kill();
        m_writer.waitForFinished();
    }
}

bool Pipe::waitForWriter()
{
    return m_writer.waitForFinished(60000);
}

} // namespace LongTitleProfiles
