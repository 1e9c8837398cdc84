#pragma once

#include "ChargerTransfers.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

class ProfileSettings;
class QWidget;

namespace HEXGeneratorParser {
class HEXManager;
}

namespace UploadDownload {

class CommunicationDialog;

// The device link's front: connects, reads and saves through the connect and
// communication dialogs, has the HEX manager write and import the profile
// images, tells the user why an import failed, and resets the charger.
class UploadDownloadManager : public QObject
{
    Q_OBJECT

public:
    // `parent` is the main window: it parents every dialog and box too.
    UploadDownloadManager(HEXGeneratorParser::HEXManager *hexManager, QWidget *parent);

    // A firmware flash starts: neither the charger's identity read before nor
    // what a failed write left on it vouches for the charger afterwards.
    void firmwareMayHaveChanged();
    // The transfers this manager runs, and those others report (a firmware flash).
    ChargerTransfers *transfers() { return &m_transfers; }

signals:
    void deleteAllProfiles();
    void unitSettingsRead(bool read);
    void settingsRead(bool read);
    void settingsWrite(bool written);
    void unitSettingsWrite(bool written);
    void continueWrite();
    // A Save Data or device-settings write failed, or its read-back did not
    // show the charger holding it: the charger stays connected, so that Save
    // Data can write the list again at once.
    void writeFailed();
    // The charger read holds none of the list, yet stays connected for Save Data to write it back.
    void chargerHoldsNoProfiles();
    // A read found the charger's profile memory erased: whatever the list holds, the charger does not.
    void profileMemoryBlank();
    // A read replaced the list and the device settings with what the charger holds.
    void chargerProfilesRead();

public slots:
    void on_connectButtonPressed();
    void on_COMPortChosen(QString com);
    void on_writeButtonPressed();
    void continueWithWrite(bool success);
    void saveUnitSettingsToBren(QList<ProfileSettings *> profileSettings);
    void on_readButtonPressed();
    void importFSElements();
    void on_disconnectButtonPressed();
    void onResetFromFirmware(QString newCOMPort);
    bool onResetFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onResetFailed(QProcess::ProcessError error);

private:
    QWidget *window() const;
    CommunicationDialog *openTransfer(int mode);
    // Reads the charger, has its identity checked, writes "fs_to_write.hex" and reads it back.
    void startCheckedWrite(int mode);
    void verifyWrite(CommunicationDialog *dialog, int mode);
    void forgetCharger();
    // The link is dropped: the window leaves its connected look.
    void dropLink();
    void resetCharger();

    QString m_portName;
    HEXGeneratorParser::HEXManager *m_hexManager;
    QPointer<CommunicationDialog> m_writeDialog;
    int m_writeMode = 0;
    // What this charger held after a write it did not take: its identity cannot
    // be read from it, yet finding it unchanged shows it is the same charger.
    QByteArray m_unheldImage;
    ChargerTransfers m_transfers{this};
};

} // namespace UploadDownload
