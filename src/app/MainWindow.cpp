#include "MainWindow.h"

#include "BrenmoraFirmwareToolWindow.h"
#include "BundleLoader.h"
#include "ConfigFile.h"
#include "DialogSeam.h"
#include "DisplayUnitStats.h"
#include "FirmwareFlasher.h"
#include "Generator.h"
#include "HEXManager.h"
#include "HardwareDropdown.h"
#include "ImportProfilesMain.h"
#include "MainWindowForm.h"
#include "MessageDialogs.h"
#include "NewFirmwareChecker.h"
#include "NewFirmwareCheckerManager.h"
#include "UploadDownloadManager.h"
#include "NotImportedBox.h"
#include "ProfileName.h"
#include "ProfileNamesListManager.h"
#include "ProfileSettings.h"
#include "SettingsPaneManager.h"
#include "TextFit.h"
#include "XMLManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>

using HEXGeneratorParser::HEXManager;
using ImportProfiles::ImportProfilesMain;
using XMLGeneratorParser::XMLManager;

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    runSelfTests();
    enterDataFolder();
    loadBundle();
    checkInstalledFiles();
    parseMasterFile();
    setUpForm();
    constructed = true;
    createManagers();
    connectManagers();
    setUpToolBar();
    connectActions();
    // Children go in the order they came: the structures last, after every widget and manager showing them.
    generator->setParent(this);
    if (QCoreApplication::arguments().contains(QStringLiteral("-f")))
        runFirmwareToolOnly();
    QTimer::singleShot(0, this, &MainWindow::readConfigFile);
}

MainWindow::~MainWindow()
{
    delete updateChecker;
    delete ui;
}

void MainWindow::setUpForm()
{
    ui->setupUi(this);
    setWindowTitle(windowTitle() + QStringLiteral(" For Firmware v1.0+"));
    ui->addProfileButton->setIcon(QIcon(QPixmap(QStringLiteral(":/new/images/new_file.ico"))));
    ui->openProfilesXML->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    ui->saveProfilesXML->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->deleteAllProfiles->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    // A title or description wider than its field is still read whole.
    TextFit::followWithToolTip(ui->profileSettingsName);
    TextFit::followWithToolTip(ui->profileSettingsDescription);
}

void MainWindow::createManagers()
{
    settingsPaneManager = new SettingsPaneManager(ui, generator, this);
    settingsPaneManager->setParent(this);
    settingsPaneManager->setUnsavedWork(&unsavedWork);
    profileListManager = new ProfileNamesListManager(this, ui->profileNamesList, ui->addProfileButton,
                                                     ui->unitSettingsDisplay, ui->profileNameUpButton,
                                                     ui->profileNameDownButton, generator, settingsPaneManager);
    profileListManager->setParent(this);
    profileListManager->setUnsavedWork(&unsavedWork);
    importer = new ImportProfilesMain(generator, this);
    NotImportedBox::showOver(this, importer);
    xmlManager = new XMLManager(this, ui->profileNamesList, importer, generator, this);
    xmlManager->setDropCheck([this](bool replacesList, bool replacesDeviceSettings) {
        UnsavedWork::Parts dropped;
        dropped.setFlag(UnsavedWork::profileList, replacesList);
        dropped.setFlag(UnsavedWork::deviceSettings, replacesDeviceSettings);
        return mayDrop(dropped, this);
    });
    hexManager = new HEXManager(this, ui->profileNamesList, generator, importer, this);
    uploadDownloadManager = new UploadDownload::UploadDownloadManager(hexManager, this);
    configFile = new ConfigFile(this);
    updateCheckerManager = new NewFirmwareChecker::NewFirmwareCheckerManager(this);
    updateCheckerManager->setDownloadCheck([this](QWidget *parent) { return mayEndConnection(parent); });
    hardwareDropdown = new HardwareDropdown(generator, this);
}

// Slots run in the order their connections were made, and the program relies on it.
void MainWindow::connectManagers()
{
    connect(this, &MainWindow::disconnectBrenmora, settingsPaneManager, &SettingsPaneManager::disconnectSettingsChanges);
    connect(this, &MainWindow::disconnectBrenmora, profileListManager, &ProfileNamesListManager::disableMarkingChanges);
    using UploadDownload::UploadDownloadManager;
    connect(this, &MainWindow::resetBrenmoraSignal, uploadDownloadManager, &UploadDownloadManager::on_disconnectButtonPressed);
    connect(this, &MainWindow::exportToXML, xmlManager, &XMLManager::on_exportAsXMLButtonClicked);
    connect(this, &MainWindow::importFromXML, xmlManager, &XMLManager::on_importFromXMLButtonClicked);
    connect(this, &MainWindow::masterConnectBrenmoraSignal, uploadDownloadManager, &UploadDownloadManager::on_connectButtonPressed);
    connect(this, &MainWindow::resetBrenmoraWithPort, uploadDownloadManager, &UploadDownloadManager::onResetFromFirmware);
    connect(generator, &HParser::Generator::strictVQFileLoaded, hexManager, &HEXManager::importFSElements);
    connect(generator, &HParser::Generator::strictVQFileLoaded, hardwareDropdown, &HardwareDropdown::disable);
    connect(generator, &HParser::Generator::masterVQFileLoaded, hardwareDropdown, &HardwareDropdown::enable);
    connect(settingsPaneManager, &SettingsPaneManager::resize, this, &MainWindow::resizeMainWindow);
    connect(settingsPaneManager, &SettingsPaneManager::saveUnitSettings, importer, &ImportProfilesMain::sendProfilesToUploader);
    connect(profileListManager, &ProfileNamesListManager::settingsPaneUpdateNeeded, settingsPaneManager,
            &SettingsPaneManager::updateSettingsPane);
    connect(profileListManager, &ProfileNamesListManager::quickSettingsPaneUpdateNeeded, settingsPaneManager,
            &SettingsPaneManager::quickUpdateSettingsPane);
    connect(profileListManager, &ProfileNamesListManager::noMoreProfilesLeft, settingsPaneManager,
            &SettingsPaneManager::on_profilesListEmpty);
    connect(profileListManager, &ProfileNamesListManager::currentProfileDeleted, settingsPaneManager,
            &SettingsPaneManager::currentProfileDeleted);
    connect(profileListManager, &ProfileNamesListManager::revertHardwareLimits, hardwareDropdown,
            &HardwareDropdown::revertLimits);
    connect(importer, &ImportProfilesMain::profileReadyForImport, profileListManager,
            &ProfileNamesListManager::on_profileReadyForImport);
    connect(importer, &ImportProfilesMain::profilesLastImported, uploadDownloadManager, &UploadDownloadManager::saveUnitSettingsToBren);
    connect(xmlManager, &XMLManager::deleteAllProfiles, profileListManager,
            &ProfileNamesListManager::deleteAllProfilesNoConfirmation);
    connect(xmlManager, &XMLManager::unitSettingsRead_xml, this, &MainWindow::unitSettingsRead);
    connect(xmlManager, &XMLManager::profilesLoaded, this, &MainWindow::noteLoadedProfiles);
    connect(xmlManager, &XMLManager::exported, this, [this](bool withDeviceSettings) {
        unsavedWork.clear(withDeviceSettings ? UnsavedWork::everything() : UnsavedWork::profileList);
    });
    connect(hexManager, &HEXManager::deleteAllProfiles, profileListManager,
            &ProfileNamesListManager::deleteAllProfilesNoConfirmation);
    connect(hexManager, &HEXManager::sortedFSElements, generator, &HParser::Generator::chooseNewVQFile);
    // The device settings as read are what Cancel returns to, so the backup follows the import.
    connect(hexManager, &HEXManager::unitSettingsRead_hex, settingsPaneManager, &SettingsPaneManager::deviceSettingsImported);
    connect(hexManager, &HEXManager::unitSettingsRead_hex, uploadDownloadManager, &UploadDownloadManager::unitSettingsRead);
    connect(hexManager, &HEXManager::brenmoraAndVQMatch, uploadDownloadManager, &UploadDownloadManager::continueWithWrite);
    connect(uploadDownloadManager, &UploadDownloadManager::deleteAllProfiles, profileListManager,
            &ProfileNamesListManager::deleteAllProfilesNoConfirmation);
    connect(uploadDownloadManager, &UploadDownloadManager::settingsWrite, profileListManager,
            &ProfileNamesListManager::profilesWrittenToBrenmora);
    connect(uploadDownloadManager, &UploadDownloadManager::settingsWrite, this, &MainWindow::brenmoraConnected);
    // The device settings lose their unsaved marks only once the charger took them.
    connect(uploadDownloadManager, &UploadDownloadManager::settingsWrite, settingsPaneManager,
            &SettingsPaneManager::unitSettingsWritten);
    // A failed write leaves the charger connected and every mark in place, also through a later disconnect.
    // The same where the charger holds none of the list.
    for (auto notHeld : {&UploadDownloadManager::writeFailed, &UploadDownloadManager::chargerHoldsNoProfiles})
        connect(uploadDownloadManager, notHeld, profileListManager, &ProfileNamesListManager::keepMarksThroughNextDisconnect);
    connect(uploadDownloadManager, &UploadDownloadManager::settingsRead, this, &MainWindow::brenmoraConnected);
    // The user's work is what the charger does not hold: a successful write or a read ends it, an erased charger starts it.
    connect(uploadDownloadManager, &UploadDownloadManager::settingsWrite, this, [this](bool written) {
        if (written)
            unsavedWork.clear(UnsavedWork::profileList);
    });
    connect(uploadDownloadManager, &UploadDownloadManager::chargerProfilesRead, this,
            [this] { unsavedWork.clear(UnsavedWork::everything()); });
    connect(uploadDownloadManager, &UploadDownloadManager::profileMemoryBlank, this, [this] {
        if (ui->profileNamesList->count() > 0)
            unsavedWork.note(UnsavedWork::profileList);
    });
    connect(uploadDownloadManager, &UploadDownloadManager::unitSettingsWrite, this, &MainWindow::brenmoraConnected);
    connect(uploadDownloadManager, &UploadDownloadManager::unitSettingsWrite, settingsPaneManager,
            &SettingsPaneManager::unitSettingsWritten);
    connect(uploadDownloadManager, &UploadDownloadManager::unitSettingsRead, this, &MainWindow::unitSettingsRead);
    // Device settings can be saved, and their edits are tracked, only while a charger is attached.
    connect(uploadDownloadManager, &UploadDownloadManager::settingsRead, settingsPaneManager,
            &SettingsPaneManager::saveUnitSettingsBackup);
    connect(uploadDownloadManager, &UploadDownloadManager::settingsRead, profileListManager,
            &ProfileNamesListManager::enableMarkingChanges);
    connect(configFile, &ConfigFile::parsed, this, &MainWindow::checkForUpdates);
    connect(updateCheckerManager, &NewFirmwareChecker::NewFirmwareCheckerManager::newBundle, this, &MainWindow::reloadBundle);
    connect(hardwareDropdown, &HardwareDropdown::newLimits, profileListManager,
            &ProfileNamesListManager::deleteAllOutOfBoundsProfiles);
}

void MainWindow::readConfigFile()
{
    configFile->checkFile();
}

void MainWindow::checkForUpdates()
{
    if (!configFile->isAutomatic())
        return;
    // Only the newest check answers; an older one still under way is dropped.
    if (updateChecker) {
        updateChecker->disconnect(this);
        updateChecker->deleteLater();
    }
    updateChecker = new NewFirmwareChecker::NewFirmwareChecker;
    connect(updateChecker, &NewFirmwareChecker::NewFirmwareChecker::infoDownloaded, this, &MainWindow::newUpdateInfo);
    connect(updateChecker, &NewFirmwareChecker::NewFirmwareChecker::firmwareDownloaded, this, &MainWindow::newFirmware);
    connect(updateChecker, &NewFirmwareChecker::NewFirmwareChecker::error, this, &MainWindow::errorDownloadingUpdates);
    updateChecker->start();
}

void MainWindow::newUpdateInfo()
{
    if (updateChecker->isNewSoftwareAvailable())
        MessageDialogs::showNewSoftware(this);
    if (!updateChecker->isNewFirmwareAvailable())
        return;
    QMessageBox question(QMessageBox::Question, QStringLiteral("New Firmware!"),
                         QStringLiteral("There is a new version of firmware available! Would you like to download it?"),
                         QMessageBox::Yes | QMessageBox::No, this);
    if (DialogSeam::exec(question) == QMessageBox::Yes && mayEndConnection(this))
        updateChecker->downloadFirmware();
}

void MainWindow::newFirmware()
{
    // A transfer under way ends undisturbed, under the structures it began with
    // and the same connection; the bundle is taken as if it had arrived then.
    uploadDownloadManager->transfers()->whenIdle([this] {
        MessageDialogs::showNewFirmware(this);
        reloadBundle();
    });
}

void MainWindow::errorDownloadingUpdates()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Error!"),
                    QStringLiteral("There was an error while attempting to check for and download updates! Check "
                                   "your internet connection or try again later."),
                    QMessageBox::Ok, this);
    DialogSeam::exec(box);
}

void MainWindow::on_actionHelp()
{
    MessageDialogs::showBasicUsage(this);
}

void MainWindow::on_actionAbout()
{
    MessageDialogs::showAbout(this);
}

void MainWindow::on_actionAboutDevice()
{
    // A new one each time; it frees itself when closed.
    auto *stats = new DisplayUnitStats(generator, this);
    stats->setWindowTitle(QStringLiteral("Device Stats"));
    stats->show();
}

void MainWindow::on_flashFirmware()
{
    FirmwareTool::BrenmoraFirmwareToolWindow *tool = openFirmwareTool();
    // The reset that follows a flash ends the connection; it needs no note of its own.
    connect(tool, &FirmwareTool::BrenmoraFirmwareToolWindow::flashed, this, &MainWindow::takeNewBundle);
}

FirmwareTool::BrenmoraFirmwareToolWindow *MainWindow::openFirmwareTool()
{
    // It shows itself, application-modal, and frees itself when closed.
    auto *tool = new FirmwareTool::BrenmoraFirmwareToolWindow(this);
    connect(tool, &FirmwareTool::BrenmoraFirmwareToolWindow::resetBrenmoraSignalFT, this,
            &MainWindow::onDisconnectAndResetWithPort);
    // Flashed, or left half-flashed by a run that failed, the charger may be another one.
    FirmwareTool::FirmwareFlasher *flasher = tool->flasher();
    connect(flasher, &FirmwareTool::FirmwareFlasher::flashStarted, uploadDownloadManager,
            &UploadDownload::UploadDownloadManager::firmwareMayHaveChanged);
    UploadDownload::ChargerTransfers *transfers = uploadDownloadManager->transfers();
    // A flash is a transfer too, until its end was told or its window closed.
    connect(flasher, &FirmwareTool::FirmwareFlasher::flashStarted, transfers,
            [transfers, flasher] { transfers->begin(flasher); });
    connect(flasher, &FirmwareTool::FirmwareFlasher::flashEnded, transfers,
            [transfers, flasher] { transfers->end(flasher); });
    return tool;
}

void MainWindow::on_actionExit()
{
    if (mayDiscardUnsavedWork())
        QApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!mayDiscardUnsavedWork()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool MainWindow::mayDrop(UnsavedWork::Parts parts, QWidget *parent)
{
    if (!unsavedWork.holds(parts))
        return true;
    return MessageDialogs::askDiscardUnsavedChanges(parent) == QMessageBox::Discard;
}

// What a file gave is held by that file; profiles added to a list are the list's new work.
void MainWindow::noteLoadedProfiles(bool replacedList, bool tookDeviceSettings)
{
    if (replacedList)
        unsavedWork.clear(UnsavedWork::profileList);
    else
        unsavedWork.note(UnsavedWork::profileList);
    if (tookDeviceSettings)
        unsavedWork.clear(UnsavedWork::deviceSettings);
}

void MainWindow::unitSettingsRead(bool available)
{
    unitSettingsAvailable = available;
    brenmoraConnected(!connectAction->isEnabled());
}

void MainWindow::on_importFromXMLButtonClicked()
{
    emit importFromXML(unitSettingsAvailable);
}

void MainWindow::exportProfilesXML()
{
    emit exportToXML(false);
}

void MainWindow::exportProfilesSettingsXML()
{
    emit exportToXML(true);
}

void MainWindow::resizeMainWindow()
{
    const QSize current = size();
    resize(current.width() - 1, current.height() - 1);
    resize(current);
}

void MainWindow::onDisconnectAndReset()
{
    announceDisconnect();
    emit resetBrenmoraSignal();
}

void MainWindow::onDisconnectAndResetWithPort(const QString &devicePath)
{
    const bool wasConnected = connected;
    emit resetBrenmoraWithPort(devicePath);
    // The link may have reported the disconnect already, which announced it.
    if (connected || !wasConnected)
        announceDisconnect();
}

void MainWindow::announceDisconnect()
{
    // The link reports the disconnect too; the look then already matches and
    // the master structure is not parsed a second time.
    if (connected)
        brenmoraConnected(false);
    else
        emit disconnectBrenmora();
}

// A read replaces the list and the device settings with the charger's.
void MainWindow::onConnect()
{
    if (mayDiscardUnsavedWork())
        emit masterConnectBrenmoraSignal();
}

void MainWindow::onReadData()
{
    if (mayDiscardUnsavedWork())
        uploadDownloadManager->on_readButtonPressed();
}
