/*
 * Triggers the update check, keeps hold of the dialog it opens and polls the dialog's status label
 * until it shows one of three final texts. done() turns that text into the outcome, checks a
 * downloaded bundle on disk and closes the dialog. It emits finished() last, so downloaded() and
 * bundleFile() are already set when a receiver asks for them.
 */
#include "UpdateCheckAsUser.h"

#include "BrenmoraBundle.h"
#include "DialogSeam.h"
#include "MainWindow.h"
#include "Polling.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// These must equal the label's text exactly; any other text counts as still running.
const QString UP_TO_DATE = QStringLiteral("Firmware already up-to-date");
const QString DOWNLOADED = QStringLiteral("Latest Firmware Downloaded!");
const QString FAILED = QStringLiteral("Error!");

} // namespace

UpdateCheckAsUser::UpdateCheckAsUser(MainWindow *window, DialogSeam::ScopedAnswerer *answerer)
    : QObject(window)
    , window(window)
    , answerer(answerer)
{
}

void UpdateCheckAsUser::start()
{
    auto *check = window->findChild<QAction *>(QStringLiteral("actionCheckNewFirmware"));
    if (!check || !check->isEnabled()) {
        emit finished(QString(), QStringLiteral("The File menu has no enabled \"Check for new Firmware...\"."));
        return;
    }
    // Set before the trigger, so that the dialog is caught when it comes up.
    answerer->answerDialog([this](QDialog &shown) {
        dialog = &shown;
        return DialogSeam::letItRun;
    });
    check->trigger();
    Polling::until(this, [this] { return isDone(); }, [this] { done(); });
}

QString UpdateCheckAsUser::status() const
{
    // Before the dialog is up, or once it is deleted, the status is empty and the polling goes on.
    const QLabel *label = dialog ? dialog->findChild<QLabel *>(QStringLiteral("status")) : nullptr;
    return label ? label->text() : QString();
}

bool UpdateCheckAsUser::isDone() const
{
    const QString shown = status();
    return shown == UP_TO_DATE || shown == DOWNLOADED || shown == FAILED;
}

void UpdateCheckAsUser::done()
{
    const QString outcome = status();
    bundleDownloaded = outcome == DOWNLOADED;
    QString problem;
    if (outcome == FAILED)
        problem = QStringLiteral("The firmware check ended in \"Error!\".");
    else if (bundleDownloaded)
        problem = downloadProblem();
    // The file name stays empty when the bundle did not pass its check.
    if (bundleDownloaded && problem.isEmpty())
        downloadedFile = latestBundleFile();
    // Outcome and version are read before this click, because the dialog may be gone after it.
    if (auto *close = dialog->findChild<QPushButton *>(QStringLiteral("mainButton")))
        close->click();
    emit finished(outcome, problem);
}

QString UpdateCheckAsUser::latestVersion() const
{
    const auto *latest = dialog->findChild<QLabel *>(QStringLiteral("latestVersion"));
    // Drops the first character: "v1.2" gives "1.2", from which latestBundleFile() makes
    // "v1.2.brenmora".
    return latest ? latest->text().mid(1) : QString();
}

// The bundle is saved in the data folder under its version, which the dialog shows as the latest.
QString UpdateCheckAsUser::latestBundleFile() const
{
    return QStringLiteral("v") + latestVersion() + QStringLiteral(".brenmora");
}

QString UpdateCheckAsUser::downloadProblem() const
{
    const QString version = latestVersion();
    const QString fileName = latestBundleFile();
    // The name has no folder, so it is looked up in the current directory.
    if (!QFileInfo(fileName).isFile())
        return QStringLiteral("The downloaded bundle %1 is not in the data folder.").arg(fileName);
    if (BrenmoraBundle::bundleVersion(fileName) != version)
        return QStringLiteral("The downloaded bundle %1 says it is version %2.")
            .arg(fileName, BrenmoraBundle::bundleVersion(fileName));
    return QString();
}
