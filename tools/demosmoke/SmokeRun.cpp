/*
 * Runs the smoke check as a chain of signals: a helper's finished() enters a slot here, which
 * starts the next step or ends the run through finish(). A full run passes connected() twice, and
 * the connection count decides what follows. Steps add the boxes and dialogs they will cause to
 * the expected lists, and finish() sets these against what the answerer recorded. One watchdog
 * spans the whole run and names the current stage when it fires.
 */
#include "SmokeRun.h"

#include "ConnectAsUser.h"
#include "DemoProfiles.h"
#include "DialogSeam.h"
#include "DisconnectAndHoldButtons.h"
#include "FlashAsUser.h"
#include "MainWindow.h"
#include "ShownProfilesCheck.h"
#include "UpdateCheckAsUser.h"

#include <QApplication>
#include <QPixmap>
#include <QTextStream>

namespace {

const QString DEMO_PORT = QStringLiteral("COM3");
// Far beyond two reads of the simulated charger and a download on a busy
// machine, and still short enough that a hang is reported within a minute.
constexpr int RUN_LIMIT_MS = 50000;

} // namespace

SmokeRun::SmokeRun(MainWindow *window, DialogSeam::ScopedAnswerer *answerer, const QString &demoScript,
                   const QString &screenshotFile)
    : window(window)
    , answerer(answerer)
    , screenshotFile(screenshotFile)
    , connection(new ConnectAsUser(window, answerer, DEMO_PORT))
    , reconnection(new DisconnectAndHoldButtons(window, demoScript))
    , updateCheck(new UpdateCheckAsUser(window, answerer))
    , firmwareFlash(new FlashAsUser(window, answerer, DEMO_PORT))
{
    // Started once in start() and not restarted between steps, so the limit holds for all steps
    // together.
    watchdog.setSingleShot(true);
    watchdog.setInterval(RUN_LIMIT_MS);
    connect(&watchdog, &QTimer::timeout, this, &SmokeRun::timedOut);
    // Connected once here and not at each start: the connection helper runs twice, and a second
    // connect would call connected() twice for one result.
    connect(connection, &ConnectAsUser::finished, this, &SmokeRun::connected);
    connect(reconnection, &DisconnectAndHoldButtons::finished, this, &SmokeRun::buttonsHeld);
    connect(updateCheck, &UpdateCheckAsUser::finished, this, &SmokeRun::updateChecked);
    connect(firmwareFlash, &FlashAsUser::finished, this, &SmokeRun::firmwareFlashed);
}

void SmokeRun::start()
{
    watchdog.start();
    connectToCharger();
}

void SmokeRun::connectToCharger()
{
    // Counted before the helper starts, so connected() sees 1 after the first connection and 2
    // after the second.
    ++connections;
    stage = QStringLiteral("connecting to %1 and reading the charger (connection %2)").arg(DEMO_PORT).arg(connections);
    // Added on each call, so two connections allow for two connect dialogs.
    expectedDialogs << QStringLiteral("UploadDownload::ConnectDialog");
    connection->start();
}

void SmokeRun::connected(const QString &problem)
{
    if (!problem.isEmpty()) {
        finish({problem});
        return;
    }
    // checkShownProfiles() has already ended the run when it returns false.
    if (!checkShownProfiles())
        return;
    // A screenshot run ends here after its first connection, so it never needs the demo script.
    if (!screenshotFile.isEmpty()) {
        takeScreenshot();
    } else if (connections == 1) {
        stage = QStringLiteral("disconnecting and holding the charger's buttons");
        reconnection->start();
    } else {
        stage = QStringLiteral("checking for new firmware");
        expectedDialogs << QStringLiteral("NewFirmwareChecker::UpdateCheckerDialog");
        updateCheck->start();
    }
}

void SmokeRun::buttonsHeld(const QString &problem)
{
    if (!problem.isEmpty()) {
        finish({problem});
        return;
    }
    QTextStream(stdout) << "Disconnected; the charger's buttons held: it is in bootloader mode again.\n";
    connectToCharger();
}

void SmokeRun::updateChecked(const QString &outcome, const QString &problem)
{
    if (!problem.isEmpty()) {
        finish({problem});
        return;
    }
    QTextStream(stdout) << "Checked for new firmware on the demo's update server: \"" << outcome << "\"\n";
    // Without a download there is nothing to flash, and the run ends as a success unless an
    // unexpected box or dialog came up.
    if (!updateCheck->downloaded()) {
        finish({});
        return;
    }
    // A bundle loaded while connected ends the connection, with a note to connect again.
    expectedBoxes << QStringLiteral("New Firmware!") << QStringLiteral("Brenmora Disconnected");
    stage = QStringLiteral("flashing the firmware of %1").arg(updateCheck->bundleFile());
    // Noted before start(), because the file dialog opens during that call.
    expectedFileDialogs << FlashAsUser::fileDialogCaption();
    firmwareFlash->start(updateCheck->bundleFile());
}

void SmokeRun::firmwareFlashed(const QString &reported, const QString &problem)
{
    if (!problem.isEmpty()) {
        finish({problem});
        return;
    }
    QTextStream(stdout) << "Flashed " << updateCheck->bundleFile() << "; the charger reports firmware " << reported
                        << ".\n";
    finish({});
}

// Returns false only after it has called finish(), so the caller just has to return.
bool SmokeRun::checkShownProfiles()
{
    stage = QStringLiteral("checking the profile list");
    ShownProfilesCheck check(window);
    const QStringList problems = check.problems();
    if (!problems.isEmpty()) {
        finish(problems);
        return false;
    }
    QTextStream out(stdout);
    out << "Connected to " << DEMO_PORT << "; the list shows the demo charger's profiles:\n";
    for (const QString &line : check.shown())
        out << "    " << line << "\n";
    // The default profile in the pane, as after a user's click.
    for (const DemoProfiles::DemoProfile &profile : DemoProfiles::PROFILES) {
        if (profile.isDefault)
            check.select(QString::fromUtf8(profile.title));
    }
    return true;
}

// The window at the size it opens with, as a user first sees it.
void SmokeRun::takeScreenshot()
{
    stage = QStringLiteral("grabbing the window");
    // Whatever the click queued is painted first.
    QApplication::processEvents();
    // save() takes the image format from the file's extension and returns false if it cannot write
    // the file.
    if (window->grab().save(screenshotFile))
        finish({});
    else
        finish({QStringLiteral("Could not write the screenshot %1.").arg(screenshotFile)});
}

void SmokeRun::timedOut()
{
    // With the limit of 50000 ms the message reads "after 50 s", followed by the stage that was
    // set last.
    finish({QStringLiteral("Still not done after %1 s while %2.").arg(RUN_LIMIT_MS / 1000).arg(stage)});
}

void SmokeRun::finish(const QStringList &problems)
{
    // A step's signal can still arrive after the watchdog has ended the run, or the other way
    // round; the first result counts.
    if (finished)
        return;
    finished = true;
    watchdog.stop();
    // The steps' problems come first. A run whose steps all held still fails if an unexpected box
    // or dialog was recorded.
    const QStringList all = problems + boxesAndDialogs();
    QTextStream err(stderr);
    for (const QString &problem : all)
        err << "Smoke check: " << problem << "\n";
    if (all.isEmpty())
        QTextStream(stdout) << "Smoke check passed.\n";
    // exit() only tells the event loop to stop and then returns, so the code after a call of
    // finish() still runs unless the caller returns.
    QCoreApplication::exit(all.isEmpty() ? 0 : 1);
}

// Works on copies of the expected lists and takes out one entry for each record. A title expected
// once but shown twice is thus reported once. An expected box that never came up is not reported.
QStringList SmokeRun::boxesAndDialogs() const
{
    QStringList unexpected;
    QStringList boxesAskedFor = expectedBoxes;
    for (const DialogSeam::MessageBoxRecord &box : answerer->boxes) {
        if (!boxesAskedFor.removeOne(box.title))
            unexpected << QStringLiteral("A box came up (answered with Escape): \"%1\": %2").arg(box.title, box.text);
    }
    QStringList fileDialogsAskedFor = expectedFileDialogs;
    for (const DialogSeam::FileDialogRecord &dialog : answerer->fileDialogs) {
        if (!fileDialogsAskedFor.removeOne(dialog.caption))
            unexpected << QStringLiteral("A file dialog came up (cancelled): \"%1\"").arg(dialog.caption);
    }
    QStringList dialogsAskedFor = expectedDialogs;
    for (const DialogSeam::DialogRecord &dialog : answerer->dialogs) {
        if (!dialogsAskedFor.removeOne(dialog.className))
            unexpected << QStringLiteral("A dialog came up: \"%1\" (%2)").arg(dialog.title, dialog.className);
    }
    return unexpected;
}
