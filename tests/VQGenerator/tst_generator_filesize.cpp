// Structure and tooltips files are read whole: one larger than any bundle
// unpacks is refused before it is read, with a message, never by running out
// of memory.
#include "tst_generator_fixtures.h"

#include "Generator.h"
#include "PeakMemory.h"
#include "StdoutCapture.h"
#include "TestSupport.h"

using namespace GeneratorFixtures;
using HParser::Generator;

// Tries each kind of file at the limit and one byte above it. A refusal is judged by its message
// and also by the bytes read and the memory taken, since a file read first and refused later would
// give the same message.
class TestGeneratorFileSize : public QObject
{
    Q_OBJECT

private slots:
    void largeFiles_data();
    void largeFiles();
};

void TestGeneratorFileSize::largeFiles_data()
{
    QTest::addColumn<bool>("structure"); // else the tooltips file
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    // The limit itself is still accepted, so the rows sit at exactly this size and at one byte
    // more.
    const qint64 largest = Generator::LARGEST_FILE;
    QTest::newRow("structure file as large as a bundle may unpack") << true << largest << true;
    QTest::newRow("structure file one byte larger") << true << largest + 1 << false;
    QTest::newRow("tooltips file as large as a bundle may unpack") << false << largest << true;
    QTest::newRow("tooltips file one byte larger") << false << largest + 1 << false;
}

void TestGeneratorFileSize::largeFiles()
{
    QFETCH(bool, structure);
    QFETCH(qint64, size);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath(structure ? QStringLiteral("master.vq") : QStringLiteral("setting_tooltips.txt"));
    // Real content stands at the start of the file, so an accepted file can be recognised by what
    // was parsed from it.
    const QByteArray start = structure ? smallMaster().toUtf8() + "\n" : QByteArray("Type 8\nbulk_I \"Largest charge current\"\n");
    QVERIFY(TestSupport::writeLargeFile(path, start, size));
    Generator generator;
    generator.setFileName(path);
    generator.setTooltipsFileName(path);

    // Both baselines are taken after the large file has been written, so that only the generator's
    // own reading and memory count.
    const qint64 readBefore = TestSupport::bytesReadBy();
    PeakMemory::restart();
    const qint64 memoryBefore = PeakMemory::bytes();
    if (structure && read) {
        QVERIFY(generator.parseVQFile());
        QCOMPARE(generator.getChemistrySettings().size(), 3);
    } else if (structure) {
        EXPECT_FATAL(generator.parseVQFile(), path + QStringLiteral(" is at most 64 MiB"));
    } else {
        // The capture must exist before readTooltips runs, as the message is printed during that
        // call. A refused tooltips file is not fatal: the lookups then fall through to an empty
        // string.
        StdoutCapture capture;
        const QString tooltip = generator.readTooltips().value(8).value(QStringLiteral("bulk_I"));
        const QByteArray said = capture.text();
        QCOMPARE(tooltip, read ? QStringLiteral("Largest charge current") : QString());
        QCOMPARE(said, read ? QByteArray() : QStringLiteral("No tooltips: %1 is larger than 64 MiB\n").arg(path).toUtf8());
    }
    if (!read) {
        // Not a block of it read, nothing of it held.
        QVERIFY(TestSupport::bytesReadBy() - readBefore < 1024 * 1024);
        QVERIFY(PeakMemory::bytes() - memoryBefore < 8 * 1024 * 1024 + PeakMemory::sanitizerSlack);
    }
}

QTEST_GUILESS_MAIN(TestGeneratorFileSize)
#include "tst_generator_filesize.moc"
