// The update checks of a started main window against an update server on
// 127.0.0.1: the automatic check's notices in their order, a downloaded bundle
// reloaded, only the newest of two checks answering; and the checks the user
// starts from the File menu, and the notice choice changed there.
#include "BundleFixtures.h"
#include "ConfigFile.h"
#include "DialogSeam.h"
#include "Generator.h"
#include "GlobalValues.h"
#include "LoopbackHttpServer.h"
#include "MainWindow.h"
#include "PeakMemory.h"
#include "SetupDialog.h"
#include "ShownDialog.h"
#include "SuiteFolder.h"
#include "UpdateInformation.h"
#include "UpdateServerSettings.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QPushButton>
#include <QNetworkReply>
#include <QtTest>

using UpdateInformation::BUNDLE_PATH;
using UpdateInformation::INFO_PATH;
using Answer = LoopbackHttpServer::Answer;
using Delivery = LoopbackHttpServer::Delivery;

namespace {

// The answer as the test gives it, or the published one when it gives none (status 0).
Answer orPublished(const Answer &given, const QByteArray &published)
{
    // Status 0 marks an answer left open, since no HTTP answer carries it. For example, the
    // default argument with status 0 turns into a whole 200 answer with the published bytes, while
    // a 200 answer with endless delivery passes through unchanged.
    return given.status == 0 ? Answer{200, published, {}, Delivery::Whole, 0} : given;
}

} // namespace

// Each test first sets what the server says and what the user chose, then sets up the answerer,
// and only then builds its own window. Most checks that nothing more happened rest on a probe: a
// request sent last, whose end gives stray requests and boxes time to show.
class tst_MainWindowUpdates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void automaticCheck_data();
    void automaticCheck();
    void onlyTheNewestCheckAnswers();
    void manualNoticesCheckNothing();
    void firstRunAsksOnceTheWindowShows();
    void checkFromTheMenu_data();
    void checkFromTheMenu();
    void changeAutoUpdateShowsTheStoredChoice_data();
    void changeAutoUpdateShowsTheStoredChoice();

private:
    // The update information for these versions (none: 404) and the newer
    // bundle it links, unless the test gives other answers.
    void serveUpdate(const QByteArray &bundleVersion, const QByteArray &softwareVersion,
                     const Answer &infoAnswer = Answer{0, {}, {}, {}, 0},
                     const Answer &bundleAnswer = Answer{0, {}, {}, {}, 0});

    // One server serves the whole run. Only its record of requests is cleared between rows, so a
    // test must set the answers it depends on before its window asks.
    LoopbackHttpServer server;
    // Made anew for each data row, so a choice stored or a bundle downloaded in one row is not
    // there in the next. The windows are locals of the test functions and are gone before
    // cleanup() releases the folder.
    std::unique_ptr<SuiteFolder> folder;
};

// Must come before init(), which asks the server for its host. A failure here makes Qt Test skip
// all the tests.
void tst_MainWindowUpdates::initTestCase()
{
    QVERIFY(server.listen());
}

// Runs before every data row. The variable naming the server is set before any window exists, so
// the checks go to the loopback server from the first request on.
void tst_MainWindowUpdates::init()
{
    qputenv(UpdateServerSettings::HOST_VARIABLE, server.host().toUtf8());
    folder = std::make_unique<SuiteFolder>();
    QVERIFY(folder->isValid());
}

// Runs after a failed row too, so the variable and the request counts do not leak into the next
// row.
void tst_MainWindowUpdates::cleanup()
{
    folder.reset();
    qunsetenv(UpdateServerSettings::HOST_VARIABLE);
    server.requests.clear();
}

// The bundle served is 1.300 whatever version is announced, so a row that downloads has to
// announce 1.300. The size in the document is taken from the very bytes served, so the two agree
// unless a row gives its own bundle answer.
void tst_MainWindowUpdates::serveUpdate(const QByteArray &bundleVersion, const QByteArray &softwareVersion,
                                        const Answer &infoAnswer, const Answer &bundleAnswer)
{
    const QByteArray bundle = BundleFixtures::sampleWithHeader("1.300", "1.100");
    // An empty bundle version takes precedence: the answer is 404 even if infoAnswer was given.
    if (bundleVersion.isEmpty())
        server.answer(INFO_PATH, LoopbackHttpServer::Answer{404, QByteArray(), {}, {}, 0});
    else
        server.answer(INFO_PATH, orPublished(infoAnswer, UpdateInformation::document(server, bundleVersion, softwareVersion,
                                                                                     "Windows",
                                                                                     QByteArray::number(bundle.size()))));
    server.answer(BUNDLE_PATH, orPublished(bundleAnswer, bundle));
}

// The column "requests" counts what the check itself asks for: 1 for the information alone, 2 when
// the bundle is fetched as well. The probe the test sends is not included.
void tst_MainWindowUpdates::automaticCheck_data()
{
    QTest::addColumn<QByteArray>("bundleVersion");
    QTest::addColumn<QByteArray>("softwareVersion");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("bundleAfter");
    QTest::addColumn<int>("requests");
    QTest::addColumn<Answer>("infoAnswer");   // status 0: the published document
    QTest::addColumn<Answer>("bundleAnswer"); // status 0: the published bundle
    const Answer published{0, {}, {}, {}, 0};
    // The software notice first, then the firmware question; Yes downloads and loads the bundle.
    QTest::newRow("both newer, downloaded")
        << QByteArray("1.300") << QByteArray("9.000") << QStringList{"OK", "Yes", "OK"}
        << QStringList{"New Software Available!", "New Firmware!", "New Firmware!"} << "1.300" << 2 << published
        << published;
    // Software 1.101 is not newer, so the firmware question is the only box. Answering No leaves
    // the bundle unasked for, which keeps the count at 1 and the version at 1.010.
    QTest::newRow("firmware newer, declined") << QByteArray("1.300") << QByteArray("1.101") << QStringList{"No"}
                                              << QStringList{"New Firmware!"} << "1.010" << 1 << published
                                              << published;
    QTest::newRow("no information") << QByteArray() << QByteArray() << QStringList{"OK"} << QStringList{"Error!"}
                                    << "1.010" << 1 << published << published;

    // A hostile or broken server: one error box, the bundle we run with kept, the window alive.
    const QByteArray filler(64 * 1024, ' ');
    const QStringList errorOnly{"Error!"};
    // In this row and the next two the information itself is unusable, so no firmware question can
    // come up and the bundle is never requested: one box, one request.
    QTest::newRow("information announced as 4 GiB")
        << QByteArray("1.300") << QByteArray("1.101") << QStringList{"OK"} << errorOnly << "1.010" << 1
        << Answer{200, filler, {}, Delivery::Huge, 0} << published;
    QTest::newRow("endless information")
        << QByteArray("1.300") << QByteArray("1.101") << QStringList{"OK"} << errorOnly << "1.010" << 1
        << Answer{200, filler, {}, Delivery::Endless, 0} << published;
    // This body arrives whole and its tags are closed; only the version in it is absurd, "1."
    // followed by five million digits. It tests the reading of the value, where the two rows
    // before it test the transfer.
    QTest::newRow("enormous version")
        << QByteArray("1.300") << QByteArray("1.101") << QStringList{"OK"} << errorOnly << "1.010" << 1
        << Answer{200, "<updates><current_version>1." + QByteArray(5000000, '3') + "</current_version></updates>", {},
                  Delivery::Whole, 0}
        << published;
    // The information is good in these rows, so the question comes first and is answered Yes. The
    // failure follows during the download, which makes two boxes and two requests.
    const QStringList downloadFailed{"New Firmware!", "Error!"};
    QTest::newRow("endless bundle") << QByteArray("1.300") << QByteArray("1.101") << QStringList{"Yes", "OK"}
                                    << downloadFailed << "1.010" << 2 << published
                                    << Answer{200, filler, {}, Delivery::Endless, 0};
    QTest::newRow("bundle announced as 4 GiB") << QByteArray("1.300") << QByteArray("1.101") << QStringList{"Yes", "OK"}
                                               << downloadFailed << "1.010" << 2 << published
                                               << Answer{200, filler, {}, Delivery::Huge, 0};
    const QByteArray sample = BundleFixtures::sampleWithHeader("1.300", "1.100");
    // The same sample serveUpdate() measures for the document, so the announced size is right and
    // only the delivery falls short, stopping at half the bytes.
    QTest::newRow("bundle cut short") << QByteArray("1.300") << QByteArray("1.101") << QStringList{"Yes", "OK"}
                                      << downloadFailed << "1.010" << 2 << published
                                      << Answer{200, sample, {}, Delivery::Truncated, sample.size() / 2};
}

void tst_MainWindowUpdates::automaticCheck()
{
    QFETCH(QByteArray, bundleVersion);
    QFETCH(QByteArray, softwareVersion);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QString, bundleAfter);
    QFETCH(int, requests);
    QFETCH(Answer, infoAnswer);
    QFETCH(Answer, bundleAnswer);
    // Stored before the window is built, because the check starts by itself once the window runs.
    QVERIFY(folder->chooseUpdateNotices(true));
    serveUpdate(bundleVersion, softwareVersion, infoAnswer, bundleAnswer);
    DialogSeam::ScopedAnswerer answerer;
    answerer.answerBoxes(answers);
    // The peak is restarted before the window exists, so the difference taken at the end covers
    // this row's window and downloads.
    PeakMemory::restart();
    const qint64 memoryBefore = PeakMemory::bytes();

    MainWindow window;
    window.show();
    // Waits for the number of boxes only. Their titles are compared after the probe, when a box
    // too many has had its chance to appear.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), boxes.size(), 30000);
    // A later request of ours is answered after anything the check still asked for.
    QNetworkAccessManager network;
    // The reply is declared after its manager and so is destroyed before it.
    std::unique_ptr<QNetworkReply> probe(network.get(QNetworkRequest(QUrl(server.url("/probe")))));
    QTRY_VERIFY_WITH_TIMEOUT(probe->isFinished(), 30000);
    QStringList titles;
    for (const DialogSeam::MessageBoxRecord &box : answerer.boxes)
        titles << box.title;
    QCOMPARE(titles, boxes);
    // Where the software notice is expected it is box 0, so the firmware question is box 1. The
    // titles compared above guarantee that the index exists.
    if (boxes.contains(QStringLiteral("New Software Available!")))
        QCOMPARE(answerer.boxes.at(1).buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    // Three boxes occur only when the download succeeds: software notice, firmware question,
    // confirmation.
    if (boxes.size() == 3)
        QVERIFY(answerer.boxes.at(2).text.startsWith(QStringLiteral("The latest firmware has been downloaded.")));
    // A lone error box means the check failed. A failed download has the firmware question before
    // its error and is left out here.
    if (boxes == QStringList{QStringLiteral("Error!")})
        QVERIFY(answerer.boxes.at(0).text.startsWith(QStringLiteral("There was an error while attempting to check")));
    // A downloaded bundle is the one the suite now runs with.
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), bundleAfter);
    // The one added is the probe: a row that downloads makes 2 + 1 = 3 requests.
    QCOMPARE(server.requestsMade(), requests + 1);
    // Nothing of a failed download stays in the data folder.
    const QStringList bundles = QDir(folder->dataDir()).entryList({QStringLiteral("*.brenmora*")}, QDir::Files);
    // The trailing star in the filter also catches names that go on after ".brenmora", so a
    // partial file kept under such a name would show. QDir sorts by name, which puts v1.010 before
    // v1.300.
    QCOMPARE(bundles.join(QLatin1Char(',')), bundleAfter == QLatin1String("1.010")
                                                 ? QStringLiteral("v1.010.brenmora")
                                                 : QStringLiteral("v1.010.brenmora,v1.300.brenmora"));
    // The limit of 128 MiB is what the rows with endless or huge answers are about: reading on
    // without a bound would exceed it.
    QVERIFY(PeakMemory::bytes() - memoryBefore < 128 * 1024 * 1024);
}

void tst_MainWindowUpdates::onlyTheNewestCheckAnswers()
{
    QVERIFY(folder->chooseUpdateNotices(true));
    // Bundle 1.010 is the one already running and software 9.000 is newer, so a check that is
    // heard gives exactly one box, the software notice.
    const QByteArray info = UpdateInformation::document(server, "1.010", "9.000");
    // The first check's answer stays held back until the second check has been answered.
    server.answer(INFO_PATH, LoopbackHttpServer::Answer{200, info, {}, LoopbackHttpServer::Delivery::Held, 10});
    // Attached before the window exists, so the first request cannot be held unnoticed.
    QSignalSpy holding(&server, &LoopbackHttpServer::holding);
    DialogSeam::ScopedAnswerer answerer;
    // Two answers for one expected box: a second box would find its answer as well and then show
    // up in the count below.
    answerer.answerBoxes({QStringLiteral("OK"), QStringLiteral("OK")});

    MainWindow window;
    window.show();
    // The first request must have reached the server before the answer is changed. Otherwise the
    // first check could receive the immediate answer, and there would be no older answer left to
    // come late.
    QTRY_COMPARE_WITH_TIMEOUT(holding.count(), 1, 30000);
    server.answer(INFO_PATH, info);
    // A second check while the first is under way, as when the setting is saved again.
    window.checkForUpdates();
    // The box appears while the first answer is still held, so it can only belong to the second
    // check.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 1, 30000);
    // The older check's answer comes after all, and is not heard.
    server.release();
    // A later request of ours is answered after everything the checks were sent.
    QNetworkAccessManager network;
    // The probe asks for the information path, which has an answer set, and so counts as the third
    // request after those of the two checks.
    std::unique_ptr<QNetworkReply> probe(network.get(QNetworkRequest(QUrl(server.url(INFO_PATH)))));
    QTRY_VERIFY_WITH_TIMEOUT(probe->isFinished(), 30000);
    QCOMPARE(server.requests.size(), 3);
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes.first().title, QStringLiteral("New Software Available!"));
}

void tst_MainWindowUpdates::manualNoticesCheckNothing()
{
    QVERIFY(folder->chooseUpdateNotices(false));
    DialogSeam::ScopedAnswerer answerer;
    MainWindow window;
    // Attached between construction and show(). The wait below needs the signal to come from the
    // event loop after show(); one emitted inside show() would not end it.
    QSignalSpy parsed(window.findChild<ConfigFile *>(), &ConfigFile::parsed);
    window.show();
    QVERIFY(parsed.wait(30000));
    server.answer("/probe", QByteArray("probe"));
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> probe(network.get(QNetworkRequest(QUrl(server.url("/probe")))));
    QTRY_VERIFY_WITH_TIMEOUT(probe->isFinished(), 30000);
    // The probe is the only request, which proves that reading a stored manual choice started no
    // check.
    QCOMPARE(server.requestsMade(), 1);
    QCOMPARE(server.requests.first().path, QByteArray("/probe"));
    QVERIFY(answerer.boxes.isEmpty());
    QVERIFY(answerer.dialogs.isEmpty());
}

// Without "config.txt" the user chooses, once the window stands; an automatic choice checks at once.
void tst_MainWindowUpdates::firstRunAsksOnceTheWindowShows()
{
    // Both versions equal or trail those running, so the check that follows the choice has nothing
    // to announce.
    server.answer(INFO_PATH, UpdateInformation::document(server, "1.010", "1.101"));
    DialogSeam::ScopedAnswerer answerer;
    MainWindow window;
    // The setup dialog is a child of the window from construction on, but stays hidden until the
    // window has been shown.
    auto *setup = window.findChild<ConfigFile *>();
    QVERIFY(!setup->isVisible());
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(setup->isVisible(), 30000);
    // Nothing may be asked of the server before the user has agreed to automatic checks.
    QVERIFY(server.requests.isEmpty());

    QSignalSpy parsed(setup, &ConfigFile::parsed);
    SetupDialog::choice(*setup, true)->setChecked(true);
    SetupDialog::pressDone(*setup);
    // Compared without waiting: pressing Done must store the choice and emit the signal before it
    // returns. The request it leads to needs the event loop and is waited for further down.
    QCOMPARE(parsed.count(), 1);
    QVERIFY(!setup->isVisible());
    QVERIFY(BundleFixtures::readFile(folder->filePath(QStringLiteral("config.txt"))).endsWith("automatic_updates true\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(server.requestsMade(), 1, 30000);
    QCOMPARE(server.requests.first().path, INFO_PATH);
    // Nothing newer: nothing to say.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> probe(network.get(QNetworkRequest(QUrl(server.url("/probe")))));
    QTRY_VERIFY_WITH_TIMEOUT(probe->isFinished(), 30000);
    QVERIFY(answerer.boxes.isEmpty());
}

// Several rows make the other kind of update newer as well, for example software 9.000 in
// "firmware up to date". The expected boxes show that each menu action reports on its own kind
// only.
void tst_MainWindowUpdates::checkFromTheMenu_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("bundleVersion");
    QTest::addColumn<QByteArray>("softwareVersion");
    QTest::addColumn<QString>("dialogTitle");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("bundleAfter");

    QTest::newRow("new firmware") << "actionCheckNewFirmware" << QByteArray("1.300") << QByteArray("1.101")
                                  << "Firmware Checker" << "Latest Firmware Downloaded!"
                                  << QStringList{"New Firmware!"} << "1.300";
    QTest::newRow("firmware up to date") << "actionCheckNewFirmware" << QByteArray("1.010") << QByteArray("9.000")
                                         << "Firmware Checker" << "Firmware already up-to-date" << QStringList{}
                                         << "1.010";
    QTest::newRow("new software") << "actionCheckNewSoftware" << QByteArray("1.300") << QByteArray("9.000")
                                  << "Software Updates" << "Update available" << QStringList{"New Software Available!"}
                                  << "1.010";
    QTest::newRow("software up to date") << "actionCheckNewSoftware" << QByteArray("9.000") << QByteArray("1.101")
                                         << "Software Updates" << "Software already up-to-date" << QStringList{}
                                         << "1.010";
    // No version: the server has no update information.
    QTest::newRow("firmware, no answer") << "actionCheckNewFirmware" << QByteArray() << QByteArray("1.101")
                                         << "Firmware Checker" << "Error!" << QStringList{"Error!"} << "1.010";
}

void tst_MainWindowUpdates::checkFromTheMenu()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, bundleVersion);
    QFETCH(QByteArray, softwareVersion);
    QFETCH(QString, dialogTitle);
    QFETCH(QString, status);
    QFETCH(QStringList, boxes);
    QFETCH(QString, bundleAfter);
    // With manual notices the window starts no check of its own, so every box and request comes
    // from the menu action.
    QVERIFY(folder->chooseUpdateNotices(false));
    serveUpdate(bundleVersion, softwareVersion);
    DialogSeam::ScopedAnswerer answerer;
    // A QPointer becomes null when its dialog is deleted, which the last step of the test relies
    // on.
    QPointer<QDialog> shown;
    // Set up before the action is triggered, so that the dialog is caught as it opens. No box
    // answers are queued here; the boxes are recorded all the same.
    keepNextDialog(answerer, shown);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Attached once the window is exposed, so the bundle load at start is not counted: only a
    // download made from the menu may add one.
    QSignalSpy reparsed(window.settingsGenerator(), &HParser::Generator::masterVQFileLoaded);
    window.findChild<QAction *>(action)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(shown, 30000);
    QCOMPARE(shown->windowTitle(), dialogTitle);
    QCOMPARE(shown->windowModality(), Qt::ApplicationModal);
    auto *statusLabel = shown->findChild<QLabel *>(QStringLiteral("status"));
    // The text is read again on each try, as the label changes while the check runs. Only its
    // beginning is compared.
    QTRY_VERIFY2_WITH_TIMEOUT(statusLabel->text().startsWith(status), qPrintable(statusLabel->text()), 30000);

    QStringList titles;
    for (const DialogSeam::MessageBoxRecord &box : answerer.boxes)
        titles << box.title;
    QCOMPARE(titles, boxes);
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), bundleAfter);
    // A downloaded bundle is loaded as at start: the master structure once, the model selector free.
    QCOMPARE(reparsed.count(), bundleAfter == QLatin1String("1.300") ? 1 : 0);
    QVERIFY(window.settingsGenerator()->isMasterFile());

    shown->findChild<QPushButton *>(QStringLiteral("mainButton"))->click();
    // Waits for the dialog to be deleted, not merely hidden, before the window goes out of scope.
    QTRY_VERIFY_WITH_TIMEOUT(!shown, 30000);
}

void tst_MainWindowUpdates::changeAutoUpdateShowsTheStoredChoice_data()
{
    // The rows pair a stored choice with a way of closing, in the columns "storedAutomatic" and
    // "byTitleBar" fetched by the test.
    SetupDialog::addClosedWithoutDoneRows();
}

// File > "Change Auto Update...": the other choice clicked and the dialog closed
// without Done changes nothing; opened again it shows the stored choice, and Done keeps it.
void tst_MainWindowUpdates::changeAutoUpdateShowsTheStoredChoice()
{
    QFETCH(bool, storedAutomatic);
    QFETCH(bool, byTitleBar);
    QVERIFY(folder->chooseUpdateNotices(storedAutomatic));
    const QString configPath = folder->filePath(QStringLiteral("config.txt"));
    // Read before the dialog opens, so that closing without Done can be checked byte for byte.
    const QByteArray stored = BundleFixtures::readFile(configPath);
    // Automatic notices check at start and after Done: nothing newer, nothing to say.
    serveUpdate("1.010", "1.101");
    DialogSeam::ScopedAnswerer answerer;
    QPointer<QDialog> shown;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *change = window.findChild<QAction *>(QStringLiteral("actionChangeAutoUpdates"));

    keepNextDialog(answerer, shown);
    change->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(shown, 30000);
    QCOMPARE(shown->windowTitle(), QStringLiteral("Setup"));
    QVERIFY(SetupDialog::choice(*shown, storedAutomatic)->isChecked());
    SetupDialog::choice(*shown, !storedAutomatic)->click();
    if (byTitleBar)
        shown->close();
    else
        QTest::keyClick(shown, Qt::Key_Escape);
    QVERIFY(!shown->isVisible());
    QCOMPARE(BundleFixtures::readFile(configPath), stored);

    // The first dialog may still exist after closing. Without clearing the pointer, the wait below
    // could pass at once on the old dialog.
    shown.clear();
    keepNextDialog(answerer, shown);
    change->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(shown, 30000);
    QVERIFY(SetupDialog::choice(*shown, storedAutomatic)->isChecked());
    // The click made before closing must be gone from the second opening, not only absent from the
    // file.
    QVERIFY(!SetupDialog::choice(*shown, !storedAutomatic)->isChecked());
    SetupDialog::pressDone(*shown);

    QVERIFY(!shown->isVisible());
    // Two openings, two dialogs: Done must not lead to a further one.
    QCOMPARE(answerer.dialogs.size(), 2);
    const QByteArray keyLine = storedAutomatic ? "automatic_updates true\r\n" : "automatic_updates false\r\n";
    QVERIFY(BundleFixtures::readFile(configPath).endsWith(keyLine));
    // A later request of ours is answered after any check the choice started.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> probe(network.get(QNetworkRequest(QUrl(server.url("/probe")))));
    QTRY_VERIFY_WITH_TIMEOUT(probe->isFinished(), 30000);
    QVERIFY(answerer.boxes.isEmpty());
}

QTEST_MAIN(tst_MainWindowUpdates)
#include "tst_mainwindowupdates.moc"
