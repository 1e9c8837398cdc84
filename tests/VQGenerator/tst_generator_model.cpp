/*
 * Checks how the generator moves from the master structure to the file of one hardware model. A
 * test loads a structure file, sets the version and hardware version in its structs, and asks for
 * the model file name or lets chooseNewVQFile load that file. Signals and the master flag then
 * show which kind of file is in place. The voltage is checked separately, as it follows from the
 * maximum of the Lithium charge current and not from the file name.
 */
#include "tst_generator_fixtures.h"

#include "Formula.h"
#include "Generator.h"
#include "GlobalConstants.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include "TestSupport.h"

#include <QSignalSpy>

using namespace GeneratorFixtures;
using HParser::Generator;
using HParser::StructSetting;

namespace {

// Gives a template's setting a value as the importer does: advanced view on, then the value.
void setNumber(HParser::StructSettings *structSettings, const QString &name, double value)
{
    // The lookup result is used without a check, so the name must exist in the struct.
    StructSetting *setting = structSettings->getSetting(name);
    setting->setAdvancedViewFlag(true);
    setting->setValue(value);
}

} // namespace

// Choosing the hardware-model file from the charger's version structs.
class TestGeneratorModel : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole test class, so files written by one test are still there for the
    // next.
    QTemporaryDir m_dir;
    QString m_startDir;

    // A folder with the sample structure files, as the data folder holds them.
    void enterSampleDataFolder()
    {
        const QDir sample(TestSupport::sourceDataDir() + QStringLiteral("/vq"));
        for (const QString &name : sample.entryList({"*.vq"}, QDir::Files)) {
            // QFile::copy does not overwrite. Removing the old file first lets each test start
            // from the unchanged sample, even after another test has replaced one of the files.
            QFile::remove(m_dir.filePath(name));
            QVERIFY(QFile::copy(sample.filePath(name), m_dir.filePath(name)));
        }
        // The file name constants are loaded without a folder, so they are found only when this
        // folder is the current one.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

private slots:
    void initTestCase() { m_startDir = QDir::currentPath(); }
    // Runs after each test, also after a failed one, so no test inherits the changed current
    // folder.
    void cleanup() { QDir::setCurrent(m_startDir); }

    void modelFileName_data()
    {
        QTest::addColumn<double>("version");
        QTest::addColumn<double>("hardwareVersion");
        QTest::addColumn<QString>("fileName");
        const QString model1 = GlobalConstants::MODEL_VQ_FILE_NAME_1;
        const QString model2 = GlobalConstants::MODEL_VQ_FILE_NAME_2;
        // Version 1 settles the choice alone; hardware 5 would otherwise select the fourth file.
        QTest::newRow("version 1, whatever the hardware") << 1.0 << 5.0 << model1;
        QTest::newRow("hardware 0") << 2.0 << 0.0 << model2;
        QTest::newRow("hardware 1") << 2.0 << 1.0 << model2;
        QTest::newRow("hardware 4") << 2.0 << 4.0 << model2;
        QTest::newRow("hardware 2") << 2.0 << 2.0 << GlobalConstants::MODEL_VQ_FILE_NAME_3;
        QTest::newRow("hardware 5") << 2.0 << 5.0 << GlobalConstants::MODEL_VQ_FILE_NAME_4;
        // A hardware number without a model file gives an empty name, not the nearest file.
        QTest::newRow("hardware 3") << 2.0 << 3.0 << QString();
        QTest::newRow("hardware 6") << 2.0 << 6.0 << QString();
        QTest::newRow("negative hardware") << 2.0 << -1.0 << QString();
        // Not a whole number: unknown, never another voltage class's file.
        QTest::newRow("hardware 1.5") << 2.0 << 1.5 << QString();
        QTest::newRow("hardware 4.25") << 2.0 << 4.25 << QString();
    }

    void modelFileName()
    {
        QFETCH(double, version);
        QFETCH(double, hardwareVersion);
        QFETCH(QString, fileName);
        Generator generator;
        QVERIFY(generator.loadVQFile(fixturePath("small_master.vq")));
        // The fixture's hardware version keeps two decimals.
        generator.getVersionInfo()->getSetting("version")->setValue(version);
        generator.getHardwareVersion()->getSetting("version")->setValue(hardwareVersion);
        QCOMPARE(generator.modelVQFileName(), fileName);
    }

    void modelFileNameWithoutHardwareVersion()
    {
        Generator generator;
        // Leaves a structure with a version but no hardware version, and without the line that
        // holds MASTERVQFILE.
        const QString model =
            withoutLinesContaining(withoutStructs(smallMaster(), {"hw_version", "barcode"}), "MASTERVQFILE");
        QVERIFY(generator.loadVQFile(writeFile(m_dir, "model.vq", model)));
        // With no hardware version to look at, no file can be named until the version is set to 1
        // below, which needs no hardware number.
        QCOMPARE(generator.modelVQFileName(), QString());
        generator.getVersionInfo()->getSetting("version")->setValue(1);
        QCOMPARE(generator.modelVQFileName(), GlobalConstants::MODEL_VQ_FILE_NAME_1);
    }

    void chooseNewVQFile_data()
    {
        QTest::addColumn<double>("version");
        QTest::addColumn<double>("hardwareVersion");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("voltage");
        QTest::addColumn<bool>("identityStructs");
        // Hardware 2 would select the 24 V file under version 2, so this row also shows that
        // version 1 takes precedence.
        QTest::newRow("first 48 V") << 1.0 << 2.0 << "model1.vq" << 48 << false;
        QTest::newRow("48 V") << 2.0 << 4.0 << "model2.vq" << 48 << true;
        QTest::newRow("24 V") << 2.0 << 2.0 << "model3.vq" << 24 << true;
        QTest::newRow("72 V") << 2.0 << 5.0 << "model4.vq" << 72 << true;
    }

    void chooseNewVQFile()
    {
        QFETCH(double, version);
        QFETCH(double, hardwareVersion);
        QFETCH(QString, fileName);
        QFETCH(int, voltage);
        QFETCH(bool, identityStructs);
        enterSampleDataFolder();
        Generator generator;
        QVERIFY(generator.loadVQFile(GlobalConstants::MASTER_VQ_FILE_NAME));
        setNumber(generator.getVersionInfo(), "version", version);
        setNumber(generator.getHardwareVersion(), "version", hardwareVersion);
        // Created after the master file is loaded, so only signals from chooseNewVQFile are
        // counted.
        QSignalSpy strict(&generator, &Generator::strictVQFileLoaded);

        generator.chooseNewVQFile();
        QCOMPARE(strict.count(), 1);
        QCOMPARE(generator.getFileName(), fileName);
        QVERIFY(!generator.isMasterFile());
        QCOMPARE(generator.modelVoltage(), voltage);
        // The model file replaces the structs of the master, and the first model has no hardware
        // version struct: the pointer is null there and must be checked before use.
        QCOMPARE(generator.getHardwareVersion() != nullptr, identityStructs);
    }

    void unknownHardwareKeepsTheMasterStructure()
    {
        enterSampleDataFolder();
        Generator generator;
        QVERIFY(generator.loadVQFile(GlobalConstants::MASTER_VQ_FILE_NAME));
        setNumber(generator.getHardwareVersion(), "version", 3);
        // Kept to compare the pointer afterwards: the same object shows that the structure was
        // left in place, not loaded again with equal content.
        HParser::StructSettings *master = generator.getGlobalSettings();
        QSignalSpy strict(&generator, &Generator::strictVQFileLoaded);
        QSignalSpy finished(&generator, &Generator::finished);

        generator.chooseNewVQFile();
        QCOMPARE(strict.count(), 0);
        // An unknown model ends the call without a signal, so a caller that waits for one would
        // wait in vain.
        QCOMPARE(finished.count(), 0);
        QVERIFY(generator.isMasterFile());
        QCOMPARE(generator.getGlobalSettings(), master);
    }

    void modelFileThatIsAMasterFileIsNoStrictFile()
    {
        enterSampleDataFolder();
        // The path is relative and the current folder is the temporary one, so the sample in the
        // source tree stays untouched.
        QFile::remove(GlobalConstants::MODEL_VQ_FILE_NAME_3);
        QVERIFY(QFile::copy(fixturePath("small_master.vq"), GlobalConstants::MODEL_VQ_FILE_NAME_3));
        Generator generator;
        QVERIFY(generator.loadVQFile(GlobalConstants::MASTER_VQ_FILE_NAME));
        setNumber(generator.getHardwareVersion(), "version", 2);
        QSignalSpy strict(&generator, &Generator::strictVQFileLoaded);

        generator.chooseNewVQFile();
        QCOMPARE(generator.getFileName(), GlobalConstants::MODEL_VQ_FILE_NAME_3);
        QVERIFY(generator.isMasterFile());
        // The file was loaded, as its name shows, but the strict signal depends on what the file
        // contains and not on how it was chosen.
        QCOMPARE(strict.count(), 0);
    }

    void loadMasterVQFile()
    {
        enterSampleDataFolder();
        Generator generator;
        // Starts from a model file, so that the name and the master flag below must really change.
        QVERIFY(generator.loadVQFile(GlobalConstants::MODEL_VQ_FILE_NAME_4));
        QSignalSpy master(&generator, &Generator::masterVQFileLoaded);
        generator.loadMasterVQFile();
        QCOMPARE(master.count(), 1);
        QCOMPARE(generator.getFileName(), GlobalConstants::MASTER_VQ_FILE_NAME);
        QVERIFY(generator.isMasterFile());
        QCOMPARE(generator.modelVoltage(), 48);
    }

    void modelVoltage_data()
    {
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<int>("voltage");
        QTest::newRow("15") << "15" << 24;
        QTest::newRow("8") << "8" << 48;
        // The fraction is cut off, not rounded: 8.9 counts as 8 and gives 48 V, where rounding
        // would make it 9.
        QTest::newRow("8.9 cut to 8") << "8.9" << 48;
        QTest::newRow("5") << "5" << 72;
        QTest::newRow("10") << "10" << 0;
        QTest::newRow("-5") << "-5" << 0;
        // Too large for an integer type; it must end as unknown, 0, and not wrap round to a number
        // that names a model.
        QTest::newRow("huge") << "99999999999999999999" << 0;
    }

    void modelVoltage()
    {
        QFETCH(QString, maximum);
        QFETCH(int, voltage);
        Generator generator;
        QVERIFY(generator.loadVQFile(fixturePath("small_master.vq")));
        // Only the maximum of this one setting is changed, which is enough to move the result
        // between the voltages.
        generator.findChemistry("Lithium")->getSetting("bulk_I")->setMaxFormula(maximum);
        QCOMPARE(generator.modelVoltage(), voltage);
    }

    void modelVoltageWithoutLithium()
    {
        Generator generator;
        // Renames the chemistry instead of removing it, so the structure stays complete and only
        // the lookup by the name "Lithium" fails.
        QVERIFY(generator.loadVQFile(writeFile(m_dir, "nolithium.vq", QString(smallMaster()).replace("\"Lithium\"", "\"Li Ion\""))));
        QCOMPARE(generator.modelVoltage(), 0);
        // A Lithium chemistry without a charge current names no model either.
        QVERIFY(generator.loadVQFile(writeFile(m_dir, "nocurrent.vq", withoutSetting(smallMaster(), "Lithium", "bulk_I"))));
        QCOMPARE(generator.modelVoltage(), 0);
    }
};

QTEST_GUILESS_MAIN(TestGeneratorModel)
#include "tst_generator_model.moc"
