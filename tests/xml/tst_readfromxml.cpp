/*
 * Feeds XML documents to ReadFromXML and checks the key and value maps it returns, or that it
 * refuses the input. Most documents are built in memory by profilesWith() and profile(), saved
 * under a new name by fileWith() and read by a fresh reader; titlesRead() shortens this to a list
 * of titles. A successful read gives profile elements in their final order, plus device settings
 * if the file has enough of them. A refused read leaves an error text, no profiles and no device
 * settings. Large inputs come from LongTitleProfiles instead and are measured with PeakMemory.
 */
#include "LongTitleProfiles.h"
#include "ParsedFSElement.h"
#include "PeakMemory.h"
#include "ReadFromXML.h"
#include "TextFile.h"
#include "XmlTestData.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

using ImportProfiles::ParsedFSElement;
using XMLGeneratorParser::ReadFromXML;

namespace {

// One profile and five device settings, in the layout the writer uses.
const QByteArray canonical =
    "<BrenmoraProfiles>\r\n"
    "\t<GlobalSettings>\r\n"
    "\t\t<brightness>75</brightness>\r\n"
    "\t\t<flip_display>true</flip_display>\r\n"
    "\t\t<key_beep>false</key_beep>\r\n"
    "\t\t<screen__timeout_>5</screen__timeout_>\r\n"
    "\t\t<idle__>60.5</idle__>\r\n"
    "\t</GlobalSettings>\r\n"
    "\t<profile id=\"0\" active=\"true\" default=\"false\" modifiable=\"true\">\r\n"
    "\t\t<name>Lead</name>\r\n"
    "\t\t<!-- Chemistry Specific Properties: -->\r\n"
    "\t\t<title>S\xc3\xa4ure &amp; Co</title>\r\n"
    "\t\t<description>&lt;x&gt;</description>\r\n"
    "\t\t<bulk_current>2.5</bulk_current>\r\n"
    "\t</profile>\r\n"
    "</BrenmoraProfiles>\r\n";

// Wraps the given XML in the root element without escaping or checking it, so callers can also
// pass broken content or a GlobalSettings block.
QByteArray profilesWith(const QByteArray &profiles)
{
    return "<BrenmoraProfiles>\n" + profiles + "</BrenmoraProfiles>\n";
}

// Both arguments go into the markup as they are. A title such as "&co;" stays an entity reference,
// and a caller has to escape text that should be read literally.
QByteArray profile(const QByteArray &attributes, const QByteArray &title)
{
    return "<profile " + attributes + "><name>Lithium</name><title>" + title + "</title></profile>\n";
}

} // namespace

// QtTest calls the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name without that ending, which then runs once per row.
class TestReadFromXML : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void goldenExportReadsBack();
    void sameContentInAnyLayout_data();
    void sameContentInAnyLayout();
    void refusedAsAWhole_data();
    void refusedAsAWhole();
    void refusalsSayWhy();
    void missingFileIsRefused();
    void largeFilesAreRefusedUnread_data();
    void largeFilesAreRefusedUnread();
    void ordersByIdAndKeepsTheRest_data();
    void ordersByIdAndKeepsTheRest();
    void chemistryGivesTheType_data();
    void chemistryGivesTheType();
    void profileIdIsAlwaysUnnumbered();
    void childElementsOverrideAttributes();
    void missingAttributesAreEmpty();
    void elementsAtAnyDepthGiveKeys();
    void commentRightAfterTheTagIsTheValue();
    void rootFoundInsideAnotherElement();
    void deviceSettingsNeedFiveEntries_data();
    void deviceSettingsNeedFiveEntries();
    void deviceSettingsKeepTheirElementNames();
    void laterDeviceSettingsReplaceEarlier();
    void aFailedReadForgetsTheLastOne();

private:
    // Saves the bytes in the temporary folder and returns the path; the file stays there until the
    // folder is removed with the test object.
    QString fileWith(const QByteArray &bytes);
    QStringList titlesRead(const QByteArray &bytes);

    QTemporaryDir temp;
    // Numbers the input files across all test functions, so a later test doesn't overwrite or
    // reread an earlier one's file.
    int fileCount = 0;
};

void TestReadFromXML::initTestCase()
{
    QVERIFY(temp.isValid());
}

QString TestReadFromXML::fileWith(const QByteArray &bytes)
{
    const QString path = temp.filePath(QStringLiteral("in%1.xml").arg(++fileCount));
    // QVERIFY returns without a value on failure and can't be used in a function that returns a
    // string, so a failed write ends the whole run.
    if (!TextFile::writeBytes(path, bytes))
        qFatal("cannot write test input");
    return path;
}

QStringList TestReadFromXML::titlesRead(const QByteArray &bytes)
{
    ReadFromXML reader;
    // The error text is returned as the only entry, so a comparison with the expected titles fails
    // and shows the reason.
    if (!reader.read(fileWith(bytes)))
        return {QStringLiteral("failed: ") + reader.errorString()};
    QStringList titles;
    // The titles are copied out here because the elements come from the local reader, which is
    // gone after the return.
    for (const ParsedFSElement *element : reader.getProfileElements())
        titles << element->value(QStringLiteral("title"));
    return titles;
}

void TestReadFromXML::goldenExportReadsBack()
{
    ReadFromXML reader;
    QVERIFY(reader.read(XmlTestData::dataDir() + QStringLiteral("/profiles_and_settings.xml")));
    const QList<ParsedFSElement *> profiles = reader.getProfileElements();
    QCOMPARE(profiles.size(), 2);

    const QMap<QString, QString> lithium = profiles.at(0)->getValues();
    QCOMPARE(profiles.at(0)->getID(), 0);
    QCOMPARE(lithium.value("name"), QStringLiteral("Lithium"));
    QCOMPARE(lithium.value("type"), QStringLiteral("8"));
    QCOMPARE(lithium.value("active"), QStringLiteral("true"));
    QCOMPARE(lithium.value("defaultprofile"), QStringLiteral("true"));
    QCOMPARE(lithium.value("modifiable"), QStringLiteral("true"));
    // The reader sets 255 for every profile, whatever the id; the position shows in getID()
    // instead.
    QCOMPARE(lithium.value("profile_id"), QStringLiteral("255"));
    QCOMPARE(lithium.value("title"), QStringLiteral("Tom & Jerry's <best>"));
    // The value itself still holds "&amp;" next to decoded quotes. Escapes must be resolved
    // exactly once; a second pass would turn it into a plain ampersand.
    QCOMPARE(lithium.value("description"), QStringLiteral("say \"hi\" &amp; bye"));
    QCOMPARE(lithium.value("bulk_current"), QStringLiteral("0.5"));
    QCOMPARE(lithium.value("a_b__"), QStringLiteral("36"));
    QCOMPARE(lithium.value("calculated"), QStringLiteral("18"));

    const QMap<QString, QString> lead = profiles.at(1)->getValues();
    QCOMPARE(profiles.at(1)->getID(), 1);
    QCOMPARE(lead.value("type"), QStringLiteral("10"));
    QCOMPARE(lead.value("active"), QStringLiteral("false"));
    QCOMPARE(lead.value("modifiable"), QStringLiteral("false"));
    // Letters of two and three UTF-8 bytes here, and an emoji of four bytes in the description,
    // which takes two QChars.
    QCOMPARE(lead.value("title"), QStringLiteral("Blei-Säure ≥ 5 €"));
    QCOMPARE(lead.value("description"), QStringLiteral("日本語 🔋"));

    QVERIFY(reader.getGlobalSettings());
    const QMap<QString, QString> device = reader.getGlobalSettings()->getValues();
    QCOMPARE(device.size(), 5);
    QCOMPARE(device.value("brightness"), QStringLiteral("75"));
    QCOMPARE(device.value("screen__timeout_"), QStringLiteral("5"));
    QCOMPARE(device.value("idle__"), QStringLiteral("60.5"));
}

// Each row holds the same profile and device settings in another notation, since the test compares
// them all with one expected result. A new row must keep these values.
void TestReadFromXML::sameContentInAnyLayout_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("as written") << canonical;
    // Differs in the XML declaration, comments, a processing instruction, indentation, quotes and
    // the order of attributes. The title also comes before the name, so the type must not depend
    // on the name being first.
    QTest::newRow("reformatted")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!-- saved by hand -->\n"
                      "<?editor keep?>\n"
                      "<BrenmoraProfiles>\n"
                      "  <GlobalSettings>\n"
                      "    <brightness>75</brightness>\n"
                      "    <flip_display>true</flip_display>\n"
                      "    <!-- a note -->\n"
                      "    <key_beep>false</key_beep>\n"
                      "    <screen__timeout_>5</screen__timeout_>\n"
                      "    <idle__>60.5</idle__>\n"
                      "  </GlobalSettings>\n"
                      "  <profile modifiable='true' default='false' active='true' id='0'>\n"
                      "    <title>S\xc3\xa4ure &amp; Co</title>\n"
                      "    <name>Lead</name>\n"
                      "    <description>&lt;x&gt;</description>\n"
                      "    <bulk_current>2.5</bulk_current>\n"
                      "  </profile>\n"
                      "</BrenmoraProfiles>\n");
    QTest::newRow("without white space")
        << QByteArray("<BrenmoraProfiles><GlobalSettings><brightness>75</brightness>"
                      "<flip_display>true</flip_display><key_beep>false</key_beep>"
                      "<screen__timeout_>5</screen__timeout_><idle__>60.5</idle__></GlobalSettings>"
                      "<profile id=\"0\" active=\"true\" default=\"false\" modifiable=\"true\"><name>Lead</name>"
                      "<title>S\xc3\xa4ure &amp; Co</title><description>&lt;x&gt;</description>"
                      "<bulk_current>2.5</bulk_current></profile></BrenmoraProfiles>");
    // Values are put together from pieces: 7&#x35; gives 75, fal&#x73;e gives false, and 60, a
    // CDATA point and 5 give 60.5. The DOCTYPE declares no entities and is therefore accepted.
    QTest::newRow("CDATA and character references")
        << QByteArray("<!DOCTYPE BrenmoraProfiles>\n"
                      "<BrenmoraProfiles>\n"
                      "<GlobalSettings><brightness>7&#x35;</brightness>"
                      "<flip_display><![CDATA[true]]></flip_display><key_beep>fal&#x73;e</key_beep>"
                      "<screen__timeout_>&#53;</screen__timeout_><idle__>60<![CDATA[.]]>5</idle__></GlobalSettings>\n"
                      "<profile id=\"0\" active=\"true\" default=\"false\" modifiable=\"true\">"
                      "<name><![CDATA[Lead]]></name>"
                      "<title>S&#xE4;ure &#38; Co</title><description><![CDATA[<x>]]></description>"
                      "<bulk_current>2.5</bulk_current></profile>\n"
                      "</BrenmoraProfiles>\n");
    // The two bytes of the letter ä in the UTF-8 text become the single byte E4, which is not
    // valid UTF-8 before a "u". The row passes only if the declared encoding is followed.
    QTextCodec *latin1 = QTextCodec::codecForName("ISO-8859-1");
    QTest::newRow("ISO-8859-1")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n")
               + latin1->fromUnicode(QString::fromUtf8(canonical));
    // This row has no XML declaration, so the mark is what tells the parser the encoding.
    QTextCodec *utf16 = QTextCodec::codecForName("UTF-16LE");
    // The codec writes the byte-order mark itself.
    QTest::newRow("UTF-16 with byte-order mark") << utf16->fromUnicode(QString::fromUtf8(canonical));
}

void TestReadFromXML::sameContentInAnyLayout()
{
    QFETCH(QByteArray, document);
    ReadFromXML reader;
    QVERIFY2(reader.read(fileWith(document)), qPrintable(reader.errorString()));
    QCOMPARE(reader.getProfileElements().size(), 1);
    // The whole map is compared, so an extra key fails too: id must not show up as a value,
    // default arrives as defaultprofile, and type 10 is derived from Lead.
    const QMap<QString, QString> expected = {
        {"active", "true"},        {"defaultprofile", "false"}, {"modifiable", "true"},
        {"name", "Lead"},          {"type", "10"},              {"title", "Säure & Co"},
        {"description", "<x>"},    {"bulk_current", "2.5"},     {"profile_id", "255"},
    };
    QCOMPARE(reader.getProfileElements().at(0)->getValues(), expected);
    QVERIFY(reader.getGlobalSettings());
    const QMap<QString, QString> device = {
        {"brightness", "75"}, {"flip_display", "true"}, {"key_beep", "false"},
        {"screen__timeout_", "5"}, {"idle__", "60.5"},
    };
    QCOMPARE(reader.getGlobalSettings()->getValues(), device);
}

// Rows that must be refused completely, even when a valid profile comes before the damage. The
// first three cut profiles.xml at texts or positions in it, so they depend on that file's content.
void TestReadFromXML::refusedAsAWhole_data()
{
    QTest::addColumn<QByteArray>("document");
    const QByteArray golden = XmlTestData::readBytes(XmlTestData::dataDir() + QStringLiteral("/profiles.xml"));
    QTest::newRow("cut inside the second profile") << golden.left(golden.indexOf("<title>Blei"));
    QTest::newRow("cut after the first profile") << golden.left(golden.indexOf("\t<profile id=\"1\""));
    // Six bytes reach past a closing line break into the end tag, so only the last tag is damaged.
    QTest::newRow("cut in the root's end tag") << golden.left(golden.size() - 6);
    QTest::newRow("plain text") << QByteArray("profiles: Fast, Slow\n");
    // The length is needed because the first byte is zero. Without it the array would end there
    // and be the same as the empty row.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe\x80", 6);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another root") << QByteArray("<Profiles><profile id=\"0\"><name>Lead</name></profile></Profiles>");
    QTest::newRow("root in other letter case") << QByteArray("<brenmoraprofiles></brenmoraprofiles>");
    QTest::newRow("tags that do not match")
        << profilesWith("<profile id=\"0\"><name>Lead</title></profile>\n");
    // The part before the extra element is a valid document that the reader would accept alone, so
    // it must parse to the very end before it reports success.
    QTest::newRow("content after the root") << (canonical + "<profile id=\"1\"/>");
    QTest::newRow("undeclared entity") << profilesWith(profile("id=\"0\"", "&nothing;"));
    QTest::newRow("unescaped ampersand") << profilesWith(profile("id=\"0\"", "Tom & Jerry"));
    QByteArray laughs = "<!DOCTYPE BrenmoraProfiles [\n<!ENTITY l0 \"ha\">\n";
    // Each level names the one below it ten times, so l1 stands for 10 copies of "ha", l2 for 100
    // and l30 for 10 to the power of 30. The file itself stays a few kilobytes.
    for (int level = 1; level <= 30; ++level) {
        laughs += QStringLiteral("<!ENTITY l%1 \"").arg(level).toLatin1();
        for (int copy = 0; copy < 10; ++copy)
            laughs += QStringLiteral("&l%1;").arg(level - 1).toLatin1();
        laughs += "\">\n";
    }
    laughs += "]>\n" + profilesWith(profile("id=\"0\"", "&l30;"));
    QTest::newRow("entities expanding without bound") << laughs;
    // Under a megabyte, but gigabytes once expanded.
    QTest::newRow("one entity used very often")
        << "<!DOCTYPE BrenmoraProfiles [\n<!ENTITY e \"" + QByteArray(4000, 'x') + "\">\n]>\n"
               + profilesWith(profile("id=\"0\"", QByteArray("&e;").repeated(300000)));
    // Expanded, this would be just "& Co". It is refused all the same, because the declaration
    // counts and not the size of the result.
    QTest::newRow("one small declared entity")
        << "<!DOCTYPE BrenmoraProfiles [ <!ENTITY co \"&#38;#38; Co\"> ]>\n" + profilesWith(profile("id=\"0\"", "&co;"));
    QByteArray tooMany;
    // The loop includes the limit itself, so it makes one profile more than allowed: ids 0 to 512
    // for a limit of 512.
    for (int id = 0; id <= ReadFromXML::mostProfilesEver; ++id)
        tooMany += profile("id=\"" + QByteArray::number(id) + "\"", "P");
    QTest::newRow("more profiles than any charger holds") << profilesWith(tooMany);
}

// Refusal is all or nothing: besides the error text, nothing parsed before the fault may remain in
// the reader.
void TestReadFromXML::refusedAsAWhole()
{
    QFETCH(QByteArray, document);
    ReadFromXML reader;
    QVERIFY(!reader.read(fileWith(document)));
    QVERIFY(!reader.errorString().isEmpty());
    QVERIFY(reader.getProfileElements().isEmpty());
    QVERIFY(!reader.getGlobalSettings());
}

void TestReadFromXML::refusalsSayWhy()
{
    ReadFromXML reader;
    // The entity is declared but not used, which is already enough for a refusal.
    QVERIFY(!reader.read(fileWith("<!DOCTYPE BrenmoraProfiles [ <!ENTITY e \"x\"> ]>\n" + profilesWith(QByteArray()))));
    // Only the end of the message is compared, which leaves its beginning free.
    QVERIFY2(reader.errorString().endsWith(QLatin1String("The file declares entities, which a profiles file never uses.")),
             qPrintable(reader.errorString()));

    QByteArray most;
    // The ids run downwards and each title repeats its id. In the file the last profile is 0, so
    // finding 511 at the end shows that a full list is accepted and also sorted.
    for (int id = ReadFromXML::mostProfilesEver - 1; id >= 0; --id)
        most += profile("id=\"" + QByteArray::number(id) + "\"", QByteArray::number(id));
    QVERIFY2(reader.read(fileWith(profilesWith(most))), qPrintable(reader.errorString()));
    QCOMPARE(reader.getProfileElements().size(), ReadFromXML::mostProfilesEver);
    QCOMPARE(reader.getProfileElements().constLast()->value(QStringLiteral("title")),
             QString::number(ReadFromXML::mostProfilesEver - 1));

    // The additional profile repeats id 0. It still counts, so the limit applies to the number of
    // profiles and not to the number of different ids.
    QVERIFY(!reader.read(fileWith(profilesWith(most + profile("id=\"0\"", "one more")))));
    QVERIFY2(reader.errorString().endsWith(QLatin1String("The file holds more than 512 profiles, more than any "
                                                         "charger can hold.")),
             qPrintable(reader.errorString()));
}

void TestReadFromXML::missingFileIsRefused()
{
    ReadFromXML reader;
    QVERIFY(!reader.read(temp.filePath(QStringLiteral("absent.xml"))));
    // The message has to name the file that couldn't be read.
    QVERIFY(reader.errorString().contains(QLatin1String("absent.xml")));
}

void TestReadFromXML::largeFilesAreRefusedUnread_data()
{
    QTest::addColumn<bool>("streamed");
    QTest::addColumn<qint64>("titleBytes");
    QTest::addColumn<bool>("taken");
    // Head, title and tail together make exactly the largest size allowed. One byte more in the
    // title is the smallest file that must be refused.
    const qint64 largestTitle =
        ReadFromXML::largestProfilesFile - LongTitleProfiles::head().size() - LongTitleProfiles::tail().size();
    const qint64 hundredMiB = qint64(100) << 20;
    // A pipe can't tell its size beforehand, so the same three sizes are tried both ways: a check
    // of the file size alone would miss the streamed rows. The table needs qint64 values to match
    // the column type.
    for (const bool streamed : {false, true}) {
        const char *const from = streamed ? "pipe" : "file";
        QTest::addRow("%s of the largest size", from) << streamed << largestTitle << true;
        QTest::addRow("%s one byte larger", from) << streamed << largestTitle + 1 << false;
        QTest::addRow("%s with a title of 100 MiB", from) << streamed << hundredMiB << false;
    }
}

// A file larger than any profiles file is refused with little memory, whether
// it tells its size or streams through a pipe.
void TestReadFromXML::largeFilesAreRefusedUnread()
{
    QFETCH(bool, streamed);
    QFETCH(qint64, titleBytes);
    QFETCH(bool, taken);
    const QString path = temp.filePath(QStringLiteral("long%1.xml").arg(++fileCount));
    // Declared outside the branch so that the writing end lives until the read is over.
    std::unique_ptr<LongTitleProfiles::Pipe> pipe;
    if (streamed) {
        pipe = std::make_unique<LongTitleProfiles::Pipe>(path, titleBytes);
        QVERIFY2(pipe->problem().isEmpty(), qPrintable(pipe->problem()));
    } else {
        QVERIFY(LongTitleProfiles::write(path, titleBytes));
    }

    // The peak is reset and noted just before the reader is made, so that memory used by earlier
    // tests or by preparing the file isn't counted.
    PeakMemory::restart();
    const qint64 before = PeakMemory::bytes();
    ReadFromXML reader;
    const bool read = reader.read(path);
    const qint64 grown = PeakMemory::bytes() - before;
    // The writer has to finish before the path is removed, also when the reader stopped early.
    if (pipe)
        QVERIFY(pipe->waitForWriter());
    // Removed before the result is checked, because a failing check returns at once and would
    // leave up to 100 MiB behind.
    QFile::remove(path);

    QVERIFY2(read == taken, qPrintable(reader.errorString()));
    // An accepted file is compared in full and returns here; the limit on memory further down is
    // for refused ones.
    if (taken) {
        QCOMPARE(reader.getProfileElements().size(), 1);
        // Characters are compared with bytes, which works because the title consists of one-byte
        // characters.
        QCOMPARE(reader.getProfileElements().at(0)->value(QStringLiteral("title")).size(), titleBytes);
        return;
    }
    QVERIFY(reader.getProfileElements().isEmpty());
    QVERIFY2(reader.errorString().contains(QLatin1String("more than 4 MiB")), qPrintable(reader.errorString()));
    // 16 MiB lies well above the 4 MiB a reader may take in and well below the 100 MiB title, so
    // loading that title as a whole would exceed it.
    QVERIFY2(grown < 16 * 1024 * 1024 + PeakMemory::sanitizerSlack, qPrintable(QString::number(grown)));
}

// Each profile's id attribute ("-" for none) and its title, the letters in file order.
QByteArray profilesWithIds(const QStringList &ids)
{
    QByteArray profiles;
    for (int index = 0; index < ids.size(); ++index) {
        // Ids are inserted as text, so "abc" and "-1" reach the reader unchanged. Without an id
        // the element gets another attribute instead.
        const QByteArray attributes =
            ids.at(index) == QLatin1String("-") ? QByteArray("active=\"true\"") : "id=\"" + ids.at(index).toUtf8() + '"';
        // The letter marks the place in the file: index 0 gives A, index 2 gives C. The expected
        // titles therefore spell out how the reader moved the profiles.
        profiles += profile(attributes, QByteArray(1, char('A' + index)));
    }
    return profiles;
}

// Profiles with usable ids come first, in the order of their ids, and the others follow in file
// order. In "gap, out of order" the ids 0 and 1 lead as D and B, then 6 and 5 follow as A and C,
// unsorted. Of two equal ids the first in the file keeps the place, so "two with id 0" puts B
// last. No profile is dropped.
void TestReadFromXML::ordersByIdAndKeepsTheRest_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("0 .. n-1 as written") << QStringList{"0", "1", "2", "3"} << QStringList{"A", "B", "C", "D"};
    QTest::newRow("0 .. n-1 reversed") << QStringList{"3", "2", "1", "0"} << QStringList{"D", "C", "B", "A"};
    QTest::newRow("1 then 0") << QStringList{"1", "0"} << QStringList{"B", "A"};
    QTest::newRow("two with id 0") << QStringList{"0", "0", "1", "2"} << QStringList{"A", "C", "D", "B"};
    QTest::newRow("id taken, later free") << QStringList{"1", "1", "2", "0"} << QStringList{"D", "A", "C", "B"};
    QTest::newRow("gap") << QStringList{"0", "1", "5", "6"} << QStringList{"A", "B", "C", "D"};
    QTest::newRow("gap, out of order") << QStringList{"6", "1", "5", "0"} << QStringList{"D", "B", "A", "C"};
    QTest::newRow("0 and 5") << QStringList{"0", "5"} << QStringList{"A", "B"};
    QTest::newRow("negative") << QStringList{"-1", "0", "1"} << QStringList{"B", "C", "A"};
    QTest::newRow("without id") << QStringList{"-", "1", "0"} << QStringList{"C", "B", "A"};
    QTest::newRow("id not a number") << QStringList{"abc", "0"} << QStringList{"B", "A"};
    QTest::newRow("only one, without id") << QStringList{"-"} << QStringList{"A"};
    QTest::newRow("none") << QStringList() << QStringList();
}

void TestReadFromXML::ordersByIdAndKeepsTheRest()
{
    QFETCH(QStringList, ids);
    QFETCH(QStringList, titles);
    QCOMPARE(titlesRead(profilesWith(profilesWithIds(ids))), titles);
}

// The type is looked up by the exact chemistry name, given in a name or a chemistry element. An
// unknown name or another letter case leaves the type empty but keeps the name, and the read still
// succeeds.
void TestReadFromXML::chemistryGivesTheType_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::newRow("Lithium") << QByteArray("<name>Lithium</name>") << "Lithium" << "8";
    QTest::newRow("Nickel") << QByteArray("<name>Nickel</name>") << "Nickel" << "9";
    QTest::newRow("chemistry Lead") << QByteArray("<chemistry>Lead</chemistry>") << "Lead" << "10";
    QTest::newRow("lower case") << QByteArray("<chemistry>lead</chemistry>") << "lead" << "";
    QTest::newRow("unknown") << QByteArray("<name>Alkaline</name>") << "Alkaline" << "";
}

void TestReadFromXML::chemistryGivesTheType()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, name);
    QFETCH(QString, type);
    ReadFromXML reader;
    QVERIFY(reader.read(fileWith(profilesWith("<profile id=\"0\">" + element + "</profile>"))));
    QCOMPARE(reader.getProfileElements().size(), 1);
    QCOMPARE(reader.getProfileElements().at(0)->value("name"), name);
    QCOMPARE(reader.getProfileElements().at(0)->value("type"), type);
    // The chemistry element is stored under name and must not appear a second time under its own
    // key.
    QVERIFY(!reader.getProfileElements().at(0)->getValues().contains("chemistry"));
}

// The 3 in the file is replaced with 255, so a number saved earlier isn't taken over.
void TestReadFromXML::profileIdIsAlwaysUnnumbered()
{
    ReadFromXML reader;
    QVERIFY(reader.read(fileWith(profilesWith("<profile id=\"0\"><profile_id>3</profile_id></profile>"))));
    QCOMPARE(reader.getProfileElements().at(0)->value("profile_id"), QStringLiteral("255"));
}

// The attribute sets the value first and a child element of the same name replaces it. modifiable
// has no such child here and keeps its attribute.
void TestReadFromXML::childElementsOverrideAttributes()
{
    ReadFromXML reader;
    QVERIFY(reader.read(fileWith(profilesWith(
        "<profile id=\"0\" active=\"true\" modifiable=\"true\"><active>false</active></profile>"))));
    QCOMPARE(reader.getProfileElements().at(0)->value("active"), QStringLiteral("false"));
    QCOMPARE(reader.getProfileElements().at(0)->value("modifiable"), QStringLiteral("true"));
}

void TestReadFromXML::missingAttributesAreEmpty()
{
    ReadFromXML reader;
    QVERIFY(reader.read(fileWith(profilesWith("<profile><name>Lead</name></profile>"))));
    const QMap<QString, QString> values = reader.getProfileElements().at(0)->getValues();
    // value() also returns an empty string for a key that doesn't exist, so the presence of the
    // key is checked separately.
    QVERIFY(values.contains("active"));
    QVERIFY(values.value("active").isEmpty());
    QVERIFY(values.value("defaultprofile").isEmpty());
    QVERIFY(values.value("modifiable").isEmpty());
}

// Nesting is flattened into one map. In group, the tag of bulk_current follows at once and is used
// up as the empty value, so 2.5 is lost. In outer, a line break comes first and becomes the value,
// so inner is read as a key. In wrap, first is used up and second is a key again.
void TestReadFromXML::elementsAtAnyDepthGiveKeys()
{
    ReadFromXML reader;
    QVERIFY(reader.read(fileWith(profilesWith("<profile id=\"0\"><name>Lead</name>"
                                              "<group><bulk_current>2.5</bulk_current></group>"
                                              "<outer>\n<inner>x</inner></outer>"
                                              "<wrap><first>1</first><second>2</second></wrap></profile>"))));
    QCOMPARE(reader.getProfileElements().size(), 1);
    // A start tag right after another is that one's empty value, not a key.
    const QMap<QString, QString> expected = {
        {"active", ""}, {"defaultprofile", ""}, {"modifiable", ""}, {"name", "Lead"}, {"type", "10"},
        {"group", ""},  {"outer", "\n"},       {"inner", "x"},      {"wrap", ""},     {"second", "2"},
        {"profile_id", "255"},
    };
    QCOMPARE(reader.getProfileElements().at(0)->getValues(), expected);
}

// The value is the first piece after the start tag, be it text or a comment, and what follows in
// the element is ignored. "Fast" therefore wins over "Slow", and the description ends at its
// comment as "Li " with the space kept.
void TestReadFromXML::commentRightAfterTheTagIsTheValue()
{
    ReadFromXML reader;
    QVERIFY(reader.read(fileWith(profilesWith(
        "<profile id=\"0\"><title><!--Fast-->Slow</title><description>Li <!--x-->cells</description></profile>"))));
    QCOMPARE(reader.getProfileElements().at(0)->value("title"), QStringLiteral("Fast"));
    QCOMPARE(reader.getProfileElements().at(0)->value("description"), QStringLiteral("Li "));
}

// The reader looks for its root element further down as well, so an enclosing element is no reason
// to refuse the file.
void TestReadFromXML::rootFoundInsideAnotherElement()
{
    QCOMPARE(titlesRead("<export><BrenmoraProfiles>" + profile("id=\"0\"", "A")
                        + "</BrenmoraProfiles></export>"),
             QStringList({"A"}));
}

// Five is a minimum and not an exact number, which the row with six entries shows.
void TestReadFromXML::deviceSettingsNeedFiveEntries_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("taken");
    QTest::newRow("four") << 4 << false;
    QTest::newRow("five") << 5 << true;
    QTest::newRow("six") << 6 << true;
}

void TestReadFromXML::deviceSettingsNeedFiveEntries()
{
    QFETCH(int, entries);
    QFETCH(bool, taken);
    QByteArray block = "<GlobalSettings>";
    // Each %1 in the pattern is replaced by the same number, so entry 3 becomes <s3>3</s3> and the
    // names stay different.
    for (int i = 0; i < entries; ++i)
        block += QStringLiteral("<s%1>%1</s%1>").arg(i).toLatin1();
    block += "</GlobalSettings>\n";
    ReadFromXML reader;
    QVERIFY(reader.read(fileWith(profilesWith(block))));
    // Too few entries make the reader drop the block alone: the read succeeds and the pointer is
    // null. Callers must check it before use.
    QCOMPARE(reader.getGlobalSettings() != nullptr, taken);
    QVERIFY(reader.getProfileElements().isEmpty());
}

// The renaming of chemistry to name and the derived type belong to profiles. In device settings
// the key stays as written and nothing is added. The other four entries bring the block up to the
// minimum of five.
void TestReadFromXML::deviceSettingsKeepTheirElementNames()
{
    ReadFromXML reader;
    QVERIFY(reader.read(fileWith(profilesWith(
        "<GlobalSettings><chemistry>Lead</chemistry><a>1</a><b>2</b><c>3</c><d>4</d></GlobalSettings>"))));
    QVERIFY(reader.getGlobalSettings());
    const QMap<QString, QString> expected = {{"chemistry", "Lead"}, {"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}};
    QCOMPARE(reader.getGlobalSettings()->getValues(), expected);
}

// Both blocks have five entries and would each be accepted, so the value 2 shows that the later
// one in the file wins.
void TestReadFromXML::laterDeviceSettingsReplaceEarlier()
{
    const QByteArray first = "<GlobalSettings><a>1</a><b>1</b><c>1</c><d>1</d><e>1</e></GlobalSettings>";
    const QByteArray second = "<GlobalSettings><a>2</a><b>2</b><c>2</c><d>2</d><e>2</e></GlobalSettings>";
    ReadFromXML reader;
    QVERIFY(reader.read(fileWith(profilesWith(first + second))));
    QCOMPARE(reader.getGlobalSettings()->value("a"), QStringLiteral("2"));
}

// The same reader is used twice on purpose. The first read fills it, and half of the same document
// then fails, so empty results prove that the earlier ones were cleared and not just never set.
void TestReadFromXML::aFailedReadForgetsTheLastOne()
{
    ReadFromXML reader;
    QVERIFY(reader.read(fileWith(canonical)));
    QCOMPARE(reader.getProfileElements().size(), 1);
    QVERIFY(!reader.read(fileWith(canonical.left(canonical.size() / 2))));
    QVERIFY(reader.getProfileElements().isEmpty());
    QVERIFY(!reader.getGlobalSettings());
}

QTEST_MAIN(TestReadFromXML)
#include "tst_readfromxml.moc"
