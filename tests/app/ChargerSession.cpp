/*
 * Drives a MainWindow against a simulated charger the way a user would: it presses buttons and
 * actions, has dialogs answered by a DialogSeam::ScopedAnswerer and waits for the flasher to
 * finish. The constructor prepares the data folder, the window and the charger's memory in turn
 * and notes in m_problem what failed. An answer has to be registered before the press that opens
 * its dialog. Connecting and reading are split into a press and a wait that a test can also call
 * separately. The memory methods near the end go past the window.
 */
#include "ChargerSession.h"

#include "BrenmoraFirmwareToolWindow.h"
#include "CommunicationDialog.h"
#include "ConnectDialog.h"
#include "EditorTestData.h"
#include "FirmwareFlasher.h"
#include "FlasherRun.h"
#include "GlobalConstants.h"
#include "MainWindow.h"
#include "Platform.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ProfileSettings.h"
#include "SetupDialog.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

namespace {

// The two addresses are 0x400 apart, 1024 in decimal. Reading and erasing use the same pair, so
// eraseProfileMemory() clears the range that profileMemory() returns.
constexpr int PROFILE_AREA_START = 0x9C00;
constexpr int PROFILE_AREA_END = 0xA000;

template<typename Dialog>
Dialog *shown(const QWidget *window)
{
    // A closed dialog can live on as a hidden child of the window, so finding one is not enough:
    // it has to be visible.
    for (Dialog *dialog : window->findChildren<Dialog *>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

bool runFlasher(UploadDownload::FlasherRun run, const QString &devicePath)
{
    // execute() blocks until the flasher ends and returns a negative number if it cannot start or
    // crashes, so 0 covers both having run and having succeeded. The window handles no events
    // meanwhile.
    return QProcess::execute(Platform::flasherProgram(), UploadDownload::flasherArguments(run, devicePath)) == 0;
}

} // namespace

ChargerSession::ChargerSession(const QList<QPair<QString, QString>> &bundleEdits)
    : m_answerer(std::make_unique<DialogSeam::ScopedAnswerer>())
{
    // The early returns leave m_window null, and the methods that use the window do not check for
    // that. A test has to look at the problem first.
    if (!m_charger.isValid() || !m_folder.isValid() || !m_charger.attach()) {
        m_problem = QStringLiteral("no simulated charger or data folder");
        return;
    }
    if (!m_folder.chooseUpdateNotices(false)) {
        m_problem = QStringLiteral("no config.txt");
        return;
    }
    if (!m_folder.editBundle(bundleEdits)) {
        m_problem = QStringLiteral("the bundle could not be changed");
        return;
    }
    // The folder and bundle are changed before this point so that the window starts up with them.
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        m_problem = QStringLiteral("the main window was not shown");
    else if (!seedWithDemoProfiles())
        m_problem = QStringLiteral("the charger could not be given the demo's profiles");
}

ChargerSession::~ChargerSession()
{
    // The window goes first, while the answerer is still there for a dialog that closing it might
    // open.
    m_window.reset();
    m_answerer.reset();
}

bool ChargerSession::makeDemoImage(const QString &serial)
{
    return QProcess::execute(TestSupport::toolsDir() + QStringLiteral("/demoprofiles/demoprofiles"),
                             {GlobalConstants::MASTER_VQ_FILE_NAME, GlobalConstants::WRITE_HEX_FILE_NAME, serial})
        == 0;
}

// The demo's profiles, written into the charger by the flasher as the demo does.
bool ChargerSession::seedWithDemoProfiles(const QString &serial)
{
    using UploadDownload::FlasherRun;
    // The steps depend on each other and stop at the first failure: the image is made, the old
    // area erased, the new one written and the image removed. After a failed flasher run the image
    // file stays behind.
    return makeDemoImage(serial) && runFlasher(FlasherRun::eraseProfileArea, m_charger.devicePath())
        && runFlasher(FlasherRun::writeProfileArea, m_charger.devicePath())
        && QFile::remove(GlobalConstants::WRITE_HEX_FILE_NAME);
}

bool ChargerSession::giveDefaultProfiles()
{
    // The image goes to the simulated charger directly here, without a flasher run.
    return makeDemoImage(QStringLiteral("DEMO-0001")) && m_charger.giveDefaultProfiles(GlobalConstants::WRITE_HEX_FILE_NAME)
        && QFile::remove(GlobalConstants::WRITE_HEX_FILE_NAME);
}

void ChargerSession::answerDialog(DialogSeam::ScopedAnswerer::DialogAnswer answer)
{
    m_answerer->answerDialog(std::move(answer));
}

void ChargerSession::chooseAutomaticUpdates()
{
    answerDialog([](QDialog &setup) {
        SetupDialog::choice(setup, true)->setChecked(true);
        SetupDialog::pressDone(setup);
        return DialogSeam::letItRun;
    });
    m_window->findChild<QAction *>(QStringLiteral("actionChangeAutoUpdates"))->trigger();
}

QStringList ChargerSession::boxTitles(int from) const
{
    QStringList titles;
    // Passing the number of boxes seen so far gives the titles added since: after 2 boxes, a start
    // of 2 begins with the third.
    for (const DialogSeam::MessageBoxRecord &box : boxes().mid(from))
        titles << box.title;
    return titles;
}

QWidget *ChargerSession::widget(const char *name) const
{
    return m_window->findChild<QWidget *>(QLatin1String(name));
}

QPushButton *ChargerSession::button(const char *name) const
{
    return m_window->findChild<QPushButton *>(QLatin1String(name));
}

// The text also tells the state, since "Connect" and "Connected!" are looked up as separate
// actions. Null is thus an ordinary answer, which connectCharger() and looksConnected() take as
// "not connected".
QAction *ChargerSession::toolAction(const QString &text) const
{
    for (QAction *action : m_window->findChild<QToolBar *>(QStringLiteral("mainToolBar"))->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

bool ChargerSession::connectCharger()
{
    // tryConnect() is true once the dialog has come and gone, even if no connection was made, so
    // the toolbar has to confirm it.
    return tryConnect() && toolAction(QStringLiteral("Connected!"));
}

bool ChargerSession::tryConnect()
{
    return pressConnect() && connectDialogClosed();
}

bool ChargerSession::pressConnect()
{
    const QString port = m_charger.portName();
    m_answerer->answerDialog([port](QDialog &dialog) {
        auto *ports = dialog.findChild<QComboBox *>(QStringLiteral("comPortsDropdown"));
        ports->setCurrentIndex(ports->findText(port));
        dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        return DialogSeam::letItRun;
    });
    QAction *connect = toolAction(QStringLiteral("Connect"));
    if (!connect || !connect->isEnabled())
        return false;
    connect->trigger();
    return true;
}

bool ChargerSession::connectDialogClosed()
{
    // A dialog that never opened is not visible either, so the last dialog on record also has to
    // be the connect dialog.
    return QTest::qWaitFor([this] { return !shown<UploadDownload::ConnectDialog>(m_window.get()); }, RUN_LIMIT_MS)
        && m_answerer->dialogs.last().className == QLatin1String("UploadDownload::ConnectDialog");
}

bool ChargerSession::readCharger()
{
    pressReadData();
    return readFinished();
}

void ChargerSession::pressReadData()
{
    // Taken before the press, so that readFinished() can tell this read from earlier ones: with 3
    // calls so far it waits for exactly 4. readFinished() is therefore meaningful only after
    // pressReadData().
    m_callsBeforeRead = flasherCalls();
    m_answerer->answerDialog([](QDialog &) { return DialogSeam::letItRun; });
    toolAction(QStringLiteral("Read Data"))->trigger();
}

bool ChargerSession::readFinished()
{
    // A read closes its dialog itself once the image was imported.
    return QTest::qWaitFor(
               [&] {
                   return flasherCalls() == m_callsBeforeRead + 1
                       && !shown<UploadDownload::CommunicationDialog>(m_window.get());
               },
               RUN_LIMIT_MS)
        && m_answerer->dialogs.last().className == QLatin1String("UploadDownload::CommunicationDialog");
}

bool ChargerSession::saveData()
{
    pressSaveData();
    return finishTransfer();
}

void ChargerSession::pressSaveData()
{
    m_answerer->answerDialog([](QDialog &) { return DialogSeam::letItRun; });
    toolAction(QStringLiteral("Save Data"))->trigger();
}

bool ChargerSession::saveDeviceSettings()
{
    m_answerer->answerDialog([](QDialog &) { return DialogSeam::letItRun; });
    button("saveChangesButton")->click();
    return finishTransfer();
}

bool ChargerSession::finishTransfer()
{
    // A failed run tells so in a box and closes its dialog; success and a refused charger wait for Ok.
    const auto dialog = [this] { return shown<UploadDownload::CommunicationDialog>(m_window.get()); };
    const auto okButton = [](QWidget *progress) { return progress->findChild<QPushButton *>(QStringLiteral("okButton")); };
    // If the dialog is already gone, the wait ends at once and the null check below reports
    // failure. Running out of time is a failure too.
    if (!QTest::qWaitFor([&] { return !dialog() || okButton(dialog())->isEnabled(); }, RUN_LIMIT_MS))
        return false;
    QWidget *open = dialog();
    if (!open)
        return false;
    // Read before the click, because the dialog and its label may be gone afterwards. An enabled
    // Ok is no proof of success, as a refused charger enables it too.
    const bool succeeded = open->findChild<QLabel *>(QStringLiteral("status"))->text() == QLatin1String("Success!");
    okButton(open)->click();
    // The wait stands before the result so that the dialog is closed even when the transfer did
    // not succeed.
    return QTest::qWaitFor([&] { return !dialog(); }, RUN_LIMIT_MS) && succeeded;
}

bool ChargerSession::looksConnected() const
{
    QAction *menuItem = m_window->findChild<QAction *>(QStringLiteral("actionWriteProfiles"));
    return toolAction(QStringLiteral("Connected!")) && toolAction(QStringLiteral("Save Data"))->isEnabled()
        && menuItem && menuItem->isEnabled();
}

QStringList ChargerSession::titles() const
{
    QStringList shownTitles;
    for (const ProfileName *entry : ProfileNameListWidget::entriesOf(m_window->findChild<QListWidget *>(QStringLiteral("profileNamesList"))))
        shownTitles << entry->getTitle();
    return shownTitles;
}

ProfileSettings *ChargerSession::listedProfile(const QString &title) const
{
    const ProfileName *listed = entry(title);
    return listed ? listed->getProfileSettings() : nullptr;
}

ProfileName *ChargerSession::entry(const QString &title) const
{
    for (ProfileName *listed : ProfileNameListWidget::entriesOf(m_window->findChild<QListWidget *>(QStringLiteral("profileNamesList")))) {
        // This compares the stored title setting, not the title on display. An edited profile
        // listed as "A**" is still found here as "A".
        if (listed->getProfileSettings()->structSettings->getSetting(QStringLiteral("title"))->valueString() == title)
            return listed;
    }
    return nullptr;
}

void ChargerSession::showProfile(const QString &title)
{
    for (ProfileName *entry : ProfileNameListWidget::entriesOf(m_window->findChild<QListWidget *>(QStringLiteral("profileNamesList")))) {
        // This goes by the title on display, so an edited profile has to be asked for with its
        // "**". If nothing matches, nothing is clicked and the caller is not told.
        if (entry->getTitle() == title)
            QTest::mouseClick(entry->findChild<QLabel *>(QStringLiteral("profileTitle")), Qt::LeftButton);
    }
}

QStringList ChargerSession::deviceSettingsMarks() const
{
    return {m_window->findChild<QLabel *>(QStringLiteral("unitSettingsTitle"))->text(),
            button("saveChangesButton")->text(), button("viewDeviceSettings")->text()};
}

bool ChargerSession::editProfile(const QString &title, const QString &setting, const QString &value)
{
    showProfile(title);
    button("editProfileButton")->click();
    // The result is kept rather than returned at once, so that edit mode is left even when typing
    // failed.
    const bool typed = EditorTestData::typeInto(widget("containerScroll"), setting, value);
    // Leaving edit mode saves the edit into the list.
    button("editProfileButton")->click();
    return typed && titles().contains(title + QStringLiteral("**"));
}

bool ChargerSession::flashFirmware(bool overwriteProfiles)
{
    m_window->findChild<QAction *>(QStringLiteral("actionFlashFirmware"))->trigger();
    // QPointer becomes null when the tool window is destroyed, which lets the last line wait for
    // that without touching a deleted object.
    QPointer<FirmwareTool::BrenmoraFirmwareToolWindow> tool =
        m_window->findChild<FirmwareTool::BrenmoraFirmwareToolWindow *>();
    if (!tool || !QTest::qWaitForWindowExposed(tool))
        return false;
    // Connected before the submit button is pressed, so that the end of the flash cannot be
    // missed.
    QSignalSpy ended(tool->flasher(), &FirmwareTool::FirmwareFlasher::flashEnded);
    answerFileDialogs({TestSupport::buildDataDir() + QStringLiteral("/v1.010.brenmora")});
    tool->findChild<QPushButton *>(QStringLiteral("selectFileButton"))->click();
    auto *ports = tool->findChild<QComboBox *>(QStringLiteral("comPortsDropdown"));
    ports->setCurrentIndex(ports->findText(m_charger.portName()));
    tool->findChild<QCheckBox *>(QStringLiteral("deleteProfilesCB"))->setChecked(overwriteProfiles);
    tool->findChild<QPushButton *>(QStringLiteral("submitButton"))->click();
    const bool flashed = ended.wait(RUN_LIMIT_MS) && ended.first().first().toBool();
    tool->close();
    // The window is closed and waited for even after a failed flash, so that the next call does
    // not find the old one.
    return QTest::qWaitFor([&tool] { return tool.isNull(); }, RUN_LIMIT_MS) && flashed;
}

QByteArray ChargerSession::profileMemory() const
{
    return m_charger.state().read(PROFILE_AREA_START, PROFILE_AREA_END);
}

bool ChargerSession::eraseProfileMemory()
{
    return m_charger.state().erase(PROFILE_AREA_START, PROFILE_AREA_END);
}

QString ChargerSession::readChargerImage()
{
    const QString image = QDir(m_charger.stateDir()).filePath(QStringLiteral("read-back.hex"));
    // QFile::copy() refuses to overwrite, so the image of an earlier call has to go first. The
    // copy keeps this read apart from READ_HEX_FILE_NAME, which the next read uses again.
    QFile::remove(image);
    if (!runFlasher(UploadDownload::FlasherRun::readProfileArea, m_charger.devicePath())
        || !QFile::copy(GlobalConstants::READ_HEX_FILE_NAME, image))
        return QString();
    return image;
}

bool ChargerSession::swapCharger(const QString &serial)
{
    // The device and its port stay the same; a new serial and fresh demo profiles in its memory
    // make it another charger. The window is not told.
    return seedWithDemoProfiles(serial);
}
