/*
 * Runs a firmware or a software update check in a dialog whose one form serves both modes. An
 * entry point sets the texts, startChecker creates the checker and connects what both modes share,
 * and each mode connects its own signals before start(). Those signals then drive the form:
 * showBusy while something runs, showFinished once it has ended. In firmware mode the info slot
 * may go on to a download, whose end arrives as a second signal.
 */
#include "UpdateCheckerDialog.h"

#include "ui_NewFirmwareCheckerDialog.h"

#include "DialogSeam.h"
#include "GlobalConstants.h"
#include "GlobalValues.h"
#include "MessageDialogs.h"
#include "NewFirmwareChecker.h"
#include "UpdateServerSettings.h"

#include <QPointer>

namespace NewFirmwareChecker {

UpdateCheckerDialog::UpdateCheckerDialog(QWidget *parent)
    : QDialog(parent)
    , m_form(new Ui::NewFirmwareCheckerDialog)
{
    m_form->setupUi(this);
    // A dialog must therefore be created with new, and a pointer to it must not be used once it
    // has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    m_form->status->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_form->status->setOpenExternalLinks(true);
}

UpdateCheckerDialog::~UpdateCheckerDialog()
{
    // The checker goes first, so a download still running ends without saving.
    delete m_checker;
    // This frees only the struct of pointers; the widgets themselves are children of the dialog
    // and go with it.
    delete m_form;
}

void UpdateCheckerDialog::checkForFirmwareUpdates()
{
    startFirmwareCheck();
    DialogSeam::show(*this);
}

void UpdateCheckerDialog::checkForSoftwareUpdates()
{
    setWindowTitle(QStringLiteral("Software Updates"));
    m_form->title->setText(QStringLiteral("Software Checker"));
    m_form->installedVersion->setText(QStringLiteral("v") + SOFTWARE_VERSION);
    startChecker();
    // firmwareDownloaded stays unconnected in this mode, which offers a link and starts no
    // download.
    connect(m_checker, &NewFirmwareChecker::infoDownloaded, this, &UpdateCheckerDialog::onSoftwareInfoDownloaded);
    showBusy(QStringLiteral("Checking for Software Updates..."));
    m_checker->start();
    DialogSeam::show(*this);
}

void UpdateCheckerDialog::runFirmwareCheck(QWidget *parent)
{
    // No download check is set on this dialog, so a newer bundle is fetched without asking.
    auto *dialog = new UpdateCheckerDialog(parent);
    dialog->startFirmwareCheck();
    DialogSeam::exec(*dialog);
}

std::function<void()> UpdateCheckerDialog::firmwareCheckRunner(QWidget *mainWindow)
{
    // The QPointer turns null when the window is destroyed, so a runner called after that opens
    // its dialog without a parent instead of using a dangling pointer.
    const QPointer<QWidget> window(mainWindow);
    return [window] { runFirmwareCheck(window); };
}

void UpdateCheckerDialog::startFirmwareCheck()
{
    setWindowTitle(QStringLiteral("Firmware Checker"));
    m_form->installedVersion->setText(QStringLiteral("v") + GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY));
    startChecker();
    connect(m_checker, &NewFirmwareChecker::infoDownloaded, this, &UpdateCheckerDialog::onFirmwareInfoDownloaded);
    connect(m_checker, &NewFirmwareChecker::firmwareDownloaded, this, &UpdateCheckerDialog::onFirmwareDownloaded);
    m_checker->start();
    showBusy(QStringLiteral("Checking for Firmware Updates..."));
}

void UpdateCheckerDialog::startChecker()
{
    m_checker = new NewFirmwareChecker;
    connect(m_checker, &NewFirmwareChecker::error, this, &UpdateCheckerDialog::onError);
    // The unique connection keeps one click from calling the slot twice if the same connection
    // already exists.
    connect(m_form->mainButton, &QPushButton::clicked, this, &UpdateCheckerDialog::onMainButtonPressed,
            Qt::UniqueConnection);
}

// The map is ignored, as the checker answers from its own state. An unknown latest version counts
// as an error and is ruled out before the comparison with the installed one.
void UpdateCheckerDialog::onFirmwareInfoDownloaded(QMap<QString, QString>)
{
    m_form->latestVersion->setText(QStringLiteral("v") + m_checker->latestFirmwareVersion());
    if (!m_checker->knowsLatestFirmware()) {
        onError();
    } else if (m_checker->isNewFirmwareAvailable()) {
        // As the dialog's own Cancel during a download: closed, nothing saved.
        if (m_downloadCheck && !m_downloadCheck(this)) {
            close();
            return;
        }
        showBusy(QStringLiteral("Downloading Firmware..."));
        m_checker->downloadFirmware();
    } else {
        showFinished(QStringLiteral("Firmware already up-to-date"), 100);
    }
}

// The download is told first; what the reload of its bundle leads to (such as
// connecting again) comes after it.
void UpdateCheckerDialog::onFirmwareDownloaded()
{
    showFinished(QStringLiteral("Latest Firmware Downloaded!"), 100);
    MessageDialogs::showNewFirmware(this);
    emit newBundle();
}

void UpdateCheckerDialog::onSoftwareInfoDownloaded(QMap<QString, QString>, QMap<QString, QString>)
{
    m_form->latestVersion->setText(QStringLiteral("v") + m_checker->latestSoftwareVersion());
    if (!m_checker->knowsLatestSoftware()) {
        onError();
    } else if (m_checker->isNewSoftwareAvailable()) {
        showFinished(QStringLiteral("Update available <a href=\"%1\">here</a>!")
                         .arg(UpdateServerSettings::softwareDownloadPage()),
                     100);
        MessageDialogs::showNewSoftware(this);
    } else {
        showFinished(QStringLiteral("Software already up-to-date"), 100);
    }
}

void UpdateCheckerDialog::onError()
{
    showFinished(QStringLiteral("Error!"), 0);
    MessageDialogs::showUpdateCheckError(this);
}

// One button serves as Cancel and Close. Both only close the dialog; cancelling works because the
// destructor then deletes the running checker.
void UpdateCheckerDialog::onMainButtonPressed()
{
    close();
}

void UpdateCheckerDialog::showBusy(const QString &status)
{
    m_form->status->setText(status);
    // A range of 0 to 0 makes QProgressBar show a moving busy indicator instead of a percentage.
    m_form->progressBar->setRange(0, 0);
    m_form->progressBar->setValue(0);
    m_form->mainButton->setText(QStringLiteral("Cancel"));
}

void UpdateCheckerDialog::showFinished(const QString &status, int progress)
{
    m_form->status->setText(status);
    // A real range ends the busy indicator; 100 then fills the bar and 0, as onError passes,
    // leaves it empty.
    m_form->progressBar->setRange(0, 100);
    m_form->progressBar->setValue(progress);
    m_form->mainButton->setText(QStringLiteral("Close"));
}

} // namespace NewFirmwareChecker
