/*
 * Feeds flasher output to FlasherOutputFollower and compares the events it returns with a string
 * of short words. The helpers hand over a list of byte arrays, one read each, and join the words
 * with blanks, so a single string shows which events came and in which order. The output comes
 * from fixture files or is written out in data tables. Tests that look at the follower between
 * reads keep their own object, because its stage, a half-received phrase and the named fault last
 * from one read to the next.
 */
#include "FlasherOutputFollower.h"
#include "PeakMemory.h"

#include <QFile>
#include <QtTest>

using namespace FirmwareTool;

// Test data columns hold their values by metatype, so the FlasherStage column of
// nothingIsReadAfterTheRunEnded_data needs this. The macro specialises a template and has to stand
// outside the namespace, hence the full name.
Q_DECLARE_METATYPE(FirmwareTool::FlasherStage)

namespace {

// Events as short words: "Loading", "42%", "FirmwareFileMissing".
QString described(const FlasherEvent &event)
{
    // Looked up by the number in the event, so the words must stand in the order of the stage
    // values. The same holds for the fault names below.
    static const QStringList stages{"", "Erasing", "Loading", "Uploading", "Verifying", "Done", "Stopped"};
    static const QStringList faults{"NotInBootloader", "FirmwareFileMissing", "DeviceFileMissing",
                                    "ComPortUnavailable", "VerifyFailed", "NoStxChar"};
    switch (event.kind) {
    case FlasherEvent::StageEntered:
        // value() gives an empty string for an index outside the list, so an unknown number
        // becomes an empty word instead of an assertion.
        return stages.value(event.value);
    case FlasherEvent::Progress:
        return QString::number(event.value) + QLatin1Char('%');
    case FlasherEvent::Fault:
        return faults.value(event.value);
    }
    return QString();
}

// Passes each chunk as one read and collects the words of all reads in one string; no events give
// an empty string. The follower belongs to the caller and keeps its state, so a second call goes
// on where the first one stopped.
QString followed(FlasherOutputFollower &follower, const QList<QByteArray> &chunks)
{
    QStringList words;
    for (const QByteArray &chunk : chunks) {
        for (const FlasherEvent &event : follower.follow(chunk))
            words << described(event);
    }
    return words.join(QLatin1Char(' '));
}

// Starts from a new follower, so the result depends on the chunks alone and runs can be compared
// with each other.
QString followedInOne(const QList<QByteArray> &chunks)
{
    FlasherOutputFollower follower;
    return followed(follower, chunks);
}

// Opened without text translation, so line ends and control bytes reach the follower as recorded.
// A file that can't be opened gives an empty array, which recordedRuns turns into a failure. The
// directory macro must be a string literal, as it is joined to the next one.
QByteArray recording(const QString &name)
{
    QFile file(QStringLiteral(BRENMORA_TEST_SOURCE_DIR "/fixtures/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Steps by ten with both ends included: 0 to 100 gives eleven words, "0% 10% 20%" and so on up to
// "100%".
QString percentages(int from, int to)
{
    QStringList words;
    for (int percent = from; percent <= to; percent += 10)
        words << QString::number(percent) + QLatin1Char('%');
    return words.join(QLatin1Char(' '));
}

// The expected words start with "Loading" because the follower is already in the erase stage when
// a run begins and reports no event for it.
const QString UPLOAD = QStringLiteral("Loading Uploading ") + percentages(0, 100) + QStringLiteral(" Verifying");
const QString VERIFY = percentages(0, 100);

} // namespace

class TestFlasherOutputFollower : public QObject
{
    Q_OBJECT

private slots:
    void progressPercent_data();
    void progressPercent();

    void recordedRuns_data();
    void recordedRuns();

    void phrasesOfTwoStagesInOneReadAreBothSeen();
    void phrasesCountInTheOrderTheyCame_data();
    void phrasesCountInTheOrderTheyCame();
    void onlyTheCurrentStagesPhrasesCount_data();
    void onlyTheCurrentStagesPhrasesCount();
    void percentageSplitFromItsDigitsStillCounts();
    void nothingIsReadAfterTheRunEnded_data();
    void nothingIsReadAfterTheRunEnded();
    void restartBeginsANewRun();
    void phraseAfterAFloodIsFound_data();
    void phraseAfterAFloodIsFound();
    void faultNamedOutsideItsStageIsKept_data();
    void faultNamedOutsideItsStageIsKept();
};

// -1 means that no percentage could be read. A sign needs two characters before it: "5%" alone
// gives -1, while the same digit after a blank gives 5.
void TestFlasherOutputFollower::progressPercent_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("percent");
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("no sign") << QByteArray("Flash Write Progress") << -1;
    QTest::newRow("sign first") << QByteArray("%") << -1;
    QTest::newRow("sign second") << QByteArray("5%") << -1;
    QTest::newRow("blank and digit") << QByteArray("Progress  5%") << 5;
    QTest::newRow("blank and zero") << QByteArray("Progress   0%") << 0;
    QTest::newRow("two digits") << QByteArray("Progress  42%") << 42;
    QTest::newRow("hundred") << QByteArray("Progress 100%\b\b") << 100;
    // Two zeros right before the sign are taken as the end of 100, although the 1 is not there.
    QTest::newRow("double zero") << QByteArray("x00%") << 100;
    QTest::newRow("last sign counts") << QByteArray(" 7% and 12% done") << 12;
}

void TestFlasherOutputFollower::progressPercent()
{
    QFETCH(QByteArray, text);
    QFETCH(int, percent);
    QCOMPARE(parseProgressPercent(text), percent);
}

// The stand-in's output of whole runs, cut at every byte position into two
// reads, and read byte by byte: the same events every time.
void TestFlasherOutputFollower::recordedRuns_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("events");
    QTest::newRow("verified") << "verified.txt" << UPLOAD + QLatin1Char(' ') + VERIFY + QStringLiteral(" Done");
    // A fault in the erase stage stands alone in the expected string, since no stage was entered
    // before it.
    QTest::newRow("not in bootloader") << "timeout.txt" << "NotInBootloader";
    QTest::newRow("port busy") << "comport.txt" << "ComPortUnavailable";
    QTest::newRow("no device description") << "device-file.txt" << "DeviceFileMissing";
    QTest::newRow("no stx") << "no-stx.txt" << "NoStxChar";
    QTest::newRow("image missing") << "missing-input.txt" << "Loading FirmwareFileMissing";
    QTest::newRow("verify failed") << "verify-fail.txt" << UPLOAD + QLatin1Char(' ') + VERIFY + " VerifyFailed";
}

void TestFlasherOutputFollower::recordedRuns()
{
    QFETCH(QString, file);
    QFETCH(QString, events);
    const QByteArray output = recording(file);
    // Fails with the file name when a fixture is missing or empty, before the loops below run over
    // nothing.
    QVERIFY2(!output.isEmpty(), qPrintable(file));

    QCOMPARE(followedInOne({output}), events);
    // The cut goes from 1 to size - 1, so neither half is empty: 100 bytes would give 99 pairs.
    // Each pair reads the whole recording again, so the cost grows with the square of its length.
    for (int cut = 1; cut < output.size(); ++cut) {
        const QString cutEvents = followedInOne({output.left(cut), output.mid(cut)});
        // Compared by hand so that the message can name the cut; QFAIL leaves the test at the
        // first one that differs.
        if (cutEvents != events)
            QFAIL(qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(cutEvents)));
    }
    QList<QByteArray> bytes;
    for (char byte : output)
        bytes << QByteArray(1, byte);
    QCOMPARE(followedInOne(bytes), events);
}

// The first phrase moves the follower to loading, and the second counts only there. The rest of a
// read must therefore be searched again with the phrases of the new stage, or the second event
// would be lost.
void TestFlasherOutputFollower::phrasesOfTwoStagesInOneReadAreBothSeen()
{
    QCOMPARE(followedInOne({"All flash above bldr erased\nhex file loaded\n"}), QStringLiteral("Loading Uploading"));
}

void TestFlasherOutputFollower::phrasesCountInTheOrderTheyCame_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("events");
    QTest::newRow("missing image after the erase")
        << QByteArray("All flash above bldr erased\nfailed to find input file x.hex\n")
        << "Loading FirmwareFileMissing";
    // The fault ends the run, so the erase phrase behind it gives no "Loading".
    QTest::newRow("missing image before the erase")
        << QByteArray("failed to find input file x.hex\nAll flash above bldr erased\n") << "FirmwareFileMissing";
    QTest::newRow("verified before a later failure")
        << QByteArray("All flash above bldr erased hex file loaded Flash Write success Verified Flash OK verify fail")
        << "Loading Uploading Verifying Done";
    // Percentages keep their side of the write phrase: 50 and 100 belong to the upload, 20 to the
    // verification.
    QTest::newRow("percentages before the write phrase")
        << QByteArray("All flash above bldr erased hex file loaded  50% 100%Flash Write success  20%")
        << "Loading Uploading 50% 100% Verifying 20%";
}

void TestFlasherOutputFollower::phrasesCountInTheOrderTheyCame()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, events);
    QCOMPARE(followedInOne({output}), events);
}

void TestFlasherOutputFollower::onlyTheCurrentStagesPhrasesCount_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QString>("events");
    // Phrases are matched with their case: a small "w" in "write" keeps the follower in the upload
    // stage.
    QTest::newRow("success phrase in another case")
        << QList<QByteArray>{"All flash above bldr erased hex file loaded Flash write success"} << "Loading Uploading";
    QTest::newRow("verified while uploading")
        << QList<QByteArray>{"All flash above bldr erased hex file loaded", "Verified Flash OK"} << "Loading Uploading";
    // Neither the version line alone nor a timeout that comes ahead of it, as in the next row,
    // raises a fault.
    QTest::newRow("bootloader version without timeout")
        << QList<QByteArray>{"Bootloader Version is 2.10\nErasing 4 pages"} << "";
    QTest::newRow("timeout before the bootloader version")
        << QList<QByteArray>{"Timeout!\n", "Bootloader Version is 2.10\n"} << "";
    QTest::newRow("percentages while erasing") << QList<QByteArray>{" 40%"} << "";
    // The comport message makes no event once the erase is over, but the follower still remembers
    // it, as faultNamedOutsideItsStageIsKept shows.
    QTest::newRow("erase error after the erase")
        << QList<QByteArray>{"All flash above bldr erased\n", "Can not open comport\n"} << "Loading";
}

void TestFlasherOutputFollower::onlyTheCurrentStagesPhrasesCount()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QString, events);
    QCOMPARE(followedInOne(chunks), events);
}

// The first read ends with the two blanks and the second starts with the digit. "5%" on its own
// would give -1, so the follower must carry the end of one read over to the next to get 5.
void TestFlasherOutputFollower::percentageSplitFromItsDigitsStillCounts()
{
    FlasherOutputFollower follower;
    followed(follower, {"All flash above bldr erased hex file loaded Flash Write Progress  "});
    QCOMPARE(followed(follower, {"5% more"}), QStringLiteral("5%"));
    QCOMPARE(follower.stage(), Uploading);
}

void TestFlasherOutputFollower::nothingIsReadAfterTheRunEnded_data()
{
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<FlasherStage>("stage");
    QTest::newRow("fault") << QByteArray("no stx char!") << Stopped;
    QTest::newRow("verified") << QByteArray("All flash above bldr erased hex file loaded Flash Write success "
                                            "Verified Flash OK")
                              << Done;
}

void TestFlasherOutputFollower::nothingIsReadAfterTheRunEnded()
{
    QFETCH(QByteArray, ending);
    QFETCH(FlasherStage, stage);
    FlasherOutputFollower follower;
    // Makes sure that the ending was recognised; otherwise the empty result below would prove
    // nothing.
    QVERIFY(!followed(follower, {ending}).isEmpty());
    QCOMPARE(follower.stage(), stage);
    // Holds phrases of several stages and a percentage, so a follower that read on would have
    // something to report.
    QCOMPARE(followed(follower, {"All flash above bldr erased hex file loaded  50% verify fail"}), QString());
    QCOMPARE(follower.stage(), stage);
}

void TestFlasherOutputFollower::restartBeginsANewRun()
{
    FlasherOutputFollower follower;
    followed(follower, {"All flash above bldr erased hex file loaded Flash Write Progress  "});
    follower.restart();
    QCOMPARE(follower.stage(), Erasing);
    // The half percentage of the last run is gone with it.
    QCOMPARE(followed(follower, {"5% All flash above "}), QString());
    // The erase phrase is cut between two reads after the restart, so this also shows that the new
    // run joins split phrases again.
    QCOMPARE(followed(follower, {"bldr erased"}), QStringLiteral("Loading"));
}

// Megabytes of output in pipe-sized reads, then a phrase one byte per read:
// found as at once, after the flood's own events. The follower keeps only the
// tail a split phrase needs, so the flood costs no more memory than a read.
void TestFlasherOutputFollower::phraseAfterAFloodIsFound_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("flood");
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<QString>("lastEvents");
    const QByteArray uploading = "All flash above bldr erased\nhex file loaded\n";
    QTest::newRow("progress, then the write phrase")
        << uploading << QByteArray("Flash Write Progress  5%") + QByteArray(20, '\b') << QByteArray("Flash Write success")
        << "Verifying";
    // Built from hex because a string literal would end at the 00 byte. Each copy also holds the
    // version phrase without its last letter, so the search meets a near match again and again.
    QTest::newRow("junk while erasing, then no stx") << QByteArray() << QByteArray::fromHex("00ff55") + "Bootloader Versio\x04"
                                                    << QByteArray("no stx char!") << "NoStxChar";
    QTest::newRow("junk while uploading, then the write phrase")
        << uploading << QByteArray("\x01\x9c%%\xfe") << QByteArray("Flash Write success") << "Verifying";
}

void TestFlasherOutputFollower::phraseAfterAFloodIsFound()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, flood);
    QFETCH(QByteArray, ending);
    QFETCH(QString, lastEvents);
    constexpr int PIPE_READ = 65536;
    constexpr int FLOOD_BYTES = 8 << 20;
    // Whole copies only, so a read can be a little shorter than PIPE_READ: the 44-byte progress
    // text fits 1489 times and gives 65516 bytes. The flood must be neither empty, which would
    // divide by zero, nor longer than PIPE_READ, which would give an empty read and an endless
    // loop below.
    QByteArray read = flood.repeated(PIPE_READ / flood.size());
    FlasherOutputFollower follower;
    followed(follower, {start});
    // Restarted once the read buffer exists, so the figure covers what is added while the flood is
    // followed.
    PeakMemory::restart();
    const qint64 before = PeakMemory::bytes();
    for (int fed = 0; fed < FLOOD_BYTES; fed += read.size())
        followed(follower, {read});
    const qint64 grown = PeakMemory::bytes() - before;
    // A follower that kept all its input would grow by at least 8 MiB, four times the 2 MiB
    // allowed here before the slack is added.
    QVERIFY2(grown < 2 * 1024 * 1024 + PeakMemory::sanitizerSlack, qPrintable(QString::number(grown)));
    QList<QByteArray> bytes;
    for (char byte : ending)
        bytes << QByteArray(1, byte);
    QVERIFY(followed(follower, bytes).endsWith(lastEvents));
}

// A fault phrase that comes in another stage makes no event but can still be asked for through
// namedFault(). In this table -1 stands for no named fault.
void TestFlasherOutputFollower::faultNamedOutsideItsStageIsKept_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<int>("named");
    QTest::newRow("nothing named") << QList<QByteArray>{"All flash above bldr erased\nTimeout!\n"} << -1;
    QTest::newRow("port while loading")
        << QList<QByteArray>{"All flash above bldr erased\nCan not op", "en comport\n"}
        << int(FlasherFault::ComPortUnavailable);
    // The fault named during the upload stays, although another failure phrase follows in the next
    // read.
    QTest::newRow("no stx while uploading, then a verify failure")
        << QList<QByteArray>{"All flash above bldr erased hex file loaded  5%no stx char!", "verify fail"}
        << int(FlasherFault::NoStxChar);
    // A fault that did end the run is reported by namedFault() as well.
    QTest::newRow("erase ended on it") << QList<QByteArray>{"Could not find device.txt file"}
                                       << int(FlasherFault::DeviceFileMissing);
}

void TestFlasherOutputFollower::faultNamedOutsideItsStageIsKept()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(int, named);
    FlasherOutputFollower follower;
    followed(follower, chunks);
    QCOMPARE(follower.namedFault() ? int(*follower.namedFault()) : -1, named);
}

// Runs without an application object, as the tests handle byte arrays and files only. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestFlasherOutputFollower)
#include "tst_flasheroutputfollower.moc"
