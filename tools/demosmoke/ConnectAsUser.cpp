/*
 * Takes the main window through a connection by way of its own buttons and reports the outcome
 * through finished. start() registers answerConnectDialog() and triggers the tool bar action; the
 * answer picks the port, clicks and leaves the dialog running. The dialog's destruction then leads
 * to dialogClosed(), which judges success by the tool bar.
 */
#include "ConnectAsUser.h"

#include "ConnectDialog.h"
#include "DialogSeam.h"
#include "MainWindow.h"
#include "ToolBarActions.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

ConnectAsUser::ConnectAsUser(MainWindow *window, DialogSeam::ScopedAnswerer *answerer, const QString &portName)
    : QObject(window)
    , window(window)
    , answerer(answerer)
    , portName(portName)
{
}

void ConnectAsUser::start()
{
    QAction *connectButton = ToolBarActions::find(window, QStringLiteral("Connect"));
    if (!connectButton || !connectButton->isEnabled()) {
        emit finished(QStringLiteral("The tool bar has no enabled Connect button."));
        return;
    }
    // Has to be in place before trigger(), which runs the connected slots at once and may open the
    // dialog before it returns.
    answerer->answerDialog([this](QDialog &dialog) { return answerConnectDialog(dialog); });
    connectButton->trigger();
}

int ConnectAsUser::answerConnectDialog(QDialog &dialog)
{
    const auto report = [this](const QString &problem) {
        // Reported once the answer has returned and the dialog is gone.
        QTimer::singleShot(0, this, [this, problem] { emit finished(problem); });
        return QDialog::Rejected;
    };
    if (!qobject_cast<UploadDownload::ConnectDialog *>(&dialog))
        return report(QStringLiteral("Connect opened \"%1\" (%2) instead of the connect dialog.")
                          .arg(dialog.windowTitle(), QString::fromLatin1(dialog.metaObject()->className())));
    auto *ports = dialog.findChild<QComboBox *>(QStringLiteral("comPortsDropdown"));
    auto *connectButton = dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
    if (!ports || !connectButton)
        return report(QStringLiteral("The connect dialog has no port list or no Connect button."));
    // The whole text has to match, so asking for COM1 does not select COM10.
    const int row = ports->findText(portName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row < 0) {
        QStringList listed;
        for (int i = 0; i < ports->count(); ++i)
            listed << ports->itemText(i);
        return report(QStringLiteral("The connect dialog does not list %1 (it lists: %2).")
                          .arg(portName, listed.isEmpty() ? QStringLiteral("nothing") : listed.join(QStringLiteral(", "))));
    }
    ports->setCurrentIndex(row);
    // Looked at after the row is chosen, since the selection may decide whether the button is
    // enabled.
    if (!connectButton->isEnabled())
        return report(QStringLiteral("The connect dialog's Connect button is disabled."));
    // The dialog closes itself after the read, or after a failure box was answered.
    connect(&dialog, &QObject::destroyed, this, &ConnectAsUser::dialogClosed);
    // The destroyed signal is connected first because click() runs the dialog's slots before it
    // returns.
    connectButton->click();
    return DialogSeam::letItRun;
}

void ConnectAsUser::dialogClosed()
{
    // The import ran inside the dialog's last signal; let the queued updates settle first.
    QTimer::singleShot(0, this, [this] {
        // The label of the tool bar action is the evidence, so a dialog that closed after a
        // failure is not taken for success.
        if (ToolBarActions::find(window, QStringLiteral("Connected!")))
            emit finished(QString());
        else
            emit finished(QStringLiteral("The connect dialog closed, but the window does not show \"Connected!\"."));
    });
}
