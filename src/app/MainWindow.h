#pragma once

#include "EmbeddedResources.h"
#include "UnsavedWork.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class BundleLoader;
class ConfigFile;
class HardwareDropdown;
class ProfileNamesListManager;
class SettingsPaneManager;
class QAction;
class QCloseEvent;
class QResizeEvent;

namespace Ui {
class MainWindow;
}

namespace HParser {
class Generator;
}

namespace ImportProfiles {
class ImportProfilesMain;
}

namespace XMLGeneratorParser {
class XMLManager;
}

namespace HEXGeneratorParser {
class HEXManager;
}

namespace FirmwareTool {
class BrenmoraFirmwareToolWindow;
}

namespace UploadDownload {
class UploadDownloadManager;
}

namespace NewFirmwareChecker {
class NewFirmwareChecker;
class NewFirmwareCheckerManager;
}

// The suite's one top-level window. Its constructor is the whole start-up:
// self checks, the data folder, the bundle, the installation checks, the
// structure file, the form, every manager once and the wiring between them.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Ends the process on an installation error, and in firmware-only mode
    // once the firmware tool has closed.
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    HParser::Generator *settingsGenerator() const { return generator; }

signals:
    void importFromXML(bool unitSettingsAvailable);
    void exportToXML(bool exportUnitSettings);
    void disconnectBrenmora();
    void resetBrenmoraSignal();
    void resetBrenmoraWithPort(const QString &devicePath);
    void masterConnectBrenmoraSignal();

public slots:
    void readConfigFile();
    void checkForUpdates();
    void newUpdateInfo();
    void newFirmware();
    void errorDownloadingUpdates();
    void on_actionHelp();
    void on_actionAbout();
    void on_actionAboutDevice();
    void on_actionExit();
    void on_flashFirmware();
    void disableToolbarActions(bool disable);
    void brenmoraConnected(bool connected);
    void unitSettingsRead(bool available);
    void on_importFromXMLButtonClicked();
    void exportProfilesXML();
    void exportProfilesSettingsXML();
    void resizeMainWindow();
    void onDisconnectAndReset();
    void onDisconnectAndResetWithPort(const QString &devicePath);
    void onConnect();
    void onReadData();
    void reloadBundle();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static void runSelfTests();
    static void enterDataFolder();
    void checkInstalledFiles() const;
    [[noreturn]] void runFirmwareToolOnly();
    // What every firmware tool window needs from this window: the reset after a
    // verified flash, and a charger known no longer once a flash starts.
    FirmwareTool::BrenmoraFirmwareToolWindow *openFirmwareTool();
    void loadBundle();
    void parseMasterFile();
    void setUpForm();
    void createManagers();
    void connectManagers();
    void setUpToolBar();
    void connectActions();
    void layOutWidgets(int width, int height);
    // Leaves the connected look (which announces the disconnect) or, when not
    // connected, announces it directly: either way exactly once.
    void announceDisconnect();
    // True when these parts hold no unsaved work, or the user chose to discard it.
    bool mayDrop(UnsavedWork::Parts parts, QWidget *parent);
    bool mayDiscardUnsavedWork() { return mayDrop(UnsavedWork::everything(), this); }
    // Before a new bundle is fetched: loading it ends a connection, and the next read drops the work.
    bool mayEndConnection(QWidget *parent) { return !connected || mayDrop(UnsavedWork::everything(), parent); }
    void noteLoadedProfiles(bool replacedList, bool tookDeviceSettings);
    // Loads the newest bundle. Values read from a connected charger do not
    // survive a new structure, so a connection ends (keeping the edit marks);
    // true when one did.
    bool takeNewBundle();

    // The images the form and the boxes show, for as long as the window lives.
    EmbeddedResources resources;
    UnsavedWork unsavedWork;
    Ui::MainWindow *ui = nullptr;
    std::unique_ptr<BundleLoader> bundleLoader;
    HParser::Generator *generator = nullptr;
    ImportProfiles::ImportProfilesMain *importer = nullptr;
    XMLGeneratorParser::XMLManager *xmlManager = nullptr;
    HEXGeneratorParser::HEXManager *hexManager = nullptr;
    SettingsPaneManager *settingsPaneManager = nullptr;
    ProfileNamesListManager *profileListManager = nullptr;
    HardwareDropdown *hardwareDropdown = nullptr;
    UploadDownload::UploadDownloadManager *uploadDownloadManager = nullptr;
    ConfigFile *configFile = nullptr;
    NewFirmwareChecker::NewFirmwareCheckerManager *updateCheckerManager = nullptr;
    // The checker of the last automatic check; an older one is dropped.
    NewFirmwareChecker::NewFirmwareChecker *updateChecker = nullptr;
    QAction *saveDataAction = nullptr;
    QAction *readDataAction = nullptr;
    QAction *connectAction = nullptr;
    QAction *disconnectAction = nullptr;
    // False until the form exists; resizes and reloads wait for it.
    bool constructed = false;
    bool unitSettingsAvailable = false;
    bool connected = false;
};
