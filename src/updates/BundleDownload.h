#pragma once

#include <QString>
#include <QTemporaryFile>

class QIODevice;

namespace NewFirmwareChecker {

// A bundle being received into a temporary file beside the file it is to
// replace. It replaces that file only when it is a whole bundle of the
// announced version that carries what the program needs from it; otherwise,
// and when it is dropped unfinished, nothing of it stays behind.
class BundleDownload
{
public:
    BundleDownload(const QString &destination, const QString &announcedVersion);

    // Creates the temporary file; false when it cannot be created.
    bool open();
    // Where the received bytes go.
    QIODevice *file() { return &m_received; }
    // Checks what was received and, when it is the announced bundle, puts it
    // in the destination's place. False leaves the destination as it was.
    bool commit();

private:
    bool isAnnouncedBundle();
    bool replaceDestination();

    QString m_destination;
    QString m_announcedVersion;
    QTemporaryFile m_received;
};

} // namespace NewFirmwareChecker
