#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class Ui_CommunicationDialog;

namespace UploadDownload {

class DownloadProfiles;
class UploadProfiles;

// The progress window of one transfer with the charger after the connect:
// mode 0 reads, 2 writes and reads back; 1 (the device settings) and 3 (the
// profile list) read, write once allowed (write()) and read back, and then
// wait for the caller to say whether the charger holds what was written.
// While the profile area is erased and written the window cannot be closed.
class CommunicationDialog : public QDialog
{
    Q_OBJECT

public:
    CommunicationDialog(QWidget *parent, int mode);
    ~CommunicationDialog() override;

    // The device path ("\\.\" + port name) of the runs to come.
    void setPort(const QString &port);
    bool start();
    void read();
    void showMismatch();
    // The read-back after the write equals what was written.
    void showWriteHeld();
    // It differs: "Failed!", its box, and the dialog closes.
    void showWriteNotHeld();

    // Refused while the flasher erases or writes the profile area (Escape,
    // the title bar and Ok all come here).
    void reject() override;

signals:
    void settingsRead();
    void settingsWrite(bool success);

public slots:
    void write();
    void readSuccess();
    void readFail();
    void writeSuccess();
    void writeFail();

private:
    void showFailed();
    void showSucceeded();

    Ui_CommunicationDialog *ui;
    QString m_port;
    int m_mode;
    // The erase and write runs succeeded; what follows is the read-back.
    bool m_written = false;
    QPointer<DownloadProfiles> m_read;
    QPointer<UploadProfiles> m_write;
};

} // namespace UploadDownload
