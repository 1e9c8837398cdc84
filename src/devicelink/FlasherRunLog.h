#pragma once

#include "OutputHeadAndTail.h"
#include "RecentLines.h"

#include <QByteArray>
#include <QString>

namespace UploadDownload {

// One profile-area run's output on its way to the flasher log. The log keeps
// the run's first and last keptBytes, with a line saying how much was left
// out between them, so no run can fill the disk. It also tells which output
// was new: a line the run had not printed lately.
class FlasherRunLog
{
public:
    static constexpr qint64 keptBytes = OutputHeadAndTail::keptBytes;

    // Appends to that file; the file is opened for each piece written.
    explicit FlasherRunLog(const QString &fileName);
    ~FlasherRunLog();
    FlasherRunLog(const FlasherRunLog &) = delete;
    FlasherRunLog &operator=(const FlasherRunLog &) = delete;

    // True when the output completes a line the run had not printed lately.
    bool append(const QByteArray &output);
    // All the run printed so far.
    qint64 size() const { return m_kept.size(); }
    // Writes the kept end; nothing is written after it.
    void finish();

private:
    bool takeLines(const QByteArray &output);
    void writeToFile(const QByteArray &bytes) const;

    QString m_fileName;
    OutputHeadAndTail m_kept;
    QByteArray m_openLine;
    RecentLines m_recentLines;
    bool m_finished = false;
};

} // namespace UploadDownload
