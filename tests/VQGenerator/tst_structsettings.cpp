/*
 * Checks how a StructSettings built from declaration lines orders, finds, compares, copies and
 * limits its settings. Apart from announcesAdvancedEdited, the tests build theirs with
 * StructBuilder::prepared, whose number() lines give name, minimum, maximum, decimals, default,
 * whether a value is accepted outside advanced view, and position. Limits and defaults are
 * formulas that may name other settings, so changing one value can pull another. Much of the code
 * is therefore about which order of changes keeps a value and which one cuts it.
 */
#include "FormulaText.h"
#include "StructBuilder.h"

#include <QSignalSpy>
#include <QtTest>

using namespace HParser;
using FormulaText::formulasOf;
using FormulaText::treeText;
using StructBuilder::namesOf;
using StructBuilder::number;

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data
// first, to fill the table for the test of the same name. The pairing is by name alone, so
// renaming a test without its _data slot leaves QFETCH with no columns to read. The tests share no
// objects, so none relies on an earlier one.
class StructSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void displayOrder_data();
    void displayOrder();
    void dependencyOrder_data();
    void dependencyOrder();
    void lookup();
    void announcesAdvancedEdited();
    void equals_data();
    void equals();
    void cloneStartsAgainFromTheDeclaration();
    void cloneCompilesAsParsingWould_data();
    void cloneCompilesAsParsingWould();
    void cloneWithValuesCopiesExactValuesInAdvancedView();
    void cloneWithValuesAppliesInDeclarationOrder();
    void exactCopyKeepsEveryValueWhateverTheOrder();
    void takingExactValuesPutsAnEditBackAsItWas();
    void takingExactValuesReappliesNoLimit();
    void applyLimitsFromStopsAtFirstPulledValue();
    void applyLimitsFromAcceptsValuesInsideNewLimits();
    void preparingAgainRelaysEachChangeOnce();
};

void StructSettingsTest::displayOrder_data()
{
    QTest::addColumn<QStringList>("positions");
    QTest::addColumn<QStringList>("displayed");
    QTest::newRow("in order") << QStringList{"0", "1", "2"} << QStringList{"s0", "s1", "s2"};
    QTest::newRow("reversed") << QStringList{"2", "1", "0"} << QStringList{"s2", "s1", "s0"};
    // Three settings give the places 0 to 2, so the setting at 3 is left out, while the empty
    // place 0 is simply skipped.
    QTest::newRow("none at 0") << QStringList{"1", "2", "3"} << QStringList{"s0", "s1"};
    // s0 and s1 both ask for place 2. The first declared gets it and s1 is not displayed; the
    // empty place 1 adds no entry.
    QTest::newRow("two at 2") << QStringList{"2", "2", "0"} << QStringList{"s2", "s0"};
    QTest::newRow("2.0 counts as 2") << QStringList{"2.0", "0", "1"} << QStringList{"s1", "s2", "s0"};
    // "first" is read as 0, so s1 takes that place and s2, declared later with a real 0, is the
    // duplicate that drops out.
    QTest::newRow("name counts as 0") << QStringList{"1", "first", "0"} << QStringList{"s1", "s0"};
    // 1.5 is neither cut nor rounded: cut to 1, s1 would take the place ahead of s2, and rounded
    // to 2, it would be displayed last.
    QTest::newRow("not whole") << QStringList{"0", "1.5", "1"} << QStringList{"s0", "s2"};
}

void StructSettingsTest::displayOrder()
{
    QFETCH(QStringList, positions);
    QStringList lines;
    for (int i = 0; i < positions.size(); ++i)
        lines << number(QStringLiteral("s%1").arg(i), "0", "9", "0", "1", true, positions.at(i));
    auto structSettings = StructBuilder::prepared(lines);
    QTEST(namesOf(structSettings->getSortedSettingsList()), "displayed");
    // Settings without a place are missing from the sorted list alone. "two at 2" displays two
    // settings but must still hold three.
    QCOMPARE(structSettings->getSettingsList().size(), positions.size());
}

void StructSettingsTest::dependencyOrder_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("ordered");
    // b's maximum is a, and c's maximum is b. The setting that names no other comes to the front,
    // while c and b keep their declared order, so a caller may not assume that everything a
    // setting names stands before it.
    QTest::newRow("chain declared backwards")
        << QStringList{number("c", "0", "b", "0", "1"), number("b", "0", "a", "0", "1"), number("a", "0", "9", "0", "1")}
        << QStringList{"a", "c", "b"};
    // s names itself, so it can never stand after everything it names. It goes behind t, whose one
    // named setting, a, is already placed.
    QTest::newRow("names itself") << QStringList{number("a", "0", "9", "0", "1"), number("s", "0", "s + 1", "0", "1"),
                                                 number("t", "0", "a", "0", "1")}
                                  << QStringList{"a", "t", "s"};
    QTest::newRow("non-numbers first come") << QStringList{QStringLiteral("char f; // bool, 1, \"F\", \"f\", 1, 1, basic"),
                                                           number("n", "0", "9", "0", "1")}
                                            << QStringList{"f", "n"};
}

void StructSettingsTest::dependencyOrder()
{
    QFETCH(QStringList, lines);
    auto structSettings = StructBuilder::prepared(lines);
    QTEST(namesOf(structSettings->getSettingsInDependencyOrder()), "ordered");
}

void StructSettingsTest::lookup()
{
    // The two settings called bulk_I differ in their default, 1 and 2; a lookup by a duplicate
    // name has to give the first one declared.
    auto structSettings = StructBuilder::prepared(
        {number("bulk_I", "0", "9", "0", "1"), number("bulk_I", "0", "9", "0", "2"), number("x", "0", "9", "0", "3")});
    const QList<StructSetting *> settings = structSettings->getSettingsList();
    QCOMPARE(structSettings->getSetting(QStringLiteral("bulk_I")), settings.at(0));
    QVERIFY(!structSettings->getSetting(QStringLiteral("Bulk_I")));
    // The builder derives the label "X label" from the name "x". The check after this one makes
    // sure that a lookup by label does not fall back on the name.
    QCOMPARE(structSettings->getSettingByDisplayName(QStringLiteral("X label")), settings.at(2));
    QVERIFY(!structSettings->getSettingByDisplayName(QStringLiteral("x")));
}

void StructSettingsTest::announcesAdvancedEdited()
{
    StructSettings structSettings;
    QVERIFY(!structSettings.isAdvancedEdited());
    QSignalSpy spy(&structSettings, &StructSettings::advancedEditedChanged);
    structSettings.setAdvancedEdited(true);
    structSettings.setAdvancedEdited(true);
    // The second call changes nothing and still counts: the signal is sent per call, not per
    // change, so a listener cannot take it to mean that the flag has flipped.
    QCOMPARE(spy.count(), 2);
    QVERIFY(structSettings.isAdvancedEdited());
}

void StructSettingsTest::equals_data()
{
    QTest::addColumn<QString>("otherName");
    QTest::addColumn<QString>("otherKind");
    QTest::addColumn<double>("otherValue");
    QTest::addColumn<bool>("otherHasExtra");
    QTest::addColumn<bool>("otherLacksFlag");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << "Lithium" << "chemistry" << 1234567.0 << false << false << true;
    // The settings of the object on the left are looked for in the other one. One more setting
    // over there goes unnoticed, while one missing there, as in the last row, makes the two
    // differ, so it matters which side equals() is called on.
    QTest::newRow("extra setting in other") << "Lithium" << "chemistry" << 1234567.0 << true << false << true;
    // With six significant digits, the default of QString::number for a double, 1234567 and
    // 1234568 both become 1.23457e+06. A comparison by such texts would call them equal.
    QTest::newRow("seventh digit differs") << "Lithium" << "chemistry" << 1234568.0 << false << false << false;
    QTest::newRow("name differs") << "Lead" << "chemistry" << 1234567.0 << false << false << false;
    QTest::newRow("kind differs") << "Lithium" << "barcode" << 1234567.0 << false << false << false;
    QTest::newRow("setting missing in other") << "Lithium" << "chemistry" << 1234567.0 << false << true << false;
}

void StructSettingsTest::equals()
{
    QFETCH(QString, otherName);
    QFETCH(QString, otherKind);
    QFETCH(double, otherValue);
    QFETCH(bool, otherHasExtra);
    QFETCH(bool, otherLacksFlag);
    // The maximum of 100000000 leaves room for the seven-digit values. A lower one could pull both
    // sides to the same limit and hide the difference the table asks about.
    const QString counter = number("count", "0", "100000000", "0", "0");
    const QString flag = QStringLiteral("char f; // bool, 1, \"F\", \"f\", 1, 1, basic");
    auto mine = StructBuilder::prepared({counter, flag});
    mine->getSetting(QStringLiteral("count"))->setValue(1234567);

    QStringList otherLines{counter};
    if (!otherLacksFlag)
        otherLines << flag;
    if (otherHasExtra)
        otherLines << number("extra", "0", "9", "0", "1");
    auto other = StructBuilder::prepared(otherLines, otherName, otherKind);
    other->getSetting(QStringLiteral("count"))->setValue(otherValue);
    QTEST(mine->equals(other.get()), "equal");
}

void StructSettingsTest::cloneStartsAgainFromTheDeclaration()
{
    auto original = StructBuilder::prepared({number("a", "0", "100", "0", "10", true, "1"),
                                             number("b", "0", "a", "0", "a / 2", false, "0")},
                                            QStringLiteral("Nickel"));
    original->setAdvancedEdited(true);
    // b is not in advanced view, so it follows its default a / 2: 80 here makes it 40, the number
    // checked on the original at the end.
    original->getSetting(QStringLiteral("a"))->setValue(80);

    std::unique_ptr<StructSettings> copy(original->clone());
    QCOMPARE(copy->getDescriptiveName(), QStringLiteral("Nickel"));
    QCOMPARE(copy->getStructType(), QStringLiteral("chemistry"));
    QVERIFY(copy->isAdvancedEdited());
    // b has position 0 and a has position 1, so this order shows that the positions were copied.
    // The list can be asked for before initialize(), though the formulas cannot be used yet.
    QCOMPARE(namesOf(copy->getSortedSettingsList()), QStringList({"b", "a"}));
    QVERIFY(copy->getSetting(QStringLiteral("a")) != original->getSetting(QStringLiteral("a")));
    QVERIFY(!copy->getSetting(QStringLiteral("b"))->maxFormula()->isCompiled());

    // The formulas are compiled now, over the copy's own settings, and the defaults are applied: a
    // is 10 rather than the original's 80, and b is 10 / 2 = 5.
    copy->initialize();
    QCOMPARE(copy->getSetting(QStringLiteral("a"))->value(), 10.0);
    QCOMPARE(copy->getSetting(QStringLiteral("b"))->value(), 5.0);
    // Raising the copy's a to 30 has to move the copy's b to 15 and leave the original's at 40. A
    // formula still tied to the original's a would fail here.
    copy->getSetting(QStringLiteral("a"))->setValue(30);
    QCOMPARE(copy->getSetting(QStringLiteral("b"))->value(), 15.0);
    QCOMPARE(original->getSetting(QStringLiteral("b"))->value(), 40.0);
}

void StructSettingsTest::cloneCompilesAsParsingWould_data()
{
    QTest::addColumn<QStringList>("lines");
    // 1 - 2 - 3 is -4 when grouped from the left but 2 when grouped from the right, so a copied
    // tree has to keep its grouping as well as its numbers.
    QTest::newRow("constants") << QStringList{number("a", "-5", "2 * (3 + 4.5)", "1", "10 / 4", true, "1"),
                                              number("b", "0", "100", "0", "1 - 2 - 3")};
    // a's maximum names c, which is declared after it, and c's formulas look back at a and b.
    // Names therefore have to be resolved against the full list of settings, not just those
    // declared so far.
    QTest::newRow("names earlier and later settings")
        << QStringList{number("a", "0", "c * 2", "0", "b + 1", true, "2"), number("b", "a - 1", "100", "0", "4"),
                       number("c", "0", "b / (a + 1)", "0", "a * b - 2 * c", true, "1")};
    QTest::newRow("other kinds among numbers")
        << QStringList{QStringLiteral("char f; // bool, 1, \"F\", \"f\", 1, 1, basic"),
                       number("a", "0", "f + 9", "0", "3", true, "2"),
                       QStringLiteral("char t[16]; // string, auto, \"T\", \"t\", \"7\", 1, basic"),
                       number("b", "t", "50", "0", "t * 2 + a", true, "3")};
}

// Copies share the trees that name no setting and make their own of the rest, over
// their own settings: every formula as parsing the copy's declaration gives it.
void StructSettingsTest::cloneCompilesAsParsingWould()
{
    QFETCH(QStringList, lines);
    auto original = StructBuilder::prepared(lines);
    auto parsed = StructBuilder::prepared(lines);
    std::unique_ptr<StructSettings> copy(original->clone());
    copy->initialize();
    // The template edited afterwards: nothing it held in common with the copy may change.
    QList<const FormulaNode *> templateRoots;
    // An absent formula is recorded as null to keep the list aligned: with n formulas per setting,
    // role 1 of setting 2 is entry 2n + 1. The roots are taken before setText() replaces them and
    // are later compared as addresses, never followed.
    for (StructSetting *setting : original->getSettingsList()) {
        for (Formula *formula : formulasOf(setting)) {
            templateRoots << (formula ? formula->getRoot() : nullptr);
            if (formula)
                formula->setText(QStringLiteral("99"), original->getSettingsList());
        }
    }

    const QList<StructSetting *> copied = copy->getSettingsList();
    const QList<StructSetting *> reference = parsed->getSettingsList();
    QCOMPARE(copied.size(), reference.size());
    int shared = 0;
    for (int index = 0; index < copied.size(); ++index) {
        const QList<Formula *> copiedFormulas = formulasOf(copied.at(index));
        const QList<Formula *> referenceFormulas = formulasOf(reference.at(index));
        for (int role = 0; role < copiedFormulas.size(); ++role) {
            const Formula *copiedFormula = copiedFormulas.at(role);
            const Formula *referenceFormula = referenceFormulas.at(role);
            QCOMPARE(bool(copiedFormula), bool(referenceFormula));
            if (!copiedFormula)
                continue;
            QCOMPARE(copiedFormula->getText(), referenceFormula->getText());
            // Each tree is written out against the list it belongs to, because the same formula
            // points at different setting objects in the copy and in the reference.
            QCOMPARE(treeText(copiedFormula->getRoot(), copied), treeText(referenceFormula->getRoot(), reference));
            QCOMPARE(copiedFormula->relaysChanges(), referenceFormula->relaysChanges());
            // A '#' in the text stands for a reference to a setting. Without one, the copy has to
            // hold the very root the template had; with one, it has to hold a different root, or
            // it would read the template's settings.
            const bool namesNone = copiedFormula->isCompiled() && !treeText(copiedFormula->getRoot(), copied).contains('#');
            if (copiedFormula->isCompiled())
                QCOMPARE(copiedFormula->getRoot() == templateRoots.at(index * copiedFormulas.size() + role), namesNone);
            shared += namesNone;
        }
        QCOMPARE(copied.at(index)->valueString(), reference.at(index)->valueString());
    }
    // Without this, a row in which no formula is free of names would pass and never exercise
    // sharing. A new row therefore needs at least one constant formula.
    QVERIFY(shared > 0);
    // The settings are raised by 1 in turn and all of them are compared after each step, so a
    // change that misses a dependent setting shows up at once. A step beyond a maximum does no
    // harm, as both sides are limited alike.
    for (int index = 0; index < copied.size(); ++index) {
        copied.at(index)->setValue(copied.at(index)->value() + 1);
        reference.at(index)->setValue(reference.at(index)->value() + 1);
        for (int each = 0; each < copied.size(); ++each)
            QCOMPARE(copied.at(each)->valueString(), reference.at(each)->valueString());
    }
}

void StructSettingsTest::cloneWithValuesCopiesExactValuesInAdvancedView()
{
    auto original = StructBuilder::prepared(
        {number("count", "0", "100000000", "0", "0"), number("hidden", "0", "100", "1", "5", false),
         QStringLiteral("char f; // bool, 1, \"F\", \"f\", 1, 1, basic"),
         QStringLiteral("char t[16]; // string, auto, \"T\", \"t\", \"Default\", 0, basic")});
    original->getSetting(QStringLiteral("count"))->setValue(1234567);
    original->getSetting(QStringLiteral("f"))->setBoolValue(false);
    original->getSetting(QStringLiteral("t"))->setStringValue(QStringLiteral("My profile"));

    std::unique_ptr<StructSettings> copy(original->cloneWithValues());
    QVERIFY(copy->equals(original.get()));
    // Passing the value on as a six-digit text, 1.23457e+06, would have given 1234570 here.
    QCOMPARE(copy->getSetting(QStringLiteral("count"))->valueString(), QStringLiteral("1234567"));
    StructSetting *hidden = copy->getSetting(QStringLiteral("hidden"));
    // This setting refuses values outside advanced view, so the copy has to arrive in that view
    // already. Setting 42.5, which fits its one decimal, must then succeed without enableView
    // being sent.
    QVERIFY(hidden->advancedView());
    QSignalSpy views(hidden, &StructSetting::enableView);
    QVERIFY(hidden->setValue(42.5));
    QCOMPARE(hidden->value(), 42.5);
    QCOMPARE(views.count(), 0);
    QVERIFY(!copy->equals(original.get()));
}

void StructSettingsTest::cloneWithValuesAppliesInDeclarationOrder()
{
    auto original = StructBuilder::prepared({number("low", "0", "high", "0", "1"), number("high", "0", "100", "0", "10")});
    // "high" has to be raised first. It is the maximum of "low", so 40 set while "high" was still
    // 10 would be cut to 10.
    original->getSetting(QStringLiteral("high"))->setValue(50);
    original->getSetting(QStringLiteral("low"))->setValue(40);

    std::unique_ptr<StructSettings> copy(original->cloneWithValues());
    // "low" was applied while "high" still held its default.
    QCOMPARE(copy->getSetting(QStringLiteral("low"))->value(), 10.0);
    // Raising "high" to 50 afterwards does not bring "low" back to 40: a limit cuts the value, and
    // what was cut off is not remembered. cloneWithExactValues() is the copy that avoids this.
    QCOMPARE(copy->getSetting(QStringLiteral("high"))->value(), 50.0);
}

void StructSettingsTest::exactCopyKeepsEveryValueWhateverTheOrder()
{
    auto original = StructBuilder::prepared({number("low", "0", "high", "0", "1"), number("high", "0", "100", "0", "10"),
                                             number("hidden", "0", "100", "0", "5", false), number("fine", "0", "9", "0", "1"),
                                             QStringLiteral("char f; // bool, 1, \"F\", \"f\", 1, 1, basic"),
                                             QStringLiteral("char t[4]; // string, auto, \"T\", \"t\", \"D\", 0, basic")});
    original->getSetting(QStringLiteral("high"))->setValue(50);
    original->getSetting(QStringLiteral("low"))->setValue(40);
    // Finer than the decimals: only reachable by import.
    StructSetting *fine = original->getSetting(QStringLiteral("fine"));
    // A constant names no setting, so an empty list is enough for setText(). Three decimals let
    // 1.234 in, and going back to 0 leaves the stored value alone until something applies it
    // again.
    fine->decimalsFormula()->setText(QStringLiteral("3"), {});
    fine->setValue(1.234);
    fine->decimalsFormula()->setText(QStringLiteral("0"), {});
    original->getSetting(QStringLiteral("f"))->setBoolValue(false);
    original->getSetting(QStringLiteral("t"))->storeStringValue(QStringLiteral("Lon"));

    std::unique_ptr<StructSettings> copy(original->cloneWithExactValues());
    // "low" is declared before its own limit, and these same numbers give 10 through
    // cloneWithValues(). Likewise "fine" would come out as 1 if its value were applied under 0
    // decimals.
    QCOMPARE(copy->getSetting(QStringLiteral("low"))->value(), 40.0);
    QCOMPARE(copy->getSetting(QStringLiteral("high"))->value(), 50.0);
    QCOMPARE(copy->getSetting(QStringLiteral("fine"))->value(), 1.234);
    QCOMPARE(copy->getSetting(QStringLiteral("f"))->boolValue(), false);
    QCOMPARE(copy->getSetting(QStringLiteral("t"))->stringValue(), QStringLiteral("Lon"));
    QVERIFY(copy->getSetting(QStringLiteral("hidden"))->advancedView());
    QVERIFY(copy->equals(original.get()));
}

void StructSettingsTest::takingExactValuesPutsAnEditBackAsItWas()
{
    auto live = StructBuilder::prepared({number("low", "0", "high", "0", "1"), number("high", "0", "100", "2", "10")});
    StructSetting *low = live->getSetting(QStringLiteral("low"));
    StructSetting *high = live->getSetting(QStringLiteral("high"));
    high->setValue(50);
    low->setValue(40);
    std::unique_ptr<StructSettings> backup(live->cloneWithExactValues());

    // The edit pulls "low" down with its limit; putting "low" back first meets the lowered limit.
    high->setValue(20.25);
    // The new maximum is 20.25, but "low" has no decimals, so it ends at 20.
    QCOMPARE(low->value(), 20.0);
    // The spies start after the edit, so its own signals are not counted.
    QSignalSpy lowChanges(low, &StructSetting::valueChanged);
    QSignalSpy highChanges(high, &StructSetting::valueChanged);
    live->takeExactValuesFrom(backup.get());
    QCOMPARE(low->value(), 40.0);
    QCOMPARE(high->value(), 50.0);
    // One signal per setting means that "low" goes from 20 straight to 40 and "high" from 20.25
    // straight to 50. An intermediate value would be announced too and make the count 2.
    QCOMPARE(lowChanges.count(), 1);
    QCOMPARE(highChanges.count(), 1);

    // Formulas still follow afterwards.
    high->setValue(30);
    QCOMPARE(low->value(), 30.0);
    // Nothing changes, nothing is announced.
    lowChanges.clear();
    live->takeExactValuesFrom(live.get());
    QCOMPARE(lowChanges.count(), 0);
}

void StructSettingsTest::takingExactValuesReappliesNoLimit()
{
    // "fine" follows "high" through its maximum; its value is finer than its decimals
    // (only an import gives such a value), which a re-apply would round away.
    auto live = StructBuilder::prepared({number("fine", "0", "high", "0", "1"), number("high", "0", "100", "0", "10")});
    StructSetting *fine = live->getSetting(QStringLiteral("fine"));
    StructSetting *high = live->getSetting(QStringLiteral("high"));
    high->setValue(60);
    fine->decimalsFormula()->setText(QStringLiteral("3"), {});
    fine->setValue(1.234);
    fine->decimalsFormula()->setText(QStringLiteral("0"), {});
    std::unique_ptr<StructSettings> backup(live->cloneWithExactValues());
    QCOMPARE(backup->getSetting(QStringLiteral("fine"))->value(), 1.234);

    // Both values are moved so that both have to be restored. Taking "high" from 50 back to 60
    // also changes the maximum of "fine", and a re-apply after "fine" was restored would turn
    // 1.234 into 1.
    high->setValue(50);
    fine->setValue(1);
    live->takeExactValuesFrom(backup.get());
    QCOMPARE(high->value(), 60.0);
    QCOMPARE(fine->value(), 1.234);
}

void StructSettingsTest::applyLimitsFromStopsAtFirstPulledValue()
{
    const QStringList lines{number("a", "0", "100", "0", "10"), number("b", "0", "100", "0", "60"),
                            number("c", "0", "100", "0", "70")};
    auto profile = StructBuilder::prepared(lines);
    // 90 is inside the old maximum of 100 but above the model's 80. a at 10 and c at 70 fit their
    // new maxima of 50 and 75, so b is the one value that gets pulled.
    profile->getSetting(QStringLiteral("b"))->setValue(90);
    auto model = StructBuilder::prepared({number("a", "0", "50", "0", "10"), number("b", "0", "80", "0", "60"),
                                          number("c", "0", "75", "0", "70")});

    // False does not mean that nothing happened: a and b already have their new limits and b has
    // been cut from 90 to 80. A caller that wants the old state back needs a copy made beforehand.
    QVERIFY(!profile->applyLimitsFrom(model.get()));
    QCOMPARE(profile->getSetting(QStringLiteral("a"))->maxFormula()->getText(), QStringLiteral("50"));
    QCOMPARE(profile->getSetting(QStringLiteral("b"))->maxFormula()->getText(), QStringLiteral("80"));
    QCOMPARE(profile->getSetting(QStringLiteral("b"))->value(), 80.0);
    QCOMPARE(profile->getSetting(QStringLiteral("c"))->maxFormula()->getText(), QStringLiteral("100"));
}

void StructSettingsTest::applyLimitsFromAcceptsValuesInsideNewLimits()
{
    auto profile = StructBuilder::prepared({number("a", "0", "100", "0", "10"), number("b", "0", "a", "0", "5")});
    auto model = StructBuilder::prepared({number("a", "0", "50", "1", "10"), number("b", "0", "a - 1", "0", "5")});
    QVERIFY(profile->applyLimitsFrom(model.get()));
    QCOMPARE(profile->getSetting(QStringLiteral("b"))->maxFormula()->getText(), QStringLiteral("a - 1"));
    // The text alone would not show that the new formula can be used. Evaluated, it gives 10 - 1 =
    // 9 from a's value, and b's 5 lies below that, which is why the limits were accepted.
    QCOMPARE(profile->getSetting(QStringLiteral("b"))->maxFormula()->evaluate(), 9.0);
}

void StructSettingsTest::preparingAgainRelaysEachChangeOnce()
{
    // b follows a through its maximum; b accepts values only in advanced view.
    auto structSettings = StructBuilder::prepared({number("a", "0", "100", "0", "50"),
                                                   number("b", "0", "a", "0", "40", false)});
    StructSetting *a = structSettings->getSetting(QStringLiteral("a"));
    StructSetting *b = structSettings->getSetting(QStringLiteral("b"));

    // Runs between b's re-apply of the first preparation and any re-apply a second one
    // would add: such a late re-apply would find b out of advanced view and reset it to 40.
    connect(b->maxFormula()->relay(), &FormulaRelay::memberSettingChanged, b, [b] { b->setAdvancedViewFlag(false); });
    // Qt calls slots in the order they were connected, so a link added by this second preparation
    // would run after the lambda above. That is what makes a duplicate visible.
    structSettings->initialize();
    // b has to be in advanced view here, or it would refuse 30 and stay at its default of 40.
    b->setAdvancedViewFlag(true);
    QVERIFY(b->setValue(30));

    QSignalSpy relayed(b->maxFormula()->relay(), &FormulaRelay::memberSettingChanged);
    QSignalSpy bChanged(b, &StructSetting::valueChanged);
    // b is re-applied under the new maximum of 60 while still in advanced view and keeps 30; the
    // lambda then takes it out of that view. One more re-apply would give 40 and a signal from b.
    QVERIFY(a->setValue(60));
    QCOMPARE(relayed.count(), 1);
    QCOMPARE(bChanged.count(), 0);
    QCOMPARE(b->value(), 30.0);

    // The re-apply itself still works: a lower maximum pulls b down, once.
    b->setAdvancedViewFlag(true);
    QVERIFY(a->setValue(20));
    QCOMPARE(relayed.count(), 2);
    // b goes from 30 straight to 20. The relay count of 2 covers both changes of a since the spy
    // was made.
    QCOMPARE(bChanged.count(), 1);
    QCOMPARE(b->value(), 20.0);
}

// The guiless main creates a QCoreApplication, so no display is needed. As the class with Q_OBJECT
// is declared in a .cpp, the moc output has to be included below, or the program does not link.
QTEST_GUILESS_MAIN(StructSettingsTest)
#include "tst_structsettings.moc"
