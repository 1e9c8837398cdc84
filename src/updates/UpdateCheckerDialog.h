#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

#include <functional>

namespace Ui {
class NewFirmwareCheckerDialog;
}

namespace NewFirmwareChecker {

class NewFirmwareChecker;

// Shows one update check the user asked for: in firmware mode it downloads a
// newer bundle into the data folder, in software mode it links to the
// download page. Application-modal; deletes itself when closed, and closing
// it abandons a download still running.
class UpdateCheckerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateCheckerDialog(QWidget *parent = nullptr);
    ~UpdateCheckerDialog() override;

    // Asked, with the dialog as parent, before a newer bundle is fetched; false
    // closes the dialog with nothing fetched.
    using DownloadCheck = std::function<bool(QWidget *parent)>;
    void setDownloadCheck(DownloadCheck mayDownload) { m_downloadCheck = std::move(mayDownload); }

    // Each starts its check, shows the dialog and returns at once.
    void checkForFirmwareUpdates();
    void checkForSoftwareUpdates();

    // Opens a firmware check over `parent` and returns once the user has
    // closed the dialog (the bundle loader's download offer).
    static void runFirmwareCheck(QWidget *parent);
    // The bundle loader's update-dialog hook, over `mainWindow` while it lives.
    static std::function<void()> firmwareCheckRunner(QWidget *mainWindow);

signals:
    void newBundle();

private slots:
    void onFirmwareInfoDownloaded(QMap<QString, QString> firmwareInfo);
    void onSoftwareInfoDownloaded(QMap<QString, QString> firmwareInfo, QMap<QString, QString> softwareInfo);
    void onFirmwareDownloaded();
    void onError();
    void onMainButtonPressed();

private:
    void startFirmwareCheck();
    void startChecker();
    void showBusy(const QString &status);
    void showFinished(const QString &status, int progress);

    Ui::NewFirmwareCheckerDialog *m_form;
    NewFirmwareChecker *m_checker = nullptr;
    DownloadCheck m_downloadCheck;
};

} // namespace NewFirmwareChecker
