/*
 * Runs UpdateCheckerDialog against a loopback HTTP server with prepared answers and checks its
 * labels, progress bar, message boxes, newBundle signal and the files left in the current
 * directory. A test first sets the answers on an UpdateServerFixture, then creates the dialog
 * directly, through the manager or through BundleLoader, and last starts the check, so that the
 * server is ready for the first request. ScopedAnswerer records the boxes and dialogs that appear,
 * and answers queued in it beforehand decide how they are handled. The tests then wait on the
 * event loop until the main button reads Close, and compare.
 */
#include "BundleLoader.h"
#include "BundleLoaderPrompts.h"
#include "DialogSeam.h"
#include "NewFirmwareCheckerManager.h"
#include "TestSupport.h"
#include "UpdateCheckerDialog.h"
#include "UpdateServerFixture.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using NewFirmwareChecker::NewFirmwareCheckerManager;
using NewFirmwareChecker::UpdateCheckerDialog;
using DialogSeam::ScopedAnswerer;
using Answer = LoopbackHttpServer::Answer;
using Delivery = LoopbackHttpServer::Delivery;

namespace {

// In milliseconds. The waits return as soon as their condition holds, so a passing run does not
// take this long.
const int WAIT_MS = 30000;
// Written under the name a 1.3 download gets, so a test can tell a replaced file from one left
// alone.
const QByteArray OLD_BUNDLE = "the bundle we had";

// A missing label gives a text with its name instead of a null access, so the comparison fails
// with a message that says what was not found.
QString textOf(QWidget *dialog, const char *name)
{
    auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(name));
}

// The callers use the result without a null check, so the dialog's button must keep this object
// name.
QPushButton *mainButton(QWidget *dialog)
{
    return dialog->findChild<QPushButton *>(QStringLiteral("mainButton"));
}

// Minimum, maximum and value of the progress bar, as "0/0/0".
QString barOf(QWidget *dialog)
{
    const auto *bar = dialog->findChild<QProgressBar *>(QStringLiteral("progressBar"));
    // Minimum and maximum both 0 is Qt's busy indicator, so 0/0/0 means work of unknown length;
    // 0/100/100 is a full bar and 0/100/0 an empty one.
    return QStringLiteral("%1/%2/%3").arg(bar->minimum()).arg(bar->maximum()).arg(bar->value());
}

// The button text tells the end of the work: it reads Cancel while a check runs. Waiting runs the
// event loop, without which no network answer would be handled. The result is false on a timeout.
bool waitUntilFinished(QWidget *dialog)
{
    return QTest::qWaitFor([dialog] { return mainButton(dialog)->text() == QLatin1String("Close"); }, WAIT_MS);
}

// Keeps the order of the records, so comparing with an expected list also checks how many boxes
// there were and in which sequence.
QStringList titlesOf(const QList<DialogSeam::MessageBoxRecord> &boxes)
{
    QStringList titles;
    for (const auto &box : boxes)
        titles << box.title;
    return titles;
}

// The dialog is shown through the seam; the test works it itself.
void letDialogsRun(ScopedAnswerer &answerer, int count = 1)
{
    // One answer is queued for each dialog a test will open; managerOpensDialogsOverItsWindow()
    // opens two and so passes 2.
    for (int i = 0; i < count; ++i)
        answerer.answerDialog([](QDialog &) { return DialogSeam::letItRun; });
}

// A dialog over a window, shown through the seam and worked by the test.
struct DialogUnderTest
{
    // Members are built in the order of their declaration: the window must exist before it becomes
    // the dialog's parent, and the dialog before the spy connects to it. Keep that order when
    // adding members.
    DialogUnderTest()
        : dialog(new UpdateCheckerDialog(&window))
        , newBundle(dialog.data(), &UpdateCheckerDialog::newBundle)
    {
        // Queued here because starting a check already shows the dialog.
        letDialogsRun(answerer);
    }

    // Presses the main button and waits until the dialog is gone.
    bool close()
    {
        // The same button cancels a running check and closes a finished one. The dialog deletes
        // itself on close, which turns the QPointer null; plain pointers a test took from it are
        // dangling afterwards.
        mainButton(dialog)->click();
        return QTest::qWaitFor([this] { return dialog.isNull(); }, WAIT_MS);
    }

    // Declared first and so destroyed last: when a failed check ends a test early, the window
    // still deletes the open dialog as its child.
    QWidget window;
    ScopedAnswerer answerer;
    QPointer<UpdateCheckerDialog> dialog;
    QSignalSpy newBundle;
};

} // namespace

// A slot ending in _data fills the table for the test of the same name, which Qt Test then runs
// once per row.
class TestUpdateCheckerDialog : public QObject
{
    Q_OBJECT

private slots:
    void firmwareCheck_data();
    void firmwareCheck();
    void startsBusy_data();
    void startsBusy();
    void cancelDuringDownloadSavesNothing();
    void softwareCheck_data();
    void softwareCheck();
    void managerOpensDialogsOverItsWindow();
    void bundleLoaderDownloadsThroughTheDialog();
};

// Each row pairs the server's two answers with what the dialog must end up showing. Where no
// usable version was read, the latest label stays at "-"; where a later step fails, the version
// remains beside the error.
void TestUpdateCheckerDialog::firmwareCheck_data()
{
    QTest::addColumn<QByteArray>("currentVersion"); // null: no such element
    QTest::addColumn<Answer>("infoAnswer");         // status 0: the published document
    QTest::addColumn<Answer>("bundleAnswer");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("saved");

    // 0 is no HTTP status. firmwareCheck() replaces this answer with a 200 one, because the
    // document depends on the row's version and on the running fixture.
    const Answer published{0, {}, {}, Delivery::Whole, 0};
    const Answer bundle{200, UpdateServerFixture::BUNDLE_BYTES, {}, Delivery::Whole, 0};
    const QString downloaded = QStringLiteral("Latest Firmware Downloaded!");
    const QStringList errorBox{QStringLiteral("Error!")};

    // The installed firmware is 1.2 as well, so nothing is downloaded and no box appears, yet the
    // bar ends full.
    QTest::newRow("up to date") << QByteArray("1.2") << published << bundle << "v1.2"
                                << "Firmware already up-to-date" << "0/100/100" << QStringList() << false;
    QTest::newRow("newer bundle") << QByteArray("1.3") << published << bundle << "v1.3" << downloaded << "0/100/100"
                                  << QStringList{"New Firmware!"} << true;
    // The Location header leads to a second path that serves the same bytes. The file must still
    // be saved as v1.3.brenmora, named after the version and not after the redirect target.
    QTest::newRow("redirected bundle")
        << QByteArray("1.3") << published << Answer{301, {}, {{"Location", "/files/moved.brenmora"}}, Delivery::Whole, 0}
        << "v1.3" << downloaded << "0/100/100" << QStringList{"New Firmware!"} << true;
    QTest::newRow("404 on the information") << QByteArray("1.3") << Answer{404, "gone", {}, Delivery::Whole, 0}
                                            << bundle << "-" << "Error!" << "0/100/0" << errorBox << false;
    QTest::newRow("500 on the information") << QByteArray("1.3") << Answer{500, "broken", {}, Delivery::Whole, 0}
                                            << bundle << "-" << "Error!" << "0/100/0" << errorBox << false;
    // The version was read from the document before the download failed, so v1.3 stays visible,
    // unlike in the two rows above.
    QTest::newRow("404 on the bundle") << QByteArray("1.3") << published << Answer{404, "gone", {}, Delivery::Whole, 0}
                                       << "v1.3" << "Error!" << "0/100/0" << errorBox << false;
    QTest::newRow("500 on the bundle") << QByteArray("1.3") << published
                                       << Answer{500, "broken", {}, Delivery::Whole, 0} << "v1.3" << "Error!"
                                       << "0/100/0" << errorBox << false;
    // The status is 200 and the bytes are the right ones, but the body ends early, so the status
    // alone cannot count as success.
    QTest::newRow("truncated bundle") << QByteArray("1.3") << published
                                      << Answer{200, UpdateServerFixture::BUNDLE_BYTES, {}, Delivery::Truncated, 9}
                                      << "v1.3" << "Error!" << "0/100/0" << errorBox << false;
    // The text 1.3 is in the body, but its elements are never closed. A version from such a
    // document must not be shown.
    QTest::newRow("malformed document") << QByteArray("1.3") << Answer{200, "<updates><current_version>1.3", {},
                                                                       Delivery::Whole, 0}
                                        << bundle << "-" << "Error!" << "0/100/0" << errorBox << false;
    // A null QByteArray makes firmwareCheck() cut the element out, while QByteArray("") in the
    // next row is empty but not null and leaves the element in. Both end with a bare "v" and an
    // error.
    QTest::newRow("missing version") << QByteArray() << published << bundle << "v" << "Error!" << "0/100/0"
                                     << errorBox << false;
    QTest::newRow("empty version") << QByteArray("") << published << bundle << "v" << "Error!" << "0/100/0"
                                   << errorBox << false;
    // The version becomes part of the file name, so path separators in it must end in an error
    // before anything is saved. The label still shows it.
    QTest::newRow("unsafe version") << QByteArray("1.3/../../2.0") << published << bundle << "v1.3/../../2.0"
                                    << "Error!" << "0/100/0" << errorBox << false;
    // The white space is trimmed before the version is used: " 1.3\n" gives the label v1.3 and the
    // file v1.3.brenmora.
    QTest::newRow("version with white space around") << QByteArray(" 1.3\n") << published << bundle << "v1.3"
                                                     << downloaded << "0/100/100" << QStringList{"New Firmware!"}
                                                     << true;
    // Not even shown: no real version is this long.
    QTest::newRow("version longer than any real one") << "1." + QByteArray(100, '3') << published << bundle << "-"
                                                      << "Error!" << "0/100/0" << errorBox << false;
    // The answer is complete and has status 200, but its content is not a bundle, so it must not
    // replace the old file.
    QTest::newRow("captive portal page for the bundle")
        << QByteArray("1.3") << published << Answer{200, "<html><body>Sign in</body></html>", {}, Delivery::Whole, 0}
        << "v1.3" << "Error!" << "0/100/0" << errorBox << false;
}

// Runs one row from the request to the saved file, with an old v1.3.brenmora already in the
// folder: a row marked as saved must replace its content, and the others must leave it as it was.
void TestUpdateCheckerDialog::firmwareCheck()
{
    QFETCH(QByteArray, currentVersion);
    QFETCH(Answer, infoAnswer);
    QFETCH(Answer, bundleAnswer);
    QFETCH(bool, saved);
    UpdateServerFixture fixture;
    QByteArray document = fixture.document(currentVersion.isNull() ? "1.3" : currentVersion);
    // The document was built with 1.3 for a null version, so that this exact element text is there
    // to be cut out.
    if (currentVersion.isNull())
        document.replace("<current_version>1.3</current_version>", "");
    if (infoAnswer.status == 0)
        infoAnswer = Answer{200, document, {}, Delivery::Whole, 0};
    fixture.server.answer(UpdateServerFixture::INFO_PATH, infoAnswer);
    fixture.server.answer(UpdateServerFixture::BUNDLE_PATH, bundleAnswer);
    // The target of the redirected row's Location header.
    fixture.server.answer("/files/moved.brenmora", UpdateServerFixture::BUNDLE_BYTES);
    UpdateServerFixture::writeFile(QStringLiteral("v1.3.brenmora"), OLD_BUNDLE);
    DialogUnderTest shown;
    UpdateCheckerDialog *dialog = shown.dialog;

    dialog->checkForFirmwareUpdates();
    QVERIFY(waitUntilFinished(dialog));

    QCOMPARE(textOf(dialog, "installedVersion"), QStringLiteral("v1.2"));
    // QTEST compares with the column of that name in the current row, which is why latest, status,
    // bar and boxes are not fetched above.
    QTEST(textOf(dialog, "latestVersion"), "latest");
    QTEST(textOf(dialog, "status"), "status");
    QTEST(barOf(dialog), "bar");
    QTEST(titlesOf(shown.answerer.boxes), "boxes");
    QCOMPARE(shown.newBundle.count(), saved ? 1 : 0);
    QCOMPARE(UpdateServerFixture::readFile(QStringLiteral("v1.3.brenmora")),
             saved ? UpdateServerFixture::BUNDLE_BYTES : OLD_BUNDLE);
    // Exactly one file may be left: a partial download or a file named after the redirect target
    // would show up here.
    QCOMPARE(QDir::current().entryList(QDir::Files), QStringList{QStringLiteral("v1.3.brenmora")});
    // The number of requests depends on the row, so the server's own count is passed and not a
    // fixed one.
    fixture.verifyRequests(fixture.server.requestsMade());

    // Comes last because it deletes the dialog that the checks above read from.
    QVERIFY(shown.close());
}

// For software the window title and the title label differ: "Software Updates" against "Software
// Checker".
void TestUpdateCheckerDialog::startsBusy_data()
{
    QTest::addColumn<bool>("software");
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("status");

    QTest::newRow("firmware") << false << "Firmware Checker" << "Firmware Checker" << "v1.2"
                              << "Checking for Firmware Updates...";
    QTest::newRow("software") << true << "Software Updates" << "Software Checker" << "v1.101"
                              << "Checking for Software Updates...";
}

void TestUpdateCheckerDialog::startsBusy()
{
    QFETCH(bool, software);
    UpdateServerFixture fixture;
    // Holding the answer back keeps the dialog in its waiting state for as long as the checks
    // below need.
    fixture.server.answer(UpdateServerFixture::INFO_PATH, Answer{200, fixture.document(), {}, Delivery::Held, 10});
    DialogUnderTest shown;
    UpdateCheckerDialog *dialog = shown.dialog;

    if (software)
        dialog->checkForSoftwareUpdates();
    else
        dialog->checkForFirmwareUpdates();

    // Checked straight after the call, with no wait in between: the dialog must already be visible
    // and busy when the check method returns.
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QTEST(dialog->windowTitle(), "windowTitle");
    QTEST(textOf(dialog, "title"), "title");
    QTEST(textOf(dialog, "installedVersion"), "installed");
    QCOMPARE(textOf(dialog, "latestVersion"), QStringLiteral("-"));
    QTEST(textOf(dialog, "status"), "status");
    QCOMPARE(barOf(dialog), QStringLiteral("0/0/0"));
    QCOMPARE(mainButton(dialog)->text(), QStringLiteral("Cancel"));
    // The seam hands the shown dialog to the test a turn later.
    QTRY_COMPARE_WITH_TIMEOUT(shown.answerer.dialogs.size(), 1, WAIT_MS);
    QCOMPARE(shown.answerer.dialogs.first().objectName, QStringLiteral("NewFirmwareCheckerDialog"));
    // The record is not modal here, since the call returned with the dialog still open, although
    // the window modality is set. In bundleLoaderDownloadsThroughTheDialog(), where the loader
    // runs the dialog to its end, it is modal.
    QVERIFY(!shown.answerer.dialogs.first().modal);

    QVERIFY(shown.close());
    // Cancelling is no failure, so the request given up must not lead to an error box.
    QVERIFY(shown.answerer.boxes.isEmpty());
}

// Cancel during the download closes the dialog; what arrived is dropped and
// the bundle already in the folder stays as it was.
void TestUpdateCheckerDialog::cancelDuringDownloadSavesNothing()
{
    UpdateServerFixture fixture;
    fixture.server.answer(UpdateServerFixture::INFO_PATH, fixture.document("1.3"));
    fixture.server.answer(UpdateServerFixture::BUNDLE_PATH,
                          Answer{200, UpdateServerFixture::BUNDLE_BYTES, {}, Delivery::Held, 12});
    UpdateServerFixture::writeFile(QStringLiteral("v1.3.brenmora"), OLD_BUNDLE);
    DialogUnderTest shown;
    UpdateCheckerDialog *dialog = shown.dialog;
    // Connected before the check starts, so that the signal cannot pass unseen.
    QSignalSpy holding(&fixture.server, &LoopbackHttpServer::holding);

    dialog->checkForFirmwareUpdates();
    // Only the bundle answer is held, so this signal means that the information has been read and
    // the download is under way.
    QVERIFY(holding.wait(WAIT_MS));
    QCOMPARE(textOf(dialog, "status"), QStringLiteral("Downloading Firmware..."));
    QCOMPARE(textOf(dialog, "latestVersion"), QStringLiteral("v1.3"));
    QCOMPARE(barOf(dialog), QStringLiteral("0/0/0"));
    QCOMPARE(mainButton(dialog)->text(), QStringLiteral("Cancel"));

    QVERIFY(shown.close());
    // The rest of the bundle is released after the dialog is gone, and the wait lasts until the
    // server holds nothing more. Anything the late bytes might still cause then has a chance to
    // happen before the checks below.
    fixture.server.release();
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.server.isHolding(), WAIT_MS);

    QCOMPARE(shown.newBundle.count(), 0);
    QVERIFY(shown.answerer.boxes.isEmpty());
    QCOMPARE(UpdateServerFixture::readFile(QStringLiteral("v1.3.brenmora")), OLD_BUNDLE);
    // Wider than the listing in firmwareCheck(): hidden files and folders count too, so a
    // temporary file under a dotted name would be found.
    QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("v1.3.brenmora")});
    // One request for the information and one for the bundle.
    fixture.verifyRequests(2);
}

void TestUpdateCheckerDialog::softwareCheck_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("swVersion");
    QTest::addColumn<int>("infoStatus");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("status"); // "LINK": the link to the download page
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QStringList>("boxes");

    // The installed software is 1.101, so 1.102 is newer. It is offered as a link and not
    // downloaded.
    QTest::newRow("newer software") << QByteArray("Windows") << QByteArray("1.102") << 200 << "v1.102" << "LINK"
                                    << "0/100/100" << QStringList{"New Software Available!"};
    QTest::newRow("same software") << QByteArray("Windows") << QByteArray("1.101") << 200 << "v1.101"
                                   << "Software already up-to-date" << "0/100/100" << QStringList();
    // The document is built for Linux while the dialog looks for Windows, so it finds no version:
    // the label shows a bare "v", not the "-" of information that never arrived.
    QTest::newRow("another platform's entries") << QByteArray("Linux") << QByteArray("1.102") << 200 << "v"
                                                << "Error!" << "0/100/0" << QStringList{"Error!"};
    // The body is still a valid document with version 1.102, so it is the status that must cause
    // the error.
    QTest::newRow("500 on the information") << QByteArray("Windows") << QByteArray("1.102") << 500 << "-"
                                            << "Error!" << "0/100/0" << QStringList{"Error!"};
}

// No bundle answer is set and the folder starts without files, since a software check must
// download nothing and emit no newBundle.
void TestUpdateCheckerDialog::softwareCheck()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, swVersion);
    QFETCH(int, infoStatus);
    QFETCH(QString, status);
    UpdateServerFixture fixture;
    fixture.server.answer(UpdateServerFixture::INFO_PATH,
                          Answer{infoStatus, fixture.document("1.3", swVersion, platform), {}, Delivery::Whole, 0});
    DialogUnderTest shown;
    UpdateCheckerDialog *dialog = shown.dialog;

    dialog->checkForSoftwareUpdates();
    QVERIFY(waitUntilFinished(dialog));

    // The link contains the server's host, which is known only once the fixture runs, so the table
    // says LINK. This is why status is fetched and compared with QCOMPARE and not with QTEST.
    if (status == QLatin1String("LINK"))
        status = QStringLiteral("Update available <a href=\"http://%1/downloads/?file=BrenmoraProfileEditor_Windows\">"
                                "here</a>!")
                     .arg(fixture.server.host());
    QCOMPARE(textOf(dialog, "status"), status);
    QTEST(textOf(dialog, "latestVersion"), "latest");
    QTEST(barOf(dialog), "bar");
    QTEST(titlesOf(shown.answerer.boxes), "boxes");
    const auto *statusLabel = dialog->findChild<QLabel *>(QStringLiteral("status"));
    // Without this property QLabel would only emit linkActivated() on a click and open nothing.
    // The interaction flags below make the link reachable by mouse and keyboard.
    QVERIFY(statusLabel->openExternalLinks());
    QCOMPARE(statusLabel->textInteractionFlags(), Qt::TextBrowserInteraction);
    QCOMPARE(shown.newBundle.count(), 0);
    QVERIFY(QDir::current().entryList(QDir::Files).isEmpty());
    fixture.verifyRequests(1);

    QVERIFY(shown.close());
}

// Runs both checks through the manager's slots, one after the other over the same window, and
// checks that the manager passes on the dialog's newBundle signal.
void TestUpdateCheckerDialog::managerOpensDialogsOverItsWindow()
{
    UpdateServerFixture fixture;
    // Firmware 1.3 is newer than the installed 1.2, while software 1.101 equals the installed
    // version, so the first check downloads and the second does not.
    fixture.publish(fixture.document("1.3", "1.101"));
    QWidget window;
    NewFirmwareCheckerManager manager(&window);
    QSignalSpy newBundle(&manager, &NewFirmwareCheckerManager::newBundle);
    ScopedAnswerer answerer;
    letDialogsRun(answerer, 2);

    manager.on_checkFirmwareButtonPressed();
    QPointer<UpdateCheckerDialog> firmware = window.findChild<UpdateCheckerDialog *>();
    QVERIFY(firmware);
    QVERIFY(waitUntilFinished(firmware));
    QCOMPARE(textOf(firmware, "status"), QStringLiteral("Latest Firmware Downloaded!"));
    QCOMPARE(newBundle.count(), 1);
    mainButton(firmware)->click();
    // The first dialog must be gone before the next search, or findChild() could return it in
    // place of the software dialog.
    QTRY_VERIFY_WITH_TIMEOUT(firmware.isNull(), WAIT_MS);

    manager.onCheckForSoftwareUpdates();
    QPointer<UpdateCheckerDialog> software = window.findChild<UpdateCheckerDialog *>();
    QVERIFY(software);
    QCOMPARE(software->windowTitle(), QStringLiteral("Software Updates"));
    QVERIFY(waitUntilFinished(software));
    QCOMPARE(textOf(software, "status"), QStringLiteral("Software already up-to-date"));
    mainButton(software)->click();
    QTRY_VERIFY_WITH_TIMEOUT(software.isNull(), WAIT_MS);

    // Still 1, as the software check found nothing newer; for the same reason the one recorded box
    // is from the firmware check.
    QCOMPARE(newBundle.count(), 1);
    QCOMPARE(answerer.dialogs.size(), 2);
    QCOMPARE(titlesOf(answerer.boxes), QStringList{QStringLiteral("New Firmware!")});
}

// "Yes" to the loader's offer runs the real dialog modally; the bundle it
// downloads is the one the loader then unpacks.
void TestUpdateCheckerDialog::bundleLoaderDownloadsThroughTheDialog()
{
    UpdateServerFixture fixture;
    // The loader unpacks what the dialog downloads, so this test serves a bundle from the build's
    // data directory and not the fixture's default bytes.
    QFile sample(TestSupport::buildDataDir() + QStringLiteral("/v1.010.brenmora"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray bundle = sample.readAll();
    // The size given to the document is taken from the bytes served, so that the two agree.
    fixture.publish(fixture.document("1.010", "1.102", "Windows", QByteArray::number(bundle.size())), bundle);
    // Cleared so that the 1.010 found at the end must come from this load.
    GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, QString());
    QWidget window;
    BundleLoader loader;
    BundleLoaderHooks hooks = BundleLoaderPrompts::hooksFor(&window);
    // Replaces the hook for the update dialog; the other prompts stay those of BundleLoaderPrompts
    // and are met by the answerer.
    hooks.runUpdateDialog = UpdateCheckerDialog::firmwareCheckRunner(&window);
    loader.setHooks(hooks);
    ScopedAnswerer answerer;
    answerer.answerBoxes({QStringLiteral("Yes")});
    QStringList seen;
    // This runs inside loadBundle(), while the loader waits for the dialog, so it has to do all
    // the work itself: wait for the end, note the status and press Close. A timeout leaves the
    // status out of the list, and the comparison below fails.
    answerer.answerDialog([&seen](QDialog &dialog) {
        seen << QStringLiteral("%1 over %2").arg(dialog.windowTitle(), dialog.parentWidget()->objectName());
        if (waitUntilFinished(&dialog))
            seen << textOf(&dialog, "status");
        mainButton(&dialog)->click();
        // Rejected is returned although the download succeeded, and loadBundle() must succeed all
        // the same.
        return int(QDialog::Rejected);
    });
    // Must be set before loadBundle(), because the dialog answer above reads the parent's name
    // during that call.
    window.setObjectName(QStringLiteral("mainWindow"));

    QVERIFY(loader.loadBundle());

    QCOMPARE(seen, (QStringList{"Firmware Checker over mainWindow", "Latest Firmware Downloaded!"}));
    QCOMPARE(answerer.dialogs.size(), 1);
    QVERIFY(answerer.dialogs.first().modal);
    QCOMPARE(titlesOf(answerer.boxes), (QStringList{"No Bundles", "New Firmware!"}));
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QStringLiteral("1.010"));
    QVERIFY(QFile::exists(QStringLiteral("v1.010.brenmora")));
    QVERIFY(QFile::exists(QStringLiteral("master.vq")));
    fixture.verifyRequests(2);
}

// Creates a QApplication, which the widgets need. The .moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestUpdateCheckerDialog)
#include "tst_updatecheckerdialog.moc"
