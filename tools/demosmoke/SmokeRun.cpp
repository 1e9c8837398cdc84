#include "SmokeRun.h"

#include "ConnectAsUser.h"
#include "DemoProfiles.h"
#include "DialogSeam.h"
#include "MainWindow.h"
#include "ShownProfilesCheck.h"

#include <QApplication>
#include <QPixmap>
#include <QTextStream>

namespace {

const QString DEMO_PORT = QStringLiteral("COM3");
// Far beyond a read of the simulated charger on a busy machine, and still short
// enough that a hang is reported well within a minute.
constexpr int RUN_LIMIT_MS = 45000;
constexpr QSize SCREENSHOT_SIZE(940, 760);

} // namespace

SmokeRun::SmokeRun(MainWindow *window, DialogSeam::ScopedAnswerer *answerer, const QString &screenshotFile)
    : window(window)
    , answerer(answerer)
    , screenshotFile(screenshotFile)
    , connection(new ConnectAsUser(window, answerer, DEMO_PORT))
{
    watchdog.setSingleShot(true);
    watchdog.setInterval(RUN_LIMIT_MS);
    connect(&watchdog, &QTimer::timeout, this, &SmokeRun::timedOut);
    connect(connection, &ConnectAsUser::finished, this, &SmokeRun::connected);
}

void SmokeRun::start()
{
    watchdog.start();
    stage = QStringLiteral("connecting to %1 and reading the charger").arg(DEMO_PORT);
    connection->start();
}

void SmokeRun::connected(const QString &problem)
{
    if (!problem.isEmpty()) {
        finish({problem});
        return;
    }
    checkShownProfiles();
}

void SmokeRun::checkShownProfiles()
{
    stage = QStringLiteral("checking the profile list");
    ShownProfilesCheck check(window);
    QStringList problems = check.problems();
    if (problems.isEmpty()) {
        QTextStream out(stdout);
        out << "Connected to " << DEMO_PORT << "; the list shows the demo charger's profiles:\n";
        for (const QString &line : check.shown())
            out << "    " << line << "\n";
    }
    if (problems.isEmpty() && !screenshotFile.isEmpty()) {
        // The default profile in the pane, as after a user's click.
        for (const DemoProfiles::DemoProfile &profile : DemoProfiles::PROFILES) {
            if (profile.isDefault)
                check.select(QString::fromUtf8(profile.title));
        }
        if (!grabWindow())
            problems << QStringLiteral("Could not write the screenshot %1.").arg(screenshotFile);
    }
    finish(problems);
}

bool SmokeRun::grabWindow()
{
    stage = QStringLiteral("grabbing the window");
    // Wide enough for the whole tool bar, as a user would size it.
    window->resize(SCREENSHOT_SIZE);
    // Whatever the click and the resize queued is painted first.
    QApplication::processEvents();
    return window->grab().save(screenshotFile);
}

void SmokeRun::timedOut()
{
    finish({QStringLiteral("Still not done after %1 s while %2.").arg(RUN_LIMIT_MS / 1000).arg(stage)});
}

void SmokeRun::finish(const QStringList &problems)
{
    if (finished)
        return;
    finished = true;
    watchdog.stop();
    const QStringList all = problems + boxesAndDialogs();
    QTextStream err(stderr);
    for (const QString &problem : all)
        err << "Smoke check: " << problem << "\n";
    if (all.isEmpty())
        QTextStream(stdout) << "Smoke check passed.\n";
    QCoreApplication::exit(all.isEmpty() ? 0 : 1);
}

QStringList SmokeRun::boxesAndDialogs() const
{
    QStringList unexpected;
    for (const DialogSeam::MessageBoxRecord &box : answerer->boxes)
        unexpected << QStringLiteral("A box came up (answered with Escape): \"%1\": %2").arg(box.title, box.text);
    for (const DialogSeam::FileDialogRecord &dialog : answerer->fileDialogs)
        unexpected << QStringLiteral("A file dialog came up (cancelled): \"%1\"").arg(dialog.caption);
    // One connect dialog is expected.
    bool connectDialogSeen = false;
    for (const DialogSeam::DialogRecord &dialog : answerer->dialogs) {
        const bool isConnectDialog = dialog.className == QLatin1String("UploadDownload::ConnectDialog");
        if (isConnectDialog && !connectDialogSeen)
            connectDialogSeen = true;
        else
            unexpected << QStringLiteral("A dialog came up: \"%1\" (%2)").arg(dialog.title, dialog.className);
    }
    return unexpected;
}
