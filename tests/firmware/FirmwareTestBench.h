#pragma once

#include "BrenmoraFirmwareToolWindow.h"
#include "SimulatedCharger.h"

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <memory>

namespace DialogSeam {
class ScopedAnswerer;
}

// A firmware tool window working in the data folder of an attached simulated
// charger, with every box answered and recorded.
class FirmwareTestBench
{
public:
    // Bytes of the charger's profile area (word addresses 0x9C00 to 0xA000).
    static constexpr int PROFILE_AREA_BYTE = 0x13800;
    static constexpr int PROFILE_AREA_BYTES = 0x800;

    // `attached`: the charger's port is present when the window opens.
    explicit FirmwareTestBench(bool attached = true);
    ~FirmwareTestBench();

    bool isValid() const { return m_valid; }
    SimulatedCharger &charger() { return m_charger; }
    FirmwareTool::BrenmoraFirmwareToolWindow *window() const { return m_window; }
    DialogSeam::ScopedAnswerer &answerer() { return *m_answerer; }

    // The sample bundle the build assembles.
    static QString sampleBundle();
    // Writes a bundle with these sections into the data folder; returns its path.
    QString writeBundle(const QString &name, const QMap<QString, QByteArray> &sections) const;

    // A new window, when the last one was closed.
    void openWindow();

    // Chooses the bundle in the file dialog, sets the overwrite choice and
    // presses "Update Firmware".
    void startFlash(const QString &bundlePath, bool overwriteProfiles);
    // Waits until the started run has ended; false when it did not.
    bool waitForEnd();
    // Chooses the bundle in the file dialog, sets the overwrite choice, presses
    // "Update Firmware" and waits until the run has ended. False when it did not end.
    bool flash(const QString &bundlePath, bool overwriteProfiles);

    // The marks beside "Erasing Flash", "Loading File", "Uploading" and
    // "Verifying", read from the rows of the form as the user sees them.
    QStringList marksByRow() const;

    // The charger's stored profiles, a pattern any erase would wipe.
    void storeProfiles();
    QByteArray profileArea();
    static QByteArray storedProfiles() { return QByteArray(PROFILE_AREA_BYTES, '\x5A'); }

    // A file's bytes; empty when it cannot be read.
    static QByteArray fileBytes(const QString &path);
    static bool writeFile(const QString &path, const QByteArray &bytes);

private:
    SimulatedCharger m_charger;
    std::unique_ptr<DialogSeam::ScopedAnswerer> m_answerer;
    QPointer<FirmwareTool::BrenmoraFirmwareToolWindow> m_window;
    std::unique_ptr<QSignalSpy> m_ended;
    QString m_previousDir;
    bool m_valid = false;
};
