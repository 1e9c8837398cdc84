/*
 * Loads each sample structure file named in the table and checks that what it builds starts out
 * consistent. For every pair of file and chemistry a profile is created, compared with its
 * defaults and limits, and then renumbered; after that the generator's global structs go through
 * the same comparison. The comparison returns a text instead of asserting, so that a failure names
 * the struct and the setting.
 */
#include "ProfileSettings.h"

#include "Formula.h"
#include "Generator.h"
#include "GlobalConstants.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"

#include <QTest>

using HParser::StructSetting;
using HParser::StructSettings;

namespace {

// Empty when every setting holds its default inside its limits, else what is wrong.
QString settingsOffDefault(const StructSettings *structSettings)
{
    // Stops at the first setting that is off, so one run reports one problem per struct.
    for (const StructSetting *setting : structSettings->getSettingsList()) {
        const QString where = structSettings->getDescriptiveName() + ": " + setting->name();
        switch (setting->settingType()) {
        case StructSetting::numType: {
            const double value = setting->value();
            // The default is rounded the way the setting rounds before the exact comparison.
            // Without that, a default with more decimals than the setting keeps would differ from
            // the stored value.
            if (value != setting->roundToDecimals(setting->defaultFormula()->evaluate()))
                return where + " is not at its default";
            // Both limits are inclusive: a value equal to the minimum or maximum passes.
            if (value < setting->minFormula()->evaluate() || value > setting->maxFormula()->evaluate())
                return where + " is outside its limits";
            break;
        }
        case StructSetting::boolType:
            if (setting->boolValue() != setting->defaultBoolValue())
                return where + " is not at its default";
            break;
        // A list value has to be one of the options and must then also pass the string checks
        // below, hence the fall through.
        case StructSetting::listType:
            if (!setting->listOptions().contains(setting->stringValue()))
                return where + " holds no option";
            Q_FALLTHROUGH();
        case StructSetting::stringType:
            if (setting->stringValue() != setting->defaultStringValue())
                return where + " is not at its default";
            // The text must be shorter than the field, not just as long: 8 characters need an
            // arraySize of at least 9.
            if (setting->stringValue().size() >= setting->arraySize())
                return where + " does not fit its field";
            break;
        }
    }
    return QString();
}

} // namespace

// Every sample structure file builds usable profiles and global structs.
class TestProfileSettingsSampleData : public QObject
{
    Q_OBJECT

private slots:
    void profilesAtTheirDefaults_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("chemistry");
        // Five files times three chemistries give 15 rows, each named after its file and
        // chemistry.
        for (const QString &file : {GlobalConstants::MASTER_VQ_FILE_NAME, GlobalConstants::MODEL_VQ_FILE_NAME_1,
                                    GlobalConstants::MODEL_VQ_FILE_NAME_2, GlobalConstants::MODEL_VQ_FILE_NAME_3,
                                    GlobalConstants::MODEL_VQ_FILE_NAME_4}) {
            for (const char *chemistry : {"Lithium", "Nickel", "Lead"})
                QTest::addRow("%s %s", qPrintable(file), chemistry) << file << chemistry;
        }
    }

    void profilesAtTheirDefaults()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, chemistry);
        // A new generator for each row, so nothing loaded from one file can reach the next.
        HParser::Generator generator;
        QVERIFY(generator.loadVQFile(TestSupport::sourceDataDir() + "/vq/" + fileName));

        ProfileSettings profile;
        QVERIFY(profile.createFromChemistry(chemistry, &generator));
        // Has to come before the id is changed below, because a profile numbered 11 may no longer
        // be at its defaults.
        const QString offDefault = settingsOffDefault(profile.structSettings);
        QVERIFY2(offDefault.isEmpty(), qPrintable(offDefault));
        QVERIFY(profile.isModifiable());

        // Numbered like a profile written to the charger, then as a new one.
        profile.setProfileId(11);
        QCOMPARE(profile.structSettings->getSetting("profile_id")->value(), 11.0);
        profile.markAsNew();
        QCOMPARE(profile.structSettings->getSetting("profile_id")->value(), 255.0);

        for (const StructSettings *global : {generator.getPageCounter(), generator.getVersionInfo(),
                                             generator.getGlobalSettings(), generator.getProfileStats(),
                                             generator.getGlobalStats(), generator.getHardwareVersion(),
                                             generator.getBarcodeStruct()}) {
            // A getter may give null for a struct, and settingsOffDefault would dereference it.
            if (!global)
                continue;
            const QString globalOffDefault = settingsOffDefault(global);
            QVERIFY2(globalOffDefault.isEmpty(), qPrintable(globalOffDefault));
        }
    }
};

QTEST_GUILESS_MAIN(TestProfileSettingsSampleData)
#include "tst_profilesettings_sampledata.moc"
