/*
 * Runs the update check and the bundle download against HTTP servers on the loopback interface and
 * compares the signals, saved files, request counts and memory use with what the rows expect. A
 * test usually sets up a fixture with the answers to serve, creates a checker, calls start(),
 * waits for one outcome and, where a bundle is wanted, calls downloadFirmware() and waits again.
 * The answers have to be in place before the call that fetches them, and the information has to
 * arrive before the bundle can be asked for. The last two tests drive the downloader directly,
 * without a checker. Results on disk are looked up in the current folder, so the fixture has to
 * outlive those comparisons.
 */
#include "FileDownloader.h"
#include "NewFirmwareChecker.h"
#include "PeakMemory.h"
#include "UpdateServerFixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using NewFirmwareChecker::FileDownloader;
using Checker = NewFirmwareChecker::NewFirmwareChecker;
using Answer = LoopbackHttpServer::Answer;
using Delivery = LoopbackHttpServer::Delivery;
using Info = QMap<QString, QString>;

namespace {

// Upper bound for one wait, not a pause: a wait ends as soon as its condition holds, so a large
// value costs time only when a test fails.
const int WAIT_MS = 30000;
// What the kernel and the sockets may still take in after the client stopped reading.
const qint64 SENT_SLACK = 8 * 1024 * 1024;
// Allowed growth of the peak memory during one download. A client that kept a 4 GiB or endless
// body in memory would pass it.
const qint64 MEMORY_SLACK = 64 * 1024 * 1024;

// Waits until the server has seen every client go, so that what it sent is all counted.
void waitForHangUps()
{
    // qWait goes on processing events during the pause, where a plain sleep would leave the
    // closing sockets unhandled.
    QTest::qWait(50);
}

// Waits for the check to end and tells how: "info", "saved" or "error".
QString outcomeOf(Checker &checker)
{
    // The spies record only what is emitted from here on. outcomeOf() must therefore be called
    // straight after start() or downloadFirmware(), before the event loop runs again; a signal
    // emitted inside those calls would be missed and end as "nothing".
    QSignalSpy info(&checker, &Checker::infoDownloaded);
    QSignalSpy saved(&checker, &Checker::firmwareDownloaded);
    QSignalSpy failed(&checker, &Checker::error);
    const auto ended = [&] { return info.count() + saved.count() + failed.count() > 0; };
    // Waits for any of the three signals, so an unexpected outcome is reported at once under its
    // own name instead of after the full timeout.
    if (!QTest::qWaitFor(ended, WAIT_MS))
        return QStringLiteral("nothing");
    QTest::qWait(0); // anything that would follow the first answer
    // An operation must end with exactly one signal. An error followed by a success, or the same
    // signal twice, becomes "several", which no test expects.
    if (info.count() + saved.count() + failed.count() != 1)
        return QStringLiteral("several");
    // The sum is 1 here, so just one spy has an entry and the order of these checks does not
    // matter.
    return info.count() ? QStringLiteral("info") : saved.count() ? QStringLiteral("saved") : QStringLiteral("error");
}

// Names all entries of the current folder, joined by commas. Hidden ones are included so that a
// temporary file left behind shows up; an empty folder gives an empty string, which the tests of
// refused names rely on.
QString folderContents()
{
    return QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(QLatin1Char(','));
}

// The parameters are not in the member order of Answer: headers come last here but before delivery
// there, so the braces below must keep the order of the struct. What sentBytes means depends on
// the delivery, for example 20 bytes before a truncated body breaks off.
Answer answerWith(int status, const QByteArray &body = QByteArray(), Delivery delivery = Delivery::Whole,
                  int sentBytes = 0, const QList<QPair<QByteArray, QByteArray>> &headers = {})
{
    return Answer{status, body, headers, delivery, sentBytes};
}

// A second server on another port: a redirect there leaves the origin asked.
Answer pointedAt(Answer answer, const LoopbackHttpServer &other)
{
    // The rows are built before the second server exists, so they write OTHER where its host
    // belongs. The answer is taken by value, so the replacement changes a copy; headers without
    // the word stay as they are.
    for (auto &header : answer.headers)
        header.second.replace("OTHER", other.host().toUtf8());
    return answer;
}

} // namespace

// QtTest runs the private slots as tests and pairs each with its _data slot by name alone, calling
// the test once for every row. Renaming one of a pair without the other separates them. The class
// holds no state: each test builds its own fixture and checker or downloader, so rows cannot
// influence one another.
class TestNewFirmwareChecker : public QObject
{
    Q_OBJECT

private slots:
    void comparesVersions_data();
    void comparesVersions();
    void readsTheDocument_data();
    void readsTheDocument();
    void malformedDocumentIsAnError_data();
    void malformedDocumentIsAnError();
    void failedInfoRequestIsAnError_data();
    void failedInfoRequestIsAnError();
    void downloadsTheBundle_data();
    void downloadsTheBundle();
    void hostileInformationIsAnError_data();
    void hostileInformationIsAnError();
    void refusesUnsafeBundleNames_data();
    void refusesUnsafeBundleNames();
    void abandonedDownloadSavesNothing();
    void slowBodyArrivesWhole();
    void newDownloadAbandonsTheLast();
};

// The rows vary the firmware and the software version independently, as the two answers must not
// affect each other. The running software's version is not a column, but the expectations place
// it: 1.101 is not newer, while 1.101.1 is.
void TestNewFirmwareChecker::comparesVersions_data()
{
    QTest::addColumn<QString>("installedBundle");
    QTest::addColumn<QByteArray>("currentVersion");
    QTest::addColumn<QByteArray>("swVersion");
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<bool>("newSoftware");

    QTest::newRow("newer bundle") << "1.2" << QByteArray("1.3") << QByteArray("1.101") << true << false;
    QTest::newRow("same bundle") << "1.2" << QByteArray("1.2") << QByteArray("1.102") << false << true;
    // As text, "1.10" sorts before "1.9"; compared part by part, 10 is greater than 9, so the
    // bundle is newer.
    QTest::newRow("parts compare as numbers") << "1.9" << QByteArray("1.10") << QByteArray("1.101.1") << true << true;
    // With nothing installed, a valid published version counts as new. The next row shows that an
    // empty published version still does not.
    QTest::newRow("no installed bundle") << "" << QByteArray("1.3") << QByteArray("1.100") << true << false;
    QTest::newRow("empty versions") << "" << QByteArray("") << QByteArray("") << false << false;
    QTest::newRow("invalid versions") << "1.2" << QByteArray("new") << QByteArray("v2") << false << false;
    // As long as a published version may be.
    const QByteArray longestFirmware = "2.0.0.0.0.0.0.0.0.0.0.0.0.0.0.11";
    const QByteArray longestSoftware = "1.102.0.0.0.0.0.0.0.0.0.0.0.0.01";
    // Both texts must be exactly as long as the limit, or the row would no longer test the
    // boundary. If the limit changes, these checks fail and the texts have to be adapted.
    // hostileInformationIsAnError_data() holds the rows beyond the limit.
    QCOMPARE(longestFirmware.size(), Checker::VERSION_LENGTH_LIMIT);
    QCOMPARE(longestSoftware.size(), Checker::VERSION_LENGTH_LIMIT);
    QTest::newRow("longest versions") << "1.2" << longestFirmware << longestSoftware << true << true;
}

void TestNewFirmwareChecker::comparesVersions()
{
    QFETCH(QString, installedBundle);
    QFETCH(QByteArray, currentVersion);
    QFETCH(QByteArray, swVersion);
    UpdateServerFixture fixture;
    // Set before start(), so that the comparison made from the document sees this row's installed
    // version.
    GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, installedBundle);
    fixture.publish(fixture.document(currentVersion, swVersion));
    Checker checker;

    checker.start();

    QCOMPARE(outcomeOf(checker), QStringLiteral("info"));
    // QTEST compares with the named column of the current row, so these columns need no QFETCH.
    QTEST(checker.isNewFirmwareAvailable(), "newFirmware");
    QTEST(checker.isNewSoftwareAvailable(), "newSoftware");
    // One request: start() asks for the information alone, and a newer bundle is not fetched until
    // downloadFirmware() is called.
    fixture.verifyRequests(1);
    QCOMPARE(fixture.server.requests.first().path, UpdateServerFixture::INFO_PATH);
}

// Expected are two maps, one of the bundle's elements and one of the software elements for
// Windows. An element that is absent from the document has no key, while an empty element has its
// key with an empty text.
void TestNewFirmwareChecker::readsTheDocument_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<Info>("firmwareInfo");
    QTest::addColumn<Info>("softwareInfo");

    const Info fullFirmware{{"current_version", "1.3"}, {"download_link", "http://127.0.0.1/b"},
                            {"download_size", "42"}, {"build_type", "release"}, {"hardware_version", "3"}};
    const QByteArray bundleElements = "<current_version>1.3</current_version>"
                                      "<download_link>http://127.0.0.1/b</download_link>"
                                      "<download_size>42</download_size><build_type>release</build_type>"
                                      "<hardware_version>3</hardware_version>";
    // The line breaks between these elements matter to the expectations; compare "as published"
    // with "one line" below.
    const QByteArray software = "<sw_version>1.102</sw_version>\n<sw_link>http://127.0.0.1/s</sw_link>\n";

    QTest::newRow("as published") << "<updates>\n" + bundleElements + "\n<os name=\"Windows\">\n" + software
                                         + "</os>\n</updates>"
                                  << fullFirmware << Info{{"sw_version", "1.102"}, {"sw_link", "http://127.0.0.1/s"}};
    // Without line breaks between the software elements the expected map has sw_version alone,
    // although sw_link is in the document. The bundle elements, just as tightly packed, are all
    // expected.
    QTest::newRow("one line") << "<updates>" + bundleElements
                                     + "<os name=\"Windows\"><sw_version>1.102</sw_version>"
                                       "<sw_link>http://127.0.0.1/s</sw_link></os></updates>"
                              << fullFirmware << Info{{"sw_version", "1.102"}};
    QTest::newRow("another platform only") << "<updates>" + bundleElements + "<os name=\"Linux\">\n" + software
                                                  + "</os></updates>"
                                           << fullFirmware << Info{};
    // The platform name is compared with its case: "windows" is not taken for "Windows".
    QTest::newRow("platform name in lower case") << "<updates>" + bundleElements + "<os name=\"windows\">\n"
                                                        + software + "</os></updates>"
                                                 << fullFirmware << Info{};
    // The 9.9 of the other platform must not reach the software map, even though its element comes
    // first.
    QTest::newRow("another platform first") << "<updates>\n<os name=\"Mac\">\n<sw_version>9.9</sw_version>\n</os>\n"
                                                   "<os name=\"Windows\">\n" + software + "</os>\n</updates>"
                                            << Info{} << Info{{"sw_version", "1.102"}, {"sw_link", "http://127.0.0.1/s"}};
    QTest::newRow("missing elements") << QByteArray("<updates>\n<download_size>42</download_size>\n</updates>")
                                      << Info{{"download_size", "42"}} << Info{};
    // Both ways of writing an empty element, a pair of tags and a self-closing tag, give an empty
    // text.
    QTest::newRow("empty elements") << QByteArray("<updates>\n<current_version></current_version>\n"
                                                  "<download_link/>\n<os name=\"Windows\">\n"
                                                  "<sw_version></sw_version>\n</os>\n</updates>")
                                    << Info{{"current_version", ""}, {"download_link", ""}}
                                    << Info{{"sw_version", ""}};
    QTest::newRow("nested anywhere, any root") << "<feed><item>" + bundleElements + "</item></feed>" << fullFirmware
                                               << Info{};
    // The map keeps the blanks around the text. They are dropped only later, when the file name is
    // made: see "blank around" in refusesUnsafeBundleNames_data().
    QTest::newRow("text kept as it is") << QByteArray("<updates><current_version> 1.3\n</current_version></updates>")
                                        << Info{{"current_version", " 1.3\n"}} << Info{};
}

void TestNewFirmwareChecker::readsTheDocument()
{
    QFETCH(QByteArray, document);
    UpdateServerFixture fixture;
    fixture.publish(document);
    Checker checker;
    // The spies in outcomeOf() are gone when it returns, so this one, attached before start(),
    // keeps the arguments for the comparisons below.
    QSignalSpy info(&checker, &Checker::infoDownloaded);

    checker.start();

    QCOMPARE(outcomeOf(checker), QStringLiteral("info"));
    QCOMPARE(info.count(), 1);
    QTEST(info.first().at(0).value<Info>(), "firmwareInfo");
    QTEST(info.first().at(1).value<Info>(), "softwareInfo");
}

// Bodies that arrive completely with a good transfer but are not acceptable XML, so the error has
// to come from reading them.
void TestNewFirmwareChecker::malformedDocumentIsAnError_data()
{
    QTest::addColumn<QByteArray>("document");

    QTest::newRow("empty body") << QByteArray();
    QTest::newRow("plain text") << QByteArray("Service temporarily unavailable");
    // current_version is complete before the text breaks off. The values read up to there must be
    // dropped with the rest.
    QTest::newRow("cut short") << QByteArray("<updates>\n<current_version>1.3</current_version>\n");
    QTest::newRow("mismatched tags") << QByteArray("<updates><current_version>1.3</updates>");
    QTest::newRow("software element closed by another")
        << QByteArray("<updates><os name=\"Windows\"><sw_version>1.102</sw_link></os></updates>");
    // A few hundred kilobytes of these expand to gigabytes; the document never needs them.
    QTest::newRow("entity declarations")
        << QByteArray("<!DOCTYPE updates [<!ENTITY v \"1.3\">]>\n<updates><current_version>&v;</current_version></updates>");
}

void TestNewFirmwareChecker::malformedDocumentIsAnError()
{
    QFETCH(QByteArray, document);
    UpdateServerFixture fixture;
    fixture.publish(document);
    Checker checker;

    checker.start();

    QCOMPARE(outcomeOf(checker), QStringLiteral("error"));
    // An error must leave no partial result: several rows hold a readable 1.3 ahead of the fault.
    QVERIFY(!checker.isNewFirmwareAvailable());
}

// Here the transfer fails, not the content. The document sent along is well formed and announces
// 1.3, so a client that ignored the status or the redirect would report "info" and fail the row.
void TestNewFirmwareChecker::failedInfoRequestIsAnError_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("refused");

    const QByteArray document = "<updates><current_version>1.3</current_version></updates>";
    QTest::newRow("404") << answerWith(404, document) << false;
    QTest::newRow("500") << answerWith(500, document) << false;
    // The empty answer is not served: the request goes to a closed port instead.
    QTest::newRow("refused connection") << Answer{} << true;
    QTest::newRow("truncated body") << answerWith(200, document, Delivery::Truncated, 20) << false;
    QTest::newRow("silent server") << answerWith(200, document, Delivery::Silent) << false;
    QTest::newRow("redirect without a target") << answerWith(302, document) << false;
    QTest::newRow("redirect to another server")
        << answerWith(302, document, Delivery::Whole, 0, {{"Location", "http://OTHER/info.xml"}}) << false;
}

void TestNewFirmwareChecker::failedInfoRequestIsAnError()
{
    QFETCH(Answer, answer);
    QFETCH(bool, refused);
    // The timeout is given for all rows here, though the silent server is the one that depends on
    // it to end the check.
    UpdateServerFixture fixture(UpdateServerFixture::SILENT_SERVER_TIMEOUT_MS);
    LoopbackHttpServer other;
    QVERIFY(other.listen());
    // The second server offers a valid document, so following the redirect would succeed and be
    // noticed, both by the outcome and by its list of requests.
    other.answer("/info.xml", fixture.document());
    fixture.server.answer(UpdateServerFixture::INFO_PATH, pointedAt(answer, other));
    // The variable has to be replaced after the fixture is set up and before the checker starts,
    // so that the request goes to a port where nobody listens. The fixture's own server then sees
    // no request at all.
    if (refused)
        qputenv(UpdateServerSettings::HOST_VARIABLE,
                "127.0.0.1:" + QByteArray::number(LoopbackHttpServer::closedPort()));
    Checker checker;

    checker.start();

    QCOMPARE(outcomeOf(checker), QStringLiteral("error"));
    fixture.verifyRequests(refused ? 0 : 1);
    QVERIFY(other.requests.isEmpty());
}

// A row gives the server's answer for the bundle, the link and size announced in the document, and
// the result. Rows about the content mostly announce no size, so that neither a size nor a status
// can be the reason for the refusal.
void TestNewFirmwareChecker::downloadsTheBundle_data()
{
    QTest::addColumn<Answer>("bundleAnswer");
    QTest::addColumn<QString>("link");         // empty: the server's bundle path
    QTest::addColumn<QByteArray>("downloadSize"); // null: the published bundle's; empty: none
    QTest::addColumn<bool>("saved");
    // Includes the request for the information: 1 means the bundle was not asked for at this
    // server, 2 that it was asked for once, 3 that a redirect was followed.
    QTest::addColumn<int>("requests");

    const QByteArray bundle = UpdateServerFixture::BUNDLE_BYTES;
    // Empty but not null, unlike QByteArray(). The two stand for different documents here, so one
    // must not be replaced by the other.
    const QByteArray noSize = "";
    QTest::newRow("complete") << answerWith(200, bundle) << QString() << QByteArray() << true << 2;
    QTest::newRow("complete, no size given") << answerWith(200, bundle) << QString() << noSize << true << 2;
    // No length is announced and the connection's end marks the body's end. All of the bundle is
    // sent here; "close-delimited body cut short" ends 10 bytes earlier, which only the content
    // can reveal.
    QTest::newRow("complete, close-delimited")
        << answerWith(200, bundle, Delivery::CloseDelimited, bundle.size()) << QString() << noSize << true << 2;
    QTest::newRow("404") << answerWith(404, "<html>gone</html>") << QString() << QByteArray() << false << 2;
    QTest::newRow("500") << answerWith(500, "<html>broken</html>") << QString() << QByteArray() << false << 2;
    QTest::newRow("truncated body") << answerWith(200, bundle, Delivery::Truncated, 10) << QString() << noSize
                                    << false << 2;
    QTest::newRow("silent server") << answerWith(200, bundle, Delivery::Silent) << QString() << QByteArray() << false
                                   << 2;
    QTest::newRow("redirect on the same server")
        << answerWith(302, "", Delivery::Whole, 0, {{"Location", "/files/moved.brenmora"}}) << QString()
        << QByteArray() << true << 3;
    QTest::newRow("redirect to another server")
        << answerWith(302, "", Delivery::Whole, 0, {{"Location", "http://OTHER/v1.3.brenmora"}}) << QString()
        << QByteArray() << false << 2;
    // A redirect that is not followed is no answer, whatever its body holds.
    QTest::newRow("302 without a target, carrying the bundle")
        << answerWith(302, bundle) << QString() << QByteArray() << false << 2;
    QTest::newRow("300 carrying the bundle") << answerWith(300, bundle) << QString() << QByteArray() << false << 2;
    // The link leads away from the fixture's server, which therefore sees just the request for the
    // information.
    QTest::newRow("refused connection")
        << Answer{} << QStringLiteral("http://127.0.0.1:%1/b.brenmora").arg(LoopbackHttpServer::closedPort())
        << QByteArray() << false << 1;
    QTest::newRow("local file") << Answer{} << QStringLiteral("file:///etc/hostname") << QByteArray() << false << 1;
    // A single blank, as an empty text would leave the server's own link in the document.
    QTest::newRow("no link") << Answer{} << QStringLiteral(" ") << QByteArray() << false << 1;

    // What is received must be the announced bundle, whole.
    QTest::newRow("captive portal page")
        << answerWith(200, "<html><body>Please sign in to use this network.</body></html>") << QString() << noSize
        << false << 2;
    QTest::newRow("close-delimited body cut short")
        << answerWith(200, bundle, Delivery::CloseDelimited, bundle.size() - 10) << QString() << noSize << false << 2;
    QTest::newRow("bundle cut in its firmware section")
        << answerWith(200, UpdateServerFixture::sampleCutInFirmware("1.3")) << QString() << noSize << false << 2;
    // A whole firmware image, then another cut short: the unpack would write the cut one.
    const int openingStart = bundle.lastIndexOf('\n', bundle.indexOf(".hex //////")) + 1;
    const int imageStart = bundle.indexOf('\n', openingStart) + 1;
    // The escaped text is three backslashes followed by END FILE, the marker that closes the
    // section. The search starts at the image, so it finds this section's own marker.
    const int imageEnd = bundle.indexOf("\\\\\\ END FILE", imageStart);
    const QByteArray image = bundle.mid(imageStart, imageEnd - imageStart);
    // Cuts at the first line break from the middle on. With an image of 100 bytes and a line break
    // at 57, the first 58 bytes remain. Every line kept is whole, so only the missing rest shows
    // that the image is cut.
    const QByteArray cutImage = image.left(image.indexOf('\n', image.size() / 2) + 1);
    // The marker line with its line break: with imageEnd at 200 and the break at 220, 21 bytes are
    // taken.
    const QByteArray endMarker = bundle.mid(imageEnd, bundle.indexOf('\n', imageEnd) + 1 - imageEnd);
    // Appends a section with the same opening line and a proper end marker. The first section is
    // intact, so a check that stops at the first match would accept this bundle.
    QTest::newRow("second firmware section of the name cut in its image")
        << answerWith(200, bundle + bundle.mid(openingStart, imageStart - openingStart) + cutImage + endMarker)
        << QString() << noSize << false << 2;
    // Puts half an image between the complete one and its end marker, so that lines follow the
    // record that should be the last.
    QTest::newRow("firmware image going on past its end record")
        << answerWith(200, bundle.left(imageEnd) + cutImage + bundle.mid(imageEnd)) << QString() << noSize << false
        << 2;
    // The content is a whole bundle, but the document announces 1.3.
    QTest::newRow("bundle of another version")
        << answerWith(200, UpdateServerFixture::bundle("1.4")) << QString() << noSize << false << 2;
    QTest::newRow("bundle cut before its first section")
        << answerWith(200, bundle.left(bundle.indexOf("//////"))) << QString() << noSize << false << 2;
    // Without a VERSION line the saved name gives the version, as the loader takes it.
    QTest::newRow("bundle without a version") << answerWith(200, bundle.mid(bundle.indexOf("//////"))) << QString()
                                              << noSize << true << 2;
    // 1.03 and 1.3 are equal when their parts are compared as numbers, so a comparison as text
    // would wrongly refuse this bundle.
    QTest::newRow("bundle of an equal version written otherwise")
        << answerWith(200, UpdateServerFixture::bundle("1.03")) << QString() << noSize << true << 2;
    // The announced size is a note, not a check.
    QTest::newRow("shorter than its size") << answerWith(200, bundle) << QString()
                                           << QByteArray::number(bundle.size() + 1) << true << 2;
    QTest::newRow("longer than its size") << answerWith(200, bundle) << QString()
                                          << QByteArray::number(bundle.size() - 1) << true << 2;
    QTest::newRow("size 1, meant as kilobytes") << answerWith(200, bundle) << QString() << QByteArray("1") << true
                                                << 2;
    // The one use of the announced size that refuses: past the limit, the bundle is not even
    // requested, hence 1 request.
    QTest::newRow("size past the limit")
        << answerWith(200, bundle) << QString() << QByteArray::number(Checker::BUNDLE_SIZE_LIMIT + 1) << false << 1;
    QTest::newRow("body past its Content-Length")
        << answerWith(200, bundle, Delivery::Overlong, bundle.size() / 2) << QString() << noSize << false << 2;

    // Hostile servers: each is left within the limits.
    const QByteArray filler = QByteArray(64 * 1024, 'x');
    QTest::newRow("4 GiB announced") << answerWith(200, filler, Delivery::Huge) << QString() << noSize << false << 2;
    QTest::newRow("endless chunked body") << answerWith(200, filler, Delivery::Endless) << QString() << noSize
                                          << false << 2;
    QTest::newRow("endless chunked body past its size")
        << answerWith(200, filler, Delivery::Endless) << QString() << QByteArray() << false << 2;
    // The bundle itself is good and would be saved if the client waited long enough, so the
    // deadline has to end it.
    QTest::newRow("slow drip") << answerWith(200, bundle, Delivery::Dripping) << QString() << QByteArray() << false
                               << 2;
}

// A bundle is saved whole or not at all: a failed download leaves an older
// file of the same name as it was, and nothing of its own behind.
void TestNewFirmwareChecker::downloadsTheBundle()
{
    QFETCH(Answer, bundleAnswer);
    QFETCH(QString, link);
    QFETCH(QByteArray, downloadSize);
    QFETCH(bool, saved);
    // A silent server is ended by the timeout, a dripping one by the deadline, as its data keeps
    // coming and the connection is not silent for long. The other rows pass 0 for both.
    UpdateServerFixture fixture(bundleAnswer.delivery == Delivery::Silent ? UpdateServerFixture::SILENT_SERVER_TIMEOUT_MS
                                                                          : 0,
                                bundleAnswer.delivery == Delivery::Dripping
                                    ? UpdateServerFixture::DRIPPING_SERVER_DEADLINE_MS
                                    : 0);
    QByteArray document = fixture.document("1.3", "1.102", "Windows", downloadSize);
    // The link is replaced in the finished document, because the server's address is known only
    // once the fixture exists.
    if (!link.isEmpty())
        document.replace(fixture.server.url(UpdateServerFixture::BUNDLE_PATH).toUtf8(), link.toUtf8());
    fixture.server.answer(UpdateServerFixture::INFO_PATH, document);
    LoopbackHttpServer other;
    QVERIFY(other.listen());
    // The second server offers the genuine bundle, so a client that followed the redirect would
    // save it and the row would fail.
    other.answer("/v1.3.brenmora", UpdateServerFixture::BUNDLE_BYTES);
    fixture.server.answer(UpdateServerFixture::BUNDLE_PATH, pointedAt(bundleAnswer, other));
    fixture.server.answer("/files/moved.brenmora", UpdateServerFixture::BUNDLE_BYTES);
    // Has the very name the download will save to. A failure must leave these bytes, a success
    // must replace them.
    UpdateServerFixture::writeFile(QStringLiteral("v1.3.brenmora"), "the bundle we had");
    Checker checker;
    checker.start();
    QCOMPARE(outcomeOf(checker), QStringLiteral("info"));
    QVERIFY(checker.isNewFirmwareAvailable());
    // The peak is restarted after the information has been read, so that the limit below covers
    // the download alone.
    PeakMemory::restart();
    const qint64 memoryBefore = PeakMemory::bytes();

    checker.downloadFirmware();

    QCOMPARE(outcomeOf(checker), saved ? QStringLiteral("saved") : QStringLiteral("error"));
    // Three cases: a failure keeps the old file; a direct answer with status 200 saves exactly its
    // own body, which differs from the sample in some rows; a followed redirect saves what its
    // target served.
    QCOMPARE(UpdateServerFixture::readFile(QStringLiteral("v1.3.brenmora")),
             !saved                         ? QByteArray("the bundle we had")
             : bundleAnswer.status == 200 ? bundleAnswer.body
                                          : UpdateServerFixture::BUNDLE_BYTES); // a redirect's target
    // Any other entry would be a leftover of the download, such as a partial file.
    QCOMPARE(folderContents(), QStringLiteral("v1.3.brenmora"));
    QTEST(int(fixture.server.requestsMade()), "requests");
    fixture.verifyRequests(fixture.server.requestsMade());
    QVERIFY(other.requests.isEmpty());
    waitForHangUps();
    // Shows that the client stopped reading near the limit. Without this, a client that read on
    // and threw the data away would pass the memory check.
    QVERIFY2(fixture.server.sentBodyBytes <= Checker::BUNDLE_SIZE_LIMIT + SENT_SLACK,
             qPrintable(QString::number(fixture.server.sentBodyBytes)));
    QVERIFY(PeakMemory::bytes() - memoryBefore < MEMORY_SLACK);
}

void TestNewFirmwareChecker::hostileInformationIsAnError_data()
{
    QTest::addColumn<Answer>("answer");

    // Blanks before the root element are no syntax error in XML, so a parser would not reject them
    // early and the limits have to end the transfer.
    const QByteArray filler = QByteArray(64 * 1024, ' ');
    QTest::newRow("4 GiB announced") << answerWith(200, filler, Delivery::Huge);
    QTest::newRow("endless chunked body") << answerWith(200, filler, Delivery::Endless);
    // These 1019 bytes form a well-formed document, so a client that waited for all of them would
    // report "info" instead of an error.
    QTest::newRow("slow drip") << answerWith(200, "<updates>" + QByteArray(1000, ' ') + "</updates>",
                                             Delivery::Dripping);
    // The first 30 bytes (9 + 17 for the opening tags, 3 for the version, 1 more) end at the "<"
    // of the closing tag, while the whole body is a valid document.
    QTest::newRow("body past its Content-Length")
        << answerWith(200, "<updates><current_version>1.3</current_version></updates>", Delivery::Overlong, 30);
    QTest::newRow("enormous version")
        << answerWith(200, "<updates><current_version>1." + QByteArray(5000000, '3') + "</current_version></updates>");
    // 102 characters of an otherwise plain dotted number, so the length is the reason for the
    // refusal.
    QTest::newRow("version longer than any real one")
        << answerWith(200, "<updates><current_version>1." + QByteArray(100, '3') + "</current_version></updates>");
    QTest::newRow("version one character past the longest")
        << answerWith(200, "<updates><current_version>2.0.0.0.0.0.0.0.0.0.0.0.0.0.0.111</current_version></updates>");
    // The firmware version is fine here; an overlong software version spoils the whole document,
    // so 1.3 must not be kept either.
    QTest::newRow("software version longer than any real one")
        << answerWith(200, "<updates><current_version>1.3</current_version><os name=\"Windows\">\n<sw_version>1."
                               + QByteArray(100, '3') + "</sw_version>\n</os></updates>");
}

// The update information is small: anything past its limits, in size or in
// time, ends the check with nothing learnt.
void TestNewFirmwareChecker::hostileInformationIsAnError()
{
    QFETCH(Answer, answer);
    UpdateServerFixture fixture(0, answer.delivery == Delivery::Dripping ? UpdateServerFixture::DRIPPING_SERVER_DEADLINE_MS
                                                                         : 0);
    fixture.server.answer(UpdateServerFixture::INFO_PATH, answer);
    Checker checker;
    QSignalSpy info(&checker, &Checker::infoDownloaded);
    PeakMemory::restart();
    const qint64 memoryBefore = PeakMemory::bytes();

    checker.start();

    QCOMPARE(outcomeOf(checker), QStringLiteral("error"));
    QVERIFY(!checker.isNewFirmwareAvailable());
    // The checker must look as if it had learnt no version at all, not merely report that nothing
    // is new.
    QVERIFY(!checker.knowsLatestFirmware());
    QVERIFY(checker.latestFirmwareVersion().isEmpty());
    waitForHangUps();
    QVERIFY2(fixture.server.sentBodyBytes <= Checker::INFO_SIZE_LIMIT + SENT_SLACK,
             qPrintable(QString::number(fixture.server.sentBodyBytes)));
    QVERIFY(PeakMemory::bytes() - memoryBefore < MEMORY_SLACK);
    fixture.verifyRequests(1);
}

// The versions come through the document, so the checker sees them after XML decoding. Most would
// leave the folder, name another path or make an odd file name if pasted into it.
void TestNewFirmwareChecker::refusesUnsafeBundleNames_data()
{
    QTest::addColumn<QByteArray>("currentVersion");
    QTest::addColumn<QString>("fileName"); // empty: refused

    QTest::newRow("plain") << QByteArray("1.3") << "v1.3.brenmora";
    QTest::newRow("many parts") << QByteArray("2.10.0.7") << "v2.10.0.7.brenmora";
    QTest::newRow("parent folder") << QByteArray("../../9.9") << "";
    QTest::newRow("separator") << QByteArray("9/9") << "";
    QTest::newRow("back slash") << QByteArray("9\\..\\9") << "";
    QTest::newRow("dots only") << QByteArray("..") << "";
    QTest::newRow("double dot") << QByteArray("9..9") << "";
    QTest::newRow("blank inside") << QByteArray("9 .9") << "";
    // Blanks at the ends are dropped and the rest is accepted, unlike the blank within a version
    // above.
    QTest::newRow("blank around") << QByteArray(" 9.9\n") << "v9.9.brenmora";
    // Written as a character reference, so the control character appears only after the document
    // is parsed.
    QTest::newRow("control character") << QByteArray("9.9&#x7f;") << "";
    // Digits outside ASCII, given as UTF-8 bytes. A check that accepts any Unicode digit would let
    // them through.
    QTest::newRow("other digits") << QByteArray("\xd9\xa9.\xd9\xa9") << "";
    QTest::newRow("drive") << QByteArray("C:9.9") << "";
}

// The saved name is made from the server's text, so only a plain dotted
// number may make it; otherwise nothing is fetched and nothing written.
void TestNewFirmwareChecker::refusesUnsafeBundleNames()
{
    QFETCH(QByteArray, currentVersion);
    QFETCH(QString, fileName);
    UpdateServerFixture fixture;
    // The bundle carries the version without the surrounding blanks, so that in the accepted rows
    // it matches the announced one.
    fixture.publish(fixture.document(currentVersion), UpdateServerFixture::bundle(currentVersion.trimmed()));
    GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, QString());
    Checker checker;
    checker.start();
    QCOMPARE(outcomeOf(checker), QStringLiteral("info"));

    checker.downloadFirmware();

    QCOMPARE(outcomeOf(checker), fileName.isEmpty() ? QStringLiteral("error") : QStringLiteral("saved"));
    // For a refused version the expected name is empty, and so is the listing of an empty folder.
    QCOMPARE(folderContents(), fileName);
    // A name with a parent step could write beside the data folder, which folderContents() would
    // not see, so the root is listed too.
    QCOMPARE(QDir(fixture.folder.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("data")});
    // A refused version must stop the work before the bundle is requested, leaving just the
    // request for the information.
    fixture.verifyRequests(fileName.isEmpty() ? 1 : 2);
}

// Closing the update dialog during a download ends its checker: nothing is saved.
void TestNewFirmwareChecker::abandonedDownloadSavesNothing()
{
    UpdateServerFixture fixture;
    fixture.publish(fixture.document("1.3"));
    // The server sends 5 bytes and then holds the rest, which keeps the download open for as long
    // as the test needs.
    fixture.server.answer(UpdateServerFixture::BUNDLE_PATH,
                          answerWith(200, UpdateServerFixture::BUNDLE_BYTES, Delivery::Held, 5));
    UpdateServerFixture::writeFile(QStringLiteral("v1.3.brenmora"), "the bundle we had");
    // On the heap, so that it can be destroyed in the middle of the download.
    auto *checker = new Checker;
    checker->start();
    QCOMPARE(outcomeOf(*checker), QStringLiteral("info"));
    // Attached before the download begins, so that the signal cannot be missed.
    QSignalSpy holding(&fixture.server, &LoopbackHttpServer::holding);
    checker->downloadFirmware();
    QVERIFY(holding.wait(WAIT_MS));

    // The order matters: the checker goes while the body is still held, and only then is the rest
    // released. Released first, the download could finish and save the file.
    delete checker;
    fixture.server.release();
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.server.isHolding(), WAIT_MS);

    QCOMPARE(UpdateServerFixture::readFile(QStringLiteral("v1.3.brenmora")), QByteArray("the bundle we had"));
    QCOMPARE(folderContents(), QStringLiteral("v1.3.brenmora"));
}

// A body that comes in small pieces, each released once the last one arrived.
void TestNewFirmwareChecker::slowBodyArrivesWhole()
{
    UpdateServerFixture fixture;
    const QByteArray body = QByteArray("piece by piece ").repeated(20);
    fixture.server.answer("/slow", answerWith(200, body, Delivery::Held, 7));
    FileDownloader downloader;
    QSignalSpy progress(&downloader, &FileDownloader::downloadProgress);
    QSignalSpy finished(&downloader, &FileDownloader::finished);
    QSignalSpy failed(&downloader, &FileDownloader::error);

    QSignalSpy holding(&fixture.server, &LoopbackHttpServer::holding);
    downloader.download(fixture.server.url("/slow"), Checker::INFO_SIZE_LIMIT);
    QVERIFY(holding.wait(WAIT_MS));
    // The first argument of the latest progress signal is the number of bytes received; before any
    // signal it counts as 0.
    const auto received = [&] { return progress.isEmpty() ? 0 : progress.last().at(0).toLongLong(); };
    qint64 sent = 7;
    int pieces = 0;
    while (fixture.server.isHolding()) {
        QVERIFY(QTest::qWaitFor([&] { return received() >= sent; }, WAIT_MS));
        fixture.server.release(16);
        // The body has 15 * 20 = 300 bytes. The count goes 7, 23, 39 and so on to 295, and the
        // last piece is capped at 300, as waiting for 311 would time out.
        sent = qMin<qint64>(sent + 16, body.size());
        ++pieces;
    }
    // Waits for either signal, so that a failure shows at once in the comparisons below.
    QVERIFY(QTest::qWaitFor([&] { return finished.count() + failed.count() > 0; }, WAIT_MS));

    QCOMPARE(finished.count(), 1);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(finished.first().at(0).toByteArray(), body);
    // Makes sure the body really came in pieces; 293 bytes after the first 7 take 19 releases of
    // 16.
    QVERIFY(pieces > 10);
    fixture.verifyRequests(1);
}

// One downloader handles one download at a time: a second call drops the first without a signal
// for it. The first is held after 3 bytes, so it is certainly unfinished when the second begins.
void TestNewFirmwareChecker::newDownloadAbandonsTheLast()
{
    UpdateServerFixture fixture;
    fixture.server.answer("/held", answerWith(200, "never finished", Delivery::Held, 3));
    fixture.server.answer("/quick", "quick answer");
    FileDownloader downloader;
    QSignalSpy finished(&downloader, &FileDownloader::finished);
    QSignalSpy failed(&downloader, &FileDownloader::error);
    QSignalSpy holding(&fixture.server, &LoopbackHttpServer::holding);
    downloader.download(fixture.server.url("/held"), Checker::INFO_SIZE_LIMIT);
    QVERIFY(holding.wait(WAIT_MS));

    downloader.download(fixture.server.url("/quick"), Checker::INFO_SIZE_LIMIT);

    QVERIFY(finished.wait(WAIT_MS));
    QCOMPARE(finished.first().at(0).toByteArray(), QByteArray("quick answer"));
    // Dropping the first transfer must not be reported as an error, since a listener would take it
    // for a failure of the new download.
    QCOMPARE(failed.count(), 0);
    // Both requests reached the server, so the first was really under way and not merely replaced
    // before it was sent.
    fixture.verifyRequests(2);
}

// Provides main() with an application object, whose event loop the network code and the spies
// need. The .moc is included below because the Q_OBJECT class is defined in a source file; without
// it the class's meta-object code would be missing at link time.
QTEST_MAIN(TestNewFirmwareChecker)
#include "tst_newfirmwarechecker.moc"
