/*
 * Compares PlainXmlTokens with QXmlStreamReader by turning the tokens of both into lines with
 * xmlTokenTranscript(). One table holds documents that must be read in full, another those the
 * plain reader must give up on. The last test damages a sample document byte by byte and accepts
 * either outcome, as long as whatever is read matches the stream reader.
 */
#include "PlainXmlTokens.h"
#include "XmlTestData.h"
#include "XmlTokenTranscript.h"

#include <QtTest>

using XMLGeneratorParser::PlainXmlTokens;

namespace {

QStringList plainTranscript(const QByteArray &document, bool *gaveUp)
{
    PlainXmlTokens tokens(document);
    // The transcript reads to the end first; gaveUp() is asked after that because the reader can
    // give up at a late token.
    const QStringList lines = xmlTokenTranscript(tokens);
    *gaveUp = tokens.gaveUp();
    return lines;
}

// An error of the stream reader appears as a last line "error", so it also shows up as a
// difference between transcripts.
QStringList streamTranscript(const QByteArray &document)
{
    QXmlStreamReader tokens(document);
    return xmlTokenTranscript(tokens);
}

// Combines cases where readers could differ: raw line ends "\r\n" and "\r", which XML reads as
// "\n", beside the reference &#13;, which stays a carriage return; the predefined entities; a
// two-byte UTF-8 character; and &#x1F600;, which takes two UTF-16 units.
const QByteArray written =
    "<BrenmoraProfiles>\r\n"
    "\t<GlobalSettings>\r\n"
    "\t\t<brightness>75</brightness>\r\n"
    "\t\t<idle__>60.5</idle__>\r\n"
    "\t</GlobalSettings>\r\n"
    "\t<profile id=\"0\" active=\"true\" default=\"false\" modifiable=\"true\">\r\n"
    "\t\t<name>Lead</name>\r\n"
    "\t\t<!-- Chemistry Specific Properties: -->\r\n"
    "\t\t<title>S\xc3\xa4ure &amp; Co &#13;&#x1F600;</title>\r\n"
    "\t\t<description>&lt;x&gt; &quot;&apos; a\r\nb\rc</description>\r\n"
    "\t\t<empty></empty>\r\n"
    "\t</profile>\r\n"
    "</BrenmoraProfiles>\r\n";

} // namespace

// The plain token reader must give exactly QXmlStreamReader's tokens for every
// document it reads, and give up on every one it cannot be sure of.
class TestPlainXmlTokens : public QObject
{
    Q_OBJECT

private slots:
    void plainDocumentsGiveTheSameTokens_data();
    void plainDocumentsGiveTheSameTokens();
    void givesUpBeyondPlainXml_data();
    void givesUpBeyondPlainXml();
    void everyDamageIsGivenUpOrReadTheSame();
};

void TestPlainXmlTokens::plainDocumentsGiveTheSameTokens_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("as the writer writes") << written;
    // If a golden file were missing, readBytes() would return an empty document. The reader must
    // give up on that, so the row would fail and not pass on nothing.
    QTest::newRow("golden profiles")
        << XmlTestData::readBytes(XmlTestData::dataDir() + QStringLiteral("/profiles.xml"));
    QTest::newRow("golden profiles and settings")
        << XmlTestData::readBytes(XmlTestData::dataDir() + QStringLiteral("/profiles_and_settings.xml"));
    QTest::newRow("comments around the root")
        << QByteArray("<!-- before --><BrenmoraProfiles/>\n<!-- after -->\n");
    // Covers single quotes, spaces around the equals sign, a ">" inside an attribute value and a
    // space before the ">" of an end tag.
    QTest::newRow("empty-element tags and nesting")
        << QByteArray("<BrenmoraProfiles><profile id='3' active = \"x>y\"/><profile>"
                      "<a><b>1</b><c/>text</a ><!--c--><d><!-- v --></d></profile></BrenmoraProfiles>");
    QTest::newRow("other root") << QByteArray("<Profiles><BrenmoraProfiles><p id=\"1\"/></BrenmoraProfiles></Profiles>");
    // Names n0 to n299 come twice, with text 0 in the first round and text 1 in the second, so
    // names met again after many others must still be read correctly.
    QByteArray manyNames = "<BrenmoraProfiles><profile>";
    for (int round = 0; round < 2; ++round) {
        for (int index = 0; index < 300; ++index)
            manyNames += QStringLiteral("<n%1>%2</n%1>").arg(index).arg(round).toLatin1();
    }
    QTest::newRow("more names than are kept") << manyNames + "</profile></BrenmoraProfiles>";
    QTest::newRow("names with dots and dashes")
        << QByteArray("<BrenmoraProfiles><p-1 a.b=\"1\"><_x.y-z>v</_x.y-z></p-1></BrenmoraProfiles>");
}

void TestPlainXmlTokens::plainDocumentsGiveTheSameTokens()
{
    QFETCH(QByteArray, document);
    // Starts as the opposite of the expected result, so a flag that is never set fails the test.
    bool gaveUp = true;
    const QStringList plain = plainTranscript(document, &gaveUp);
    QVERIFY(!gaveUp);
    QCOMPARE(plain, streamTranscript(document));
    // Two readers failing in the same way would pass the comparison above; this rules that out.
    QVERIFY(!plain.contains(QStringLiteral("error")));
}

// Giving up does not mean the document is wrong: the declaration, the CDATA section and the
// namespace declaration, for example, are well-formed XML outside the plain subset.
void TestPlainXmlTokens::givesUpBeyondPlainXml_data()
{
    QTest::addColumn<QByteArray>("document");
    const QByteArray root = "<BrenmoraProfiles>";
    const QByteArray rootEnd = "</BrenmoraProfiles>";
    QTest::newRow("declaration") << "<?xml version=\"1.0\"?>" + root + rootEnd;
    QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + root + rootEnd;
    QTest::newRow("white space first") << " " + root + rootEnd;
    QTest::newRow("document type") << "<!DOCTYPE BrenmoraProfiles>" + root + rootEnd;
    QTest::newRow("processing instruction") << root + "<?x y?>" + rootEnd;
    QTest::newRow("CDATA") << root + "<a><![CDATA[x]]></a>" + rootEnd;
    QTest::newRow("undeclared entity") << root + "<a>&nothing;</a>" + rootEnd;
    QTest::newRow("bare ampersand") << root + "<a>Tom & Jerry</a>" + rootEnd;
    QTest::newRow("reference to no character") << root + "<a>&#0;</a>" + rootEnd;
    QTest::newRow("reference to a surrogate") << root + "<a>&#xD800;</a>" + rootEnd;
    QTest::newRow("control character") << root + "<a>\x01</a>" + rootEnd;
    QTest::newRow("broken UTF-8") << root + "<a>\xc3</a>" + rootEnd;
    // The bytes C0 AF spell "/" in two bytes, while UTF-8 allows only the shortest form.
    QTest::newRow("overlong UTF-8") << root + "<a>\xc0\xaf</a>" + rootEnd;
    // The three bytes would decode to U+D800, the same surrogate that an earlier row names by
    // number.
    QTest::newRow("encoded surrogate") << root + "<a>\xed\xa0\x80</a>" + rootEnd;
    QTest::newRow("non-character") << root + "<a>\xef\xbf\xbe</a>" + rootEnd;
    QTest::newRow("byte-order mark in text") << root + "<a>\xef\xbb\xbfx</a>" + rootEnd;
    QTest::newRow("reference to a byte-order mark") << root + "<a>&#xFEFF;x</a>" + rootEnd;
    QTest::newRow("end of CDATA in text") << root + "<a>]]></a>" + rootEnd;
    QTest::newRow("name beyond ASCII") << root + "<\xc3\xa4>1</\xc3\xa4>" + rootEnd;
    QTest::newRow("prefixed name") << root + "<x:a>1</x:a>" + rootEnd;
    QTest::newRow("namespace declaration") << root + "<a xmlns=\"urn:x\">1</a>" + rootEnd;
    QTest::newRow("attribute twice") << root + "<a id=\"1\" id=\"2\"/>" + rootEnd;
    QTest::newRow("attributes run together") << root + "<a id=\"1\"b=\"2\"/>" + rootEnd;
    QTest::newRow("attribute without quotes") << root + "<a id=1/>" + rootEnd;
    // XML turns a tab in an attribute value into a space, so handing on the raw bytes would differ
    // from the stream reader.
    QTest::newRow("tab in an attribute") << root + "<a id=\"1\t2\"/>" + rootEnd;
    QTest::newRow("reference in an attribute") << root + "<a id=\"&amp;\"/>" + rootEnd;
    QTest::newRow("double dash in a comment") << root + "<!-- a -- b -->" + rootEnd;
    // XML reads "\r\n" as "\n" in comments too, so the raw text would differ here as well.
    QTest::newRow("carriage return in a comment") << root + "<!-- a\r\n -->" + rootEnd;
    QTest::newRow("tags that do not match") << root + "<a>1</b>" + rootEnd;
    QTest::newRow("cut off") << root + "<a>1</a>";
    QTest::newRow("content after the root") << root + rootEnd + "<a/>";
    QTest::newRow("text after the root") << root + rootEnd + "x";
    QTest::newRow("empty") << QByteArray();
    // The 300 elements are properly closed, so the depth alone is the reason to give up.
    QTest::newRow("nested too deep") << root + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300) + rootEnd;
}

void TestPlainXmlTokens::givesUpBeyondPlainXml()
{
    QFETCH(QByteArray, document);
    bool gaveUp = false;
    const QStringList plain = plainTranscript(document, &gaveUp);
    QVERIFY(gaveUp);
    // Giving up must also end the tokens with an error, so that code which looks only at
    // hasError() notices it.
    QCOMPARE(plain.constLast(), QStringLiteral("error"));
}

void TestPlainXmlTokens::everyDamageIsGivenUpOrReadTheSame()
{
    // Every byte of a written file dropped, doubled or replaced by a byte that
    // matters to XML: what the plain reader does not give up on, the stream
    // reader reads without error and to the same tokens.
    const QList<char> replacements = {'<', '>', '&', '/', '"', '\'', '=', '-', '!', '?', ']', ' ', '\r', '\n',
                                      '\0', 'a', '1', ';', '#', 'x', char(0xc3), char(0x80)};
    int read = 0;
    for (int at = 0; at < written.size(); ++at) {
        // Each position gives 24 documents: one without the byte, one with it doubled and 22 with
        // a replacement. Where the replacement equals the byte already there, the document stays
        // undamaged and counts as read.
        QList<QByteArray> damaged = {QByteArray(written).remove(at, 1), QByteArray(written).insert(at, written.at(at))};
        for (char replacement : replacements)
            damaged << QByteArray(written).replace(at, 1, QByteArray(1, replacement));
        for (const QByteArray &document : qAsConst(damaged)) {
            bool gaveUp = true;
            const QStringList plain = plainTranscript(document, &gaveUp);
            if (gaveUp)
                continue;
            // Counted so that a reader giving up on everything cannot pass: the final check
            // demands, on average, more than one document read per byte position.
            ++read;
            QCOMPARE(plain, streamTranscript(document));
        }
    }
    // Most harmless damage is still plain XML.
    QVERIFY(read > written.size());
}

// Needs no widgets, so a QCoreApplication is enough and no display is required.
QTEST_GUILESS_MAIN(TestPlainXmlTokens)
#include "tst_plainxmltokens.moc"
