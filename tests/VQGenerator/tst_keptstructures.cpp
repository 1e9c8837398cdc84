// A structure file loaded again with the same bytes is copied from its last parse; the
// copy must be what a fresh parse gives, and a file changed on disk must be parsed again.

#include "FormulaText.h"
#include "Generator.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using HParser::Formula;
using HParser::Generator;
using HParser::StructSetting;
using HParser::StructSettings;

namespace {

QString sampleFile(const QString &name)
{
    return TestSupport::sourceDataDir() + QLatin1Char('/') + name;
}

// 17 significant digits tell any two different doubles apart, so comparing the texts is as strict
// as comparing the values.
QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// The templates in the order the generator adopted them, after replaced ones are gone.
QList<StructSettings *> heldStructs(const Generator &generator)
{
    return generator.getAllStructs();
}

// The list must be that of the struct owning the formula. Tree and value are written besides the
// text because a copied formula could keep its text and still work on the wrong settings.
QString describeFormula(const Formula *formula, const QList<StructSetting *> &settings)
{
    // A missing formula gets a line of its own, so it cannot pass for one that is present on the
    // other side.
    if (!formula)
        return QStringLiteral("none");
    return QStringList{formula->getText(), FormulaText::treeText(formula->getRoot(), settings), number(formula->evaluate()),
                       QString::number(formula->relaysChanges())}
        .join(QLatin1Char('|'));
}

// Gives one line of plain fields, then an indented line for each formula, so a mismatch points to
// the part of the setting that differs.
QStringList describeSetting(const StructSetting *setting, const QList<StructSetting *> &settings)
{
    QStringList lines = {QStringList{setting->name(), setting->dataType(), QString::number(setting->isArray()),
                                     QString::number(setting->arraySize()), QString::number(setting->settingType()),
                                     setting->size(), setting->units(), setting->displayName(), setting->exportName(),
                                     QString::number(setting->defaultBoolValue()), setting->defaultStringValue(),
                                     QString::number(setting->isBasic()), setting->listOptions().join(QLatin1Char(',')),
                                     number(setting->value()), QString::number(setting->boolValue()),
                                     setting->stringValue(), setting->valueString(),
                                     QString::number(setting->advancedView())}
                             .join(QLatin1Char('|'))};
    for (const Formula *formula : FormulaText::formulasOf(setting))
        lines << QStringLiteral("  ") + describeFormula(formula, settings);
    return lines;
}

QStringList describeStruct(const StructSettings *structSettings)
{
    const QList<StructSetting *> settings = structSettings->getSettingsList();
    QStringList lines = {QStringList{structSettings->getDescriptiveName(), structSettings->getStructType(),
                                     QString::number(structSettings->isAdvancedEdited())}
                             .join(QLatin1Char('|'))};
    QStringList sorted;
    // Written as positions because two generators hold different objects and pointers could not be
    // compared. The cast only satisfies the type indexOf() expects; nothing is changed through it.
    for (const StructSetting *setting : structSettings->getSortedSettingsList())
        sorted << QString::number(settings.indexOf(const_cast<StructSetting *>(setting)));
    lines << QStringLiteral("sorted ") + sorted.join(QLatin1Char(','));
    for (const StructSetting *setting : settings) {
        lines += describeSetting(setting, settings);
        // A copied setting has to be a child of the copied struct. Left under the old parent, it
        // would be deleted along with the wrong struct.
        lines << QStringLiteral("  parent ") + QString::number(setting->parent() == structSettings);
    }
    return lines;
}

// Everything the generator shows of the structure it holds.
QStringList describe(const Generator &generator)
{
    const QList<StructSettings *> held = heldStructs(generator);
    // Turns a pointer into its place in the held list, so that roles can be compared between
    // generators. An absent identity struct is null and gives -1.
    const auto at = [&held](StructSettings *structSettings) { return QString::number(held.indexOf(structSettings)); };
    QStringList chemistries;
    for (StructSettings *chemistry : generator.getChemistrySettings())
        chemistries << at(chemistry);
    QStringList lines = {
        QStringList{QString::number(generator.getProfileStartAddress()), QString::number(generator.isMasterFile()),
                    QString::number(generator.isGlobalStatsLoaded()), generator.modelVQFileName(),
                    QString::number(generator.modelVoltage())}
            .join(QLatin1Char('|')),
        QStringList{at(generator.getGlobalSettings()), at(generator.getGlobalStats()), at(generator.getProfileStats()),
                    at(generator.getPageCounter()), at(generator.getVersionInfo()), at(generator.getHardwareVersion()),
                    at(generator.getBarcodeStruct()), chemistries.join(QLatin1Char(','))}
            .join(QLatin1Char('|'))};
    for (const StructSettings *structSettings : held)
        lines += describeStruct(structSettings);
    const HParser::TooltipMap tooltips = generator.getTooltips();
    for (auto group = tooltips.cbegin(); group != tooltips.cend(); ++group) {
        for (auto entry = group->cbegin(); entry != group->cend(); ++entry)
            lines << QStringLiteral("tip %1 %2 %3").arg(group.key()).arg(entry.key(), entry.value());
    }
    return lines;
}

// Every number setting in advanced view and moved to its maximum in turn: what the relays
// then do, as the values of the whole struct and the relays each formula gave.
QStringList exercise(const Generator &generator)
{
    // This changes the settings it runs over, so two generators can only be compared when both
    // went through it equally often since their load.
    QStringList lines;
    for (StructSettings *structSettings : heldStructs(generator)) {
        const QList<StructSetting *> settings = structSettings->getSettingsList();
        // Declared before counters, so it is destroyed after it: the connected lambdas write to
        // this map by reference and must be cut off first. The keys are addresses and serve only
        // for lookup, never for the order of the output.
        std::map<const Formula *, int> relayed;
        // The counters go with it; the generator's own relays stay.
        QObject counters;
        for (StructSetting *setting : settings) {
            for (Formula *formula : {setting->minFormula(), setting->maxFormula(), setting->multiplierFormula(),
                                     setting->decimalsFormula(), setting->defaultFormula()}) {
                if (formula)
                    QObject::connect(formula->relay(), &HParser::FormulaRelay::memberSettingChanged, &counters,
                                     [&relayed, formula] { ++relayed[formula]; });
            }
        }
        for (StructSetting *setting : settings) {
            if (setting->settingType() != StructSetting::numType)
                continue;
            setting->setAdvancedView(true);
            // The maximum is evaluated at this moment, after earlier settings have already moved,
            // so the steps build on each other and the order of the settings is part of the
            // result. Number settings must have a maximum formula, as it is used without a check.
            setting->setValue(setting->maxFormula()->evaluate());
            // The whole struct is recorded after each step, so a change that was relayed to the
            // wrong setting shows up at the step that caused it.
            QStringList values;
            for (const StructSetting *each : settings)
                values << each->valueString();
            lines << values.join(QLatin1Char(','));
        }
        QStringList counts;
        // Walks the formulas in the order of the settings, which is the same for both generators.
        // A formula that never relayed is added as 0, so each one keeps its place in the line.
        for (StructSetting *setting : settings) {
            for (Formula *formula : {setting->minFormula(), setting->maxFormula(), setting->multiplierFormula(),
                                     setting->decimalsFormula(), setting->defaultFormula()}) {
                if (formula)
                    counts << QString::number(relayed[formula]);
            }
        }
        lines << counts.join(QLatin1Char(','));
    }
    return lines;
}

// Sets both names before the one call that reads both files. Setting the same names again and
// calling it anew is how the tests reload.
bool load(Generator &generator, const QString &fileName, const QString &tooltipsFileName)
{
    generator.setFileName(fileName);
    generator.setTooltipsFileName(tooltipsFileName);
    return generator.parseVQFileAndTooltips();
}

void copyFile(const QString &from, const QString &to)
{
    // QFile::copy() does not overwrite, so an existing target has to go first. A failing QVERIFY
    // here only leaves this helper; the calling test is marked as failed but runs on.
    QFile::remove(to);
    QVERIFY(QFile::copy(from, to));
}

} // namespace

class TestKeptStructures : public QObject
{
    Q_OBJECT

private slots:
    void copyEqualsFreshParse_data();
    void copyEqualsFreshParse();
    void changedFilesAreParsedAgain();
};

void TestKeptStructures::copyEqualsFreshParse_data()
{
    QTest::addColumn<QString>("fileName");
    const QStringList files = QDir(TestSupport::sourceDataDir() + QStringLiteral("/vq"))
                                  .entryList({QStringLiteral("*.vq")}, QDir::Files, QDir::Name);
    // Guards against a moved or emptied directory, which would leave the test without rows and
    // with nothing compared.
    QVERIFY(files.size() >= 5);
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << sampleFile(QStringLiteral("vq/") + file);
}

void TestKeptStructures::copyEqualsFreshParse()
{
    QFETCH(QString, fileName);
    const QString tooltips = sampleFile(QStringLiteral("setting_tooltips.txt"));

    // This generator loads the file twice with its templates altered in between, while the second
    // one below loads it once. If the kept structure shared anything with the templates handed
    // out, the alterations would turn up in the comparison.
    Generator reloaded;
    QVERIFY(load(reloaded, fileName, tooltips));
    // What a read does to the templates it is handed must not reach the next load.
    reloaded.setGlobalStatsLoaded(true);
    // Called for its side effects alone: it moves the values and switches settings to advanced
    // view. The returned lines are dropped.
    exercise(reloaded);
    for (StructSettings *structSettings : heldStructs(reloaded))
        structSettings->setAdvancedEdited(true);
    QVERIFY(load(reloaded, fileName, tooltips));

    Generator fresh;
    QVERIFY(load(fresh, fileName, tooltips));
    // Taken before exercise() runs on either generator, as that changes the values described here.
    const QStringList copied = describe(reloaded);
    QCOMPARE(copied, describe(fresh));
    // Two empty descriptions would be equal too, so a minimum length shows that something was
    // compared.
    QVERIFY(copied.size() > 100);
    QCOMPARE(exercise(reloaded), exercise(fresh));
    // Compares the state left behind as well: after the same steps, copied and parsed structures
    // must still agree in every described field.
    QCOMPARE(describe(reloaded), describe(fresh));
}

void TestKeptStructures::changedFilesAreParsedAgain()
{
    // Works on copies in a temporary directory, because the files are overwritten during the test
    // and the sample data must stay as it is.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString structureFile = dir.filePath(QStringLiteral("structure.vq"));
    const QString tooltipsFile = dir.filePath(QStringLiteral("tooltips.txt"));
    copyFile(sampleFile(QStringLiteral("vq/model2.vq")), structureFile);
    copyFile(sampleFile(QStringLiteral("setting_tooltips.txt")), tooltipsFile);

    Generator generator;
    QVERIFY(load(generator, structureFile, tooltipsFile));
    // The voltage tells which file was read: 48 for model2 and 72 for model4. It is the quick sign
    // used after each load below.
    QCOMPARE(generator.modelVoltage(), 48);

    // Another model's limits under the same name, and other tooltips.
    copyFile(sampleFile(QStringLiteral("vq/model4.vq")), structureFile);
    QFile tips(tooltipsFile);
    QVERIFY(tips.open(QIODevice::WriteOnly | QIODevice::Truncate));
    tips.write("Type 8\nbulk_I \"Changed text\"\n");
    // Closing flushes the text to disk. Without it the load could still find the file empty.
    tips.close();
    QVERIFY(load(generator, structureFile, tooltipsFile));
    QCOMPARE(generator.modelVoltage(), 72);
    QCOMPARE(generator.getTooltips().value(8).value(QStringLiteral("bulk_I")), QStringLiteral("Changed text"));
    // Only group 8 is left, so the new tooltips replace the old ones and are not merged into them.
    QCOMPARE(generator.getTooltips().size(), 1);
    Generator fresh;
    // Reads the same bytes from another path. The descriptions must agree all the same, so nothing
    // in them may depend on where the file lies.
    QVERIFY(load(fresh, sampleFile(QStringLiteral("vq/model4.vq")), tooltipsFile));
    QCOMPARE(describe(generator), describe(fresh));

    // Back to the first bytes: their structure, not the one kept last.
    copyFile(sampleFile(QStringLiteral("vq/model2.vq")), structureFile);
    // The file name has stayed the same through three loads, so only the contents can tell the
    // parser which structure belongs to it now.
    QVERIFY(load(generator, structureFile, tooltipsFile));
    QCOMPARE(generator.modelVoltage(), 48);
}

QTEST_GUILESS_MAIN(TestKeptStructures)
#include "tst_keptstructures.moc"
