#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include "OutputHeadAndTail.h"

namespace FirmwareTool {

// The log of one firmware run under "logs": a short header, then the
// flasher's output as it came; of output that goes on and on, its first and
// last MiB with a line saying how much was left out between them.
class FirmwareFlashLog
{
public:
    // "outputlog-Mon-December-14-2026--1-36-4-pm.txt" for that moment, with
    // English names whatever the system's language.
    static QString fileName(const QDateTime &startedAt);

    // Opens a new log in "logs" (in the working directory itself when that
    // folder cannot be made) and writes its header. A run started in the same
    // second as an earlier one gets a name of its own ("...-pm-2.txt").
    bool open(const QString &bundlePath, const QDateTime &startedAt = QDateTime::currentDateTime());

    void append(const QByteArray &output);
    // Writes the kept end of the output and closes the log.
    void close();

    bool isOpen() const { return m_file.isOpen(); }
    // Where the log is, relative to the working directory ("logs/..."); empty
    // before a log was opened.
    QString path() const { return m_path; }

private:
    QFile m_file;
    QString m_path;
    OutputHeadAndTail m_kept;
};

} // namespace FirmwareTool
