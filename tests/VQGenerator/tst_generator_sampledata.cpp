/*
 * Loads the shipped structure files and checks the rules that hold across them: start address,
 * voltage, type numbers, closing checksums, and equal structs and fields in master and models.
 * allTemplates() collects what a Generator holds through its getters, and settingNames() reduces a
 * struct to names that can be compared between two generators. The files are read in place from
 * the source data directory, so an edit to them shows up here. The templates belong to the
 * Generator made in each test and are used only while it lives.
 */
#include "Formula.h"
#include "Generator.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include "GlobalConstants.h"
#include "TestSupport.h"

#include <QDir>

using HParser::Generator;
using HParser::StructSetting;
using HParser::StructSettings;

namespace {

// Only the structure files lie under vq. The tooltip file is one level up and is addressed without
// this function.
QString samplePath(const QString &name)
{
    return TestSupport::sourceDataDir() + QStringLiteral("/vq/") + name;
}

// The first five are taken without a check because a file that lacks one of them does not load.
// With three chemistries this gives 8 structs, or 10 when both identity structs are present.
QList<StructSettings *> allTemplates(const Generator &generator)
{
    QList<StructSettings *> all = {generator.getPageCounter(), generator.getVersionInfo(),
                                   generator.getGlobalSettings(), generator.getProfileStats(),
                                   generator.getGlobalStats()};
    all += generator.getChemistrySettings();
    // Model files may lack these two. Null pointers are left out so that callers can use each
    // entry directly.
    for (StructSettings *identity : {generator.getHardwareVersion(), generator.getBarcodeStruct()}) {
        if (identity)
            all << identity;
    }
    return all;
}

// Keeps the order of the settings list, so comparing two results finds moved fields as well as
// missing or renamed ones.
QStringList settingNames(const StructSettings *structSettings)
{
    QStringList names;
    for (const StructSetting *setting : structSettings->getSettingsList())
        names << setting->name();
    return names;
}

} // namespace

// The structure files shipped as sample data.
class TestGeneratorSampleData : public QObject
{
    Q_OBJECT

private slots:
    void filesLoad_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("master");
        QTest::addColumn<int>("voltage");
        QTest::addColumn<bool>("identityStructs");
        QTest::newRow("master") << GlobalConstants::MASTER_VQ_FILE_NAME << true << 48 << true;
        // The only row without identity structs. The other models have them although they are not
        // master files, so their presence cannot be told from the master flag.
        QTest::newRow("model 1") << GlobalConstants::MODEL_VQ_FILE_NAME_1 << false << 48 << false;
        QTest::newRow("model 2") << GlobalConstants::MODEL_VQ_FILE_NAME_2 << false << 48 << true;
        QTest::newRow("model 3") << GlobalConstants::MODEL_VQ_FILE_NAME_3 << false << 24 << true;
        QTest::newRow("model 4") << GlobalConstants::MODEL_VQ_FILE_NAME_4 << false << 72 << true;
    }

    void filesLoad()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, master);
        QFETCH(int, voltage);
        QFETCH(bool, identityStructs);
        Generator generator;
        QVERIFY(generator.loadVQFile(samplePath(fileName)));
        QCOMPARE(generator.isMasterFile(), master);
        QCOMPARE(generator.modelVoltage(), voltage);
        QCOMPARE(generator.getProfileStartAddress(), 0x9C00);
        // Checked against the same flag as the barcode: a file has both structs or neither. The
        // count in modelFilesMatchTheMaster() builds on that.
        QCOMPARE(generator.getHardwareVersion() != nullptr, identityStructs);
        QCOMPARE(generator.getBarcodeStruct() != nullptr, identityStructs);
        QVERIFY(generator.getGlobalSettings()->getSetting("brightness"));
        QVERIFY(generator.getGlobalSettings()->getSetting("flip_display"));
        for (const char *name : {"Lithium", "Nickel", "Lead"}) {
            const StructSettings *chemistry = generator.findChemistry(name);
            QVERIFY2(chemistry, name);
            // Inside these loops a plain failure would not say which name was missing, so the name
            // is passed along as the message.
            for (const char *setting : {"bulk_I", "full_V", "max_V", "nominal_full_V", "max_T", "dTdt",
                                        "external_thermistor"})
                QVERIFY2(chemistry->getSetting(setting), setting);
        }
    }

    // Each struct starts with its type number and ends with its checksum.
    void typeNumbersAndChecksums_data() { filesLoad_data(); }

    // Shares the rows of filesLoad() and fetches only the file name from them; the other columns
    // go unused.
    void typeNumbersAndChecksums()
    {
        QFETCH(QString, fileName);
        Generator generator;
        QVERIFY(generator.loadVQFile(samplePath(fileName)));
        // For these kinds the kind alone gives the number. The chemistries share one kind, so
        // their numbers 8 to 10 have to come from the descriptive name.
        const QMap<QString, int> typeOfKind = {{"page_counter", 3}, {"version", 4}, {"global_settings", 5},
                                               {"profile_stats", 6}, {"global_stats", 7}, {"hw_version", 11},
                                               {"barcode", 12}};
        const QMap<QString, int> typeOfChemistry = {{"Lithium", 8}, {"Nickel", 9}, {"Lead", 10}};
        for (const StructSettings *structSettings : allTemplates(generator)) {
            const QList<StructSetting *> settings = structSettings->getSettingsList();
            // A version struct is looked up by kind and gives 4, while Nickel has the kind
            // "chemistry" and gives 9 by name. A kind or name missing from the maps yields 0, so a
            // new struct needs an entry here.
            const int expected = structSettings->getStructType() == "chemistry"
                                     ? typeOfChemistry.value(structSettings->getDescriptiveName())
                                     : typeOfKind.value(structSettings->getStructType());
            QCOMPARE(settings.first()->name(), QStringLiteral("type"));
            // The formula text and the resulting value are both compared: the default must be
            // written as the plain number, and it must also have been applied to the setting.
            QCOMPARE(settings.first()->defaultFormula()->getText(), QString::number(expected));
            QCOMPARE(settings.first()->valueString(), QString::number(expected));
            // The checksum is recognised by its export name, and as the last setting nothing may
            // follow it.
            QCOMPARE(settings.last()->exportName(), QStringLiteral("checksum"));
        }
    }

    // The model files are variants of the master file: same structs, same fields.
    void modelFilesMatchTheMaster_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const QString &name : {GlobalConstants::MODEL_VQ_FILE_NAME_1, GlobalConstants::MODEL_VQ_FILE_NAME_2,
                                    GlobalConstants::MODEL_VQ_FILE_NAME_3, GlobalConstants::MODEL_VQ_FILE_NAME_4})
            QTest::newRow(qPrintable(name)) << name;
    }

    void modelFilesMatchTheMaster()
    {
        QFETCH(QString, fileName);
        Generator master;
        QVERIFY(master.loadVQFile(samplePath(GlobalConstants::MASTER_VQ_FILE_NAME)));
        Generator model;
        QVERIFY(model.loadVQFile(samplePath(fileName)));
        for (const StructSettings *modelStruct : allTemplates(model)) {
            // Paired by descriptive name, so a renamed struct in a model file fails here even if
            // its fields are the same.
            const StructSettings *masterStruct = master.findStructSettings(modelStruct->getDescriptiveName());
            QVERIFY(masterStruct);
            QCOMPARE(modelStruct->getStructType(), masterStruct->getStructType());
            QCOMPARE(settingNames(modelStruct), settingNames(masterStruct));
        }
        // The loop only proves that each model struct exists in the master. The count covers the
        // other direction: model 1 has 8 structs and gets 2 added for the absent identity pair,
        // the others have 10, and the master has 10.
        QCOMPARE(allTemplates(model).size() + (model.getHardwareVersion() ? 0 : 2), allTemplates(master).size());
    }

    void tooltipsCoverDeviceSettingsAndChemistries()
    {
        Generator generator;
        generator.setTooltipsFileName(TestSupport::sourceDataDir() + "/" + GlobalConstants::TOOLTIPS_FILE_NAME);
        QVERIFY(generator.loadVQFile(samplePath(GlobalConstants::MASTER_VQ_FILE_NAME)));
        const HParser::TooltipMap tooltips = generator.readTooltips();
        // Device settings are looked up under 5, every other struct under its own type.
        QList<QPair<const StructSettings *, int>> shown = {{generator.getGlobalSettings(), 5},
                                                          {generator.getGlobalStats(), 7}};
        // Each chemistry supplies its own group number from its type setting, so Lithium is looked
        // up in group 8.
        for (const StructSettings *chemistry : generator.getChemistrySettings())
            shown.append({chemistry, chemistry->getSetting("type")->valueString().toInt()});
        for (const auto &entry : shown) {
            const QMap<QString, QString> group = tooltips.value(entry.second);
            // The settings of the sorted list must each have a text. An absent group gives an
            // empty map and fails at the first setting.
            for (const StructSetting *setting : entry.first->getSortedSettingsList()) {
                const QString where = entry.first->getDescriptiveName() + ": " + setting->name();
                QVERIFY2(!group.value(setting->name()).isEmpty(), qPrintable(where));
            }
            // The reverse direction: an entry for a setting that was renamed or removed would
            // otherwise stay in the tooltip file unnoticed. Here any setting of the struct counts.
            for (const QString &name : group.keys())
                QVERIFY2(entry.first->getSetting(name), qPrintable(name));
        }
    }
};

QTEST_GUILESS_MAIN(TestGeneratorSampleData)
#include "tst_generator_sampledata.moc"
