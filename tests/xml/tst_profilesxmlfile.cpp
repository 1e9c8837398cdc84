/*
 * Writes profiles to XML files in a temporary folder, reads them back and compares what the
 * importer hands over with what went in. Reading takes two steps: read() parses the file and holds
 * the result, then importProfiles() makes the importer emit profileReadyForImport once per
 * profile. A receiver therefore has to be connected before importProfiles() runs. The generator is
 * loaded once and shared by the test functions, while importer and file objects are new for each
 * data row.
 */
#include "Generator.h"
#include "ImportProfilesMain.h"
#include "ListedProfile.h"
#include "ProfileSettings.h"
#include "ProfilesXMLFile.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "XmlTestData.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using XMLGeneratorParser::ProfilesXMLFile;

// The profiles XML file as the list manager's side uses it: listed profiles
// in, listed profiles handed back by the importer.
class TestProfilesXMLFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listedProfilesComeBackWithTheirStates_data();
    void listedProfilesComeBackWithTheirStates();
    void unreadableFileKeepsNothing();
    void everyCharacterOfATextComesBack_data();
    void everyCharacterOfATextComesBack();

private:
    // Profiles are made from this generator, so its structure has to be loaded before makeProfile
    // is called.
    HParser::Generator generator;
    QTemporaryDir temp;
};

// QtTest runs this first and skips the test functions if a check in it fails, so they can rely on
// a loaded structure.
void TestProfilesXMLFile::initTestCase()
{
    QVERIFY(temp.isValid());
    QVERIFY(generator.loadVQFile(XmlTestData::structureFile()));
    generator.getGlobalSettings()->initialize();
}

void TestProfilesXMLFile::listedProfilesComeBackWithTheirStates_data()
{
    QTest::addColumn<bool>("withDeviceSettings");
    QTest::newRow("profiles") << false;
    QTest::newRow("profiles and device settings") << true;
}

void TestProfilesXMLFile::listedProfilesComeBackWithTheirStates()
{
    QFETCH(bool, withDeviceSettings);
    ImportProfiles::ImportProfilesMain importer(&generator);
    ProfilesXMLFile file(&generator, &importer);
    std::unique_ptr<ProfileSettings> fast = XmlTestData::makeProfile(generator, "Lithium", "Fast", "Li");
    std::unique_ptr<ProfileSettings> slow = XmlTestData::makeProfile(generator, "Nickel", "Slow", "NiMH");
    // The bool is formatted as a number, giving 0.xml and 1.xml, so the two rows don't share a
    // file.
    const QString path = temp.filePath(QStringLiteral("%1.xml").arg(withDeviceSettings));
    // The flags are active, then default. Fast has true and false, so swapping them on the way
    // would turn it into "Fast default".
    QVERIFY(file.write(path, {{fast.get(), true, false}, {slow.get(), true, true}}, withDeviceSettings));

    QList<ListedProfile> handedOver;
    connect(&importer, &ImportProfiles::ImportProfilesMain::profileReadyForImport, this,
            [&handedOver](ProfileSettings *profile, bool active, bool isDefault) {
                handedOver << ListedProfile{profile, active, isDefault};
            });
    QVERIFY(file.read(path));
    QCOMPARE(file.importDeviceSettings(), withDeviceSettings);
    QVERIFY(handedOver.isEmpty()); // nothing before it is asked for
    file.importProfiles();
    // Imported, the file is let go: nothing of it comes a second time.
    file.importProfiles();
    // Importing also clears this flag, even in the row where it was true after the read.
    QVERIFY(!file.importDeviceSettings());

    QCOMPARE(handedOver.size(), 2);
    QStringList came;
    for (const ListedProfile &listed : qAsConst(handedOver)) {
        came << listed.profile->structSettings->getSetting(QStringLiteral("title"))->valueString()
                    + (listed.active ? " active" : "") + (listed.isDefault ? " default" : "");
        // The signal hands over a bare pointer and the receiver owns the profile from then on.
        delete listed.profile;
    }
    QCOMPARE(came, QStringList({"Fast active", "Slow active default"}));
}

void TestProfilesXMLFile::unreadableFileKeepsNothing()
{
    ImportProfiles::ImportProfilesMain importer(&generator);
    ProfilesXMLFile file(&generator, &importer);
    QSignalSpy handedOver(&importer, &ImportProfiles::ImportProfilesMain::profileReadyForImport);
    QVERIFY(!file.read(temp.filePath(QStringLiteral("absent.xml"))));
    QVERIFY(!file.errorString().isEmpty());
    QVERIFY(!file.importDeviceSettings());
    file.importProfiles();
    QCOMPARE(handedOver.count(), 0);
    // The folder doesn't exist, so the file can't be created and write() has to report that.
    QVERIFY(!file.write(temp.filePath(QStringLiteral("no/folder/p.xml")), {}, false));
    QVERIFY(!file.errorString().isEmpty());
}

void TestProfilesXMLFile::everyCharacterOfATextComesBack_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    // A zero-width no-break space first, inside and last, beside two-byte letters.
    const QChar mark(0xFEFF);
    // The same code point serves as byte-order mark, which a decoder may drop at the start of its
    // input, hence the rows that begin with it.
    QTest::newRow("U+FEFF first") << mark + QStringLiteral("\u00C4rger") << mark + QStringLiteral("\u00DCber");
    QTest::newRow("U+FEFF inside") << QStringLiteral("S\u00E4") + mark + "ge" << QStringLiteral("Bl") + mark + "\u00F6d";
    QTest::newRow("U+FEFF last") << QStringLiteral("\u00D6l") + mark << QStringLiteral("Gr\u00FC\u00DF") + mark;
    QTest::newRow("U+FEFF everywhere") << mark + QStringLiteral("\u00E4") + mark + QStringLiteral("\u00DF") + mark
                                       << QString(mark) + mark;
}

void TestProfilesXMLFile::everyCharacterOfATextComesBack()
{
    QFETCH(QString, title);
    QFETCH(QString, description);
    ImportProfiles::ImportProfilesMain importer(&generator);
    ProfilesXMLFile file(&generator, &importer);
    std::unique_ptr<ProfileSettings> profile = XmlTestData::makeProfile(generator, "Lithium", title, description);
    // Checks the profile before it is written, so a character lost while making it isn't taken for
    // a fault of the file.
    QCOMPARE(profile->structSettings->getSetting(QStringLiteral("title"))->stringValue(), title);
    const QString path = temp.filePath(QStringLiteral("marks.xml"));
    // No title here contains a character that XML escapes, so its plain UTF-8 bytes can be
    // searched for in the file.
    QVERIFY(file.write(path, {{profile.get(), true, false}}, false));
    // In the file as its UTF-8 bytes.
    QVERIFY(XmlTestData::readBytes(path).contains("<title>" + title.toUtf8() + "</title>"));

    QList<ProfileSettings *> handedOver;
    // A receiver may take fewer arguments than the signal sends; the two flags are left out here.
    connect(&importer, &ImportProfiles::ImportProfilesMain::profileReadyForImport, this,
            [&handedOver](ProfileSettings *imported) { handedOver << imported; });
    QVERIFY(file.read(path));
    file.importProfiles();

    QCOMPARE(handedOver.size(), 1);
    std::unique_ptr<ProfileSettings> imported(handedOver.first());
    QCOMPARE(imported->structSettings->getSetting(QStringLiteral("title"))->stringValue(), title);
    QCOMPARE(imported->structSettings->getSetting(QStringLiteral("description"))->stringValue(), description);
}

QTEST_MAIN(TestProfilesXMLFile)
#include "tst_profilesxmlfile.moc"
