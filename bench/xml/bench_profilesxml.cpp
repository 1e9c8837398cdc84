#include "ActionCost.h"
#include "ChemistryRef.h"
#include "Generator.h"
#include "HexUtility.h"
#include "ImportProfilesMain.h"
#include "ListedProfile.h"
#include "ProfileSettings.h"
#include "ProfilesXMLFile.h"
#include "ReadFromXML.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TextFile.h"

#include <QtTest>

#include <memory>
#include <vector>

using ImportProfiles::ImportProfilesMain;
using XMLGeneratorParser::ProfilesXMLFile;
using XMLGeneratorParser::ReadFromXML;

// The profiles XML file written from and read into a profile list: the largest
// list a charger takes, and longer ones to show how the cost grows. Each
// figure comes with its floor, measured on the same file: the bytes written
// as durably as the export writes them, or the document read token by token
// without building anything.
class BenchProfilesXML : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportList_data();
    void exportList();
    void exportFloor_data() { exportList_data(); }
    void exportFloor();
    void importList_data();
    void importList();
    void importFloor_data() { importList_data(); }
    void importFloor();

private:
    // `count` entries over the profiles made so far, made up to `distinct` of them.
    QList<ListedProfile> listOf(int count, int distinct);
    // The file an export of `count` distinct profiles writes.
    QString exportedFile(int count, int distinct);

    HParser::Generator generator;
    ImportProfilesMain importer{&generator};
    ProfilesXMLFile xmlFile{&generator, &importer};
    std::vector<std::unique_ptr<ProfileSettings>> made;
    QTemporaryDir directory;
    int largestList = 0;
};

void BenchProfilesXML::initTestCase()
{
    generator.setFileName(QStringLiteral(BRENMORA_MASTER_VQ));
    QVERIFY(generator.parseVQFile());
    largestList = HEXGeneratorParser::HexUtility::getNumProfilesAllowed(&generator);
    // What the import hands over is the list's to own; here it goes at once.
    connect(&importer, &ImportProfilesMain::profileReadyForImport, this,
            [](ProfileSettings *profile) { delete profile; });
    qInfo("largest list: %d profiles", largestList);
}

QList<ListedProfile> BenchProfilesXML::listOf(int count, int distinct)
{
    const QStringList chemistries = {QStringLiteral("Lithium"), QStringLiteral("Nickel"), QStringLiteral("Lead")};
    while (int(made.size()) < distinct) {
        const int id = int(made.size());
        auto profile = std::make_unique<ProfileSettings>();
        if (!profile->createFromChemistry(chemistries.at(id % chemistries.size()), &generator))
            return {};
        profile->structSettings->getSetting(QStringLiteral("title"))->setStringValue(QStringLiteral("Profile %1").arg(id));
        profile->setProfileId(id);
        made.push_back(std::move(profile));
    }
    QList<ListedProfile> list;
    for (int row = 0; row < count; ++row)
        list << ListedProfile{made.at(size_t(row % distinct)).get(), row == 0, row == 0};
    return list;
}

QString BenchProfilesXML::exportedFile(int count, int distinct)
{
    const QString path = directory.filePath(QStringLiteral("profiles_%1.xml").arg(count));
    if (!QFile::exists(path) && !xmlFile.write(path, listOf(count, distinct), true))
        return QString();
    return path;
}

// The export repeats the largest list's profiles; the cost of a row does not
// depend on which profile it shows.
void BenchProfilesXML::exportList_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("largest") << 0;
    QTest::newRow("1000") << 1000;
    QTest::newRow("10000") << 10000;
}

void BenchProfilesXML::exportList()
{
    QFETCH(int, count);
    count = count ? count : largestList;
    const QList<ListedProfile> list = listOf(count, largestList);
    const QString path = directory.filePath(QStringLiteral("export.xml"));
    bool written = false;
    const auto write = [&] { written = xmlFile.write(path, list, true); };
    QBENCHMARK {
        write();
    }
    measureCost(write);
    QVERIFY2(written, qPrintable(xmlFile.errorString()));
}

void BenchProfilesXML::exportFloor()
{
    QFETCH(int, count);
    count = count ? count : largestList;
    QFile exported(exportedFile(count, largestList));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QByteArray bytes = exported.readAll();
    // The same durable write as the export's (a temporary file synced and put in place), so
    // the figure shows what building the document costs.
    const QString plain = directory.filePath(QStringLiteral("plain.xml"));
    bool written = false;
    QBENCHMARK {
        written = TextFile::writeBytes(plain, bytes);
    }
    QVERIFY(written);
}

// The reader takes at most as many profiles as any charger could hold, so the
// growth shows between a tenth of that and all of it.
void BenchProfilesXML::importList_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("largest") << 0;
    QTest::newRow(qPrintable(QString::number(ReadFromXML::mostProfilesEver / 10))) << ReadFromXML::mostProfilesEver / 10;
    QTest::newRow(qPrintable(QString::number(ReadFromXML::mostProfilesEver))) << ReadFromXML::mostProfilesEver;
}

void BenchProfilesXML::importList()
{
    QFETCH(int, count);
    count = count ? count : largestList;
    const QString path = exportedFile(count, count);
    QVERIFY(!path.isEmpty());
    bool read = false;
    const auto import = [&] {
        read = xmlFile.read(path);
        xmlFile.importProfiles();
    };
    QBENCHMARK {
        import();
    }
    measureCost(import);
    QVERIFY2(read, qPrintable(xmlFile.errorString()));
}

void BenchProfilesXML::importFloor()
{
    QFETCH(int, count);
    count = count ? count : largestList;
    const QString path = exportedFile(count, count);
    QVERIFY(!path.isEmpty());
    int tokens = 0;
    QBENCHMARK {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            QXmlStreamReader xml(&file);
            for (tokens = 0; !xml.atEnd(); ++tokens)
                xml.readNext();
        }
    }
    QVERIFY(tokens > count);
}

QTEST_GUILESS_MAIN(BenchProfilesXML)
#include "bench_profilesxml.moc"
