#include "MainWindow.h"

#include "BrenmoraFirmwareToolWindow.h"
#include "BundleLoader.h"
#include "BundleLoaderPrompts.h"
#include "Fatal.h"
#include "FirmwareFlasher.h"
#include "Generator.h"
#include "GlobalConstants.h"
#include "HexUtility.h"
#include "ImageSelfChecks.h"
#include "UpdateCheckerDialog.h"
#include "MessageDialogs.h"
#include "ProfileNamesListManager.h"
#include "VersionStringTests.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <cstdlib>

namespace {

const QString DATA_FOLDER_NAME = QStringLiteral("Brenmora Software Suite Files");
const QString SAVED_PROFILES_FOLDER_NAME = QStringLiteral("saved_profiles");
const QString FLASHER_FILE_NAME = QStringLiteral("vrel.exe");

enum ExitCode { firmwareToolClosed = 0, installationError = 1, firmwareNotFlashed = 2 };

// The box is shown before the window exists; nothing partial is left behind.
[[noreturn]] void endWithInstallationError(int (*showBox)(QWidget *))
{
    showBox(nullptr);
    std::exit(installationError);
}

} // namespace

// Every build type runs these: a wrong encoding would corrupt the charger's memory.
void MainWindow::runSelfTests()
{
    if (!HEXGeneratorParser::HexUtility::machineIsLittleEndian())
        Fatal::fail(QStringLiteral("HexUtility::machineIsLittleEndian()"),
                    QStringLiteral("mainwindow, line %1").arg(__LINE__));
    runWriteToHEXTests();
    runHEXBufferTests();
    runHexUtilityTests();
    runVersionStringTests();
}

void MainWindow::enterDataFolder()
{
    QDir dataFolder = QDir::current();
    if (!dataFolder.cd(DATA_FOLDER_NAME) || !QDir::setCurrent(dataFolder.absolutePath()))
        endWithInstallationError(MessageDialogs::showFilesFolderMissing);
}

void MainWindow::loadBundle()
{
    bundleLoader = std::make_unique<BundleLoader>();
    BundleLoaderHooks hooks = BundleLoaderPrompts::hooksFor(this);
    hooks.runUpdateDialog = NewFirmwareChecker::UpdateCheckerDialog::firmwareCheckRunner(this);
    bundleLoader->setHooks(hooks);
    // The installation checks decide whether start-up goes on.
    bundleLoader->loadBundle();
}

void MainWindow::checkInstalledFiles() const
{
    if (!QFile::exists(GlobalConstants::MASTER_VQ_FILE_NAME))
        endWithInstallationError(MessageDialogs::showFileMissing);
    // Only the XML dialogs start there; they cope with a folder that is not there.
    QDir::current().mkdir(SAVED_PROFILES_FOLDER_NAME);
    if (!QFile::exists(FLASHER_FILE_NAME))
        endWithInstallationError(MessageDialogs::showExecutableMissing);
    if (!QFile::exists(GlobalConstants::DEVICE_FILE_NAME))
        endWithInstallationError(MessageDialogs::showDeviceFileMissing);
}

// Only the firmware tool, then the process ends: 0 once it closed after a
// verified flash or without any, 2 when its last flash failed or was left unfinished.
void MainWindow::runFirmwareToolOnly()
{
    // A verified flash resets the charger here too, as it does from the menu.
    FirmwareTool::BrenmoraFirmwareToolWindow *tool = openFirmwareTool();
    bool lastFlashFailed = false;
    // Until a run ends it has not flashed anything.
    connect(tool->flasher(), &FirmwareTool::FirmwareFlasher::flashStarted, this,
            [&lastFlashFailed] { lastFlashFailed = true; });
    connect(tool->flasher(), &FirmwareTool::FirmwareFlasher::flashEnded, this,
            [&lastFlashFailed](bool succeeded) { lastFlashFailed = !succeeded; });
    QEventLoop untilClosed;
    connect(tool, &FirmwareTool::BrenmoraFirmwareToolWindow::closed, &untilClosed, &QEventLoop::quit);
    untilClosed.exec();
    std::exit(lastFlashFailed ? firmwareNotFlashed : firmwareToolClosed);
}

void MainWindow::parseMasterFile()
{
    generator = new HParser::Generator;
    generator->setFileName(GlobalConstants::MASTER_VQ_FILE_NAME);
    generator->setTooltipsFileName(GlobalConstants::TOOLTIPS_FILE_NAME);
    // A broken file is fatal inside the parser.
    generator->parseVQFileAndTooltips();
    connect(this, &MainWindow::disconnectBrenmora, generator, &HParser::Generator::loadMasterVQFile);
}

void MainWindow::reloadBundle()
{
    if (takeNewBundle())
        MessageDialogs::showConnectAgainAfterBundleReload(this);
}

bool MainWindow::takeNewBundle()
{
    if (!constructed)
        return false;
    bundleLoader->loadBundle();
    if (!connected) {
        // As after a disconnect: the master structure, and the selector free again.
        generator->loadMasterVQFile();
        return false;
    }
    // The disconnect loads the master structure; the user's edits are still not on the charger.
    profileListManager->keepMarksThroughNextDisconnect();
    brenmoraConnected(false);
    return true;
}
