/*
 * Runs the XML export of charger profiles under Qt Test and compares the result with golden files,
 * literal strings or values read back by an XML parser. One generator, loaded and given fixed
 * device values in initTestCase, serves the later tests, so that slot has to succeed first.
 * Profiles built for a test go into a shared owner list, because the list handed to the writer
 * holds plain pointers. The refusal tests build small structures from text lines and expect an
 * exact message and an unchanged target file.
 */
#include "ExportTagCheck.h"
#include "Generator.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "WriteToXML.h"
#include "XmlTestData.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace XMLGeneratorParser;

class TestWriteToXML : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void tagNames_data();
    void tagNames();
    void escaping_data();
    void escaping();
    void goldenExports_data();
    void goldenExports();
    void emptyExportIsTwoLines();
    void idsFollowTheListNotTheProfiles();
    void numbersAsTheirText_data();
    void numbersAsTheirText();
    void wellFormedForAnyTitle_data();
    void wellFormedForAnyTitle();
    void refusesTagsThatWouldNotReadBack_data();
    void refusesTagsThatWouldNotReadBack();
    void calculatedSettingsShareTheirTag_data();
    void calculatedSettingsShareTheirTag();
    void sampleStructureFilesExport_data();
    void sampleStructureFilesExport();
    void unopenableFileIsReported();
    void writeErrorKeepsTheOldFile();

private:
    QList<ListedProfile> goldenProfiles();
    QString lint(const QString &path);
    static QStringList valuesOf(const QString &path, const QString &element, const QString &attribute = QString());

    HParser::Generator generator;
    QTemporaryDir temp;
    // Keeps the profiles alive until the test object goes. Each one has its own heap object, so
    // pointers taken earlier stay valid when the vector grows, as in goldenProfiles(), which adds
    // the second profile after taking the first one's pointer.
    std::vector<std::unique_ptr<ProfileSettings>> owned;
};

void TestWriteToXML::initTestCase()
{
    // A failed check in this slot makes Qt Test skip the test functions, so none of them runs with
    // an unloaded generator or without a directory.
    QVERIFY(temp.isValid());
    QVERIFY(generator.loadVQFile(XmlTestData::structureFile()));
    HParser::StructSettings *device = generator.getGlobalSettings();
    device->initialize();
    // A whole number, a true, a false and a fraction: the golden file with device settings depends
    // on exactly these values, so a change here needs a new golden file.
    device->getSetting(QStringLiteral("brightness"))->setValue(75);
    device->getSetting(QStringLiteral("flip_display"))->setBoolValue(true);
    device->getSetting(QStringLiteral("key_beep"))->setBoolValue(false);
    device->getSetting(QStringLiteral("idle_power_off"))->setValue(60.5);
}

// Each call builds a fresh pair and adds it to the owner list, so the returned pointers outlive
// the call and no test sees changes made to another's profiles.
QList<ListedProfile> TestWriteToXML::goldenProfiles()
{
    // Title and description together hold all five characters that XML predefines entities for,
    // and a ready-made "&amp;" that must not be taken for an escape.
    owned.push_back(XmlTestData::makeProfile(generator, QStringLiteral("Lithium"),
                                             QStringLiteral("Tom & Jerry's <best>"),
                                             QStringLiteral("say \"hi\" &amp; bye")));
    ProfileSettings *lithium = owned.back().get();
    lithium->structSettings->getSetting(QStringLiteral("bulk_I"))->setValue(0.5);

    // Text of two, three and four UTF-8 bytes a character; the battery sign is also a surrogate
    // pair in a QString.
    owned.push_back(XmlTestData::makeProfile(generator, QStringLiteral("Lead"),
                                             QStringLiteral("Blei-Säure ≥ 5 €"),
                                             QStringLiteral("日本語 🔋")));
    ProfileSettings *lead = owned.back().get();
    lead->setModifiable(false);
    lead->structSettings->getSetting(QStringLiteral("nominal_full_V"))->setValue(12.6);
    // The flags are both true for the first profile and both false for the second, so the golden
    // files show either value.
    return {{lithium, true, true}, {lead, false, false}};
}

// An empty result means xmllint accepted the file. Without xmllint the result is not empty, so
// callers look at xmllintPath() first, or a missing tool would count as a complaint.
QString TestWriteToXML::lint(const QString &path)
{
    if (XmlTestData::xmllintPath().isEmpty())
        return QStringLiteral("<no xmllint>");
    QString output;
    return XmlTestData::xmllintAccepts(path, &output) ? QString() : output;
}

// What the file holds for each element of that name: the attribute's value, or
// the element's text when no attribute is named; an error line ends a file that
// is not well-formed.
QStringList TestWriteToXML::valuesOf(const QString &path, const QString &element, const QString &attribute)
{
    QXmlStreamReader xml(XmlTestData::readBytes(path));
    QStringList values;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != element)
            continue;
        // readElementText() raises an error when it meets a child element, so markup that slipped
        // unescaped into a title does not pass as text.
        values << (attribute.isEmpty() ? xml.readElementText() : xml.attributes().value(attribute).toString());
    }
    // The error becomes one more value, so a comparison with the expected list fails and shows the
    // message even when the values before it were right.
    if (xml.hasError())
        values << QStringLiteral("not well-formed: ") + xml.errorString();
    return values;
}

void TestWriteToXML::tagNames_data()
{
    QTest::addColumn<QString>("exportName");
    QTest::addColumn<QString>("tag");
    QTest::newRow("blank") << "Bulk Current" << "bulk_current";
    // Replacement is one for one, without merging: the ampersand, the blank and the percent sign
    // each give an underscore, so the tag ends in two of them.
    QTest::newRow("ampersand blank percent") << "A&B %" << "a_b__";
    QTest::newRow("slash and brackets") << "X/Y<Z>" << "x_y_z_";
    QTest::newRow("others unchanged") << "Max-V.2" << "max-v.2";
}

void TestWriteToXML::tagNames()
{
    QFETCH(QString, exportName);
    QFETCH(QString, tag);
    QCOMPARE(toXMLTagName(exportName), tag);
}

void TestWriteToXML::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("markup") << "Tom & Jerry's <best>" << "Tom &amp; Jerry&apos;s &lt;best&gt;";
    QTest::newRow("quotes") << "say \"hi\"" << "say &quot;hi&quot;";
    // Escaping does not look for existing entities. The typed text "&amp;" has to read back as
    // these five characters, not as a single ampersand.
    QTest::newRow("already escaped") << "&amp;" << "&amp;amp;";
    QTest::newRow("non-ASCII kept") << "Säure ≥ 5 € 🔋" << "Säure ≥ 5 € 🔋";
    QTest::newRow("tab and line feed kept") << "a\tb\nc" << "a\tb\nc";
    // A parser turns a literal carriage return into a line feed, while the character reference
    // survives reading.
    QTest::newRow("carriage return as reference") << "a\rb" << "a&#13;b";
    // XML 1.0 cannot hold these characters even as references. The literal is split before the b
    // because b is a hex digit and would otherwise join the \x1f escape.
    QTest::newRow("control characters left out") << QString::fromUtf8("a\x01\x1f" "b") << "ab";
    // Half a surrogate pair has no UTF-8 form, so U+FFFD takes its place and the text keeps its
    // length.
    QTest::newRow("lone surrogate replaced") << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"))
                                             << (QStringLiteral("a") + QChar(0xFFFD) + QStringLiteral("b"));
    QTest::newRow("U+FFFE and U+FFFF left out") << (QStringLiteral("a") + QChar(0xFFFE) + QChar(0xFFFF) + "b") << "ab";
    // A zero-width no-break space is a character like any other, wherever it stands.
    const QChar mark(0xFEFF);
    // The mark stands at the start, in the middle, at the end, doubled and alone. It is invisible,
    // so the row name spells it out as <FEFF>.
    for (const QString &text : {mark + QStringLiteral("\u00C4rger"), QStringLiteral("S\u00E4") + mark + "ge",
                                QStringLiteral("\u00D6l") + mark, QString(mark) + mark, QString(mark)})
        QTest::addRow("U+FEFF kept in %s", qPrintable(QString(text).replace(mark, QStringLiteral("<FEFF>"))))
            << text << text;
}

void TestWriteToXML::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(escapeXMLText(text), escaped);
}

void TestWriteToXML::goldenExports_data()
{
    QTest::addColumn<bool>("withDevice");
    QTest::addColumn<QString>("golden");
    QTest::newRow("profiles") << false << "profiles.xml";
    QTest::newRow("profiles and device settings") << true << "profiles_and_settings.xml";
}

void TestWriteToXML::goldenExports()
{
    QFETCH(bool, withDevice);
    QFETCH(QString, golden);
    // The export takes the golden file's name inside the temporary directory, so the two rows do
    // not overwrite each other.
    const QString path = temp.filePath(golden);
    WriteToXML writer;
    QVERIFY2(writer.writeProfiles(path, goldenProfiles(), withDevice ? generator.getGlobalSettings() : nullptr),
             qPrintable(writer.errorString()));
    const QByteArray written = XmlTestData::readBytes(path);
    const QByteArray expected = XmlTestData::readBytes(XmlTestData::dataDir() + QLatin1Char('/') + golden);
    // Without this check an empty golden file would let an empty export pass the comparison.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(written, expected);

    // The shape of every line: no byte-order mark, no declaration, tabs, CR LF.
    QVERIFY(written.startsWith("<BrenmoraProfiles>\r\n"));
    QVERIFY(written.endsWith("</BrenmoraProfiles>\r\n"));
    // The counts are equal only when each line feed follows a carriage return; a single bare line
    // feed makes the second count larger.
    QCOMPARE(written.count("\r\n"), written.count('\n'));
    for (const QByteArray &line : written.split('\n'))
        QVERIFY2(!line.startsWith(' '), line.constData());

    // The skip comes after the byte comparisons, so a wrong export has already failed the test by
    // then.
    if (XmlTestData::xmllintPath().isEmpty())
        QSKIP("xmllint is not installed; the golden comparison above still ran");
    const QString complaints = lint(path);
    QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
}

void TestWriteToXML::emptyExportIsTwoLines()
{
    const QString path = temp.filePath(QStringLiteral("empty.xml"));
    WriteToXML writer;
    // An empty list and a null device are valid input: the call succeeds and writes just the root
    // element's two tags.
    QVERIFY(writer.writeProfiles(path, {}, nullptr));
    QCOMPARE(XmlTestData::readBytes(path), QByteArray("<BrenmoraProfiles>\r\n</BrenmoraProfiles>\r\n"));
}

void TestWriteToXML::idsFollowTheListNotTheProfiles()
{
    QList<ListedProfile> profiles;
    // The profiles' own ids are neither in order nor counted from zero, so 7, 3 and 255 cannot be
    // mistaken for the expected 0, 1 and 2, which are list positions.
    for (int own : {7, 3, 255}) {
        owned.push_back(XmlTestData::makeProfile(generator, QStringLiteral("Nickel"), QStringLiteral("N"),
                                                 QStringLiteral("d")));
        owned.back()->setProfileId(own);
        profiles << ListedProfile{owned.back().get(), false, false};
    }
    const QString path = temp.filePath(QStringLiteral("ids.xml"));
    WriteToXML writer;
    QVERIFY(writer.writeProfiles(path, profiles, nullptr));
    QCOMPARE(valuesOf(path, QStringLiteral("profile"), QStringLiteral("id")), QStringList({"0", "1", "2"}));
}

void TestWriteToXML::numbersAsTheirText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("half") << 0.5 << "0.5";
    // Whole numbers keep all their digits, so the value reads back unchanged.
    QTest::newRow("seven digits") << 1234567.0 << "1234567";
    // Six significant digits, the default of QTextStream and QString::number(), would turn this
    // into 1.23457 and the row above into 1.23457e+06.
    QTest::newRow("many decimals") << 1.234567 << "1.234567";
}

void TestWriteToXML::numbersAsTheirText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    std::unique_ptr<HParser::StructSettings> numbers = XmlTestData::makeStruct(
        QStringLiteral("Numbers"),
        {QStringLiteral("unsigned long big; // num, auto, 0, 2000000, x0.000001, 6, \"Big\", \"\", "
                        "\"Big Number\", 0, 0, basic")});
    // The structure owns the setting, so it has to stay in scope until the text is written.
    HParser::StructSetting *setting = numbers->getSetting(QStringLiteral("big"));
    setting->setValue(value);
    QString document;
    QTextStream out(&document);
    // Calls the settings writer directly on a string, so the result is one line without root or
    // profile element. The tag comes from "Big Number", the third quoted text of the structure
    // line, not from the member name big.
    WriteToXML().writeSettings(out, {setting});
    out.flush();
    QCOMPARE(document, QStringLiteral("\t\t<big_number>") + text + QStringLiteral("</big_number>\r\n"));
}

void TestWriteToXML::wellFormedForAnyTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("markup") << "<a href='x'>&</a>" << "<a href='x'>&</a>";
    // The sequence ]]> may not stand literally in XML text, so this row depends on the closing
    // bracket being escaped.
    QTest::newRow("comment and CDATA end") << "--> ]]> <!--" << "--> ]]> <!--";
    QTest::newRow("carriage return") << "one\rtwo" << "one\rtwo";
    // These characters are dropped on export, so here the text read back is shorter than the
    // title: "bell" and "esc" run together.
    QTest::newRow("control characters") << QString::fromUtf8("bell\x07" "esc\x1b") << "bellesc";
    QTest::newRow("outside the basic plane") << "🔋⚡" << "🔋⚡";
}

void TestWriteToXML::wellFormedForAnyTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, readBack);
    // The same text serves as title and description. Only the title is compared, but a description
    // that broke the file would still add an error line to the values.
    owned.push_back(XmlTestData::makeProfile(generator, QStringLiteral("Lithium"), title, title));
    const QString path = temp.filePath(QStringLiteral("anytitle.xml"));
    WriteToXML writer;
    QVERIFY(writer.writeProfiles(path, {{owned.back().get(), true, false}}, nullptr));
    QCOMPARE(valuesOf(path, QStringLiteral("title")), QStringList{readBack});
    if (!XmlTestData::xmllintPath().isEmpty()) {
        const QString complaints = lint(path);
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
    }
}

void TestWriteToXML::refusesTagsThatWouldNotReadBack_data()
{
    QTest::addColumn<bool>("asDevice");
    QTest::addColumn<QStringList>("exportNames");
    QTest::addColumn<QString>("message");
    const QStringList valid = {"Title", "Description"};
    // Blank and slash both become an underscore, so the two names meet in bulk_current although
    // they differ.
    QTest::newRow("two settings, one tag")
        << false << QStringList({"Title", "Description", "Bulk Current", "Bulk/Current"})
        << "The settings \"Bulk Current\" and \"Bulk/Current\" of \"Test\" would both be written as <bulk_current>.";
    QTest::newRow("digit first")
        << true << QStringList({"Title", "Description", "2nd Stage"})
        << "The setting \"2nd Stage\" of \"Test\" would be written as <2nd_stage>, which is not a valid XML element name.";
    // toXMLTagName() leaves square brackets alone, so they reach the check and are refused there.
    QTest::newRow("bracket")
        << false << QStringList({"Title", "Description", "Max [V]"})
        << "The setting \"Max [V]\" of \"Test\" would be written as <max_[v]>, which is not a valid XML element name.";
    // A colon is allowed in a plain XML name, but a parser that knows namespaces takes the a for a
    // prefix, and none is declared.
    QTest::newRow("undeclared prefix")
        << true << QStringList({"Title", "Description", "a:b"})
        << "The setting \"a:b\" of \"Test\" would be written as <a:b>, which is not a valid XML element name.";
    // This row and the next use valid names that clash with the elements around the settings, so
    // they apply to a profile and not to the device settings.
    QTest::newRow("the chemistry's own element")
        << false << QStringList({"Title", "Description", "Name"})
        << "The setting \"Name\" of \"Test\" would be written as <name>, which the profile element itself uses.";
    QTest::newRow("the profile's end tag")
        << false << QStringList({"Title", "Description", "Profile"})
        << "The setting \"Profile\" of \"Test\" would be written as <profile>, which the profile element itself uses.";
}

void TestWriteToXML::refusesTagsThatWouldNotReadBack()
{
    QFETCH(bool, asDevice);
    QFETCH(QStringList, exportNames);
    QFETCH(QString, message);
    QStringList lines;
    for (int i = 0; i < exportNames.size(); ++i) {
        // The first arg() fills each %1 and the second fills %2. For i = 2 and "2nd Stage" the
        // line becomes: char f2[16]; // string, auto, "F2", "2nd Stage", "x", 2, basic.
        lines << QStringLiteral("char f%1[16]; // string, auto, \"F%1\", \"%2\", \"x\", %1, basic")
                     .arg(i)
                     .arg(exportNames.at(i));
    }
    std::unique_ptr<HParser::StructSettings> odd = XmlTestData::makeStruct(QStringLiteral("Test"), lines);

    owned.push_back(XmlTestData::makeProfile(generator, QStringLiteral("Lithium"), QStringLiteral("T"),
                                             QStringLiteral("D")));
    ProfileSettings *profile = owned.back().get();
    HParser::StructSettings *ownStruct = profile->structSettings;
    // The profile borrows the odd structure for a single export. Its own one is kept in ownStruct
    // and put back afterwards.
    if (!asDevice)
        profile->structSettings = odd.get();

    const QString path = temp.filePath(QStringLiteral("refused.xml"));
    // The target exists before the export, so the last check can tell a refusal from an export
    // that first emptied or replaced the file.
    QVERIFY(TextFile::writeBytes(path, "good old file"));
    WriteToXML writer;
    const bool written = writer.writeProfiles(path, {{profile, true, false}}, asDevice ? odd.get() : nullptr);
    // Goes back before the checks, because a failing QVERIFY leaves the function at once. The
    // profile lives on in the owner list and would keep a pointer to a structure that dies here.
    profile->structSettings = ownStruct;
    QVERIFY(!written);
    QCOMPARE(writer.errorString(), message);
    QCOMPARE(XmlTestData::readBytes(path), QByteArray("good old file"));
}

void TestWriteToXML::calculatedSettingsShareTheirTag_data()
{
    QTest::addColumn<QString>("storedExportName");
    QTest::addColumn<QStringList>("problems");
    // Both calculated settings carry the export name "calculated" and so share one tag, yet no
    // problem is expected.
    QTest::newRow("two calculated") << "Stored" << QStringList();
    QTest::newRow("a stored collision is still refused")
        << "Title" << QStringList{"The settings \"Title\" and \"Title\" of \"Test\" would both be written as <title>."};
}

void TestWriteToXML::calculatedSettingsShareTheirTag()
{
    QFETCH(QString, storedExportName);
    QFETCH(QStringList, problems);
    const QString calculated =
        QStringLiteral("unsigned short p%1; // num, auto, 0, 1000, x1, 0, \"Power %1\", \"W\", \"calculated\", 0, %1, basic");
    // The fourth setting takes its export name from the row: "Stored" is unique, while "Title"
    // meets the first setting's tag.
    std::unique_ptr<HParser::StructSettings> chemistry = XmlTestData::makeStruct(
        QStringLiteral("Test"),
        {QStringLiteral("char title[16]; // string, auto, \"Title\", \"Title\", \"x\", 0, basic"), calculated.arg(1),
         calculated.arg(2), QStringLiteral("char other[16]; // string, auto, \"Other\", \"%1\", \"x\", 3, basic").arg(storedExportName)});
    ExportTagCheck check;
    check.checkProfile(chemistry.get());
    QCOMPARE(check.problems(), problems);
}

void TestWriteToXML::sampleStructureFilesExport_data()
{
    QTest::addColumn<QString>("fileName");
    for (const char *name : {"master.vq", "model1.vq", "model2.vq", "model3.vq", "model4.vq"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestWriteToXML::sampleStructureFilesExport()
{
    QFETCH(QString, fileName);
    HParser::Generator sample;
    QVERIFY(sample.loadVQFile(TestSupport::sourceDataDir() + QStringLiteral("/vq/") + fileName));
    // One check gathers the problems of the device settings and of each chemistry, so a failure
    // shows them together.
    ExportTagCheck check;
    check.checkDeviceSettings(sample.getGlobalSettings());
    // With no chemistry the loop below would check nothing and the test would pass without a
    // reason.
    QVERIFY(!sample.getChemistrySettings().isEmpty());
    for (const HParser::StructSettings *chemistry : sample.getChemistrySettings())
        check.checkProfile(chemistry);
    QCOMPARE(check.problems(), QStringList());
}

void TestWriteToXML::unopenableFileIsReported()
{
    WriteToXML writer;
    // The folders do not exist, so opening fails even though there is nothing to export.
    QVERIFY(!writer.writeProfiles(temp.filePath(QStringLiteral("no/such/folder/p.xml")), {}, nullptr));
    QVERIFY(!writer.errorString().isEmpty());
}

void TestWriteToXML::writeErrorKeepsTheOldFile()
{
#ifdef Q_OS_UNIX
    const QString path = temp.filePath(QStringLiteral("kept.xml"));
    const QByteArray good = "<BrenmoraProfiles>\r\n</BrenmoraProfiles>\r\n";
    QVERIFY(TextFile::writeBytes(path, good));

    // Files may grow to 64 bytes only: the export fails after its file was opened.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. Once it is ignored, a write past the limit
    // fails with an error that the writer can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. An empty
    // export has 20 + 21 = 41 bytes and would still fit into 64, hence the golden profiles and
    // device settings.
    tight.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    WriteToXML writer;
    const bool written = writer.writeProfiles(path, goldenProfiles(), generator.getGlobalSettings());
    // The limit holds for the whole process, so it is lifted before the checks, which may leave
    // the function early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QVERIFY(!writer.errorString().isEmpty());
    QCOMPARE(XmlTestData::readBytes(path), good);
    // The pattern also matches names with something added after kept.xml, so a temporary file left
    // behind by the failed export would show up here.
    QCOMPARE(QDir(temp.path()).entryList({QStringLiteral("kept.xml*")}, QDir::Files),
             QStringList({"kept.xml"}));
#else
    QSKIP("needs a file size limit");
#endif
}

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestWriteToXML)
#include "tst_writetoxml.moc"
