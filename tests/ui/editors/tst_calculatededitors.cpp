// Every calculated setting of every sample structure file follows its formula:
// its field is read-only in the pane's editor and the wizard's, in every mode,
// and shows the formula's value again whenever a setting the formula names is
// edited beside it.
#include "EditorTestData.h"
#include "Formula.h"
#include "Generator.h"
#include "NewProfileEdit.h"
#include "ProfileEdit.h"
#include "ProfileSettings.h"
#include "SettingsLineEdit.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

#include <memory>

using HParser::StructSetting;

namespace {

// Gives null when parsing fails, so callers check before use. The move is needed because the
// conditional would otherwise have to copy the unique_ptr.
std::unique_ptr<HParser::Generator> generatorOf(const QString &fileName)
{
    auto generator = std::make_unique<HParser::Generator>();
    generator->setFileName(TestSupport::sourceDataDir() + QStringLiteral("/vq/") + fileName);
    return generator->parseVQFile() ? std::move(generator) : nullptr;
}

// The profile of the row's chemistry under the row's structure file.
bool loadRow(std::unique_ptr<HParser::Generator> &generator, ProfileSettings &profile)
{
    // Reads the columns by name from the current data row, so this works just while a test
    // function with those two columns is running.
    QFETCH(QString, fileName);
    QFETCH(QString, chemistry);
    // The generator is handed back to the caller because the forms are later built on the same
    // pointer. Callers declare it before the profile, so it is destroyed after it.
    generator = generatorOf(fileName);
    return generator && profile.createFromChemistry(chemistry, generator.get());
}

QList<StructSetting *> calculatedOf(const HParser::StructSettings *structSettings)
{
    QList<StructSetting *> calculated;
    for (StructSetting *setting : structSettings->getSortedSettingsList()) {
        if (setting->isCalculated())
            calculated << setting;
    }
    return calculated;
}

// The setting of this struct with that display name (formula members are named so).
StructSetting *byDisplayName(const HParser::StructSettings *structSettings, const QString &displayName)
{
    for (StructSetting *setting : structSettings->getSettingsList()) {
        if (setting->displayName() == displayName)
            return setting;
    }
    return nullptr;
}

// What the formula gives from the values beside it, limited and rounded as stored.
double formulaValue(const StructSetting *setting)
{
    // Evaluates from the members' current values, so call it after the edit being checked.
    // Clamping comes before rounding: with an upper limit of 10, a result of 12.34 becomes 10 and
    // is then rounded.
    return setting->roundToDecimals(setting->clampToLimits(setting->defaultFormula()->evaluate()));
}

// A value the member can take that differs from the one it holds.
QString otherValueFor(const StructSetting *member)
{
    // The limits are formulas too and are evaluated afresh, as they may depend on other settings.
    // With limits 10 and 63 the middle is 36.5; a member already holding 36.5 gets the minimum,
    // 10, instead. The limits must differ after rounding for the result to be a change.
    const double minimum = member->minFormula()->evaluate();
    const double maximum = member->maxFormula()->evaluate();
    const double middle = member->roundToDecimals((minimum + maximum) / 2);
    const double other = middle != member->value() ? middle : member->roundToDecimals(minimum);
    return QString::number(other, 'f', 4);
}

} // namespace

// Both tests run once per pair of structure file and chemistry. Each row parses its file again and
// builds its own profile, so edits in one row cannot reach the next.
class tst_CalculatedEditors : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyInEveryEditorAndMode_data();
    void readOnlyInEveryEditorAndMode();
    void followsTheSettingsItsFormulaNames_data();
    void followsTheSettingsItsFormulaNames();

private:
    // Kept out of the slots so that Qt Test does not run it as a test of its own; the two _data
    // functions call it.
    void everyChemistryOfEveryFile();
};

void tst_CalculatedEditors::everyChemistryOfEveryFile()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("chemistry");
    const QStringList files = QDir(TestSupport::sourceDataDir() + QStringLiteral("/vq"))
                                  .entryList({QStringLiteral("*.vq")}, QDir::Files, QDir::Name);
    // Without files there would be no rows, and nothing would be checked.
    QVERIFY(!files.isEmpty());
    for (const QString &file : files) {
        // Lives for this pass of the loop; the rows keep just the two names, from which loadRow
        // parses the file again.
        const auto generator = generatorOf(file);
        QVERIFY2(generator, qPrintable(file));
        for (const HParser::StructSettings *chemistry : generator->getChemistrySettings()) {
            const QString name = chemistry->getDescriptiveName();
            // The file name in the row's title keeps apart chemistries of the same name in
            // different files.
            QTest::newRow(qPrintable(file + QLatin1Char(' ') + name)) << file << name;
        }
    }
}

void tst_CalculatedEditors::readOnlyInEveryEditorAndMode_data()
{
    everyChemistryOfEveryFile();
}

void tst_CalculatedEditors::readOnlyInEveryEditorAndMode()
{
    std::unique_ptr<HParser::Generator> generator;
    ProfileSettings profile;
    QVERIFY(loadRow(generator, profile));
    const QList<StructSetting *> calculated = calculatedOf(profile.structSettings);
    // A chemistry without calculated settings fails here instead of passing through empty loops.
    QVERIFY(!calculated.isEmpty());

    // Both forms work on the same profile, so one stored value serves to check either.
    ProfileEdit pane(generator.get(), &profile);
    NewProfileEdit wizardPage(generator.get(), &profile);
    auto *paneOverride = pane.findChild<QPushButton *>(QStringLiteral("editAdvanced"));
    auto *wizardOverride = wizardPage.findChild<QPushButton *>(QStringLiteral("editAdvanced"));
    // Four passes: editing off and on, each with the override off and on. The buttons toggle, so
    // they are clicked just when their state differs from the wanted one. The pane's button is
    // left alone while editing is off; the wizard's is switched in both halves.
    for (const bool editing : {false, true}) {
        pane.enableEditingSlot(editing);
        for (const bool overridden : {false, true}) {
            if (editing && paneOverride->isChecked() != overridden)
                paneOverride->click();
            if (wizardOverride->isChecked() != overridden)
                wizardOverride->click();
            for (const StructSetting *setting : calculated) {
                // Read after the mode switch, so that a change made by the switch itself is not
                // blamed on the typing.
                const double held = setting->value();
                // The casts give the list one element type; two different class pointers would not
                // deduce to a common one.
                for (QWidget *form : {static_cast<QWidget *>(&pane), static_cast<QWidget *>(&wizardPage)}) {
                    auto *edit = EditorTestData::editorOf<SettingsLineEdit>(form, setting->name());
                    QVERIFY2(edit, qPrintable(setting->name()));
                    QVERIFY(edit->isReadOnly());
                    QCOMPARE(edit->focusPolicy(), Qt::NoFocus);
                    // The keys are sent straight to the widget, so they arrive in spite of
                    // Qt::NoFocus and it is the read-only state that has to stop them.
                    EditorTestData::type(edit, QStringLiteral("150"));
                    QCOMPARE(setting->value(), held);
                }
            }
        }
    }
}

void tst_CalculatedEditors::followsTheSettingsItsFormulaNames_data()
{
    everyChemistryOfEveryFile();
}

void tst_CalculatedEditors::followsTheSettingsItsFormulaNames()
{
    std::unique_ptr<HParser::Generator> generator;
    ProfileSettings profile;
    QVERIFY(loadRow(generator, profile));
    ProfileEdit pane(generator.get(), &profile);
    // Editing goes on first and the override second, so that formula members among the advanced
    // settings can take input as well.
    pane.enableEditingSlot(true);
    pane.findChild<QPushButton *>(QStringLiteral("editAdvanced"))->click();

    for (const StructSetting *setting : calculatedOf(profile.structSettings)) {
        auto *shown = EditorTestData::editorOf<SettingsLineEdit>(&pane, setting->name());
        QVERIFY(shown);
        const QStringList members = setting->getFormulaMembers();
        // A formula that names no setting would leave the loop below with nothing to check.
        QVERIFY(!members.isEmpty());
        for (const QString &memberName : members) {
            // Formulas name their members by display name while editors are found by name, so the
            // member is looked up here to translate.
            const StructSetting *member = byDisplayName(profile.structSettings, memberName);
            QVERIFY2(member, qPrintable(memberName));
            QVERIFY(EditorTestData::typeInto(&pane, member->name(), otherValueFor(member)));
            // The first comparison checks the stored value, the second that the field was
            // refreshed from it. Edits add up: a member changed in one pass keeps its new value
            // while the next is edited.
            QCOMPARE(setting->value(), formulaValue(setting));
            QCOMPARE(shown->text().toDouble(), setting->value());
        }
    }
}

// Supplies main() with an application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_CalculatedEditors)
#include "tst_calculatededitors.moc"
