#pragma once

#include <QObject>
#include <QString>

class MainWindow;
class QDialog;

namespace DialogSeam {
class ScopedAnswerer;
}

// Connects the main window to a charger as a user does: presses Connect in the
// tool bar, picks the port in the connect dialog and presses its Connect
// button; the dialog reads the charger and closes itself.
class ConnectAsUser : public QObject
{
    Q_OBJECT

public:
    ConnectAsUser(MainWindow *window, DialogSeam::ScopedAnswerer *answerer, const QString &portName);

    void start();

signals:
    // Empty once the window shows the connected look, else what went wrong.
    void finished(const QString &problem);

private:
    int answerConnectDialog(QDialog &dialog);
    void dialogClosed();

    MainWindow *window;
    DialogSeam::ScopedAnswerer *answerer;
    QString portName;
};
