/*
 * Drives BrenmoraBundle through small bundles built in memory and written to a fresh data folder,
 * then compares the files, return values and messages that come out. A bundle is a header between
 * two "..." lines, then named sections, each closed by an END FILE marker; unpacking writes one
 * file per section and installs device.txt. The tests take the steps in the order a program would:
 * read the header, read the sections, check, unpack, rename the firmware image. Most work on
 * relative names, so the ScopedDataFolder has to be alive before a file is written or a bundle is
 * unpacked. Tables in the _data slots hold the format's rules, while the slots of the same name
 * carry out the steps.
 */
#include "BrenmoraBundle.h"
#include "BundleFixtures.h"
#include "GlobalConstants.h"
#include "SectionNamePolicy.h"
#include "StdoutCapture.h"
#include "TestSupport.h"
#include "TextFile.h"

#include <QtTest>

using namespace BundleFixtures;

using FileContents = QMap<QString, QByteArray>;
// The test tables keep their values as QVariants, so a column of this type needs the declaration.
// The alias is needed too: written out, the comma in QMap<QString, QByteArray> would split the
// macro's argument in two.
Q_DECLARE_METATYPE(FileContents)
Q_DECLARE_METATYPE(BrenmoraBundle::Fitness)

namespace {

// Most bundles below end with this section, because an unpack is refused when neither the bundle
// nor the folder has an overwriting device description. Its line ends in LF here and is expected
// as "device = sample\r\n" on disk.
const QByteArray deviceSection = section("device_overwrite_profiles.txt", "device = sample\n");
// The "..." lines open and close the header; the lines of text between them are the ones read.
// Sections can be appended directly, as the closing dots already end with a line feed.
const QByteArray validHeader = "...\nVERSION = 1.006\nMIN_SOFTWARE_VERSION_REQUIRED = 1.101\n...\n";

// Every file in the data folder except the bundle itself, with its bytes.
FileContents filesIn(const QString &folder, const QString &bundleName)
{
    // Hidden entries are listed too, so a temporary file left behind under a dotted name would
    // make a comparison fail. Folders are listed as well, which lets a before and after comparison
    // notice one that appears or vanishes.
    FileContents files;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (name != bundleName)
            files.insert(name, readFile(QDir(folder).filePath(name)));
    }
    return files;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot ending in _data fills
// a table first, and the slot without that ending then runs once per row, each time with a new
// data folder, so rows leave no files to each other.
class TestBundle : public QObject
{
    Q_OBJECT

private slots:
    void header_data();
    void header();
    void sections_data();
    void sections();
    void hostileSectionNames_data();
    void hostileSectionNames();
    void unreadableBundleWritesNothing();
    void readSections_data();
    void readSections();
    void unwritableSectionFailsTheUnpack();
    void refusedBundleWritesNothing_data();
    void refusedBundleWritesNothing();
    void notAPlainFile_data();
    void notAPlainFile();
    void installDeviceFile_data();
    void installDeviceFile();
    void aHugeDeviceVariantIsNotRead();
    void renameHexToVersion_data();
    void renameHexToVersion();
    void sampleBundleUnpacksEveryFile();
};

// The version is expected twice: versionValue is what the header alone says, bundleVersion is the
// final answer, which falls back to the file name and then to "0". File names are therefore picked
// to differ from the header, so that a row shows which source was used.
void TestBundle::header_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // null: no such file
    QTest::addColumn<QString>("versionValue");
    QTest::addColumn<QString>("minSoftware");
    QTest::addColumn<QString>("bundleVersion");

    QTest::newRow("blanks around =") << "x.brenmora" << QByteArray(validHeader) << "1.006" << "1.101" << "1.006";
    QTest::newRow("no blanks") << "x.brenmora" << QByteArray("...\nVERSION=1.006\n...\n") << "1.006" << ""
                               << "1.006";
    QTest::newRow("CR LF lines") << "x.brenmora" << QByteArray("...\r\nVERSION = 1.008\r\n...\r\n") << "1.008" << ""
                                 << "1.008";
    // The opening dots must be the whole line. With a blank before them there is no header,
    // VERSION is not seen, and "v1.2.brenmora" gives 1.2 instead of 1.006.
    QTest::newRow("blank before first dots") << "v1.2.brenmora" << QByteArray(" ...\nVERSION = 1.006\n...\n") << ""
                                             << "" << "1.2";
    QTest::newRow("blank after first dots") << "v1.2.brenmora" << QByteArray("... \nVERSION = 1.006\n...\n") << ""
                                            << "" << "1.2";
    // An empty value counts as no version. The name "notes" holds no number either, so the last
    // resort "0" is the answer.
    QTest::newRow("nothing after =") << "notes.brenmora" << QByteArray("...\nVERSION=\n...\n") << "" << "" << "0";
    QTest::newRow("blank after = is empty value") << "bundle7.brenmora" << QByteArray("...\nVERSION = \n...\n")
                                                  << "" << "" << "7";
    // The hyphen disqualifies the whole line; the value is not cut down to "1.0". The name then
    // supplies 1.1.
    QTest::newRow("other characters ignored") << "v1.1.brenmora" << QByteArray("...\nVERSION = 1.0-beta\n...\n")
                                              << "" << "" << "1.1";
    QTest::newRow("later line replaces") << "x.brenmora" << QByteArray("...\nVERSION = 1.006\nVERSION = 1.007\n...\n")
                                         << "1.007" << "" << "1.007";
    QTest::newRow("keys are case-sensitive") << "x.brenmora" << QByteArray("...\nversion = 1.006\n...\n") << ""
                                             << "" << "0";
    // The second line of dots follows at once, so the header is empty and "VERSION = 2" already
    // lies behind it.
    QTest::newRow("header ends at second dots") << "x.brenmora" << QByteArray("...\n...\nVERSION = 2\n") << "" << ""
                                                << "0";
    // Neither closing dots nor a final line feed is required: the last line counts even when the
    // file stops right after "1.3".
    QTest::newRow("header runs to end of file") << "x.brenmora" << QByteArray("...\nVERSION = 1.3") << "1.3" << ""
                                                << "1.3";
    QTest::newRow("two = ignored") << "x.brenmora" << QByteArray("...\nVERSION = 1 = 2\n...\n") << "" << "" << "0";
    QTest::newRow("name with version") << "v1.006.brenmora" << QByteArray("no header\n") << "" << "" << "1.006";
    // QByteArray("") is empty but not null, so header() writes an empty file for it. A null
    // QByteArray() in other rows means that no file is made at all.
    QTest::newRow("name with number") << "bundle7.brenmora" << QByteArray("") << "" << "" << "7";
    QTest::newRow("name without number") << "notes.brenmora" << QByteArray("") << "" << "" << "0";
    // The 2 in this name is not picked up, unlike the 7 of "bundle7.brenmora": names are matched
    // with regard to case.
    QTest::newRow("extension in upper case") << "V2.BRENMORA" << QByteArray("") << "" << "" << "0";
    QTest::newRow("unreadable file") << "v1.4.brenmora" << QByteArray() << "" << "" << "1.4";
    // A header line longer than any real one makes the header unusable: the name tells the version.
    const QByteArray longestLine(BrenmoraBundle::LONGEST_HEADER_LINE, 'x');
    // The leading dot brings the line to one character over the limit. The valid VERSION line
    // behind it is not reached.
    QTest::newRow("first line past the longest") << "v1.4.brenmora" << "." + longestLine + "\nVERSION = 1.006\n...\n"
                                                 << "" << "" << "1.4";
    // VERSION = 1.006 was already read when the overlong line comes, yet the expected value is
    // empty: giving up the header also drops what it had yielded so far.
    QTest::newRow("header line past the longest")
        << "v1.4.brenmora" << "...\nVERSION = 1.006\n" + longestLine + "x\r\nMIN_SOFTWARE_VERSION_REQUIRED = 1.1\n...\n"
        << "" << "" << "1.4";
    QTest::newRow("header line past the longest at the end of the file")
        << "v1.4.brenmora" << "...\nVERSION = 1.006\n" + longestLine + "x" << "" << "" << "1.4";
    // The limit is inclusive and leaves out the line end: a line of exactly LONGEST_HEADER_LINE
    // characters followed by CR LF is still accepted, and the VERSION line after it is read.
    QTest::newRow("header line as long as the longest")
        << "v1.4.brenmora" << "...\n" + longestLine + "\r\nVERSION = 1.006\n" + longestLine + "\n...\n" << "1.006" << ""
        << "1.006";
    // The line behind the header is twice the limit and does no harm, since reading stops at the
    // second dots. Section lines have a limit of their own.
    QTest::newRow("long lines after the header") << "v1.4.brenmora"
                                                 << validHeader + longestLine + longestLine + "\n" << "1.006"
                                                 << "1.101" << "1.006";
    // Letters, digits and blanks as Unicode defines them, the bytes read as Latin-1.
    QTest::newRow("any letter is a word character")
        << "x.brenmora" << QByteArray("...\nVERSION = 1.0\xE9\n...\n") << QStringLiteral("1.0\u00e9") << ""
        << QStringLiteral("1.0\u00e9");
    // The literal is split after \xA0 because a hex escape takes in as many hex digits as follow,
    // and the 1 of "1.007" would become part of it.
    QTest::newRow("no-break spaces around =")
        << "x.brenmora" << QByteArray("...\nVERSION\xA0=\xA0" "1.007\xA0\n...\n") << "1.007" << "" << "1.007";
    // The two escapes are the Arabic-Indic digits one and two. They count as digits and come back
    // as they stand in the name, not converted to 1 and 2.
    QTest::newRow("any digit in the name") << QStringLiteral("v\u0661.\u0662.brenmora") << QByteArray() << ""
                                           << "" << QStringLiteral("\u0661.\u0662");
}

// Checks the header on an object and the final version through the static bundleVersion(), which
// is given just the file name and finds both the header and the fallback by itself.
void TestBundle::header()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    ScopedDataFolder folder;
    // A null content leaves the folder without the file, so readHeader() is also run on a bundle
    // that does not exist and must simply find no values.
    if (!content.isNull())
        QVERIFY(writeFile(fileName, content));

    BrenmoraBundle bundle(fileName);
    bundle.readHeader();
    QTEST(bundle.value(GlobalConstants::VERSION_KEY), "versionValue");
    QTEST(bundle.value(QStringLiteral("MIN_SOFTWARE_VERSION_REQUIRED")), "minSoftware");
    QTEST(BrenmoraBundle::bundleVersion(fileName), "bundleVersion");
}

// The files column leaves out the two device files, which sections() adds for rows that succeed.
// Where the result is false, the map is empty because nothing at all may be written.
void TestBundle::sections_data()
{
    QTest::addColumn<QByteArray>("bundle");
    QTest::addColumn<FileContents>("files");
    QTest::addColumn<QString>("hexFile");
    QTest::addColumn<bool>("result");

    // Bundles may use LF, but unpacked files have CR LF: "a\nb\n" becomes "a\r\nb\r\n". The same
    // conversion is behind the other expected texts in this table.
    QTest::newRow("blanks around name") << validHeader + section("master.vq", "a\nb\n") + deviceSection
                                        << FileContents{{"master.vq", "a\r\nb\r\n"}} << "" << true;
    QTest::newRow("no blanks around name")
        << validHeader + "//////master.vq//////\nline\n\\\\\\ END FILE \\\\\\\n" + deviceSection
        << FileContents{{"master.vq", "line\r\n"}} << "" << true;
    // The earlier text is replaced, not extended: "first" must not appear in master.vq. The
    // loader's tests depend on this rule when they append a second master.vq to a sample.
    QTest::newRow("second section of a name wins")
        << validHeader + section("master.vq", "first\n") + section("master.vq", "second\n") + deviceSection
        << FileContents{{"master.vq", "second\r\n"}} << "" << true;
    QTest::newRow("second firmware image of a name wins")
        << validHeader + section("fw.hex", ":00000001FF\n") + section("fw.hex", ":020000040000FA\n") + deviceSection
        << FileContents{{"fw.hex", ":020000040000FA\r\n"}} << "fw.hex" << true;
    // The marker may stand anywhere in a line and have blanks or tabs around its words. The "xx"
    // and "yy" beside it are dropped with the line, and "lost" falls between two sections, where
    // text is ignored.
    QTest::newRow("marker with text, blanks and tabs around")
        << validHeader + "////// a.txt //////\nkeep\nxx\\\\\\ \tEND FILE\t \\\\\\yy\nlost\n" + deviceSection
        << FileContents{{"a.txt", "keep\r\n"}} << "" << true;
    QTest::newRow("no-break spaces in the marker")
        << validHeader + "////// a.txt //////\nkeep\n\\\\\\\xA0" "END FILE\xA0\\\\\\\nlost\n" + deviceSection
        << FileContents{{"a.txt", "keep\r\n"}} << "" << true;
    // Exactly one blank belongs between END and FILE. The line with two is kept as text, and the
    // section runs on to the marker without outer blanks, so "y" is still part of it.
    QTest::newRow("two blanks inside make no marker")
        << validHeader + "////// a.txt //////\nx\n\\\\\\ END  FILE \\\\\\\ny\n\\\\\\END FILE\\\\\\\n" + deviceSection
        << FileContents{{"a.txt", "x\r\n\\\\\\ END  FILE \\\\\\\r\ny\r\n"}} << "" << true;
    // Sections do not nest: until an end marker is seen, a line that looks like an opening one is
    // plain text, and no b.txt is made.
    QTest::newRow("opening line inside a section is text")
        << validHeader + section("a.txt", "////// b.txt //////\n") + deviceSection
        << FileContents{{"a.txt", "////// b.txt //////\r\n"}} << "" << true;
    QTest::newRow("lines between sections ignored")
        << validHeader + section("a.txt", "1\n") + "stray\n" + section("b.txt", "2\n") + deviceSection
        << FileContents{{"a.txt", "1\r\n"}, {"b.txt", "2\r\n"}} << "" << true;
    // A cut bundle writes nothing, not even its whole sections.
    QTest::newRow("last section without marker")
        << validHeader + deviceSection + "////// a.txt //////\nfirst\nlast\n" << FileContents{} << "" << false;
    QTest::newRow("last section without marker or final line end")
        << validHeader + deviceSection + "////// a.txt //////\nfirst\nlast" << FileContents{} << "" << false;
    // A firmware image cut in the middle of a record must not be remembered either: hexFileName()
    // stays empty, so nothing could go on to use half an image.
    QTest::newRow("cut firmware image")
        << validHeader + deviceSection + "////// fw.hex //////\n:020000040000FA\n:1000" << FileContents{} << ""
        << false;
    // A section without lines still makes a file, of zero bytes. Its absence would count as a
    // difference in the comparison of the folder.
    QTest::newRow("empty section") << validHeader + section("a.txt", "") + deviceSection
                                   << FileContents{{"a.txt", ""}} << "" << true;
    // An existing CR LF must not turn into CR CR LF, and bytes outside ASCII or below the blank
    // must not be changed by a text conversion.
    QTest::newRow("CR LF and 8-bit bytes pass unchanged")
        << validHeader + section("a.txt", "x\r\n\xE9\xFF\x01 y\n") + deviceSection
        << FileContents{{"a.txt", "x\r\n\xE9\xFF\x01 y\r\n"}} << "" << true;
    QTest::newRow("firmware image") << validHeader + section("fw.hex", ":00000001FF\n") + deviceSection
                                    << FileContents{{"fw.hex", ":00000001FF\r\n"}} << "fw.hex" << true;
    // The endings ".hex" and ".HEX" mark a firmware image, while ".Hex" does not. Going through
    // the three in order, a.hex is replaced by B.HEX and c.Hex is written but not remembered,
    // hence B.HEX.
    QTest::newRow("upper-case firmware, last one counts")
        << validHeader + section("a.hex", "1\n") + section("B.HEX", "2\n") + section("c.Hex", "3\n") + deviceSection
        << FileContents{{"a.hex", "1\r\n"}, {"B.HEX", "2\r\n"}, {"c.Hex", "3\r\n"}} << "B.HEX" << true;
    // No device description now nor from an earlier bundle: refused before anything is written.
    QTest::newRow("no overwriting device description")
        << validHeader + section("master.vq", "a\n") << FileContents{} << "" << false;

    // The bundle is read in blocks of 64 KiB: lines and CR LF pairs cut by a block's end stay whole.
    QByteArray manyLines;
    // The expected text is built beside the input, so the two cannot drift apart when the loop is
    // changed.
    QByteArray manyLinesWritten;
    for (int i = 0; manyLines.size() < 200 * 1024; ++i) {
        // Number and length both vary, so a lost, doubled or joined line shows up. For i = 9 the
        // number is repeated 1 + 9 % 7 = 3 times, giving "999", and as 9 is odd the line ends in
        // CR LF. With 200 KiB of such lines the text crosses several block ends.
        const QByteArray line = QByteArray::number(i).repeated(1 + i % 7);
        manyLines += line + (i % 2 ? "\r\n" : "\n");
        manyLinesWritten += line + "\r\n";
    }
    QTest::newRow("lines across read blocks") << validHeader + section("a.txt", manyLines) + deviceSection
                                              << FileContents{{"a.txt", manyLinesWritten}} << "" << true;
    const QByteArray longestLine(BrenmoraBundle::LONGEST_SECTION_LINE, 'x');
    // Both lines have exactly the permitted length, one closed by CR LF and one by LF. The line
    // end is not counted, or the first of them would be refused.
    QTest::newRow("longest lines across read blocks")
        << validHeader + section("a.txt", longestLine + "\r\n" + longestLine + "\n") + deviceSection
        << FileContents{{"a.txt", longestLine + "\r\n" + longestLine + "\r\n"}} << "" << true;

}

// Unpacks a bundle and compares the whole folder, so a file too many fails as surely as a missing
// one. Afterwards the same object is asked for its sections, which ties what a check sees to what
// was written.
void TestBundle::sections()
{
    QFETCH(QByteArray, bundle);
    QFETCH(FileContents, files);
    QFETCH(bool, result);
    ScopedDataFolder folder;
    QVERIFY(writeFile(QStringLiteral("b.brenmora"), bundle));

    BrenmoraBundle unpacker(QStringLiteral("b.brenmora"));
    QCOMPARE(unpacker.unpack(), result);
    QTEST(unpacker.hexFileName(), "hexFile");
    // A successful unpack adds two files with the same bytes: the overwriting variant from its
    // section and device.txt, installed from it. A failed one adds neither.
    if (result) {
        files.insert(QStringLiteral("device_overwrite_profiles.txt"), "device = sample\r\n");
        files.insert(QStringLiteral("device.txt"), "device = sample\r\n");
    }
    QCOMPARE(filesIn(folder.path(), QStringLiteral("b.brenmora")), files);
    // What a check of the bundle reads of a section is what the unpack wrote for it.
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        // device.txt is in the map but is no section of the bundle, so it has to be left out of
        // this comparison.
        if (unpacker.hasSection(file.key()))
            QCOMPARE(unpacker.sectionText(file.key()), file.value());
    }
}

// The names are judged by Windows rules whatever system the test runs on: drive letters, streams,
// reserved device names and case-blind matches are refused everywhere, so a bundle is treated
// alike on all platforms.
void TestBundle::hostileSectionNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("parent folder") << "../evil.txt" << false;
    QTest::newRow("backslash parent") << "..\\evil.txt" << false;
    QTest::newRow("sub folder") << "sub/file.txt" << false;
    QTest::newRow("absolute") << "/tmp/evil.txt" << false;
    QTest::newRow("drive") << "C:evil.txt" << false;
    QTest::newRow("stream") << "master.vq:hidden" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("flasher") << "vrel.exe" << false;
    QTest::newRow("flasher other case") << "VREL.EXE" << false;
    // Windows drops dots and blanks at the end of a file name, so "vrel.exe." and "vrel.exe ."
    // would both open vrel.exe itself.
    QTest::newRow("flasher trailing dot") << "vrel.exe." << false;
    QTest::newRow("flasher trailing blank") << "vrel.exe ." << false;
    QTest::newRow("configuration") << "config.txt" << false;
    QTest::newRow("bundle") << "v9.999.brenmora" << false;
    QTest::newRow("bundle other case") << "v9.BRENMORA" << false;
    // This is the short 8.3 form Windows may give to "v9.999.brenmora": the dots in the stem go,
    // ~1 is added, and the extension is cut to three letters. Writing to it would overwrite the
    // bundle.
    QTest::newRow("short-name alias") << "V9999~1.BRE" << false;
    QTest::newRow("device CON") << "CON" << false;
    // A reserved device name stays reserved with an extension, so the part before the dot is what
    // counts. "CONSOLE.txt" below is accepted because only its start is the same.
    QTest::newRow("device nul with extension") << "nul.txt" << false;
    QTest::newRow("device COM1") << "com1.vq" << false;
    QTest::newRow("device LPT9") << "LPT9" << false;
    QTest::newRow("control character") << "a\x01z.txt" << false;
    QTest::newRow("wildcard") << "a*.txt" << false;
    QTest::newRow("firmware with folder") << "../fw.hex" << false;
    QTest::newRow("structure file") << "model3.vq" << true;
    QTest::newRow("firmware") << "brenmora_fw.hex" << true;
    QTest::newRow("device-like prefix") << "CONSOLE.txt" << true;
    QTest::newRow("dots inside") << "notes.v2.txt" << true;
    // Only the full name is guarded. One that continues after "vrel.exe" with more than dots and
    // blanks is another file.
    QTest::newRow("flasher log name") << "vrel.exe.log" << true;
}

// Asks the policy directly first, then runs a whole unpack with the name in it. A refused name
// costs only its own section: the unpack still succeeds and the sections after it are written.
void TestBundle::hostileSectionNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(SectionNamePolicy::isAcceptable(name), accepted);

    ScopedDataFolder folder;
    // These files exist beforehand with known bytes, so that a section reaching one of them by
    // another spelling, such as "VREL.EXE" on a file system that ignores case, would change
    // "original" and be noticed.
    const QStringList guarded{QStringLiteral("vrel.exe"), QStringLiteral("config.txt"),
                              QStringLiteral("v9.999.brenmora")};
    for (const QString &file : guarded)
        QVERIFY(writeFile(file, "original"));
    QVERIFY(writeFile(QStringLiteral("b.brenmora"),
                      validHeader + section(name.toLatin1(), "payload\n") + section("master.vq", "kept\n")
                          + deviceSection));

    BrenmoraBundle bundle(QStringLiteral("b.brenmora"));
    StdoutCapture capture;
    QVERIFY(bundle.unpack());
    const QByteArray output = capture.text();

    for (const QString &file : guarded)
        QCOMPARE(readFile(file), QByteArray("original"));
    QCOMPARE(readFile(QStringLiteral("master.vq")), QByteArray("kept\r\n"));
    // The message must appear exactly when the name is refused; an accepted section that is
    // reported as skipped fails here too.
    QCOMPARE(output.contains("Skipped bundle section \"" + name.toLatin1() + "\""), !accepted);
    if (accepted) {
        QCOMPARE(readFile(name), QByteArray("payload\r\n"));
        return;
    }
    // Nothing of the refused section reached the disk, here or above.
    const QStringList rootEntries = QDir(folder.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The data folder is the one entry of its root. A section "../evil.txt" that got through would
    // lie beside it and lengthen this list.
    QCOMPARE(rootEntries, QStringList{QStringLiteral("data")});
    // The bundle itself has to be left out, since it contains the word "payload" that the loop
    // looks for.
    const FileContents files = filesIn(folder.path(), QStringLiteral("b.brenmora"));
    for (const QByteArray &bytes : files)
        QVERIFY(!bytes.contains("payload"));
    // For "../fw.hex" the refusal must come before the name is remembered as the firmware image.
    QCOMPARE(bundle.hexFileName(), QString());
}

// A folder under a bundle's name and a name with nothing behind it both fail. The final listing
// also shows that trying to open the missing bundle did not create it.
void TestBundle::unreadableBundleWritesNothing()
{
    ScopedDataFolder folder;
    QVERIFY(QDir().mkdir(QStringLiteral("v1.5.brenmora")));
    BrenmoraBundle bundle(QStringLiteral("v1.5.brenmora"));
    QVERIFY(!bundle.unpack());
    BrenmoraBundle missing(QStringLiteral("missing.brenmora"));
    QVERIFY(!missing.unpack());
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"v1.5.brenmora"});
}

// "whole" says whether each section that was opened was also closed and no line went over its
// limit. Where it is false the names are not looked at, so those rows leave the list empty.
void TestBundle::readSections_data()
{
    QTest::addColumn<QByteArray>("bundle"); // null: no such file
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QStringList>("sections"); // names of the sections read

    const QByteArray sample = sampleBundle();
    const int firmwareStart = sample.indexOf("////// brenmora_fw_1.010.hex //////");
    const int firmwareEnd = sample.indexOf("END FILE", firmwareStart);
    // The names are in the order of the sample, with the firmware image last. The row cut before
    // the image depends on that order: the first eight names are what remains.
    const QStringList sampleSections{"master.vq", "model1.vq", "model2.vq", "model3.vq", "model4.vq",
                                     "setting_tooltips.txt", "device_overwrite_profiles.txt",
                                     "device_keep_profiles.txt", "brenmora_fw_1.010.hex"};
    const QByteArray longest(BrenmoraBundle::LONGEST_SECTION_LINE, 'x');
    QTest::newRow("the sample bundle") << sample << true << sampleSections;
    QTest::newRow("no sections") << validHeader << true << QStringList{};
    QTest::newRow("empty file") << QByteArray("") << true << QStringList{};
    // The search starts 10 bytes before the image's opening line and stops at that line, so the
    // cut falls exactly between two sections. Such a bundle still counts as whole, as nothing in
    // it is left open; just the image is missing.
    QTest::newRow("cut between two sections") << sample.left(sample.indexOf("//////", firmwareStart - 10)) << true
                                              << QStringList(sampleSections.mid(0, 8));
    QTest::newRow("opening line inside a whole section")
        << validHeader + section("a.txt", "////// b.txt //////\n") << true << QStringList{"a.txt"};
    QTest::newRow("cut inside the firmware image")
        << sample.left(firmwareStart + (firmwareEnd - firmwareStart) / 2) << false << QStringList{};
    // Five characters of the last "END FILE" remain, leaving "END F". That is no marker, so the
    // last section stays open.
    QTest::newRow("cut inside the end marker") << sample.left(sample.lastIndexOf("END FILE") + 5) << false
                                               << QStringList{};
    // The opening line has 6 + 1 + 21 + 1 + 6 = 35 characters. With 36 bytes from its start the
    // line end is taken in, and the section is open without any text.
    QTest::newRow("cut after an opening line") << sample.left(firmwareStart + 36) << false << QStringList{};
    // A marker closes only a section that is already open; one that came earlier is not saved up
    // for the next.
    QTest::newRow("marker only before the opening line")
        << validHeader + "\\\\\\ END FILE \\\\\\\n////// a.txt //////\nx\n" << false << QStringList{};
    QTest::newRow("no such file") << QByteArray() << false << QStringList{};
    QTest::newRow("the longest section line") << validHeader + section("a.txt", longest + "\r\n") << true
                                              << QStringList{"a.txt"};
    // One character too many makes the whole bundle unusable, even though the device section
    // behind that line is complete.
    QTest::newRow("a section line longer than any real one")
        << validHeader + section("a.txt", longest + "x\n") + deviceSection << false << QStringList{};
    // What follows a line given up is not known, so it cannot count as whole.
    QTest::newRow("a line longer than any real one between sections")
        << validHeader + section("a.txt", "x\n") + longest + "x\n" + deviceSection << false << QStringList{};
    QTest::newRow("a line longer than any real one after the last section")
        << validHeader + section("a.txt", "x\n") + longest + "x" << false << QStringList{};
}

void TestBundle::readSections()
{
    QFETCH(QByteArray, bundle);
    QFETCH(bool, whole);
    QFETCH(QStringList, sections);
    ScopedDataFolder folder;
    if (!bundle.isNull())
        QVERIFY(writeFile(QStringLiteral("b.brenmora"), bundle));
    BrenmoraBundle read(QStringLiteral("b.brenmora"));
    QCOMPARE(read.readSections(), whole);
    if (!whole)
        return;
    for (const QString &name : sections)
        QVERIFY2(read.hasSection(name), qPrintable(name));
    // The image is checked in both directions, because the cut between two sections must not
    // report it although the rest is whole.
    QCOMPARE(read.hasSection(QStringLiteral("brenmora_fw_1.010.hex")),
             sections.contains(QStringLiteral("brenmora_fw_1.010.hex")));
    // Read once: what the unpack writes is what was read, though the file changed since.
    if (!sections.isEmpty()) {
        // The file is replaced by one without sections. If the second readSections() went back to
        // the disk, the text would be gone; equal text shows that the object keeps what it read
        // first.
        const QByteArray text = read.sectionText(sections.first());
        QVERIFY(writeFile(QStringLiteral("b.brenmora"), validHeader));
        QVERIFY(read.readSections());
        QCOMPARE(read.sectionText(sections.first()), text);
    }
}

// All or nothing: a file that cannot be written (last, in the bundle and by
// name) leaves the earlier bundle's files as they were.
void TestBundle::unwritableSectionFailsTheUnpack()
{
    ScopedDataFolder folder;
    // A folder in the place of the file makes the write fail on every platform, without depending
    // on permissions, which a privileged user might bypass.
    QVERIFY(QDir().mkdir(QStringLiteral("unwritable.txt")));
    QVERIFY(writeFile(QStringLiteral("master.vq"), "earlier\r\n"));
    QVERIFY(writeFile(QStringLiteral("device.txt"), "earlier device\r\n"));
    QVERIFY(writeFile(QStringLiteral("b.brenmora"),
                      validHeader + section("master.vq", "kept\n") + deviceSection + section("unwritable.txt", "x\n")));
    // Taken after the setup, so it holds the earlier texts and the blocking folder. Comparing with
    // it at the end also catches temporary files left over from the failed attempt.
    const FileContents before = filesIn(folder.path(), QStringLiteral("b.brenmora"));

    BrenmoraBundle bundle(QStringLiteral("b.brenmora"));
    StdoutCapture capture;
    QVERIFY(!bundle.unpack());
    QVERIFY(capture.text().contains("Could not write bundle section \"unwritable.txt\""));
    QCOMPARE(filesIn(folder.path(), QStringLiteral("b.brenmora")), before);
}

// Covers refusals that are decided by size or absence of the device description. Each bundle also
// brings a new master.vq, so that a partial unpack would be seen in a file that has nothing wrong
// with it.
void TestBundle::refusedBundleWritesNothing_data()
{
    QTest::addColumn<QByteArray>("bundle");
    QTest::addColumn<QByteArray>("earlierDescription"); // an earlier bundle's overwriting variant; null: none
    QTest::addColumn<bool>("refused");

    const QByteArray master = section("master.vq", "new structure\n");
    const qint64 bound = GlobalConstants::LARGEST_DEVICE_DESCRIPTION;
    // Makes a device section from a wished size in bytes, so that the rows can sit exactly on the
    // bound and one byte past it.
    const auto description = [](qint64 bytes) {
        return section("device_overwrite_profiles.txt", deviceDescriptionLines(bytes));
    };
    const QByteArray earlier = "earlier description\r\n";
    QTest::newRow("a 10 MiB device description") << validHeader + master + description(10 * 1024 * 1024) << earlier
                                                 << true;
    QTest::newRow("a device description one byte past its bound")
        << validHeader + master + description(bound + 1) << earlier << true;
    QTest::newRow("a device description at its bound") << validHeader + master + description(bound) << earlier
                                                       << false;
    QTest::newRow("no device description, none earlier") << validHeader + master << QByteArray() << true;
    // The bundle would have to fall back on the description already in the folder, and that one is
    // too large by one byte. The refusal therefore looks at the file on disk as well.
    QTest::newRow("no device description, the earlier one past its bound")
        << validHeader + master << QByteArray(int(bound + 1), 'd') << true;
    QTest::newRow("no device description, the earlier one kept") << validHeader + master << earlier << false;
    // Its last section of the name is the one an unpack would write.
    QTest::newRow("the second of two device descriptions past its bound")
        << validHeader + master + deviceSection + description(2 * bound) << earlier << true;
}

// check() comes first and must leave the folder alone whatever it answers; unpack() on the same
// object must then agree with it. A caller can thus ask before it commits to a bundle.
void TestBundle::refusedBundleWritesNothing()
{
    QFETCH(QByteArray, bundle);
    QFETCH(QByteArray, earlierDescription);
    QFETCH(bool, refused);
    ScopedDataFolder folder;
    QVERIFY(writeFile(QStringLiteral("master.vq"), "earlier structure\r\n"));
    QVERIFY(writeFile(QStringLiteral("device.txt"), "earlier device\r\n"));
    if (!earlierDescription.isNull())
        QVERIFY(writeFile(GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME, earlierDescription));
    QVERIFY(writeFile(QStringLiteral("b.brenmora"), bundle));
    const FileContents before = filesIn(folder.path(), QStringLiteral("b.brenmora"));

    BrenmoraBundle unpacker(QStringLiteral("b.brenmora"));
    QCOMPARE(unpacker.check() == BrenmoraBundle::Fitness::refused, refused);
    QCOMPARE(filesIn(folder.path(), QStringLiteral("b.brenmora")), before);
    StdoutCapture capture;
    const bool unpacked = unpacker.unpack();
    const QByteArray said = capture.text();
    QCOMPARE(unpacked, !refused);
    if (refused) {
        QVERIFY2(said.startsWith("Refused bundle \"b.brenmora\""), said.constData());
        QCOMPARE(filesIn(folder.path(), QStringLiteral("b.brenmora")), before);
    } else {
        // On success the new structure is in place and device.txt equals the overwriting variant,
        // whether that came with the bundle or was kept from before.
        QCOMPARE(readFile(QStringLiteral("master.vq")), QByteArray("new structure\r\n"));
        QCOMPARE(readFile(QStringLiteral("device.txt")), readFile(GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME));
    }
}

// A file that cannot be opened is told apart from one of the wrong kind: the loader treats the
// first as outdated and asks, but passes over the second.
void TestBundle::notAPlainFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<BrenmoraBundle::Fitness>("fitness");
    for (const QString &kind : notPlainKinds()) {
        QTest::newRow(qPrintable(kind)) << kind
                                        << (kind == QLatin1String("unopenable") ? BrenmoraBundle::Fitness::unopenable
                                                                                   : BrenmoraBundle::Fitness::refused);
    }
}

// Never waits for a writer nor reads without end: it has no header, its
// version comes from its name, and nothing of it is unpacked.
void TestBundle::notAPlainFile()
{
    QFETCH(QString, kind);
    QFETCH(BrenmoraBundle::Fitness, fitness);
    // What can be made depends on the system and the user's rights, so a missing kind is skipped
    // and does not fail.
    if (!canMakeNotPlain(kind))
        QSKIP("this system has no file of that kind");
    ScopedDataFolder folder;
    // With a usable description in the folder, a lacking one cannot be the reason for the refusal.
    // What remains is the kind of the file.
    QVERIFY(writeFile(QStringLiteral("device_overwrite_profiles.txt"), "earlier description\r\n"));
    QVERIFY(makeNotPlain(QStringLiteral("v1.050.brenmora"), kind));
    // QDir::System is needed to list entries such as pipes and broken links, which the other
    // filters leave out.
    const QStringList before = QDir().entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    QCOMPARE(BrenmoraBundle::bundleVersion(QStringLiteral("v1.050.brenmora")), QStringLiteral("1.050"));
    BrenmoraBundle bundle(QStringLiteral("v1.050.brenmora"));
    bundle.readHeader();
    QCOMPARE(bundle.value(GlobalConstants::VERSION_KEY), QString());
    QVERIFY(!bundle.readSections());
    QCOMPARE(bundle.check(), fitness);
    QVERIFY(!bundle.unpack());
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
}

// The bytes show that the variant is copied as it is: "keep\n" keeps its bare LF and the first
// text ends without a line end, unlike sections, whose lines get CR LF.
void TestBundle::installDeviceFile_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("overwriteVariant");
    QTest::addColumn<bool>("keepVariant");
    QTest::addColumn<bool>("deviceFileBlocked");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("deviceFile");

    QTest::newRow("overwrite variant") << true << true << true << false << true << QByteArray("over\r\n\xE9");
    QTest::newRow("keep variant") << false << true << true << false << true << QByteArray("keep\n");
    // The keeping variant is asked for and absent. The other variant exists but is not taken
    // instead, and the old device.txt survives.
    QTest::newRow("missing variant keeps old file") << false << true << false << false << false
                                                    << QByteArray("old");
    // A folder called device.txt cannot be replaced by a file, so the result is false. Reading it
    // gives no bytes, hence the empty expectation.
    QTest::newRow("failed copy is a failure") << true << true << true << true << false << QByteArray();
}

// installDeviceFile() is static and works from files already in the folder; its argument picks
// which of the two variants becomes device.txt.
void TestBundle::installDeviceFile()
{
    QFETCH(bool, overwrite);
    QFETCH(bool, overwriteVariant);
    QFETCH(bool, keepVariant);
    QFETCH(bool, deviceFileBlocked);
    ScopedDataFolder folder;
    if (overwriteVariant)
        QVERIFY(writeFile(GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME, "over\r\n\xE9"));
    if (keepVariant)
        QVERIFY(writeFile(GlobalConstants::DEVICE_KEEP_PROFILES_FILE_NAME, "keep\n"));
    if (deviceFileBlocked)
        QVERIFY(QDir().mkdir(GlobalConstants::DEVICE_FILE_NAME));
    else
        QVERIFY(writeFile(GlobalConstants::DEVICE_FILE_NAME, "old"));

    QTEST(BrenmoraBundle::installDeviceFile(overwrite), "result");
    QTEST(readFile(GlobalConstants::DEVICE_FILE_NAME), "deviceFile");
}

// Far larger than any device description: refused unread, the old file kept.
void TestBundle::aHugeDeviceVariantIsNotRead()
{
    ScopedDataFolder folder;
    QVERIFY(writeFile(GlobalConstants::DEVICE_FILE_NAME, "old"));
    QFile huge(GlobalConstants::DEVICE_KEEP_PROFILES_FILE_NAME);
    // resize() sets the length to 1 GiB without writing the bytes, which keeps the test quick. The
    // file is closed before the call so that its full size is visible.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
    huge.close();

    QVERIFY(!BrenmoraBundle::installDeviceFile(false));
    QCOMPARE(readFile(GlobalConstants::DEVICE_FILE_NAME), QByteArray("old"));
}

// The new name is made from the header: VERSION = 1.006 gives "v1.006.hex". Without a version or
// without an image nothing is renamed.
void TestBundle::renameHexToVersion_data()
{
    QTest::addColumn<QByteArray>("bundle");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("hexFile");

    const QByteArray firmware = section("fw.hex", ":00000001FF\n") + deviceSection;
    QTest::newRow("renamed") << validHeader + firmware << false << true << "v1.006.hex";
    // An existing target is not overwritten. The call fails and hexFileName() goes on naming
    // fw.hex, which is still there.
    QTest::newRow("target exists") << validHeader + firmware << true << false << "fw.hex";
    QTest::newRow("no version") << "...\n...\n" + firmware << false << false << "fw.hex";
    QTest::newRow("no firmware") << validHeader + deviceSection << false << false << "";
}

// The order matters: unpack() writes the image and learns its name and version, and only then can
// renameHexToVersion() move it.
void TestBundle::renameHexToVersion()
{
    QFETCH(QByteArray, bundle);
    QFETCH(bool, targetExists);
    QFETCH(QString, hexFile);
    ScopedDataFolder folder;
    QVERIFY(writeFile(QStringLiteral("b.brenmora"), bundle));
    if (targetExists)
        QVERIFY(writeFile(QStringLiteral("v1.006.hex"), "older"));

    BrenmoraBundle unpacker(QStringLiteral("b.brenmora"));
    QVERIFY(unpacker.unpack());
    QTEST(unpacker.renameHexToVersion(), "result");
    QCOMPARE(unpacker.hexFileName(), hexFile);
    // Whichever name is reported has to hold the image just unpacked, not the "older" bytes placed
    // under the target name.
    if (!hexFile.isEmpty())
        QCOMPARE(readFile(hexFile), QByteArray(":00000001FF\r\n"));
}

// Uses the bundle made by the build in place of one made in memory, and compares each listed file
// with the source it was packed from.
void TestBundle::sampleBundleUnpacksEveryFile()
{
    const QString sample = TestSupport::buildDataDir() + QStringLiteral("/v1.010.brenmora");
    QVERIFY2(QFile::exists(sample), "build the sample_bundle target first");
    QCOMPARE(BrenmoraBundle::bundleVersion(sample), QStringLiteral("1.010"));

    ScopedDataFolder folder;
    BrenmoraBundle bundle(sample);
    QVERIFY(bundle.unpack());
    // readHeader() was not called here: unpack() also reads the header, so values can be asked for
    // afterwards.
    QCOMPARE(bundle.value(QStringLiteral("MIN_SOFTWARE_VERSION_REQUIRED")), QStringLiteral("1.100"));
    QCOMPARE(bundle.hexFileName(), QStringLiteral("brenmora_fw_1.010.hex"));

    const QString source = TestSupport::sourceDataDir();
    const QStringList sources{
        source + "/vq/" + GlobalConstants::MASTER_VQ_FILE_NAME,
        source + "/vq/" + GlobalConstants::MODEL_VQ_FILE_NAME_1,
        source + "/vq/" + GlobalConstants::MODEL_VQ_FILE_NAME_2,
        source + "/vq/" + GlobalConstants::MODEL_VQ_FILE_NAME_3,
        source + "/vq/" + GlobalConstants::MODEL_VQ_FILE_NAME_4,
        source + "/" + GlobalConstants::TOOLTIPS_FILE_NAME,
        source + "/device/" + GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME,
        source + "/device/" + GlobalConstants::DEVICE_KEEP_PROFILES_FILE_NAME,
        source + "/firmware/brenmora_fw_1.010.hex",
    };
    for (const QString &path : sources) {
        const QString name = QFileInfo(path).fileName();
        QVERIFY2(QFile::exists(name), qPrintable(name));
        // A source may use LF or lack a line end after its last line, whereas an unpacked section
        // has CR LF after every line. The expectation is brought to that form before comparing.
        QByteArray expected = TextFile::toCrLf(readFile(path));
        if (!expected.endsWith("\r\n"))
            expected += "\r\n";
        QCOMPARE(readFile(name), expected);
    }
    QCOMPARE(readFile(GlobalConstants::DEVICE_FILE_NAME),
             readFile(GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME));
}

// No window system is needed. The moc file is included below because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBundle)
#include "tst_bundle.moc"
