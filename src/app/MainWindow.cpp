#include "MainWindow.h"

#include "BrenmoraFirmwareToolWindow.h"
#include "BundleLoader.h"
#include "DialogSeam.h"
#include "DisplayUnitStats.h"
#include "Generator.h"
#include "HEXManager.h"
#include "HardwareDropdown.h"
#include "ImportProfilesMain.h"
#include "MainWindowForm.h"
#include "MessageDialogs.h"
#include "NotImportedBox.h"
#include "XMLManager.h"

#include <QApplication>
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
    if (QCoreApplication::arguments().contains(QStringLiteral("-f")))
        runFirmwareToolOnly();
}

MainWindow::~MainWindow()
{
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
}

void MainWindow::createManagers()
{
    importer = new ImportProfilesMain(generator, this);
    NotImportedBox::showOver(this, importer);
    xmlManager = new XMLManager(this, ui->profileNamesList, importer, generator);
    hexManager = new HEXManager(this, ui->profileNamesList, generator, importer);
    hardwareDropdown = new HardwareDropdown(generator, this);
}

// Slots run in the order their connections were made, and the program relies on it.
void MainWindow::connectManagers()
{
    connect(this, &MainWindow::exportToXML, xmlManager, &XMLManager::on_exportAsXMLButtonClicked);
    connect(this, &MainWindow::importFromXML, xmlManager, &XMLManager::on_importFromXMLButtonClicked);
    connect(generator, &HParser::Generator::strictVQFileLoaded, hexManager, &HEXManager::importFSElements);
    connect(generator, &HParser::Generator::strictVQFileLoaded, hardwareDropdown, &HardwareDropdown::disable);
    connect(generator, &HParser::Generator::masterVQFileLoaded, hardwareDropdown, &HardwareDropdown::enable);
    connect(xmlManager, &XMLManager::unitSettingsRead_xml, this, &MainWindow::unitSettingsRead);
    connect(hexManager, &HEXManager::sortedFSElements, generator, &HParser::Generator::chooseNewVQFile);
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
    // It shows itself, application-modal, and frees itself when closed.
    auto *tool = new FirmwareTool::BrenmoraFirmwareToolWindow(this);
    connect(tool, &FirmwareTool::BrenmoraFirmwareToolWindow::flashed, this, &MainWindow::reloadBundle);
    connect(tool, &FirmwareTool::BrenmoraFirmwareToolWindow::resetBrenmoraSignalFT, this,
            &MainWindow::onDisconnectAndResetWithPort);
}

void MainWindow::on_actionExit()
{
    QApplication::quit();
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
    emit resetBrenmoraWithPort(devicePath);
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

void MainWindow::onConnect()
{
    emit masterConnectBrenmoraSignal();
}
