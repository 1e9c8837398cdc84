#pragma once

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

signals:
    void deleteAllProfiles();
    void unitSettingsRead(bool read);
    void settingsRead(bool read);
    void settingsWrite(bool written);
    void unitSettingsWrite(bool written);
    void continueWrite();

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
    void writeReported(bool written);
    void resetCharger();

    QString m_portName;
    HEXGeneratorParser::HEXManager *m_hexManager;
    QPointer<CommunicationDialog> m_writeDialog;
};

} // namespace UploadDownload
