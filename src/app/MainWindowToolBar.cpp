/*
 * Fills the window's tool bar, ties menu entries, buttons and tool bar actions to the slots that
 * serve them, and switches the window between its connected and disconnected state. The tool bar
 * step creates the four actions that the wiring step and the connection switch then use, so it has
 * to run before both. The form and the managers must exist before the wiring. The connected flag
 * is the shared state: a change of it enables or disables the actions, and a change to false also
 * announces the disconnect to the rest of the program.
 */
#include "MainWindow.h"

#include "ConfigFile.h"
#include "HEXManager.h"
#include "HardwareDropdown.h"
#include "MainWindowForm.h"
#include "MainWindowLook.h"
#include "NewFirmwareCheckerManager.h"
#include "ProfileNamesListManager.h"
#include "SettingsPaneManager.h"
#include "UploadDownloadManager.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QToolBar>

namespace {

// The width counts only with the Fixed policy; an Expanding spacer ignores it and takes whatever
// room the bar has left.
QWidget *spacer(QWidget *parent, QSizePolicy::Policy policy, int width = 0)
{
    auto *widget = new QWidget(parent);
    widget->setSizePolicy(policy, policy);
    // A bare widget has no size hint, so the Fixed policy alone would not hold the gap open.
    if (policy == QSizePolicy::Fixed)
        widget->setFixedSize(width, 0);
    return widget;
}

} // namespace

// Needs the form and hardwareDropdown to exist already; adding the dropdown hands its ownership to
// the tool bar.
void MainWindow::setUpToolBar()
{
    QToolBar *toolBar = ui->mainToolBar;
    toolBar->setIconSize(QSize(20, 20));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setStyleSheet(MainWindowLook::TOOL_BAR_STYLE_SHEET);

    QIcon connectIcon(QStringLiteral(":/new/images/LEDoff.png"));
    // Connect is disabled exactly while connected, so the disabled state carries the lit image.
    // Without it Qt would show a greyed copy of the unlit one.
    connectIcon.addPixmap(QPixmap(QStringLiteral(":/new/images/LEDon.png")), QIcon::Disabled);
    connectAction = toolBar->addAction(connectIcon, QStringLiteral("Connect"));
    connectAction->setToolTip(QStringLiteral("Connect to Brenmora"));
    disconnectAction = toolBar->addAction(QIcon(QStringLiteral(":/new/images/redLEDon.png")),
                                          QStringLiteral("Disconnect"));
    disconnectAction->setToolTip(QStringLiteral("Disconnect and Restart Brenmora"));
    readDataAction = toolBar->addAction(QIcon(QStringLiteral(":/new/images/download.png")), QStringLiteral("Read Data"));
    readDataAction->setToolTip(QStringLiteral("Read Data from Brenmora"));
    saveDataAction = toolBar->addAction(QIcon(QStringLiteral(":/new/images/upload.png")), QStringLiteral("Save Data"));
    saveDataAction->setToolTip(QStringLiteral("Save Data to Brenmora"));
    // Set by hand to match connected == false: brenmoraConnected(false) would return at once here,
    // as the state does not change.
    disconnectAction->setEnabled(false);
    saveDataAction->setEnabled(false);
    readDataAction->setEnabled(false);

    // Takes up the spare width, which pushes the model label, the dropdown and the logo to the far
    // end.
    toolBar->addWidget(spacer(toolBar, QSizePolicy::Expanding));
    auto *modelLabel = new QLabel(QStringLiteral("Brenmora Model:"), toolBar);
    QFont labelFont = modelLabel->font();
    labelFont.setPointSize(labelFont.pointSize() + 1);
    modelLabel->setFont(labelFont);
    toolBar->addWidget(modelLabel);
    toolBar->addWidget(spacer(toolBar, QSizePolicy::Fixed, 8));
    toolBar->addWidget(hardwareDropdown);
    toolBar->addWidget(spacer(toolBar, QSizePolicy::Fixed, 15));
    auto *logo = new QLabel(toolBar);
    logo->setPixmap(QPixmap(QStringLiteral(":/new/images/tavik_logo.png")));
    toolBar->addWidget(logo);

    toolBar->setFloatable(false);
    toolBar->setMovable(false);
    setWindowIcon(QIcon(QStringLiteral(":/new/images/upload_download.png")));
    ui->statusBar->hide();
    // Connect keeps the width "Connected!" needs, and the window opens wide
    // enough for the whole bar: the logo at its end must not go behind the
    // extension button once connected.
    QWidget *connectButton = toolBar->widgetForAction(connectAction);
    // Set only to be measured: the button follows its action at once, so sizeHint() sees the long
    // text, and the short one is back before anything is painted.
    connectAction->setText(QStringLiteral("Connected!"));
    const int connectedWidth = connectButton->sizeHint().width();
    connectAction->setText(QStringLiteral("Connect"));
    connectButton->setMinimumWidth(connectedWidth);
    // Only ever widens: with a hint of 960, a width of 900 becomes 960 and one of 1000 stays.
    resize(qMax(width(), toolBar->sizeHint().width()), height());
}

// Call once, after the managers and the tool bar actions exist: connecting a null pointer only
// logs a warning, and the entry would then do nothing.
void MainWindow::connectActions()
{
    connect(ui->actionExportXMLProfiles, &QAction::triggered, this, &MainWindow::exportProfilesXML);
    connect(ui->actionExportXMLProfilesAndSettings, &QAction::triggered, this, &MainWindow::exportProfilesSettingsXML);
    connect(ui->actionImportXML, &QAction::triggered, this, &MainWindow::on_importFromXMLButtonClicked);
    connect(ui->actionConnectToBren, &QAction::triggered, this, &MainWindow::onConnect);
    connect(ui->actionDisconnectAndRestart, &QAction::triggered, this, &MainWindow::onDisconnectAndReset);
    connect(ui->actionWriteProfiles, &QAction::triggered, uploadDownloadManager,
            &UploadDownload::UploadDownloadManager::on_writeButtonPressed);
    connect(ui->actionReadProfiles, &QAction::triggered, this, &MainWindow::onReadData);
    connect(ui->actionCheckNewSoftware, &QAction::triggered, updateCheckerManager,
            &NewFirmwareChecker::NewFirmwareCheckerManager::onCheckForSoftwareUpdates);
    connect(ui->actionCheckNewFirmware, &QAction::triggered, updateCheckerManager,
            &NewFirmwareChecker::NewFirmwareCheckerManager::on_checkFirmwareButtonPressed);
    connect(ui->actionChangeAutoUpdates, &QAction::triggered, configFile, &ConfigFile::editFile);
    connect(ui->actionFlashFirmware, &QAction::triggered, this, &MainWindow::on_flashFirmware);
    connect(ui->actionExit, &QAction::triggered, this, &MainWindow::on_actionExit);
    // The slot is overloaded, so each connection has to pick one: the menu entry uses the form
    // without an argument, the button below passes its checked state.
    connect(ui->actionEditGlobalSettings, &QAction::triggered, settingsPaneManager,
            qOverload<>(&SettingsPaneManager::on_viewDeviceSettingsClicked));
    connect(ui->actionDeleteAllProfiles, &QAction::triggered, profileListManager,
            &ProfileNamesListManager::deleteAllProfilesAskConfirmation);
    connect(ui->actionHelp_2, &QAction::triggered, this, &MainWindow::on_actionHelp);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::on_actionAbout);
    connect(ui->actionAboutDevice, &QAction::triggered, this, &MainWindow::on_actionAboutDevice);
    connect(ui->actionImportHEX, &QAction::triggered, hexManager, &HEXGeneratorParser::HEXManager::on_importFromHEXButtonClicked);

    connect(ui->saveProfilesXML, &QPushButton::clicked, this, &MainWindow::exportProfilesXML);
    connect(ui->openProfilesXML, &QPushButton::clicked, this, &MainWindow::on_importFromXMLButtonClicked);
    // Slots run in the order they were connected, so on a click this one runs before the settings
    // pane manager's.
    connect(ui->viewDeviceSettings, &QPushButton::clicked, this, &MainWindow::resizeMainWindow);
    connect(ui->viewDeviceSettings, &QPushButton::clicked, settingsPaneManager,
            qOverload<bool>(&SettingsPaneManager::on_viewDeviceSettingsClicked));
    connect(ui->deleteAllProfiles, &QPushButton::clicked, profileListManager,
            &ProfileNamesListManager::deleteAllProfilesAskConfirmation);

    connect(connectAction, &QAction::triggered, this, &MainWindow::onConnect);
    connect(disconnectAction, &QAction::triggered, this, &MainWindow::onDisconnectAndReset);
    connect(readDataAction, &QAction::triggered, this, &MainWindow::onReadData);
    connect(saveDataAction, &QAction::triggered, uploadDownloadManager,
            &UploadDownload::UploadDownloadManager::on_writeButtonPressed);
}

// Works on the bars as a whole, so each action keeps its own enabled flag and the connected or
// disconnected state shows again unchanged once the bars are released.
void MainWindow::disableToolbarActions(bool disable)
{
    ui->menuBar->setEnabled(!disable);
    ui->mainToolBar->setEnabled(!disable);
    ui->addProfileButton->setEnabled(!disable);
    ui->viewDeviceSettings->setEnabled(!disable);
}

void MainWindow::brenmoraConnected(bool isConnected)
{
    // A repeated report does nothing, so one lost connection emits disconnectBrenmora once, and a
    // report of false while already disconnected emits nothing.
    if (isConnected == connected)
        return;
    // Stored before the signal below goes out, so that slots reached from it already find the
    // window disconnected.
    connected = isConnected;
    for (QAction *action : {ui->actionExportHEX, ui->actionImportHEX, ui->actionDisconnectAndRestart,
                            ui->actionWriteProfiles, ui->actionReadProfiles, ui->actionAboutDevice, saveDataAction,
                            readDataAction})
        action->setEnabled(connected);
    connectAction->setEnabled(!connected);
    ui->actionConnectToBren->setEnabled(!connected);
    connectAction->setToolTip(connected ? QStringLiteral("Connected!") : QStringLiteral("Connect to Brenmora"));
    connectAction->setText(connected ? QStringLiteral("Connected!") : QStringLiteral("Connect"));
    disconnectAction->setEnabled(connected);
    // Last, because the generator reloads the master structure on this signal; by then the actions
    // that need a connection are already disabled.
    if (!connected)
        emit disconnectBrenmora();
}
