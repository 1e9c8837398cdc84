// Bundles fetched through the window's own "Check for new Firmware..." from an
// update server on 127.0.0.1 are judged by what they are: a whole bundle of
// the announced version that carries what the program needs is saved and
// loaded whatever size the update information gives; anything else is
// refused, the bundle of that name already in the folder stays byte for byte,
// and nothing of the download stays behind, on disk or held open.
#include "BrenmoraBundle.h"
#include "BundleFixtures.h"
#include "DialogSeam.h"
#include "GlobalValues.h"
#include "LoopbackHttpServer.h"
#include "MainWindow.h"
#include "NewFirmwareChecker.h"
#include "ScopedEnvironment.h"
#include "ShownDialog.h"
#include "SuiteFolder.h"
#include "TestSupport.h"
#include "UpdateInformation.h"
#include "UpdateServerSettings.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using Answer = LoopbackHttpServer::Answer;
using Delivery = LoopbackHttpServer::Delivery;

namespace {

// Longest wait for the dialog to appear, to finish and to go away. The waits poll, so a passing
// row ends as soon as the state is reached; a deadline given to a row, such as 2000 ms, has to
// stay well below this.
const int WAIT_MS = 30000;
// The bundle the window starts with. Refused rows expect its version to be still in use
// afterwards, and its file is compared byte for byte in every row.
const QByteArray INSTALLED = BundleFixtures::sampleWithHeader("1.100", "1.100");
// Constants in one file are initialised from top to bottom, so this must stay above LEFT_CUT,
// which is cut out of it.
const QByteArray PUBLISHED = BundleFixtures::sampleWithHeader("1.300", "1.100");
// What an earlier broken download left under the published version's name.
const QByteArray LEFT_CUT = PUBLISHED.left(PUBLISHED.indexOf("////// brenmora_fw") + 400);
// Three backslashes, the words, three backslashes and a newline: 17 bytes. The newline belongs to
// it, so a position just past a match is the start of the next line.
const QByteArray END_MARKER_LINE = "\\\\\\ END FILE \\\\\\\n";
// What the kernel and the sockets may still take in after the client hung up.
const qint64 SENT_SLACK = 8 * 1024 * 1024;

// Cuts out one section, from its opening line through its end marker, and leaves the neighbours as
// they were. The named section must be in the bundle, because the positions found are used as they
// are.
QByteArray withoutSection(const QByteArray &bundle, const QByteArray &name)
{
    const int start = bundle.indexOf("////// " + name + " //////");
    // Searching on from start finds this section's own marker and not that of an earlier one; end
    // is one past the marker's newline.
    const int end = bundle.indexOf(END_MARKER_LINE, start) + END_MARKER_LINE.size();
    // remove() edits in place, so it works on a copy and the shared PUBLISHED stays whole for the
    // other rows.
    return QByteArray(bundle).remove(start, end - start);
}

// Changes every occurrence of the text and returns the bundle as it was if there is none. The text
// given must therefore match the sample exactly, or a row meant to be refused would serve a good
// bundle.
QByteArray replaced(const QByteArray &bundle, const QByteArray &before, const QByteArray &after)
{
    return QByteArray(bundle).replace(before, after);
}

Answer whole(const QByteArray &body)
{
    return Answer{200, body, {}, Delivery::Whole, 0};
}

// Rows that send a chosen part of the body give the count; the Huge, Endless and Dripping rows
// leave it at 0.
Answer sent(const QByteArray &body, Delivery delivery, int sentBytes = 0)
{
    return Answer{200, body, {}, delivery, sentBytes};
}

// Keeps the order of the boxes. Comparing the result with a list of one title also shows that no
// second box came up.
QStringList titlesOf(const QList<DialogSeam::MessageBoxRecord> &boxes)
{
    QStringList titles;
    for (const DialogSeam::MessageBoxRecord &box : boxes)
        titles << box.title;
    return titles;
}

} // namespace

// One loopback server serves all rows, while init() builds a new data folder for each row and
// cleanup() drops it. A row says how the server delivers the bundle and what should come of it;
// the test puts that answer and a matching update document on the server, triggers the window's
// menu action and waits for the dialog's button to read "Close". Only then does it compare the
// dialog, the version in use, the files and the server's counters.
class tst_FirmwareDownloads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void checkForNewFirmware_data();
    void checkForNewFirmware();

private:
    LoopbackHttpServer server;
    std::unique_ptr<ScopedEnvironment> host;
    std::unique_ptr<SuiteFolder> folder;
};

void tst_FirmwareDownloads::initTestCase()
{
    // Has to come before the first init(), which asks the server for its host.
    QVERIFY(server.listen());
}

// Runs before each row. If a check in here fails, Qt Test does not run the test function for that
// row.
void tst_FirmwareDownloads::init()
{
    // Set before the test builds its window, so that the update check it starts goes to the
    // loopback server.
    host = std::make_unique<ScopedEnvironment>(UpdateServerSettings::HOST_VARIABLE, server.host().toUtf8());
    folder = std::make_unique<SuiteFolder>();
    QVERIFY(folder->isValid());
    // The test counts the requests and the message boxes exactly, so a notice or a check at
    // start-up would spoil both.
    QVERIFY(folder->chooseUpdateNotices(false));
    // The final listing allows just the 1.100 and 1.300 bundles, so the one the folder comes with
    // has to go.
    QVERIFY(QFile::remove(folder->filePath(QStringLiteral("v1.010.brenmora"))));
    QVERIFY(BundleFixtures::writeFile(folder->filePath(QStringLiteral("v1.100.brenmora")), INSTALLED));
    QVERIFY(BundleFixtures::writeFile(folder->filePath(QStringLiteral("v1.300.brenmora")), LEFT_CUT));
    // The server outlives the row, so its counters would otherwise still hold the previous row's
    // traffic.
    server.requests.clear();
    server.sentBodyBytes = 0;
}

// The window is local to the test function and is already destroyed here, also after a failed
// check, so the folder is not taken from under it.
void tst_FirmwareDownloads::cleanup()
{
    folder.reset();
    host.reset();
}

// Each row streams its values in the order of these columns, and the types must match exactly.
// Hence qint64(0) and not 0 for the last one, and QByteArray spelled out for the size, since a
// bare string literal is stored as a QString.
void tst_FirmwareDownloads::checkForNewFirmware_data()
{
    QTest::addColumn<Answer>("bundleAnswer");
    QTest::addColumn<QByteArray>("downloadSize"); // null: no such element
    QTest::addColumn<QString>("bundleAfter");     // "1.100": refused, the installed bundle still in use
    // 2 is the update information and then the bundle; 1 means that the bundle was not asked for.
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("deadlineMs");          // 0: the program's own
    QTest::addColumn<qint64>("sentLimit");        // 0: not counted

    const QByteArray size = QByteArray::number(PUBLISHED.size());
    // The release before had one structure file fewer.
    const QByteArray previousSize = QByteArray::number(withoutSection(PUBLISHED, "model4.vq").size());
    // Null, which is not the same as QByteArray("") in the "empty" row: null takes the element out
    // of the document, "" leaves it there with nothing in it.
    const QByteArray noSize;
    const QString refused = QStringLiteral("1.100");

    // The announced size is a note, whatever its form.
    QTest::newRow("download_size as published") << whole(PUBLISHED) << size << "1.300" << 2 << 0 << qint64(0);
    QTest::newRow("download_size 0") << whole(PUBLISHED) << QByteArray("0") << "1.300" << 2 << 0 << qint64(0);
    QTest::newRow("download_size 1, meant as kilobytes")
        << whole(PUBLISHED) << QByteArray("1") << "1.300" << 2 << 0 << qint64(0);
    // A plausible number that is too small by exactly one section, so a check of the body against
    // it would refuse a good bundle.
    QTest::newRow("download_size of the release before")
        << whole(PUBLISHED) << previousSize << "1.300" << 2 << 0 << qint64(0);
    QTest::newRow("download_size in words")
        << whole(PUBLISHED) << QByteArray(size + " bytes") << "1.300" << 2 << 0 << qint64(0);
    QTest::newRow("download_size empty") << whole(PUBLISHED) << QByteArray("") << "1.300" << 2 << 0 << qint64(0);
    QTest::newRow("no download_size") << whole(PUBLISHED) << noSize << "1.300" << 2 << 0 << qint64(0);
    // Counterpart of the cut rows below: here too only the closing of the connection ends the
    // body, but all of it was sent.
    QTest::newRow("close-delimited, no download_size")
        << sent(PUBLISHED, Delivery::CloseDelimited, PUBLISHED.size()) << noSize << "1.300" << 2 << 0 << qint64(0);
    // Versions compare as versions; without a VERSION line the saved name gives it, as the loader takes it.
    QTest::newRow("VERSION 1.0300 for 1.300")
        << whole(BundleFixtures::sampleWithHeader("1.0300", "1.100")) << size << "1.0300" << 2 << 0 << qint64(0);
    QTest::newRow("no VERSION line")
        << whole(replaced(PUBLISHED, "VERSION = 1.300\n", "")) << noSize << "1.300" << 2 << 0 << qint64(0);

    // A body cut after any section's end marker is whole section by section, and still refused.
    const QByteArray opening = "////// ";
    for (int marker = PUBLISHED.indexOf(END_MARKER_LINE); marker >= 0;
         marker = PUBLISHED.indexOf(END_MARKER_LINE, marker + 1)) {
        // First byte after the marker's newline, so what is sent ends with a complete section.
        const int cut = marker + END_MARKER_LINE.size();
        // The marker that ends the bundle cuts nothing off, and a whole bundle would rightly be
        // saved.
        if (cut == PUBLISHED.size())
            break;
        // The nearest opening before the marker is this section's. The slashes that end an opening
        // line are followed by a newline and not a space, so they do not match: "////// model1.vq
        // //////" gives a start 7 bytes in and the name "model1.vq".
        const int nameStart = PUBLISHED.lastIndexOf(opening, marker) + opening.size();
        const QByteArray name = PUBLISHED.mid(nameStart, PUBLISHED.indexOf(" //////", nameStart) - nameStart);
        const Answer cutAnswer = sent(PUBLISHED, Delivery::CloseDelimited, cut);
        QTest::addRow("close-delimited, cut after %s, with download_size", name.constData())
            << cutAnswer << size << refused << 2 << 0 << qint64(0);
        QTest::addRow("close-delimited, cut after %s, no download_size", name.constData())
            << cutAnswer << noSize << refused << 2 << 0 << qint64(0);
    }

    QTest::newRow("shorter than its Content-Length")
        << sent(PUBLISHED, Delivery::Truncated, PUBLISHED.size() / 2) << size << refused << 2 << 0 << qint64(0);
    QTest::newRow("longer than its Content-Length")
        << sent(PUBLISHED, Delivery::Overlong, PUBLISHED.size() / 2) << noSize << refused << 2 << 0 << qint64(0);
    // Being newer than the installed 1.100 is not enough; the bundle must be of the version that
    // was announced.
    QTest::newRow("bundle 1.301 for 1.300") << whole(BundleFixtures::sampleWithHeader("1.301", "1.100")) << size
                                         << refused << 2 << 0 << qint64(0);
    QTest::newRow("bundle 1.400 for 1.300") << whole(BundleFixtures::sampleWithHeader("1.400", "1.100")) << size
                                        << refused << 2 << 0 << qint64(0);
    // Comes with status 200 and its full length, so only the content can give it away.
    QTest::newRow("captive portal page") << whole("<html><body>Please sign in.</body></html>") << noSize << refused
                                         << 2 << 0 << qint64(0);
    QTest::newRow("404") << Answer{404, "<html>gone</html>", {}, Delivery::Whole, 0} << size << refused << 2 << 0
                         << qint64(0);
    QTest::newRow("no master.vq") << whole(withoutSection(PUBLISHED, "master.vq")) << noSize << refused << 2 << 0
                                  << qint64(0);
    QTest::newRow("no device description")
        << whole(withoutSection(PUBLISHED, "device_overwrite_profiles.txt")) << noSize << refused << 2 << 0
        << qint64(0);
    QTest::newRow("no firmware image") << whole(withoutSection(PUBLISHED, "brenmora_fw_1.010.hex")) << noSize
                                       << refused << 2 << 0 << qint64(0);
    // This is the end-of-file record of Intel HEX; the data records before it stay intact.
    QTest::newRow("firmware image without its end record")
        << whole(replaced(PUBLISHED, ":00000001FF\n", "")) << noSize << refused << 2 << 0 << qint64(0);
    // The last byte of an Intel HEX record brings the sum of its bytes to 0 modulo 256, as 01 + FF
    // does in the end record. D1 in place of D0 makes this sum one too high.
    QTest::newRow("firmware image with a wrong checksum")
        << whole(replaced(PUBLISHED, "04020000D0\n", "04020000D1\n")) << noSize << refused << 2 << 0 << qint64(0);
    QTest::newRow("a section never closed") << whole(PUBLISHED.left(PUBLISHED.lastIndexOf(END_MARKER_LINE)))
                                            << noSize << refused << 2 << 0 << qint64(0);
    // One character over the limit, put in as the first line of a section whose opening and end
    // marker stay in place.
    QTest::newRow("a section line longer than any real one")
        << whole(replaced(PUBLISHED, "////// model1.vq //////\n",
                          "////// model1.vq //////\n" + QByteArray(BrenmoraBundle::LONGEST_SECTION_LINE + 1, 'x') + "\n"))
        << noSize << refused << 2 << 0 << qint64(0);

    // Hostile servers are left within the limits; one announcing too much is left at its head.
    const QByteArray filler(64 * 1024, 'x');
    QTest::newRow("4 GiB announced") << sent(filler, Delivery::Huge) << noSize << refused << 2 << 0 << SENT_SLACK;
    // A chunked body announces no length, so the client may read up to its own limit first; the
    // row above allows the slack alone.
    QTest::newRow("endless chunked body") << sent(filler, Delivery::Endless) << noSize << refused << 2 << 0
                                          << qint64(NewFirmwareChecker::NewFirmwareChecker::BUNDLE_SIZE_LIMIT + SENT_SLACK);
    // The shortened deadline lets the program give up by itself long before the test's own wait
    // runs out.
    QTest::newRow("slow drip") << sent(PUBLISHED, Delivery::Dripping) << size << refused << 2 << 2000 << qint64(0);
    // A plain byte count past the limit: the download is not started.
    QTest::newRow("download_size past the limit")
        << whole(PUBLISHED) << QByteArray::number(NewFirmwareChecker::NewFirmwareChecker::BUNDLE_SIZE_LIMIT + 1)
        << refused << 1 << 0 << qint64(0);
}

// The column "requests" is not fetched here, because QTEST reads it by name at the end.
void tst_FirmwareDownloads::checkForNewFirmware()
{
    QFETCH(Answer, bundleAnswer);
    QFETCH(QByteArray, downloadSize);
    QFETCH(QString, bundleAfter);
    QFETCH(int, deadlineMs);
    QFETCH(qint64, sentLimit);
    QByteArray document = UpdateInformation::document(server, "1.300", "1.101", "Windows", downloadSize);
    if (downloadSize.isNull())
        document.replace("<download_size></download_size>", "");
    server.answer(UpdateInformation::INFO_PATH, document);
    server.answer(UpdateInformation::BUNDLE_PATH, bundleAnswer);
    // Declared outside the if, so that the shortened deadline lasts until the function ends.
    std::unique_ptr<ScopedEnvironment> deadline;
    if (deadlineMs > 0)
        deadline = std::make_unique<ScopedEnvironment>(UpdateServerSettings::DEADLINE_VARIABLE, QByteArray::number(deadlineMs));
    DialogSeam::ScopedAnswerer answerer;
    // Turns null when the dialog is deleted, which is how the last check sees that it has gone.
    QPointer<QDialog> checker;
    keepNextDialog(answerer, checker);

    // Declared after the answerer and the deadline, so it is destroyed before them.
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The cut bundle of the published version is passed over, and not called installed.
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QStringLiteral("1.100"));
    // The running window may hold files of its own open; the download is judged by the difference
    // from this list.
    const QStringList heldBefore = TestSupport::filesHeldOpenIn(folder->dataDir());

    window.findChild<QAction *>(QStringLiteral("actionCheckNewFirmware"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(checker, WAIT_MS);
    auto *mainButton = checker->findChild<QPushButton *>(QStringLiteral("mainButton"));
    // The button's text is the sign that the check has ended, well or badly; before that the
    // status and the files may still change.
    QTRY_COMPARE_WITH_TIMEOUT(mainButton->text(), QStringLiteral("Close"), WAIT_MS);

    // Any version other than the installed one counts as saved, "1.0300" too, though the file is
    // then still named v1.300.brenmora.
    const bool saved = bundleAfter != QLatin1String("1.100");
    QCOMPARE(checker->findChild<QLabel *>(QStringLiteral("status"))->text(),
             saved ? QStringLiteral("Latest Firmware Downloaded!") : QStringLiteral("Error!"));
    QCOMPARE(titlesOf(answerer.boxes), QStringList{saved ? QStringLiteral("New Firmware!") : QStringLiteral("Error!")});
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), bundleAfter);
    QCOMPARE(BundleFixtures::readFile(folder->filePath(QStringLiteral("v1.300.brenmora"))),
             saved ? bundleAnswer.body : LEFT_CUT);
    QCOMPARE(BundleFixtures::readFile(folder->filePath(QStringLiteral("v1.100.brenmora"))), INSTALLED);
    // Nothing of the download is left while the dialog still shows how it went.
    QCOMPARE(QDir(folder->dataDir()).entryList({QStringLiteral("*.brenmora*")}, QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("v1.100.brenmora"), QStringLiteral("v1.300.brenmora")}));
    QCOMPARE(TestSupport::filesHeldOpenIn(folder->dataDir()), heldBefore);
    // The cast gives the value the column's type, which QTEST needs for its comparison.
    QTEST(int(server.requestsMade()), "requests");
    if (sentLimit > 0)
        QVERIFY2(server.sentBodyBytes <= sentLimit, qPrintable(QString::number(server.sentBodyBytes)));

    mainButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!checker, WAIT_MS);
}

QTEST_MAIN(tst_FirmwareDownloads)
#include "tst_firmwaredownloads.moc"
