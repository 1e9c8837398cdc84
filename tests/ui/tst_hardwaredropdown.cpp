/*
 * Drives a HardwareDropdown against a Generator that has parsed the sample master file, and checks
 * which limits each hardware model puts on the template chemistries. The limits are read back from
 * the generator by evaluating the maximum formulas, so a test sees the effect of a selection and
 * not just the text shown. init() gives each test and data row a new generator and dropdown, with
 * 48V selected. Tests about charger files load another file into the same generator and then run
 * disable() or enable(), directly or by emitting the generator's signal.
 */
#include "Formula.h"
#include "Generator.h"
#include "HardwareDropdown.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestHardwareDropdown : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsAtFortyEightVoltsWithItsLimits();
    void shownModelsLimitsAreInForceFromTheStart();
    void choosingAModelSetsTheTemplateLimits_data();
    void choosingAModelSetsTheTemplateLimits();
    void revertReturnsToTheModelBefore();
    void chargerModelFileShowsItsModelLocked_data();
    void chargerModelFileShowsItsModelLocked();
    void unknownChargerModelSelectsNothing();
    void enableAppliesTheShownModelToTheReparsedMaster();

private:
    double upperLimit(const QString &chemistry, const QString &setting) const;
    void loadData(const QString &fileName);
    void compareLimits(int nominal, int maximum, int bulk) const;

    std::unique_ptr<HParser::Generator> generator;
    std::unique_ptr<HardwareDropdown> dropdown;
};

void TestHardwareDropdown::loadData(const QString &fileName)
{
    // A failed check returns from this helper alone, so the calling test runs on, already marked
    // as failed.
    QVERIFY(generator->loadVQFile(TestSupport::sourceDataDir() + QStringLiteral("/vq/") + fileName));
}

void TestHardwareDropdown::init()
{
    generator = std::make_unique<HParser::Generator>();
    loadData(QStringLiteral("master.vq"));
    // The dropdown works on the generator through a raw pointer and applies limits when built, so
    // the master file has to be loaded first.
    dropdown = std::make_unique<HardwareDropdown>(generator.get());
}

void TestHardwareDropdown::cleanup()
{
    // Released before the generator, because the dropdown was given a pointer to it.
    dropdown.reset();
    generator.reset();
}

// The lookups are dereferenced at once, so both names must exist in the file loaded last.
double TestHardwareDropdown::upperLimit(const QString &chemistry, const QString &setting) const
{
    return generator->findChemistry(chemistry)->getSetting(setting)->maxFormula()->evaluate();
}

// Three numbers describe a model: nominal bounds nominal_full_V, maximum bounds max_V and both
// full_V settings, and bulk bounds bulk_I in all three chemistries. For 48V these are 48, 63 and
// 8.
void TestHardwareDropdown::compareLimits(int nominal, int maximum, int bulk) const
{
    QCOMPARE(upperLimit(QStringLiteral("Nickel"), QStringLiteral("nominal_full_V")), double(nominal));
    QCOMPARE(upperLimit(QStringLiteral("Nickel"), QStringLiteral("max_V")), double(maximum));
    QCOMPARE(upperLimit(QStringLiteral("Nickel"), QStringLiteral("bulk_I")), double(bulk));
    QCOMPARE(upperLimit(QStringLiteral("Lead"), QStringLiteral("full_V")), double(maximum));
    QCOMPARE(upperLimit(QStringLiteral("Lead"), QStringLiteral("bulk_I")), double(bulk));
    QCOMPARE(upperLimit(QStringLiteral("Lithium"), QStringLiteral("full_V")), double(maximum));
    QCOMPARE(upperLimit(QStringLiteral("Lithium"), QStringLiteral("bulk_I")), double(bulk));
}

void TestHardwareDropdown::startsAtFortyEightVoltsWithItsLimits()
{
    QCOMPARE(dropdown->count(), 3);
    const QStringList texts{"24V", "48V", "72V"};
    const QList<int> voltages{24, 48, 72};
    for (int index = 0; index < 3; ++index) {
        QCOMPARE(dropdown->itemText(index), texts.at(index));
        QCOMPARE(dropdown->itemData(index, Qt::UserRole).toInt(), voltages.at(index));
    }
    QCOMPARE(dropdown->currentText(), QStringLiteral("48V"));
    QCOMPARE(dropdown->chosenModelIndex(), 1);
    // -1 stands for no earlier model, since nothing has been chosen yet.
    QCOMPARE(dropdown->modelIndexBefore(), -1);
    QVERIFY(dropdown->isEnabled());
    compareLimits(48, 63, 8);
    QCOMPARE(generator->modelVoltage(), 48);
}

void TestHardwareDropdown::shownModelsLimitsAreInForceFromTheStart()
{
    // The old dropdown goes first, so that it is the construction of the new one that has to turn
    // the altered limits, 20 and 90, back into 8 and 63.
    dropdown.reset();
    generator->findChemistry(QStringLiteral("Lithium"))->getSetting(QStringLiteral("bulk_I"))->setMaxFormula("20");
    generator->findChemistry(QStringLiteral("Nickel"))->getSetting(QStringLiteral("max_V"))->setMaxFormula("90");
    dropdown = std::make_unique<HardwareDropdown>(generator.get());
    QCOMPARE(dropdown->currentText(), QStringLiteral("48V"));
    compareLimits(48, 63, 8);
}

void TestHardwareDropdown::choosingAModelSetsTheTemplateLimits_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("nominal");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("bulk");
    // There is no row for index 1, because 48V is already current and selecting it would change
    // nothing.
    QTest::newRow("24V") << 0 << 24 << 34 << 15;
    QTest::newRow("72V") << 2 << 72 << 103 << 5;
}

void TestHardwareDropdown::choosingAModelSetsTheTemplateLimits()
{
    QFETCH(int, index);
    QFETCH(int, nominal);
    QFETCH(int, maximum);
    QFETCH(int, bulk);
    // Attached after construction, so the count covers just the selection made below.
    QSignalSpy newLimits(dropdown.get(), &HardwareDropdown::newLimits);
    dropdown->setCurrentIndex(index);
    QCOMPARE(newLimits.count(), 1);
    compareLimits(nominal, maximum, bulk);
    QCOMPARE(generator->modelVoltage(), nominal);
    QCOMPARE(dropdown->chosenModelIndex(), index);
    QCOMPARE(dropdown->modelIndexBefore(), 1);
    // A profile made afterwards inherits the model's limits.
    HParser::StructSettings *copy = generator->newStructSettings(QStringLiteral("Lithium"));
    copy->initialize();
    QCOMPARE(copy->getSetting(QStringLiteral("bulk_I"))->maxFormula()->evaluate(), double(bulk));
    // The new settings belong to the test, which has to delete them.
    delete copy;
}

void TestHardwareDropdown::revertReturnsToTheModelBefore()
{
    // Chosen before the spy exists, so the one signal counted later comes from revertLimits().
    dropdown->setCurrentIndex(2);
    QSignalSpy newLimits(dropdown.get(), &HardwareDropdown::newLimits);
    dropdown->revertLimits();
    QCOMPARE(dropdown->currentText(), QStringLiteral("48V"));
    QCOMPARE(newLimits.count(), 1);
    compareLimits(48, 63, 8);
    QCOMPARE(dropdown->chosenModelIndex(), 1);
    // Reverting swaps the two indexes: after 1 to 2 the revert makes 1 the chosen model and 2 the
    // one before.
    QCOMPARE(dropdown->modelIndexBefore(), 2);
}

void TestHardwareDropdown::chargerModelFileShowsItsModelLocked_data()
{
    QTest::addColumn<QString>("modelFile");
    QTest::addColumn<QString>("shown");
    // Number of newLimits signals: one when the file's model differs from the 48V shown at the
    // start, none when it is the same.
    QTest::addColumn<int>("emitted");
    QTest::newRow("24V charger") << "model3.vq" << "24V" << 1;
    QTest::newRow("48V charger, no change") << "model2.vq" << "48V" << 0;
    QTest::newRow("72V charger") << "model4.vq" << "72V" << 1;
}

void TestHardwareDropdown::chargerModelFileShowsItsModelLocked()
{
    QFETCH(QString, modelFile);
    QFETCH(QString, shown);
    QFETCH(int, emitted);
    loadData(modelFile);
    // Read before disable() runs, to have the file's own limits to compare with afterwards.
    const double ownBulkLimit = upperLimit(QStringLiteral("Lithium"), QStringLiteral("bulk_I"));
    const double ownFullLimit = upperLimit(QStringLiteral("Lithium"), QStringLiteral("full_V"));
    QSignalSpy newLimits(dropdown.get(), &HardwareDropdown::newLimits);
    // Connected after the load, so this connection calls disable() just once, on the emit below.
    connect(generator.get(), &HParser::Generator::strictVQFileLoaded, dropdown.get(), &HardwareDropdown::disable);
    emit generator->strictVQFileLoaded();
    QCOMPARE(dropdown->currentText(), shown);
    QVERIFY(!dropdown->isEnabled());
    QCOMPARE(newLimits.count(), emitted);
    // The charger's own file keeps its own limits.
    QCOMPARE(upperLimit(QStringLiteral("Lithium"), QStringLiteral("bulk_I")), ownBulkLimit);
    QCOMPARE(upperLimit(QStringLiteral("Lithium"), QStringLiteral("full_V")), ownFullLimit);
}

void TestHardwareDropdown::unknownChargerModelSelectsNothing()
{
    loadData(QStringLiteral("model2.vq"));
    // The models' bulk limits are 15, 8 and 5, so 7 matches none of them and disable() has to end
    // with no selection.
    generator->findChemistry(QStringLiteral("Lithium"))->getSetting(QStringLiteral("bulk_I"))->setMaxFormula("7");
    dropdown->disable();
    QCOMPARE(dropdown->currentIndex(), -1);
    QVERIFY(!dropdown->isEnabled());
    QCOMPARE(upperLimit(QStringLiteral("Lithium"), QStringLiteral("bulk_I")), 7.0);
}

void TestHardwareDropdown::enableAppliesTheShownModelToTheReparsedMaster()
{
    loadData(QStringLiteral("model4.vq"));
    dropdown->disable();
    QCOMPARE(dropdown->currentText(), QStringLiteral("72V"));
    loadData(QStringLiteral("master.vq"));
    // Parsing the master again puts the 48V limits into the templates while the dropdown still
    // shows 72V. enable() has to settle that difference in favour of the model shown.
    compareLimits(48, 63, 8);
    QSignalSpy newLimits(dropdown.get(), &HardwareDropdown::newLimits);
    connect(generator.get(), &HParser::Generator::masterVQFileLoaded, dropdown.get(), &HardwareDropdown::enable);
    emit generator->masterVQFileLoaded();
    QVERIFY(dropdown->isEnabled());
    // The shown model stays 72V, so nothing is announced although the template limits change.
    QCOMPARE(newLimits.count(), 0);
    compareLimits(72, 103, 5);
}

// Widgets need the QApplication that this macro creates. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestHardwareDropdown)
#include "tst_hardwaredropdown.moc"
