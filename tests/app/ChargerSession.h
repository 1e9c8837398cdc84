#pragma once

#include "DialogSeam.h"
#include "SimulatedCharger.h"
#include "SuiteFolder.h"

#include <QStringList>

#include <memory>

class MainWindow;
class ProfileName;
class ProfileSettings;
class QAction;
class QPushButton;

// One main window started in a data folder as installed, with the simulated
// charger attached as COM7 and holding the demo's profiles, and what a user
// does with it: connect, read, Save Data. Every box and dialog goes through
// the dialog seam; the connect and progress dialogs run as for a user.
class ChargerSession
{
public:
    // Generous: the machine may be busy, and nothing here waits for a time-out of its own.
    static constexpr int RUN_LIMIT_MS = 120000;

    // The suite starts from the sample bundle with these replacements made in it.
    explicit ChargerSession(const QList<QPair<QString, QString>> &bundleEdits = {});
    ~ChargerSession();
    ChargerSession(const ChargerSession &) = delete;
    ChargerSession &operator=(const ChargerSession &) = delete;

    // Empty when the session stands; else what went wrong.
    QString problem() const { return m_problem; }
    SimulatedCharger &charger() { return m_charger; }
    MainWindow *window() const { return m_window.get(); }
    const QList<DialogSeam::MessageBoxRecord> &boxes() const { return m_answerer->boxes; }
    // The next dialog the program shows is handed to this answer.
    void answerDialog(DialogSeam::ScopedAnswerer::DialogAnswer answer);
    void answerFileDialogs(const QStringList &paths) { m_answerer->answerFileDialogs(paths); }
    void answerBoxes(const QStringList &answers) { m_answerer->answerBoxes(answers); }
    // File > "Change Auto Update...", Automatic and Done: the update check starts at once.
    void chooseAutomaticUpdates();
    // The titles of the boxes shown since the first `from`.
    QStringList boxTitles(int from = 0) const;

    QWidget *widget(const char *name) const;
    QPushButton *button(const char *name) const;
    QAction *toolAction(const QString &text) const;

    // Connect, then the charger's port and "Connect" in the dialog; waits for the connected look.
    bool connectCharger();
    // The same, waiting only until the connect dialog closed, however the connect went.
    bool tryConnect();
    // "Connect", and "Connect" in the dialog on the charger's port; false when Connect is not offered.
    bool pressConnect();
    bool connectDialogClosed();
    // "Read Data"; waits until the read was imported.
    bool readCharger();
    // "Read Data" pressed; readFinished() waits until its read was imported.
    void pressReadData();
    bool readFinished();
    // "Save Data", then Ok once the dialog says how it went; true when it succeeded.
    bool saveData();
    void pressSaveData();
    // Ok once the progress dialog says how the transfer went; true when it succeeded.
    bool finishTransfer();
    // "Save Settings to Brenmora" in the device settings shown, likewise.
    bool saveDeviceSettings();
    // The connected look, with Save Data and its menu item enabled.
    bool looksConnected() const;

    // The profile list as shown, unsaved marks included.
    QStringList titles() const;
    ProfileSettings *listedProfile(const QString &title) const;
    // The list's entry of the profile with this title.
    ProfileName *entry(const QString &title) const;
    // Clicks the profile's entry, so the settings pane shows it.
    void showProfile(const QString &title);
    // The device-settings title, its save button and the list's device-settings button.
    QStringList deviceSettingsMarks() const;

    // The charger's profile memory as its flash holds it.
    QByteArray profileMemory() const;
    // Erases the charger's profile memory, as a failed write or a flash without the profiles leaves it.
    bool eraseProfileMemory();
    // Reads the charger's profile memory through the flasher into a HEX file; its path.
    QString readChargerImage();
    // Puts another charger, with the demo's profiles and this serial, on the port.
    bool swapCharger(const QString &serial);
    // The charger's own default profiles, the demo's, which it writes into a blank
    // profile memory as it starts (a reset, the end of a flash, its buttons held).
    bool giveDefaultProfiles();

    // Edit, a value typed into the setting's field, Edit again: the profile's entry gets its mark.
    bool editProfile(const QString &title, const QString &setting, const QString &value);
    // "Update Brenmora Firmware..." with the sample bundle on the charger's port, then
    // the window closed; true when the flash was verified.
    bool flashFirmware(bool overwriteProfiles);

private:
    bool seedWithDemoProfiles(const QString &serial = QStringLiteral("DEMO-0001"));
    // The demo's profiles with this serial, as the program writes them, in "fs_to_write.hex".
    static bool makeDemoImage(const QString &serial);
    int flasherCalls() const { return m_charger.calls().size(); }

    SimulatedCharger m_charger;
    SuiteFolder m_folder;
    std::unique_ptr<DialogSeam::ScopedAnswerer> m_answerer;
    std::unique_ptr<MainWindow> m_window;
    QString m_problem;
    int m_callsBeforeRead = 0;
};
