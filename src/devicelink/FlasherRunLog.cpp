#include "FlasherRunLog.h"

#include <QFile>

namespace UploadDownload {

namespace {

// Longer than any line a real run prints; the rest of such a line counts as a line of its own.
constexpr int longestLine = 4096;

bool endsLine(char c)
{
    // Progress is redrawn with carriage returns or backspaces.
    return c == '\n' || c == '\r' || c == '\b';
}

} // namespace

FlasherRunLog::FlasherRunLog(const QString &fileName)
    : m_fileName(fileName)
{
    // Created even when the run prints nothing, as the user looks for it.
    writeToFile(QByteArray());
}

FlasherRunLog::~FlasherRunLog()
{
    finish();
}

bool FlasherRunLog::append(const QByteArray &output)
{
    if (m_finished || output.isEmpty())
        return false;
    const QByteArray now = m_kept.take(output);
    if (!now.isEmpty())
        writeToFile(now);
    return takeLines(output);
}

bool FlasherRunLog::takeLines(const QByteArray &output)
{
    bool newLine = false;
    for (const char c : output) {
        if (!endsLine(c) && m_openLine.size() < longestLine) {
            m_openLine += c;
            continue;
        }
        if (!m_openLine.isEmpty() && m_recentLines.isNew(m_openLine))
            newLine = true;
        m_openLine.clear();
        if (!endsLine(c))
            m_openLine += c;
    }
    return newLine;
}

void FlasherRunLog::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    writeToFile(m_kept.end());
}

void FlasherRunLog::writeToFile(const QByteArray &bytes) const
{
    QFile file(m_fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(bytes);
}

} // namespace UploadDownload
