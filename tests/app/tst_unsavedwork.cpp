// Everything the user changed is unsaved work until the charger or a file
// holds it, and nothing of it is dropped without the question "Discard
// Unsaved Changes?": through the real window against the simulated charger,
// with the charger's memory read back after Save Data.
#include "BundleFixtures.h"
#include "ChargerImage.h"
#include "ChargerSession.h"
#include "EditorTestData.h"

#include "GlobalValues.h"
#include "LoopbackHttpServer.h"
#include "MainWindow.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ProfileSettings.h"
#include "ScopedEnvironment.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "UpdateInformation.h"
#include "UpdateServerSettings.h"
#include "WheelNotch.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <functional>

using EditorTestData::clickBox;
using EditorTestData::typeInto;

namespace {

const QStringList demoTitles{QStringLiteral("E-Bike 36V"), QStringLiteral("Scooter 48V"), QStringLiteral("Golf Cart"),
                             QStringLiteral("Drill Pack")};
const QString discardQuestion = QStringLiteral("Discard Unsaved Changes?");

// The profiles in list order and the device settings, from the window or from the charger.
struct Held
{
    QList<ProfileSettings *> profiles;
    std::function<QString(const QString &)> deviceSetting;

    QStringList titles() const
    {
        QStringList all;
        for (const ProfileSettings *profile : profiles)
            all << ChargerImage::valueOf(profile, QStringLiteral("title"));
        return all;
    }
    const ProfileSettings *titled(const QString &title) const
    {
        for (const ProfileSettings *profile : profiles) {
            if (ChargerImage::valueOf(profile, QStringLiteral("title")) == title)
                return profile;
        }
        return nullptr;
    }
    QString value(const QString &title, const QString &name) const
    {
        const ProfileSettings *profile = titled(title);
        return profile ? ChargerImage::valueOf(profile, name) : QString();
    }
};

// One change the user makes, and how to tell whether what holds the profiles still has it.
struct Change
{
    const char *name;
    std::function<void(ChargerSession &)> make;
    std::function<bool(const Held &)> isHeld;
};

QListWidget *profileList(const ChargerSession &session)
{
    return session.window()->findChild<QListWidget *>(QStringLiteral("profileNamesList"));
}

Held heldByWindow(const ChargerSession &session)
{
    Held held;
    for (const ProfileName *entry : ProfileNameListWidget::entriesOf(profileList(session)))
        held.profiles << entry->getProfileSettings();
    const auto *generator = session.window()->settingsGenerator();
    held.deviceSetting = [generator](const QString &name) {
        return generator->getGlobalSettings()->getSetting(name)->valueString();
    };
    return held;
}

Held heldBy(const ChargerImage &image)
{
    Held held;
    for (const ListedProfile &listed : image.list)
        held.profiles << listed.profile;
    held.deviceSetting = [&image](const QString &name) { return image.deviceSetting(name); };
    return held;
}

// Edit, the change, then Edit again, which keeps it.
void editProfile(ChargerSession &session, const QString &title, const std::function<void()> &change)
{
    session.showProfile(title);
    session.button("editProfileButton")->click();
    change();
    session.button("editProfileButton")->click();
}

void makeWizardProfile(ChargerSession &session)
{
    session.answerDialog([](QDialog &wizard) {
        for (QPushButton *chemistry : wizard.findChild<QWidget *>(QStringLiteral("setChem"))->findChildren<QPushButton *>()) {
            if (chemistry->text() == QLatin1String("Nickel"))
                chemistry->click();
        }
        typeInto(&wizard, QStringLiteral("title"), QStringLiteral("Camera Pack"));
        wizard.findChild<QPushButton *>(QStringLiteral("finishButton"))->click();
        return DialogSeam::letItRun;
    });
    session.button("addProfileButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(session.entry(QStringLiteral("Camera Pack")), ChargerSession::RUN_LIMIT_MS);
}

QString exportFile(const ChargerSession &session, const QString &name)
{
    return QDir(const_cast<ChargerSession &>(session).charger().stateDir()).filePath(name);
}

const QList<Change> &changes()
{
    static const QList<Change> all{
        {"value",
         [](ChargerSession &session) {
             editProfile(session, QStringLiteral("Scooter 48V"), [&] {
                 QVERIFY(typeInto(session.widget("containerScroll"), QStringLiteral("bulk_I"), QStringLiteral("2.5")));
             });
         },
         [](const Held &held) { return held.value(QStringLiteral("Scooter 48V"), QStringLiteral("bulk_I")) == "2.5"; }},
        {"editable flag",
         [](ChargerSession &session) {
             editProfile(session, QStringLiteral("Golf Cart"), [&] { session.button("profileModifiableButton")->click(); });
         },
         [](const Held &held) {
             const ProfileSettings *golfCart = held.titled(QStringLiteral("Golf Cart"));
             return golfCart && !golfCart->isModifiable();
         }},
        {"title",
         [](ChargerSession &session) {
             editProfile(session, QStringLiteral("Drill Pack"), [&] {
                 auto *name = qobject_cast<QLineEdit *>(session.widget("profileSettingsName"));
                 name->selectAll();
                 QTest::keyClicks(name, QStringLiteral("Drill 18V"));
                 QTest::keyClick(name, Qt::Key_Return);
             });
         },
         [](const Held &held) { return held.titled(QStringLiteral("Drill 18V")) != nullptr; }},
        {"wizard profile", makeWizardProfile,
         [](const Held &held) { return held.titled(QStringLiteral("Camera Pack")) != nullptr; }},
        {"deletion",
         [](ChargerSession &session) {
             session.answerBoxes({QStringLiteral("Yes")});
             QTest::mouseClick(session.entry(QStringLiteral("Golf Cart"))->findChild<QPushButton *>(QStringLiteral("deleteProfileButton")),
                               Qt::LeftButton);
         },
         [](const Held &held) { return held.profiles.size() == 3 && !held.titled(QStringLiteral("Golf Cart")); }},
        {"move",
         [](ChargerSession &session) {
             session.showProfile(QStringLiteral("Golf Cart"));
             session.button("profileNameUpButton")->click();
         },
         [](const Held &held) { return held.titles().indexOf(QStringLiteral("Golf Cart")) == 1; }},
        {"xml add",
         [](ChargerSession &session) {
             session.answerFileDialogs({exportFile(session, QStringLiteral("added.xml"))});
             session.window()->findChild<QAction *>(QStringLiteral("actionExportXMLProfiles"))->trigger();
             session.answerFileDialogs({exportFile(session, QStringLiteral("added.xml"))});
             session.answerBoxes({QStringLiteral("Add Profiles")});
             session.window()->findChild<QAction *>(QStringLiteral("actionImportXML"))->trigger();
         },
         [](const Held &held) { return held.profiles.size() == 8; }},
        {"device settings",
         [](ChargerSession &session) {
             session.button("viewDeviceSettings")->click();
             QVERIFY(clickBox(session.widget("unitSettingsDisplay"), QStringLiteral("key_beep")));
             session.button("viewDeviceSettings")->click();
         },
         [](const Held &held) { return held.deviceSetting(QStringLiteral("key_beep")) == QLatin1String("false"); }},
        {"erased charger read",
         [](ChargerSession &session) {
             QVERIFY(session.eraseProfileMemory());
             QVERIFY(session.readCharger());
             QCOMPARE(session.boxTitles().last(), QStringLiteral("No Profiles on the Brenmora"));
         },
         // The list is the work: only the window holds it.
         [](const Held &held) { return held.profiles.size() == 4; }},
        {"nothing", [](ChargerSession &) {}, [](const Held &) { return false; }},
    };
    return all;
}

const Change &changeNamed(const QString &name)
{
    for (const Change &change : changes()) {
        if (name == QLatin1String(change.name))
            return change;
    }
    return changes().last();
}

// What drops the list, the device settings or both.
enum Action { closeWindow, fileExit, connectAgain, readData, xmlReplace, xmlEscape, xmlAddWithSettings };
const char *const actionNames[] = {"close", "exit", "connect", "read", "xml replace", "escape on add or replace",
                                   "xml add with device settings"};

// What each action drops, and so asks about.
bool drops(Action action, const QString &change)
{
    const bool device = change == QLatin1String("device settings");
    switch (action) {
    case xmlReplace:
    case xmlEscape:
        // The file holds profiles only: the device settings stay.
        return !device;
    case xmlAddWithSettings:
        return device;
    default:
        return true;
    }
}

// File > Exit inside the application's event loop; true when it told the program to quit.
bool exitEndsTheProgram(ChargerSession &session)
{
    bool ended = false;
    QTimer::singleShot(0, [&] {
        session.window()->findChild<QAction *>(QStringLiteral("actionExit"))->trigger();
        // Once the program was told to quit, a loop started now ends at once.
        QEventLoop probe;
        QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
        ended = probe.exec() != 1;
        QCoreApplication::exit();
    });
    // The application's own loop, which also clears the quit for the rest of the test.
    QCoreApplication::exec();
    return ended;
}

QString controlValue(const QWidget *control)
{
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(control))
        return QString::number(slider->value());
    if (const auto *spinBox = qobject_cast<const QAbstractSpinBox *>(control))
        return spinBox->text();
    if (const auto *comboBox = qobject_cast<const QComboBox *>(control))
        return comboBox->currentText();
    return QString();
}

// Every control in the pane that the wheel could step.
QList<QWidget *> wheelControls(const QWidget *pane)
{
    QList<QWidget *> controls;
    for (QWidget *child : pane->findChildren<QWidget *>()) {
        if ((qobject_cast<QAbstractSlider *>(child) && !qobject_cast<QScrollBar *>(child))
            || qobject_cast<QAbstractSpinBox *>(child) || qobject_cast<QComboBox *>(child))
            controls << child;
    }
    return controls;
}

// Sees every box as it comes, before the session's answerer answers it.
class BoxWatch
{
public:
    explicit BoxWatch(std::function<void(const DialogSeam::MessageBoxRecord &)> watch)
    {
        m_answerer = DialogSeam::setMessageBoxAnswerer([this, watch](const DialogSeam::MessageBoxRecord &box) {
            watch(box);
            return m_answerer(box);
        });
    }
    ~BoxWatch() { DialogSeam::setMessageBoxAnswerer(m_answerer); }
    BoxWatch(const BoxWatch &) = delete;
    BoxWatch &operator=(const BoxWatch &) = delete;

private:
    DialogSeam::MessageBoxAnswerer m_answerer;
};

QStringList settingValues(const HParser::StructSettings *settings)
{
    QStringList values;
    for (const HParser::StructSetting *setting : settings->getSettingsList())
        values << setting->name() + '=' + setting->valueString();
    return values;
}

} // namespace

class tst_UnsavedWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changesAreDroppedOnlyAfterAsking_data();
    void changesAreDroppedOnlyAfterAsking();
    void firmwareDownloadAsksFirst_data();
    void firmwareDownloadAsksFirst();
    void editAndCancelChangeNothing();
    void exportSavesWhatItWrote();
    void wheelStepsOnlyAFocusedControl_data();
    void wheelStepsOnlyAFocusedControl();

private:
    std::unique_ptr<ChargerSession> session;
};

void tst_UnsavedWork::init()
{
    session = std::make_unique<ChargerSession>();
    QVERIFY2(session->problem().isEmpty(), qPrintable(session->problem()));
}

void tst_UnsavedWork::cleanup()
{
    session.reset();
}

void tst_UnsavedWork::changesAreDroppedOnlyAfterAsking_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("answer");
    for (const Change &change : changes()) {
        for (int action = closeWindow; action <= xmlAddWithSettings; ++action) {
            const bool nothing = change.name == QLatin1String("nothing");
            // An XML load would keep the list an erased charger lost; that is the replace rows' job.
            if (action == xmlAddWithSettings && !nothing && change.name != QLatin1String("device settings")
                && change.name != QLatin1String("value"))
                continue;
            for (const char *answer : {"Cancel", "Discard"}) {
                if (nothing && answer == QLatin1String("Discard"))
                    continue;
                QTest::addRow("%s, %s: %s", change.name, actionNames[action], nothing ? "no question" : answer)
                    << change.name << action << (nothing ? QString() : QString::fromLatin1(answer));
            }
        }
    }
}

// Each change, then each way of dropping it: the question comes exactly when
// the action would drop the change; Cancel keeps everything, and Save Data
// afterwards puts the change on the charger; Discard goes on and drops it.
void tst_UnsavedWork::changesAreDroppedOnlyAfterAsking()
{
    QFETCH(QString, change);
    QFETCH(int, action);
    QFETCH(QString, answer);
    const Change &made = changeNamed(change);
    QVERIFY(session->connectCharger());
    const QString profilesFile = exportFile(*session, QStringLiteral("profiles.xml"));
    const QString withSettingsFile = exportFile(*session, QStringLiteral("settings.xml"));
    // Files saved before the change, as the user saved them.
    if (action == xmlReplace || action == xmlEscape) {
        session->answerFileDialogs({profilesFile});
        session->window()->findChild<QAction *>(QStringLiteral("actionExportXMLProfiles"))->trigger();
    } else if (action == xmlAddWithSettings) {
        session->answerFileDialogs({withSettingsFile});
        session->window()->findChild<QAction *>(QStringLiteral("actionExportXMLProfilesAndSettings"))->trigger();
    }
    // A read needs the link; any other change is made while not connected before Connect.
    const bool madeConnected = action != connectAgain || change == QLatin1String("erased charger read");
    if (madeConnected)
        made.make(*session);
    // Connect is there to press only while not connected; the list stays through a disconnect.
    if (action == connectAgain) {
        session->toolAction(QStringLiteral("Disconnect"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(session->charger().state().resetCount(), 1, ChargerSession::RUN_LIMIT_MS);
        // The user puts it into bootloader mode again.
        session->charger().state().setBootloaderMode(true);
    }
    if (!madeConnected)
        made.make(*session);
    if (QTest::currentTestFailed())
        return;
    const bool nothing = change == QLatin1String("nothing");
    QVERIFY(nothing || made.isHeld(heldByWindow(*session)));
    const bool connectedBefore = session->looksConnected();
    const int boxes = session->boxes().size();
    const int flasherRuns = session->charger().calls().size();
    const bool asks = !nothing && drops(Action(action), change);
    const bool goesOn = answer != QLatin1String("Cancel") || !asks;
    QStringList answers;
    if (action == xmlReplace)
        answers << QStringLiteral("Replace Profiles");
    else if (action == xmlEscape)
        answers << DialogSeam::pressEscape;
    else if (action == xmlAddWithSettings)
        answers << QStringLiteral("Add Profiles");
    if (asks)
        answers << answer;
    session->answerBoxes(answers);

    switch (Action(action)) {
    case closeWindow:
        session->window()->close();
        QCOMPARE(session->window()->isVisible(), !goesOn);
        break;
    case fileExit:
        QCOMPARE(exitEndsTheProgram(*session), goesOn);
        break;
    case connectAgain:
        if (goesOn)
            QVERIFY(session->tryConnect());
        else
            session->toolAction(QStringLiteral("Connect"))->trigger();
        break;
    case readData:
        if (goesOn)
            QVERIFY(session->readCharger());
        else
            session->toolAction(QStringLiteral("Read Data"))->trigger();
        break;
    case xmlReplace:
    case xmlEscape:
        session->answerFileDialogs({profilesFile});
        session->window()->findChild<QAction *>(QStringLiteral("actionImportXML"))->trigger();
        break;
    case xmlAddWithSettings:
        session->answerFileDialogs({withSettingsFile});
        session->window()->findChild<QAction *>(QStringLiteral("actionImportXML"))->trigger();
        break;
    }
    QCoreApplication::processEvents();

    QStringList asked = session->boxTitles(boxes);
    asked.removeAll(QStringLiteral("Add Profiles to List?"));
    asked.removeAll(QStringLiteral("No Profiles on the Brenmora"));
    QCOMPARE(asked, asks ? QStringList{discardQuestion} : QStringList());
    if (nothing)
        return;
    const Held held = heldByWindow(*session);
    if (!goesOn) {
        // Nothing happened: the change is there, the link as it was, the charger untouched.
        QVERIFY(session->window()->isVisible());
        QVERIFY(made.isHeld(held));
        QCOMPARE(session->charger().calls().size(), flasherRuns);
        QCOMPARE(session->looksConnected(), connectedBefore);
        if (!connectedBefore)
            return;
        QVERIFY(session->saveData());
        ChargerImage charger(session->readChargerImage());
        QCOMPARE(charger.code, ImportProfiles::ImportCode::success);
        QVERIFY(made.isHeld(heldBy(charger)));
        return;
    }
    if (!asks) {
        QVERIFY(made.isHeld(held));
        return;
    }
    // Discarded: replaced by what the charger or the file holds, or the window gone.
    if (action == closeWindow || action == fileExit || change == QLatin1String("erased charger read"))
        return;
    QVERIFY(!made.isHeld(held));
}

void tst_UnsavedWork::firmwareDownloadAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancel") << "Cancel";
    QTest::newRow("discard") << "Discard";
    // No connection to end: the new bundle keeps the edit, and nothing is asked.
    QTest::newRow("not connected") << "";
}

// A newer bundle ends the connection once it is loaded: with "**" edits the
// question comes before any byte of it is fetched.
void tst_UnsavedWork::firmwareDownloadAsksFirst()
{
    QFETCH(QString, answer);
    const bool connected = !answer.isEmpty();
    if (connected)
        QVERIFY(session->connectCharger());
    changeNamed(connected ? QStringLiteral("value") : QStringLiteral("device settings")).make(*session);
    if (QTest::currentTestFailed())
        return;
    const QStringList marked = session->titles();
    if (connected)
        QCOMPARE(marked.at(1), QStringLiteral("Scooter 48V**"));
    LoopbackHttpServer server;
    QVERIFY(server.listen());
    server.answer(UpdateInformation::INFO_PATH, UpdateInformation::document(server, "1.300", "1.101"));
    server.answer(UpdateInformation::BUNDLE_PATH, BundleFixtures::sampleWithHeader("1.300", "1.100"));
    QSignalSpy requests(&server, &LoopbackHttpServer::requestReceived);
    // Put back however the test ends, so no later test asks this server.
    const ScopedEnvironment host(UpdateServerSettings::HOST_VARIABLE, server.host().toUtf8());
    QPointer<QDialog> checker;
    session->answerDialog([&checker](QDialog &dialog) {
        checker = &dialog;
        return DialogSeam::letItRun;
    });
    const QStringList folder = QDir::current().entryList(QDir::Files, QDir::Name);
    const QString bundleVersion = GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY);
    // What the server was asked for by the time the question came.
    QByteArrayList requestedAtQuestion{"no question"};
    const BoxWatch watch([&](const DialogSeam::MessageBoxRecord &box) {
        if (box.title != discardQuestion)
            return;
        requestedAtQuestion.clear();
        for (const QList<QVariant> &request : qAsConst(requests))
            requestedAtQuestion << request.first().toByteArray();
    });
    session->answerBoxes({answer});

    session->window()->findChild<QAction *>(QStringLiteral("actionCheckNewFirmware"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!session->boxes().isEmpty(), ChargerSession::RUN_LIMIT_MS);
    if (!connected) {
        QCOMPARE(session->boxTitles(), QStringList{"New Firmware!"});
        QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QStringLiteral("1.300"));
        QVERIFY(changeNamed(QStringLiteral("device settings")).isHeld(heldByWindow(*session)));
        checker->findChild<QPushButton *>(QStringLiteral("mainButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!checker, ChargerSession::RUN_LIMIT_MS);
        // The edit is still the user's.
        session->window()->close();
        QCOMPARE(session->boxTitles(), (QStringList{"New Firmware!", discardQuestion}));
        return;
    }
    QCOMPARE(session->boxes().first().title, discardQuestion);
    QCOMPARE(requestedAtQuestion, QByteArrayList{UpdateInformation::INFO_PATH});

    if (answer == QLatin1String("Cancel")) {
        QTRY_VERIFY_WITH_TIMEOUT(!checker, ChargerSession::RUN_LIMIT_MS);
        QCoreApplication::processEvents();
        QCOMPARE(requests.count(), 1);
        QCOMPARE(session->boxTitles(), QStringList{discardQuestion});
        QVERIFY(session->looksConnected());
        QCOMPARE(session->titles(), marked);
        QCOMPARE(QDir::current().entryList(QDir::Files, QDir::Name), folder);
        QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), bundleVersion);
        return;
    }
    // As before the question was there: downloaded, loaded, the connection ended.
    QTRY_COMPARE_WITH_TIMEOUT(session->boxTitles(), (QStringList{discardQuestion, "New Firmware!", "Brenmora Disconnected"}),
                              ChargerSession::RUN_LIMIT_MS);
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QStringLiteral("1.300"));
    QVERIFY(QFile::exists(QStringLiteral("v1.300.brenmora")));
    QVERIFY(session->toolAction(QStringLiteral("Connect"))->isEnabled());
    checker->findChild<QPushButton *>(QStringLiteral("mainButton"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!checker, ChargerSession::RUN_LIMIT_MS);
}

// Edit, then Cancel without any edit, on every profile the charger gave: every
// value as before and no "**", so a later close asks nothing.
void tst_UnsavedWork::editAndCancelChangeNothing()
{
    QVERIFY(session->connectCharger());
    QCOMPARE(session->titles(), demoTitles);
    for (const QString &title : demoTitles) {
        session->showProfile(title);
        const QStringList before = settingValues(session->listedProfile(title)->structSettings);
        session->button("editProfileButton")->click();
        session->button("cancelChangesButton")->click();
        QCOMPARE(settingValues(session->listedProfile(title)->structSettings), before);
        QCOMPARE(session->titles(), demoTitles);
    }
    session->window()->close();
    QVERIFY(!session->window()->isVisible());
    QVERIFY(session->boxes().isEmpty());
}

// A file the list was saved to holds that work: closing asks only about what the file lacks.
void tst_UnsavedWork::exportSavesWhatItWrote()
{
    QVERIFY(session->connectCharger());
    changeNamed(QStringLiteral("value")).make(*session);
    changeNamed(QStringLiteral("device settings")).make(*session);
    if (QTest::currentTestFailed())
        return;
    session->answerFileDialogs({exportFile(*session, QStringLiteral("profiles.xml"))});
    session->window()->findChild<QAction *>(QStringLiteral("actionExportXMLProfiles"))->trigger();
    session->window()->close();
    QVERIFY(session->window()->isVisible());
    QCOMPARE(session->boxTitles(), QStringList{discardQuestion});

    session->answerFileDialogs({exportFile(*session, QStringLiteral("settings.xml"))});
    session->window()->findChild<QAction *>(QStringLiteral("actionExportXMLProfilesAndSettings"))->trigger();
    session->window()->close();
    QVERIFY(!session->window()->isVisible());
    QCOMPARE(session->boxTitles(), QStringList{discardQuestion});
    // The marks still say what the charger lacks.
    QCOMPARE(session->titles().at(1), QStringLiteral("Scooter 48V**"));
}

void tst_UnsavedWork::wheelStepsOnlyAFocusedControl_data()
{
    QTest::addColumn<QString>("pane");
    QTest::newRow("device settings") << "unitSettingsDisplay";
    QTest::newRow("profile editor") << "containerScroll";
}

// Without focus the wheel over any control scrolls the pane and changes no
// value; a control the user clicked or tabbed to takes one step per notch.
void tst_UnsavedWork::wheelStepsOnlyAFocusedControl()
{
    QFETCH(QString, pane);
    QVERIFY(session->connectCharger());
    // Small enough that the pane has to scroll.
    session->window()->resize(760, 420);
    if (pane == QLatin1String("unitSettingsDisplay")) {
        session->button("viewDeviceSettings")->click();
    } else {
        session->showProfile(QStringLiteral("Scooter 48V"));
        session->button("editProfileButton")->click();
    }
    auto *scroll = session->window()->findChild<QScrollArea *>(pane);
    QVERIFY(scroll->isVisible());
    QCoreApplication::processEvents();
    QScrollBar *bar = scroll->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    const auto *generator = session->window()->settingsGenerator();
    const QStringList deviceSettings = settingValues(generator->getGlobalSettings());
    const QStringList profile = settingValues(session->listedProfile(QStringLiteral("Scooter 48V"))->structSettings);
    const QList<QWidget *> controls = wheelControls(scroll->widget());
    QList<QWidget *> passed{scroll->widget()};
    for (QWidget *child : scroll->widget()->findChildren<QWidget *>()) {
        if (child->isVisible())
            passed << child;
    }

    // The pointer passes every part of the pane, scrolling down and up again.
    for (QWidget *under : qAsConst(passed)) {
        bar->setValue(bar->maximum() / 2);
        const int position = bar->value();
        turnWheel(under, -1);
        QVERIFY2(bar->value() > position, qPrintable(under->metaObject()->className() + QStringLiteral(" ") + under->objectName()));
        turnWheel(under, 1);
    }
    QCOMPARE(settingValues(generator->getGlobalSettings()), deviceSettings);
    QCOMPARE(settingValues(session->listedProfile(QStringLiteral("Scooter 48V"))->structSettings), profile);
    QVERIFY(session->boxes().isEmpty());
    QCOMPARE(session->deviceSettingsMarks().first(), QStringLiteral("Device Settings"));

    // A control with focus takes the wheel: one notch, one step, towards the end it is not at.
    session->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(session->window()));
    for (QWidget *control : controls) {
        if (!control->isEnabled())
            continue;
        scroll->ensureWidgetVisible(control);
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        const QString before = controlValue(control);
        const int position = bar->value();
        const int notch = control->property("value").toDouble() < control->property("maximum").toDouble() ? 1 : -1;
        turnWheel(control, notch);
        QVERIFY2(controlValue(control) != before, qPrintable(control->metaObject()->className()));
        QCOMPARE(bar->value(), position);
        if (auto *slider = qobject_cast<QAbstractSlider *>(control))
            QCOMPARE(slider->value(), before.toInt() + notch * slider->singleStep());
    }
}

QTEST_MAIN(tst_UnsavedWork)
#include "tst_unsavedwork.moc"
