#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class MainWindow;
class QDialog;

namespace DialogSeam {
class ScopedAnswerer;
}

// Checks for new firmware as a user does (File > Check for new Firmware...)
// and follows the checker's dialog until it is done: the firmware is up to
// date, or the newer bundle was downloaded into the data folder. Then closes
// the dialog with its Close button.
class UpdateCheckAsUser : public QObject
{
    Q_OBJECT

public:
    UpdateCheckAsUser(MainWindow *window, DialogSeam::ScopedAnswerer *answerer);

    void start();
    // Whether the check downloaded a bundle, which the user is told about in a box.
    bool downloaded() const { return bundleDownloaded; }
    // The downloaded bundle's file in the data folder; empty without a download.
    QString bundleFile() const { return downloadedFile; }

signals:
    // What the dialog ended with; `problem` is empty when that was a success.
    void finished(const QString &outcome, const QString &problem);

private:
    QString status() const;
    bool isDone() const;
    void done();
    QString downloadProblem() const;
    QString latestVersion() const;
    QString latestBundleFile() const;

    MainWindow *window;
    DialogSeam::ScopedAnswerer *answerer;
    QPointer<QDialog> dialog;
    bool bundleDownloaded = false;
    QString downloadedFile;
};
