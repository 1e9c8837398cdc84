// The main window as start-up leaves it: its tool bar, its connected look, the
// disconnect it announces, bundle reloads and the layout rule.
#include "BundleFixtures.h"
#include "ConfigFile.h"
#include "DialogSeam.h"
#include "Generator.h"
#include "HEXManager.h"
#include "HardwareDropdown.h"
#include "MainWindow.h"
#include "NewFirmwareCheckerManager.h"
#include "ProfileNamesListManager.h"
#include "SettingsPaneManager.h"
#include "StdoutCapture.h"
#include "StartedWindow.h"
#include "SuiteFolder.h"
#include "UnitSettingsDisplay.h"
#include "UpdateServerSettings.h"
#include "UploadDownloadManager.h"
#include "LoopbackHttpServer.h"
#include "XMLManager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QtTest>

// Each test gets a freshly started window from init(), and cleanup() stops it again. The tests act
// through the window's slots and menu actions, or emit a manager's signal in place of a real
// charger, and then read the result from widgets looked up by object name and from signal spies.
// Dialogs that come up are recorded by the answerer, which seen() turns into one comparable text.
// The object names in the form are therefore part of what these tests rely on.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsInTheDataFolder();
    void selfChecksRunAtEveryStart();
    void toolBar();
    void connectedLook();
    void menuActionReachesItsSlot_data();
    void menuActionReachesItsSlot();
    void deviceSettingsSavedOnlyWhileConnected();
    void deviceSettingsMarkedUntilWritten_data();
    void deviceSettingsMarkedUntilWritten();
    void disconnectAnnouncedOnce_data();
    void disconnectAnnouncedOnce();
    void reloadBundleAsAFreshLoad();
    void importCarriesDeviceSettingsFlag();
    void deviceStatsEachTime();
    void layoutRule_data();
    void layoutRule();
    void layoutAtFirstShowAndAfterSwitchingViews();
    void partsGoWithTheWindow();

private:
    QAction *toolAction(const QString &text) const;
    // A Nickel profile made in the wizard, which the pane then shows.
    void addProfileThroughWizard();
    // Searches all descendants of the window and gives null for an unknown name; callers use the
    // result unchecked.
    QWidget *formWidget(const char *name) const { return window->findChild<QWidget *>(QLatin1String(name)); }
    // The height the layout rule counts from: the area below the bars, plus the bars it assumes.
    int ruleHeight() const { return formWidget("centralWidget")->height() + 56; }
    // What the user saw last: a box, a file dialog, a dialog or another window.
    QString seen() const;

    // Must stay above the three references, which are bound to its members in the order of
    // declaration. Resetting window through its reference empties the pointer in here as well.
    StartedWindow started;
    std::unique_ptr<SuiteFolder> &folder = started.folder;
    std::unique_ptr<DialogSeam::ScopedAnswerer> &answerer = started.answerer;
    std::unique_ptr<MainWindow> &window = started.window;
};

void tst_MainWindow::init()
{
    QVERIFY(started.start());
}

void tst_MainWindow::cleanup()
{
    started.stop();
    // Only the menu test sets this. It is cleared here because a failed check leaves the test
    // function at once, and the next test would still point at a server that is gone.
    qunsetenv(UpdateServerSettings::HOST_VARIABLE);
}

// Finds by the text now shown, or gives null. The first button's text changes with the connection,
// so looking up "Connect" or "Connected!" also checks which state the bar shows.
QAction *tst_MainWindow::toolAction(const QString &text) const
{
    for (QAction *action : window->findChild<QToolBar *>(QStringLiteral("mainToolBar"))->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// A failed check returns from this helper only: the test is marked as failed, but its caller runs
// on.
void tst_MainWindow::addProfileThroughWizard()
{
    QVERIFY(started.addProfileThroughWizard(QStringLiteral("Nickel")));
    QVERIFY(formWidget("editProfileButton")->isVisible());
}

// Asks in a fixed order, so a message box wins over a file dialog, that over another dialog, and
// that over a plain window. Empty means that nothing came up.
QString tst_MainWindow::seen() const
{
    if (!answerer->boxes.isEmpty())
        return QStringLiteral("box ") + answerer->boxes.last().title;
    if (!answerer->fileDialogs.isEmpty())
        return QStringLiteral("file ") + answerer->fileDialogs.last().caption;
    if (!answerer->dialogs.isEmpty())
        return QStringLiteral("dialog ") + answerer->dialogs.last().className;
    // For windows shown without waiting for an answer, which the recorded lists above do not have.
    // Hidden top-level widgets are passed over.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget != window.get() && widget->isVisible())
            return QStringLiteral("window ") + widget->windowTitle();
    return QString();
}

void tst_MainWindow::startsInTheDataFolder()
{
    // The canonical path has symbolic links resolved, so a temporary folder reached through a link
    // still compares equal.
    QCOMPARE(QDir::currentPath(), QDir(folder->dataDir()).canonicalPath());
    for (const char *name : {"master.vq", "device.txt", "setting_tooltips.txt", "saved_profiles"})
        QVERIFY2(QFile::exists(folder->filePath(QLatin1String(name))), name);
    QCOMPARE(window->windowTitle(), QStringLiteral("Brenmora Software Suite For Firmware v1.0+"));
    QVERIFY(window->settingsGenerator()->isMasterFile());
    // The managers the window owns, once each.
    QCOMPARE(window->findChildren<UploadDownload::UploadDownloadManager *>().size(), 1);
    QCOMPARE(window->findChildren<ConfigFile *>().size(), 1);
    QCOMPARE(window->findChildren<NewFirmwareChecker::NewFirmwareCheckerManager *>().size(), 1);
    QCOMPARE(window->findChildren<HardwareDropdown *>().size(), 1);
}

// Also in a release build (as this one is by default): a wrong encoding would corrupt the charger's memory.
void tst_MainWindow::selfChecksRunAtEveryStart()
{
    // The window from init() has already run its checks, with nobody listening, so a second one is
    // started under the capture.
    window.reset();
    // Start-up makes the data folder the current one; stepping out to its parent keeps the second
    // start from beginning inside it.
    QVERIFY(QDir::setCurrent(QFileInfo(folder->dataDir()).path()));
    StdoutCapture output;
    window = std::make_unique<MainWindow>();
    const QByteArray said = output.text();
    // Each search goes on from where the previous group was found, so the loop checks the order of
    // the groups as well as their presence.
    int from = 0;
    for (const char *group : {"Running WriteToHEX tests", "Running HEXBufferTests", "Running HexUtility tests",
                              "Running VersionString tests"}) {
        from = said.indexOf(group, from);
        QVERIFY2(from >= 0, group);
    }
}

void tst_MainWindow::toolBar()
{
    const QStringList expected{QStringLiteral("Connect"), QStringLiteral("Disconnect"), QStringLiteral("Read Data"),
                               QStringLiteral("Save Data")};
    const QStringList tips{QStringLiteral("Connect to Brenmora"), QStringLiteral("Disconnect and Restart Brenmora"),
                           QStringLiteral("Read Data from Brenmora"), QStringLiteral("Save Data to Brenmora")};
    for (int i = 0; i < expected.size(); ++i) {
        QAction *action = toolAction(expected.at(i));
        // Ends the test if the action is missing, before the lines below use the pointer.
        QVERIFY2(action, qPrintable(expected.at(i)));
        QCOMPARE(action->toolTip(), tips.at(i));
        // Before any connection only the first action, Connect, can be used.
        QCOMPARE(action->isEnabled(), i == 0);
    }
    auto *bar = window->findChild<QToolBar *>(QStringLiteral("mainToolBar"));
    QVERIFY(!bar->isMovable());
    QVERIFY(!bar->isFloatable());
    QCOMPARE(bar->iconSize(), QSize(20, 20));
    // isHidden() tells that the bar itself was hidden; !isVisible() would also hold if merely a
    // parent were not shown.
    QVERIFY(window->findChild<QWidget *>(QStringLiteral("statusBar"))->isHidden());
    // The charger model sits in the tool bar, selectable while no charger's own model is loaded.
    auto *model = window->findChild<HardwareDropdown *>();
    QVERIFY(model);
    QCOMPARE(model->parentWidget(), bar);
    QVERIFY(model->isEnabled());
}

// The disconnect signal belongs to the step from connected to not connected. The calls false,
// true, true, false give counts of 0, 0, 0 and 1, so neither a repeated state nor the first false
// announces anything.
void tst_MainWindow::connectedLook()
{
    QSignalSpy disconnects(window.get(), &MainWindow::disconnectBrenmora);
    window->brenmoraConnected(false);
    QCOMPARE(disconnects.count(), 0);

    window->brenmoraConnected(true);
    // Found by its new text, so the lookup already shows that Connect was renamed.
    QAction *connect = toolAction(QStringLiteral("Connected!"));
    QVERIFY(connect);
    QVERIFY(!connect->isEnabled());
    QCOMPARE(connect->toolTip(), QStringLiteral("Connected!"));
    for (const QString &text : {QStringLiteral("Disconnect"), QStringLiteral("Read Data"), QStringLiteral("Save Data")})
        QVERIFY2(toolAction(text)->isEnabled(), qPrintable(text));
    const auto menuAction = [this](const char *name) { return window->findChild<QAction *>(QLatin1String(name)); };
    QVERIFY(!menuAction("actionConnectToBren")->isEnabled());
    for (const char *name : {"actionDisconnectAndRestart", "actionWriteProfiles", "actionReadProfiles", "actionAboutDevice",
                             "actionImportHEX", "actionExportHEX"})
        QVERIFY2(menuAction(name)->isEnabled(), name);
    // Hearing of the same connection again must not pass for a disconnect in between.
    window->brenmoraConnected(true);
    QCOMPARE(disconnects.count(), 0);

    window->brenmoraConnected(false);
    QCOMPARE(disconnects.count(), 1);
    QVERIFY(toolAction(QStringLiteral("Connect"))->isEnabled());
    QVERIFY(!toolAction(QStringLiteral("Save Data"))->isEnabled());
    QVERIFY(!menuAction("actionWriteProfiles")->isEnabled());
}

// The expected text is what seen() returns: the kind, a space, then the title, caption or class
// name. Rows whose action is enabled only with a charger set connected, because trigger() does
// nothing on a disabled action.
void tst_MainWindow::menuActionReachesItsSlot_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("expected");
    const QString exportCaption = QStringLiteral("file Select XML File to Export Profiles");
    QTest::newRow("File: save profiles") << "actionExportXMLProfiles" << false << exportCaption;
    QTest::newRow("File: save profiles and device settings") << "actionExportXMLProfilesAndSettings" << false << exportCaption;
    QTest::newRow("File: load profiles") << "actionImportXML" << false << "file Select XML File to Import";
    QTest::newRow("File: connect") << "actionConnectToBren" << false << "dialog UploadDownload::ConnectDialog";
    // Shows no window; the test sees it by the disconnect signal, which it expects from this row
    // alone.
    QTest::newRow("File: disconnect and reset") << "actionDisconnectAndRestart" << true << "";
    QTest::newRow("File: save data") << "actionWriteProfiles" << true << "dialog UploadDownload::CommunicationDialog";
    QTest::newRow("File: read data") << "actionReadProfiles" << true << "dialog UploadDownload::CommunicationDialog";
    QTest::newRow("File: check for software") << "actionCheckNewSoftware" << false
                                              << "dialog NewFirmwareChecker::UpdateCheckerDialog";
    QTest::newRow("File: check for firmware") << "actionCheckNewFirmware" << false
                                              << "dialog NewFirmwareChecker::UpdateCheckerDialog";
    QTest::newRow("File: change auto update") << "actionChangeAutoUpdates" << false << "window Setup";
    QTest::newRow("File: update firmware") << "actionFlashFirmware" << false << "window Brenmora Firmware Tool";
    // Opens no window either: the main window switches its view, which the test reads from the
    // title of the device settings.
    QTest::newRow("Edit: device settings") << "actionEditGlobalSettings" << false << "";
    QTest::newRow("Help: getting started") << "actionHelp_2" << false << "box Basic Usage";
    QTest::newRow("Help: about") << "actionAbout" << false << "box About Brenmora Software Suite";
    QTest::newRow("Help: device stats") << "actionAboutDevice" << true << "window Device Stats";
    QTest::newRow("no menu: import HEX") << "actionImportHEX" << true << "file Select HEX File to Import Profiles";
    // Entries that bring up nothing. They run connected, so that a disabled action is not the
    // reason for the silence.
    for (const char *idle : {"actionExportHEX", "actionHelp", "actionNew_firmware_tool", "actionEditAutoUpdates"})
        QTest::newRow(idle) << idle << true << "";
}

// Each entry reaches its slot: what the user then sees, or how the window changes.
void tst_MainWindow::menuActionReachesItsSlot()
{
    QFETCH(QString, action);
    QFETCH(bool, connected);
    QFETCH(QString, expected);
    // An update check the entry starts waits on this machine until its dialog is closed.
    LoopbackHttpServer server;
    QVERIFY(server.listen());
    // Only the path is needed, since the host comes from the environment. The Silent delivery
    // keeps the update dialog waiting, so that no result follows it.
    server.answer(QUrl(UpdateServerSettings::infoUrl()).path().toUtf8(),
                  LoopbackHttpServer::Answer{200, QByteArray(), {}, LoopbackHttpServer::Delivery::Silent, 0});
    // Goes to the process environment, so it outlasts this function until cleanup() removes it.
    qputenv(UpdateServerSettings::HOST_VARIABLE, server.host().toUtf8());
    window->brenmoraConnected(connected);
    // Created after the connection state is set, so that it counts only what the entry itself
    // causes.
    QSignalSpy disconnects(window.get(), &MainWindow::disconnectBrenmora);

    window->findChild<QAction *>(action)->trigger();

    // A dialog is answered on the next turn of the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(seen(), expected, 10000);
    QCOMPARE(disconnects.count(), action == QLatin1String("actionDisconnectAndRestart") ? 1 : 0);
    QCOMPARE(window->findChild<QWidget *>(QStringLiteral("unitSettingsTitle"))->isVisible(),
             action == QLatin1String("actionEditGlobalSettings"));
}

// A read from the charger lets the device settings be edited and saved there;
// the disconnect takes that back.
void tst_MainWindow::deviceSettingsSavedOnlyWhileConnected()
{
    auto *link = window->findChild<UploadDownload::UploadDownloadManager *>();
    QVERIFY(link);
    auto *save = window->findChild<QPushButton *>(QStringLiteral("saveChangesButton"));
    window->findChild<QAction *>(QStringLiteral("actionEditGlobalSettings"))->trigger();
    QVERIFY(save->isVisible());
    QVERIFY(!save->isEnabled());

    // Stands in for a finished read, with no serial port involved. The same signal also gives the
    // window its connected look.
    emit link->settingsRead(true);
    QVERIFY(toolAction(QStringLiteral("Connected!")));
    QVERIFY(save->isVisible());
    QVERIFY(save->isEnabled());

    // Called directly, as the menu entry would; it must take back both the connected look and the
    // right to save.
    window->onDisconnectAndReset();
    QVERIFY(toolAction(QStringLiteral("Connect"))->isEnabled());
    QVERIFY(!save->isEnabled());
}

// saveData picks the signal that reports the write: the one for Save Data or the one for the
// device settings alone. Both must treat the marks alike.
void tst_MainWindow::deviceSettingsMarkedUntilWritten_data()
{
    QTest::addColumn<bool>("saveData");
    QTest::addColumn<bool>("written");
    QTest::newRow("device settings saved") << false << true;
    QTest::newRow("device settings not saved") << false << false;
    QTest::newRow("Save Data saved") << true << true;
    QTest::newRow("Save Data not saved") << true << false;
}

// The "*" marks say what the charger does not hold yet; a failed write leaves them.
void tst_MainWindow::deviceSettingsMarkedUntilWritten()
{
    QFETCH(bool, saveData);
    QFETCH(bool, written);
    auto *link = window->findChild<UploadDownload::UploadDownloadManager *>();
    // Connects first, as a write can only follow a connection.
    emit link->settingsRead(true);
    window->findChild<QAction *>(QStringLiteral("actionEditGlobalSettings"))->trigger();
    // The form holds a scroll area under this name and the settings view is the widget inside it.
    // The cast gives null for any other type, which the next check catches.
    auto *view = qobject_cast<UnitSettingsDisplay *>(
        window->findChild<QScrollArea *>(QStringLiteral("unitSettingsDisplay"))->widget());
    QVERIFY(view);
    // Does what an edit by the user would report, without choosing a particular setting.
    emit view->settingChanged();
    auto *title = window->findChild<QLabel *>(QStringLiteral("unitSettingsTitle"));
    QCOMPARE(title->text(), QStringLiteral("Device Settings*"));

    if (saveData)
        emit link->settingsWrite(written);
    else
        emit link->unitSettingsWrite(written);
    QCOMPARE(title->text(), written ? QStringLiteral("Device Settings") : QStringLiteral("Device Settings*"));
    // Only the ending is compared, so the rest of the button's text may vary with the view.
    QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("viewDeviceSettings"))->text().endsWith(QLatin1Char('*')),
             !written);
}

// The link reports the disconnect as well (settingsRead(false)); the master
// structure is parsed once all the same.
void tst_MainWindow::disconnectAnnouncedOnce_data()
{
    QTest::addColumn<bool>("withPort");
    QTest::addColumn<bool>("wasConnected");
    QTest::newRow("disconnect, connected") << false << true;
    QTest::newRow("disconnect, not connected") << false << false;
    QTest::newRow("reset after a flash, connected") << true << true;
    QTest::newRow("reset after a flash, not connected") << true << false;
}

// The slot announces the disconnect even when nothing was connected, unlike
// brenmoraConnected(false), which is silent then. The state is set before the listeners are
// attached, so setting it up is not counted.
void tst_MainWindow::disconnectAnnouncedOnce()
{
    QFETCH(bool, withPort);
    QFETCH(bool, wasConnected);
    window->brenmoraConnected(wasConnected);
    // All three signals write to one list, so a total of two entries rules out the wrong kind of
    // reset as well as a repeated one.
    QStringList order;
    connect(window.get(), &MainWindow::disconnectBrenmora, this, [&] { order << QStringLiteral("disconnect"); });
    connect(window.get(), &MainWindow::resetBrenmoraSignal, this, [&] { order << QStringLiteral("reset"); });
    connect(window.get(), &MainWindow::resetBrenmoraWithPort, this,
            [&](const QString &port) { order << QStringLiteral("reset ") + port; });
    QSignalSpy reparsed(window->settingsGenerator(), &HParser::Generator::masterVQFileLoaded);

    if (withPort)
        window->onDisconnectAndResetWithPort(QStringLiteral("\\\\.\\COM3"));
    else
        window->onDisconnectAndReset();
    // Plays the link's own report arriving afterwards; the window is already disconnected and must
    // add nothing.
    window->brenmoraConnected(false);

    // Once each (the link's own report of the disconnect may come inside the reset).
    QCOMPARE(order.count(QStringLiteral("disconnect")), 1);
    QCOMPARE(order.count(withPort ? QStringLiteral("reset \\\\.\\COM3") : QStringLiteral("reset")), 1);
    QCOMPARE(order.size(), 2);
    QCOMPARE(reparsed.count(), 1);
    QVERIFY(toolAction(QStringLiteral("Connect"))->isEnabled());
}

void tst_MainWindow::reloadBundleAsAFreshLoad()
{
    // Attached after start-up has loaded the structure once, so that only the reload is counted.
    QSignalSpy reparsed(window->settingsGenerator(), &HParser::Generator::masterVQFileLoaded);
    // As after a charger's own model was loaded.
    window->findChild<HardwareDropdown *>()->disable();
    // A newer bundle, as a download leaves it, whose tooltips say more.
    const QByteArray tooltip = "Backlight brightness of the display while a key is in use";
    QByteArray newer = BundleFixtures::sampleWithHeader("1.300", "1.100");
    // replace() does nothing if the text is missing; this check shows that the sample still has
    // the tooltip to be changed.
    QVERIFY(newer.contains(tooltip));
    newer.replace(tooltip, "Brightness of the display, in percent");
    QVERIFY(BundleFixtures::writeFile(folder->filePath(QStringLiteral("v1.300.brenmora")), newer));
    // With the file gone, finding it after the reload proves that the bundle was unpacked again.
    QFile::remove(folder->filePath(QStringLiteral("model4.vq")));
    window->reloadBundle();
    QCOMPARE(reparsed.count(), 1);
    QVERIFY(QFile::exists(folder->filePath(QStringLiteral("model4.vq"))));
    // This text exists only in the newer bundle, so it shows which of the bundles in the folder
    // was taken.
    QCOMPARE(window->settingsGenerator()->getTooltips().value(5).value(QStringLiteral("brightness")),
             QStringLiteral("Brightness of the display, in percent"));
    // The selector is free again, as after a fresh start.
    QVERIFY(window->findChild<HardwareDropdown *>()->isEnabled());
    QVERIFY(window->settingsGenerator()->isMasterFile());
}

// The window remembers whether device settings were read and passes that on with each import. The
// first import must come before unitSettingsRead(true), to show the flag as false at start.
void tst_MainWindow::importCarriesDeviceSettingsFlag()
{
    QSignalSpy imports(window.get(), &MainWindow::importFromXML);
    window->on_importFromXMLButtonClicked();
    window->unitSettingsRead(true);
    window->findChild<QAction *>(QStringLiteral("actionImportXML"))->trigger();
    QCOMPARE(imports.count(), 2);
    // The first index is the emission, the second its argument.
    QCOMPARE(imports.at(0).at(0).toBool(), false);
    QCOMPARE(imports.at(1).at(0).toBool(), true);
    // Each reached the XML manager, which asked for a file.
    QCOMPARE(answerer->fileDialogs.size(), 2);
    // An import must ask for a file to open and not for one to save.
    QVERIFY(!answerer->fileDialogs.at(0).save);
}

void tst_MainWindow::deviceStatsEachTime()
{
    // The menu entry is disabled without a charger, and triggering it would then do nothing.
    window->brenmoraConnected(true);
    QAction *stats = window->findChild<QAction *>(QStringLiteral("actionAboutDevice"));
    stats->trigger();
    stats->trigger();
    // The dialogs are children of the window and share one object name; two of them show that the
    // second call did not reuse the first.
    const QList<QDialog *> shown = window->findChildren<QDialog *>(QStringLiteral("DisplayUnitStats"));
    QCOMPARE(shown.size(), 2);
    for (QDialog *dialog : shown) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Device Stats"));
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        // Without this, closed dialogs would stay as children of the window and add up until it is
        // destroyed.
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    }
}

void tst_MainWindow::layoutRule_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("deviceSettingsView");
    QTest::newRow("minimum, profile view") << QSize(700, 350) << false;
    QTest::newRow("large, profile view") << QSize(1100, 900) << false;
    QTest::newRow("large, device-settings view") << QSize(1100, 900) << true;
}

// Checks the whole rule after one resize, with numbers worked out from the window's width and from
// H, the height given by ruleHeight(). Most positions hang on the settings pane, whose left edge
// stays at 210, and on its centre line.
void tst_MainWindow::layoutRule()
{
    QFETCH(QSize, size);
    QFETCH(bool, deviceSettingsView);
    const auto w = [this](const char *name) { return formWidget(name); };
    // Each view is reached in its own way: the profile view needs a profile to show, the device
    // settings only a click.
    if (deviceSettingsView)
        qobject_cast<QPushButton *>(w("viewDeviceSettings"))->click();
    else
        addProfileThroughWizard();
    // Both must be taken before the resize, because the Edit button is checked by how far it moved
    // along with the pane's right edge.
    const QRect editBefore = w("editProfileButton")->geometry();
    const QRect paneBefore = w("settingsList")->geometry();

    window->resize(size);
    // A size below the window's minimum would be raised silently, and the numbers below would then
    // be wrong.
    QCOMPARE(window->size(), size);
    const int width = size.width();
    // Read after the resize, since it depends on the present height of the central widget.
    const int height = ruleHeight();

    const QRect view = w("viewDeviceSettings")->geometry();
    QCOMPARE(view.top(), height - 88);
    // With H = 400 and a button 21 high, the list is 400 - 21 - 120 = 259 high and the two arrow
    // buttons start at 400 - 81 - 21 = 298.
    QCOMPARE(w("profileNamesList")->height(), height - view.height() - 120);
    // The up button covers x from 5 to 102 and the down button starts at 107, which leaves 4
    // pixels between them.
    QCOMPARE(w("profileNameUpButton")->geometry(), QRect(5, height - 81 - view.height(), 98, 21));
    QCOMPARE(w("profileNameDownButton")->geometry(), QRect(107, height - 81 - view.height(), 98, 21));
    // A QRect made of two points includes both. At a width of 1100 the right edge is 210 + 1100 -
    // 216 - 1 = 1093, so the pane is 884 wide and ends 6 pixels short of the window's edge.
    const QRect pane = w("settingsList")->geometry();
    // Once laid out at start, the pane's bottom stands at H - 57 ever after.
    QCOMPARE(pane, QRect(QPoint(210, 4), QPoint(210 + width - 216 - 1, height - 57)));
    // Integer division, as the other positions expect: at a width of 1100 it is 210 + 883 / 2 =
    // 651, at 700 it is 210 + 483 / 2 = 451.
    const int centre = 210 + (pane.right() - 210) / 2;
    QCOMPARE(w("editProfileButton")->geometry(), editBefore.translated(pane.right() - paneBefore.right(), 0));
    QCOMPARE(w("profileSettingsName")->x(), centre - 125 - 15);
    QCOMPARE(w("profileSettingsDescription")->x(), centre - 125 - 15);
    QCOMPARE(w("containerScroll")->x(), centre - 225);
    // 475 / 2 is cut to 237, so with the centre at 651 the view starts at 414.
    QCOMPARE(w("unitSettingsDisplay")->x(), centre - 475 / 2);
    const QRect save = w("saveChangesButton")->geometry();
    // Save ends 8 pixels left of the centre and, in the device settings, Cancel starts 7 to the
    // right: 643 and 658 for a centre of 651.
    QCOMPARE(save.right(), centre - 8);
    const QRect edit = w("editProfileButton")->geometry();
    const QRect cancel = w("cancelChangesButton")->geometry();
    // Cancel is shared by both views: beside Save and of its size in the device settings, below
    // Edit for a profile.
    if (deviceSettingsView)
        QCOMPARE(cancel, QRect(centre + 7, save.top(), save.width(), save.height()));
    else
        QCOMPARE(cancel, QRect(edit.left(), edit.bottom() + 4, edit.width(), 21));
    // Uses the width of Save in both views, because Cancel has that width only when it stands
    // beside Save. The 1 is taken off because right() is the last pixel inside.
    QCOMPARE(w("resetDefaults")->geometry().right(), cancel.left() + save.width() - 1);
    // Both move down together: their bottoms stay as far apart as in the form.
    QCOMPARE(w("resetDefaults")->geometry().bottom() - save.bottom(), 613 - 640);
    // Nothing at the bottom is cut off by the window's edge.
    QCOMPARE(pane.bottom(), w("centralWidget")->height() - 1);
    QVERIFY(view.bottom() < w("centralWidget")->height());
}

// As started: the first profile shown, then the device settings and back, with
// no resize by the user in between; Cancel stands where its view wants it.
void tst_MainWindow::layoutAtFirstShowAndAfterSwitchingViews()
{
    // Worked out anew at each call, so it follows the Edit button wherever the layout has put it
    // by then.
    const auto cancelBelowEdit = [this] {
        const QRect edit = formWidget("editProfileButton")->geometry();
        return QRect(edit.left(), edit.bottom() + 4, edit.width(), formWidget("profileActiveButton")->height());
    };
    // The same place as in layoutRule(), 7 right of the pane's centre, but reckoned from the
    // pane's actual left edge.
    const auto cancelBesideSave = [this] {
        const QRect pane = formWidget("settingsList")->geometry();
        const QRect save = formWidget("saveChangesButton")->geometry();
        return QRect(pane.left() + (pane.right() - pane.left()) / 2 + 7, save.top(), save.width(), save.height());
    };
    QWidget *cancel = formWidget("cancelChangesButton");
    auto *view = qobject_cast<QPushButton *>(formWidget("viewDeviceSettings"));
    // Read once for the whole test, since nothing here resizes the window.
    const int areaHeight = formWidget("centralWidget")->height();
    QVERIFY(view->geometry().bottom() < areaHeight);
    QVERIFY(formWidget("settingsList")->geometry().bottom() < areaHeight);

    addProfileThroughWizard();
    QVERIFY(cancel->isVisible());
    QCOMPARE(cancel->geometry(), cancelBelowEdit());
    // Cancel moves between the views; left in the wrong place, it could lie on top of the
    // profile's settings.
    QVERIFY(!cancel->geometry().intersects(formWidget("containerScroll")->geometry()));
    // The same button leads to the device settings and, at the second click, back to the profile.
    view->click();
    QVERIFY(formWidget("unitSettingsDisplay")->isVisible());
    QCOMPARE(cancel->geometry(), cancelBesideSave());
    view->click();
    QVERIFY(formWidget("containerScroll")->isVisible());
    QCOMPARE(cancel->geometry(), cancelBelowEdit());
    QVERIFY(view->geometry().bottom() < areaHeight);
}

// The structures and every manager are the window's: none outlives it.
void tst_MainWindow::partsGoWithTheWindow()
{
    // A QPointer becomes null when its object is destroyed, so it can still be asked after the
    // window has gone, where a plain pointer would dangle.
    const QList<QPointer<QObject>> parts = {
        window->settingsGenerator(),
        window->findChild<SettingsPaneManager *>(),
        window->findChild<ProfileNamesListManager *>(),
        window->findChild<XMLGeneratorParser::XMLManager *>(),
        window->findChild<HEXGeneratorParser::HEXManager *>(),
    };
    QStringList names;
    for (const QPointer<QObject> &part : parts) {
        // A part that was not found would be null from the start and would look below as if it had
        // been destroyed.
        QVERIFY(part);
        // The class names are collected while the objects live, for the failure message after they
        // are gone.
        names << QString::fromLatin1(part->metaObject()->className());
    }
    // Destroys the window early and leaves the shared pointer empty, so cleanup() then runs
    // without a window.
    window.reset();
    for (int index = 0; index < parts.size(); ++index)
        QVERIFY2(!parts.at(index), qPrintable(names.at(index)));
}

// The class with Q_OBJECT is declared in this source file, so the code moc generates for it has to
// be included below, after the class.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
