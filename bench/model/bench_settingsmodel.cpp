#include "ActionCost.h"
#include "Generator.h"
#include "ProfileSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <memory>

// The settings model where every read, import and new profile pays: a structure
// file parsed by the generator as at start-up, beside the plain reading of its
// lines, and one profile built from its chemistry's template.
class BenchSettingsModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parseStructure_data();
    void parseStructure();
    void parseStructureFirstTime_data() { parseStructure_data(); }
    void parseStructureFirstTime();
    void readStructureLines_data() { parseStructure_data(); }
    void readStructureLines();
    void buildProfile_data();
    void buildProfile();

private:
    HParser::Generator m_generator;
};

static QString structureFile(const char *name)
{
    return QStringLiteral(BRENMORA_VQ_DIR "/") + QLatin1String(name);
}

static QString largestModelFile()
{
    const QDir folder(QStringLiteral(BRENMORA_VQ_DIR));
    const QFileInfoList models = folder.entryInfoList({QStringLiteral("model*.vq")}, QDir::Files, QDir::Size);
    return models.isEmpty() ? QString() : models.first().filePath();
}

void BenchSettingsModel::initTestCase()
{
    QVERIFY(m_generator.loadVQFile(structureFile("master.vq")));
    const QString largest = largestModelFile();
    QVERIFY(!largest.isEmpty());
    qInfo("largest model structure file %s", qPrintable(QFileInfo(largest).fileName()));
}

// The master file, and the largest model file (what a connected charger loads).
// Loaded again over the last load, as every charger read and disconnect does:
// unchanged bytes are copied from the last parse.
void BenchSettingsModel::parseStructure_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("master") << structureFile("master.vq");
    QTest::newRow("largestModel") << largestModelFile();
}

void BenchSettingsModel::parseStructure()
{
    QFETCH(QString, fileName);
    HParser::Generator generator;
    generator.setFileName(fileName);
    bool parsed = false;
    const auto parse = [&] { parsed = generator.parseVQFile(); };
    QBENCHMARK {
        parse();
    }
    measureCost(parse);
    QVERIFY(parsed);
}

// A generator that never saw the file: a whole parse, as at start-up. The generator
// outlives the count: parsing is measured, not freeing.
void BenchSettingsModel::parseStructureFirstTime()
{
    QFETCH(QString, fileName);
    std::unique_ptr<HParser::Generator> generator;
    bool parsed = false;
    const auto parse = [&] {
        generator = std::make_unique<HParser::Generator>();
        generator->setFileName(fileName);
        parsed = generator->parseVQFile();
    };
    QBENCHMARK {
        generator.reset();
        parse();
    }
    generator.reset();
    measureCost(parse);
    QVERIFY(parsed);
}

void BenchSettingsModel::readStructureLines()
{
    QFETCH(QString, fileName);
    bool opened = false;
    int lines = 0;
    const auto read = [&] { lines = HParser::Generator::readFileLines(fileName, &opened).size(); };
    QBENCHMARK {
        read();
    }
    measureCost(read);
    QVERIFY(opened && lines > 0);
}

void BenchSettingsModel::buildProfile_data()
{
    QTest::addColumn<QString>("chemistry");
    for (const char *chemistry : {"Lithium", "Nickel", "Lead"})
        QTest::newRow(chemistry) << QString::fromLatin1(chemistry);
}

// The profile outlives the count: building is measured, not freeing.
void BenchSettingsModel::buildProfile()
{
    QFETCH(QString, chemistry);
    std::unique_ptr<ProfileSettings> profile;
    bool built = false;
    const auto build = [&] {
        profile = std::make_unique<ProfileSettings>();
        built = profile->createFromChemistry(chemistry, &m_generator);
    };
    QBENCHMARK {
        profile.reset();
        build();
    }
    profile.reset();
    measureCost(build);
    QVERIFY(built && profile->structSettings);
}

QTEST_GUILESS_MAIN(BenchSettingsModel)
#include "bench_settingsmodel.moc"
