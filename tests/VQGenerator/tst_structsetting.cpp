/*
 * Tests how a single StructSetting holds its value: rounding, limits, defaults, text form and
 * change signals, and how formulas tie settings of one struct together. StructBuilder turns
 * declaration lines into a struct; prepared() gives one ready for use, while unprepared() leaves
 * initialize() to the test so that its failure can be caught. Signal spies are attached after the
 * starting value is set, so they count just the changes under test. Later tests cover the lifetime
 * of replaced formulas, the copying of formula texts, cloning and the refusal of bad formulas.
 */
#include "Formula.h"
#include "StructBuilder.h"
#include "TestSupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace HParser;
using StructBuilder::number;

class StructSettingTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the suffix _data first and then runs the slot of the same name
    // once for each row.
    void setValue_data();
    void setValue();
    void valueString_data();
    void valueString();
    void roundsToTensWithNegativeDecimals();
    void advancedViewOfNonBasicSetting();
    void basicSettingIgnoresAdvancedView();
    void followsItsFormulaMembers();
    void booleanAndTextValues();
    void listHoldsDefaultAfterPreparing();
    void formulaMembersInRoleOrder();
    void constantMaximum();
    void pulledWithinLimitsIsAChange();
    void replacedMaximumLastsUntilTheEventLoop();
    void applyFormulaTextsFrom();
    void cloneCopiesDeclarationWithoutValue();
    void rejectsBadFormulasWhenPrepared_data();
    void rejectsBadFormulasWhenPrepared();
    void displayPositionIsOnlyText();
};

// Each row gives a declaration, a starting value and a request, then the value stored, the result
// of setValue() and the number of valueChanged signals. The arguments of number() are name,
// minimum, maximum, decimals and default, then whether the setting is basic and its position.
void StructSettingTest::setValue_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("request");
    QTest::addColumn<double>("stored");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("emitted");

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString percent = number("p", "0", "100", "1", "5");
    // The result is false when a limit changed the request, although the limited value is stored
    // and announced.
    QTest::newRow("above maximum") << percent << 5.0 << 150.0 << 100.0 << false << 1;
    QTest::newRow("same value") << percent << 100.0 << 100.0 << 100.0 << true << 0;
    // Rounding alone does not make the result false: 2.25 becomes 2.3 with one decimal and counts
    // as accepted.
    QTest::newRow("rounded, not limited") << percent << 5.0 << 2.25 << 2.3 << true << 1;
    QTest::newRow("below minimum") << percent << 5.0 << -3.0 << 0.0 << false << 1;
    // Positive infinity ends at the minimum 0, not at the maximum 100.
    QTest::newRow("positive infinity") << percent << 5.0 << inf << 0.0 << false << 1;
    QTest::newRow("not a number takes the default") << percent << 50.0 << nan << 5.0 << true << 1;
    const QString signedTenths = number("s", "-10", "10", "1", "0");
    // Halves go towards positive infinity, not away from zero: -2.25 is -22.5 tenths, which
    // becomes -22 tenths, or -2.2.
    QTest::newRow("negative half rounds up") << signedTenths << 0.0 << -2.25 << -2.2 << true << 1;
    QTest::newRow("negative infinity") << signedTenths << 0.0 << -inf << -10.0 << false << 1;
    const QString whole = number("w", "-10", "10", "0", "0");
    QTest::newRow("half rounds up") << whole << 0.0 << 2.5 << 3.0 << true << 1;
    QTest::newRow("negative half towards zero") << whole << 0.0 << -2.5 << -2.0 << true << 1;
    // With minimum 10 and maximum 5 the maximum decides, so 7 is stored as 5. The value was 5
    // already, hence no signal.
    QTest::newRow("maximum below minimum wins") << number("m", "10", "5", "0", "7") << 5.0 << 7.0 << 5.0
                                                << true << 0;
    // A setting that is not basic stays at its default until the advanced view is on, so 42 is
    // replaced by 20.
    QTest::newRow("not basic takes the default") << number("d", "0", "100", "0", "20", false) << 20.0 << 42.0
                                                 << 20.0 << true << 0;
    // The maximum is above the 32-bit range so that the limit does not interfere with the large
    // values below.
    const QString counter = number("c", "0", "5000000000", "0", "0");
    QTest::newRow("seven digits kept") << counter << 0.0 << 1234567.0 << 1234567.0 << true << 1;
    QTest::newRow("beyond 32 bits kept") << counter << 0.0 << 4294967295.0 << 4294967295.0 << true << 1;
    // The request is larger than a signed 32-bit integer can hold, so rounding through such a type
    // would spoil it.
    QTest::newRow("beyond 32 bits rounded") << number("c", "0", "10000000000", "0", "0")
                                            << 0.0 << 3000000000.4 << 3000000000.0 << true << 1;
    // Scaling for two decimals gives 12345678912.5, far beyond 32 bits. The half rounds up to
    // 12345678913 hundredths, which is 123456789.13.
    QTest::newRow("scaled beyond 32 bits") << number("c", "0", "5000000000", "2", "0") << 0.0 << 123456789.125
                                           << 123456789.13 << true << 1;
    // Not-a-number normally falls back to the default, but 0 / 0 gives no number either, so the
    // old value stays and nothing is announced.
    QTest::newRow("default that is no number keeps the value") << number("n", "0", "100", "0", "0 / 0") << 0.0
                                                                << nan << 0.0 << true << 0;
}

void StructSettingTest::setValue()
{
    QFETCH(QString, line);
    QFETCH(double, start);
    QFETCH(double, request);
    auto structSettings = StructBuilder::prepared({line});
    StructSetting *setting = structSettings->getSettingsList().first();
    setting->setValue(start);
    // Makes sure that the row's starting value is itself valid. Otherwise the count of signals
    // would rest on a wrong start.
    QCOMPARE(setting->value(), start);
    QSignalSpy spy(setting, &StructSetting::valueChanged);
    QTEST(setting->setValue(request), "result");
    QTEST(setting->value(), "stored");
    // The column is declared as int, and QTEST compares values of the same type, so the count is
    // converted.
    QTEST(int(spy.count()), "emitted");
}

// The expected texts are the shortest ones that give the same number again, with an exponent where
// that is shorter.
void StructSettingTest::valueString_data()
{
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("tenth") << "1" << 0.1 << "0.1";
    QTest::newRow("seven digits") << "0" << 1234567.0 << "1234567";
    QTest::newRow("small") << "5" << 0.00001 << "1e-05";
    QTest::newRow("many digits") << "3" << 1234567.891 << "1234567.891";
    QTest::newRow("negative") << "1" << -2.2 << "-2.2";
    QTest::newRow("large") << "0" << 1e20 << "1e+20";
}

void StructSettingTest::valueString()
{
    QFETCH(QString, decimals);
    QFETCH(double, value);
    QFETCH(QString, text);
    // The limits are plus and minus a 1 with 30 zeros, wide enough to leave 1e20 untouched.
    const QString huge = "1" + QString(30, QLatin1Char('0')); // formulas take no exponent
    auto structSettings = StructBuilder::prepared({number("v", "-" + huge, huge, decimals, "0")});
    StructSetting *setting = structSettings->getSettingsList().first();
    setting->setValue(value);
    QCOMPARE(setting->valueString(), text);
    // Reading the text back has to give exactly the same double, so no digits may be lost in
    // between.
    QCOMPARE(setting->valueString().toDouble(), value);
}

void StructSettingTest::roundsToTensWithNegativeDecimals()
{
    auto structSettings = StructBuilder::prepared({number("t", "0", "100000", "-1", "0")});
    QCOMPARE(structSettings->getSettingsList().first()->roundToDecimals(1234), 1230.0);
    // With -1 decimals 1235 is 123.5 tens. The half rounds up to 124 tens, which is 1240.
    QCOMPARE(structSettings->getSettingsList().first()->roundToDecimals(1235), 1240.0);
}

void StructSettingTest::advancedViewOfNonBasicSetting()
{
    auto structSettings = StructBuilder::prepared({number("d", "0", "100", "0", "20", false)});
    StructSetting *setting = structSettings->getSettingsList().first();
    // Both spies are attached before the view is switched, so the test counts two changes of each
    // kind: on and off, 20 to 42 and back.
    QSignalSpy views(setting, &StructSetting::enableView);
    QSignalSpy values(setting, &StructSetting::valueChanged);

    setting->setAdvancedView(true);
    QVERIFY(setting->advancedView());
    QVERIFY(setting->setValue(42));
    QCOMPARE(setting->value(), 42.0);

    // Leaving the advanced view drops the user's 42 and returns the setting to its default, which
    // is announced like any other change.
    setting->setAdvancedView(false);
    QCOMPARE(setting->value(), 20.0);
    QCOMPARE(values.count(), 2);
    QCOMPARE(views.count(), 2);
    QCOMPARE(views.at(0).at(0).toBool(), true);
    QCOMPARE(views.at(1).at(0).toBool(), false);
}

void StructSettingTest::basicSettingIgnoresAdvancedView()
{
    auto structSettings = StructBuilder::prepared({number("b", "0", "100", "0", "20")});
    StructSetting *setting = structSettings->getSettingsList().first();
    setting->setValue(42);
    QSignalSpy views(setting, &StructSetting::enableView);
    setting->setAdvancedView(true);
    setting->setAdvancedView(false);
    // A basic setting can be edited in either view, so the switch sends no signal, does not stick
    // and leaves the value alone.
    QCOMPARE(views.count(), 0);
    QVERIFY(!setting->advancedView());
    QCOMPARE(setting->value(), 42.0);
}

void StructSettingTest::followsItsFormulaMembers()
{
    // max_V is declared after the settings that name it.
    auto structSettings = StructBuilder::prepared({number("full_V", "0", "max_V", "1", "max_V - 0.5", false),
                                                   number("limit", "0", "max_V", "0", "1"),
                                                   number("max_V", "0", "100", "1", "14.4")});
    StructSetting *fullV = structSettings->getSetting(QStringLiteral("full_V"));
    StructSetting *limit = structSettings->getSetting(QStringLiteral("limit"));
    StructSetting *maxV = structSettings->getSetting(QStringLiteral("max_V"));
    // The default is 14.4 - 0.5 = 13.9. It is right from the start although max_V is declared
    // later, so names are resolved after all lines are known.
    QCOMPARE(fullV->value(), 13.9);
    // The value 12 is allowed while max_V is 14.4, and exceeds the limit once max_V drops to 10.
    limit->setValue(12);

    QSignalSpy fullVChanges(fullV, &StructSetting::valueChanged);
    maxV->setValue(10);
    QCOMPARE(fullV->value(), 9.5); // held at its default, which follows
    QCOMPARE(limit->value(), 10.0); // keeps its value within the new limit
    // full_V names max_V in three formulas: each relays, the first one moves the value.
    QCOMPARE(fullVChanges.count(), 1);
}

void StructSettingTest::booleanAndTextValues()
{
    // The text field has eight bytes. Seven hold characters and one is left for the terminator, so
    // longer texts are cut to seven.
    auto structSettings =
        StructBuilder::prepared({QStringLiteral("char f; // bool, 1, \"F\", \"f\", 1, 1, basic"),
                                 QStringLiteral("char t[8]; // string, auto, \"T\", \"t\", \"Default\", 0, basic")});
    StructSetting *flag = structSettings->getSetting(QStringLiteral("f"));
    StructSetting *text = structSettings->getSetting(QStringLiteral("t"));
    QCOMPARE(flag->valueString(), QStringLiteral("true"));
    QSignalSpy flagChanges(flag, &StructSetting::valueChanged);
    flag->setBoolValue(true);
    // Setting the value that is already held is no change and sends no signal.
    QCOMPARE(flagChanges.count(), 0);
    flag->setBoolValue(false);
    QCOMPARE(flag->valueString(), QStringLiteral("false"));
    QCOMPARE(flagChanges.count(), 1);

    QCOMPARE(text->valueString(), QStringLiteral("Default"));
    QSignalSpy textChanges(text, &StructSetting::valueChanged);
    text->setStringValue(QStringLiteral("Lithium Fast"));
    QCOMPARE(text->stringValue(), QStringLiteral("Lithium"));
    text->setStringValue(QStringLiteral("Lithium"));
    // The first call changed the text to "Lithium". The second one sets the same text, so the
    // count stays at one.
    QCOMPARE(textChanges.count(), 1);
    // Another text that the field cuts to the same one is no change either.
    text->setStringValue(QStringLiteral("Lithium Slow"));
    QCOMPARE(text->stringValue(), QStringLiteral("Lithium"));
    QCOMPARE(textChanges.count(), 1);

    // Stored quietly, and as the field holds it.
    text->storeStringValue(QStringLiteral("Longer than eight"));
    // Seven characters of the text remain, the last of them the space after "Longer".
    QCOMPARE(text->valueString(), QStringLiteral("Longer "));
    QCOMPARE(textChanges.count(), 1);
}

void StructSettingTest::listHoldsDefaultAfterPreparing()
{
    auto structSettings = StructBuilder::prepared(
        {QStringLiteral("char m[8]; // list, auto, \"M\", \"m\", \"Normal\", 0, \"Fast\", \"Normal\", basic")});
    // The default is the second option, so the test would notice if the list simply started with
    // its first one.
    QCOMPARE(structSettings->getSettingsList().first()->valueString(), QStringLiteral("Normal"));
}

void StructSettingTest::formulaMembersInRoleOrder()
{
    // In the declaration a is the minimum, b the maximum, c the scale factor after the x, d the
    // decimals and e the default.
    const QString line = QStringLiteral(
        "int x; // num, auto, a, b, xc, d, \"X\", \"u\", \"x\", e, 0, basic");
    auto structSettings = StructBuilder::prepared({number("a", "0", "9", "0", "1"), number("b", "0", "9", "0", "9"),
                                                   number("c", "0", "9", "0", "1"), number("d", "0", "9", "0", "0"),
                                                   number("e", "0", "9", "0", "2"), line});
    // The labels are listed as minimum, maximum, default, scale factor and decimals, which is not
    // the order of the declaration. They are display names, not setting names.
    QCOMPARE(structSettings->getSetting(QStringLiteral("x"))->getFormulaMembers(),
             QStringList({"A label", "B label", "E label", "C label", "D label"}));
    // This setting has constants in its formulas, so it names no members.
    QVERIFY(structSettings->getSetting(QStringLiteral("a"))->getFormulaMembers().isEmpty());
}

void StructSettingTest::constantMaximum()
{
    auto structSettings = StructBuilder::prepared({number("i", "0", "100", "0", "0")});
    StructSetting *setting = structSettings->getSettingsList().first();
    setting->setMaxFormula(QStringLiteral("15"));
    QCOMPARE(setting->maxFormula()->getText(), QStringLiteral("15"));
    QCOMPARE(setting->clampToLimits(40), 15.0);
    // A value that is no number passes through unchanged. Replacing it with the default is the
    // work of setValue().
    QVERIFY(std::isnan(setting->clampToLimits(std::numeric_limits<double>::quiet_NaN())));
}

// A value pulled into a limit set since is announced: what shows it or follows
// from it moves along.
void StructSettingTest::pulledWithinLimitsIsAChange()
{
    auto structSettings = StructBuilder::prepared(
        {number("current", "0", "20", "0", "7"),
         QStringLiteral("int power; // num, auto, 0, 1000, x1, 0, \"Power\", \"W\", \"calculated\", current * 10, 1, basic")});
    StructSetting *current = structSettings->getSetting(QStringLiteral("current"));
    StructSetting *power = structSettings->getSetting(QStringLiteral("power"));
    QCOMPARE(power->value(), 70.0);
    current->setMaxFormula(QStringLiteral("5"));
    // A new maximum does not touch the value by itself; 7 stays above the limit of 5 until
    // holdWithinLimits() is called.
    QCOMPARE(current->value(), 7.0);
    QSignalSpy changes(current, &StructSetting::valueChanged);

    current->holdWithinLimits();

    QCOMPARE(current->value(), 5.0);
    QCOMPARE(changes.count(), 1);
    // The calculated power follows the announced change: 5 * 10 = 50.
    QCOMPARE(power->value(), 50.0);
    // Within its limits it stays, unannounced.
    current->holdWithinLimits();
    QCOMPARE(changes.count(), 1);
}

// An editor may still hold a replaced maximum while it handles the change.
void StructSettingTest::replacedMaximumLastsUntilTheEventLoop()
{
    auto structSettings = StructBuilder::prepared({number("i", "0", "100", "0", "0")});
    StructSetting *setting = structSettings->getSettingsList().first();
    // A QPointer becomes null when its object is destroyed, so these pointers show when each
    // formula's relay goes.
    const QPointer<FormulaRelay> declared = setting->maxFormula()->relay();
    setting->setMaxFormula(QStringLiteral("15"));
    const QPointer<FormulaRelay> firstSet = setting->maxFormula()->relay();
    setting->setMaxFormula(QStringLiteral("12"));
    // Both replaced maxima still exist right after the change, while the newest one already sets
    // the limit.
    QVERIFY(declared && firstSet);
    QCOMPARE(setting->clampToLimits(40), 12.0);

    // No event loop runs in this test, so the postponed deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!firstSet);
    // The declared maximum goes with the setting.
    QVERIFY(declared);
    structSettings.reset();
    QVERIFY(!declared);
}

void StructSettingTest::applyFormulaTextsFrom()
{
    auto target = StructBuilder::prepared({number("i", "0", "100", "0", "50"),
                                           QStringLiteral("char f; // bool, 1, \"F\", \"f\", 1, 1, basic")});
    auto source = StructBuilder::prepared({number("i", "10", "40", "1", "20"),
                                           QStringLiteral("char f; // bool, 1, \"F\", \"f\", 0, 1, basic")});
    StructSetting *setting = target->getSetting(QStringLiteral("i"));
    // The value 50 exceeds the new maximum of 40, so it is limited and the result is false. Names
    // in the copied texts are looked up among the target's own settings, which is why its list is
    // passed.
    QVERIFY(!setting->applyFormulaTextsFrom(source->getSetting(QStringLiteral("i")), target->getSettingsList()));
    // The value is the old one held within the new limits, not the new default of 20.
    QCOMPARE(setting->value(), 40.0);
    QCOMPARE(setting->minFormula()->getText(), QStringLiteral("10"));
    QCOMPARE(setting->defaultFormula()->getText(), QStringLiteral("20"));
    QCOMPARE(setting->decimalsFormula()->evaluate(), 1.0);
    QVERIFY(target->getSetting(QStringLiteral("f"))->applyFormulaTextsFrom(
        source->getSetting(QStringLiteral("f")), target->getSettingsList()));
    // Without a counterpart the formulas stay and the value is re-applied.
    QVERIFY(setting->applyFormulaTextsFrom(nullptr, target->getSettingsList()));
    QCOMPARE(setting->maxFormula()->getText(), QStringLiteral("40"));
}

void StructSettingTest::cloneCopiesDeclarationWithoutValue()
{
    auto structSettings = StructBuilder::prepared({number("d", "0", "100", "0", "20", false, "3")});
    StructSetting *setting = structSettings->getSettingsList().first();
    setting->setAdvancedView(true);
    setting->setValue(60);
    // Changes the formula after loading, to show that the clone copies the current text and not
    // the declared one.
    QVERIFY(setting->maxFormula()->setText(QStringLiteral("90"), structSettings->getSettingsList()));

    // The clone has no parent that would delete it, so the test has to own it.
    std::unique_ptr<StructSetting> copy(setting->clone());
    QVERIFY(!copy->parent());
    QCOMPARE(copy->name(), setting->name());
    QCOMPARE(copy->displayName(), setting->displayName());
    QCOMPARE(copy->maxFormula()->getText(), QStringLiteral("90"));
    QCOMPARE(copy->orderFormula()->getText(), QStringLiteral("3"));
    // The clone has the formula texts alone. It needs to be prepared in a struct before they can
    // be evaluated.
    QVERIFY(!copy->maxFormula()->isCompiled());
    QCOMPARE(copy->value(), 0.0);
    QVERIFY(!copy->advancedView());
    QVERIFY(!copy->isBasic());
}

// Each line has one bad formula, placed in turn as minimum, maximum, default, decimals and scale
// factor. The message quotes the formula and names the setting.
void StructSettingTest::rejectsBadFormulasWhenPrepared_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("condition");
    QTest::newRow("leading point") << number("a", ".5", "9", "0", "1")
                                   << "formula \".5\" of setting a compiles";
    // The setting b exists in the struct, so it is the sign before the name that is refused, not
    // the name.
    QTest::newRow("signed name") << number("a", "0", "-b", "0", "1") << "formula \"-b\" of setting a compiles";
    QTest::newRow("exponent") << number("a", "0", "9", "0", "1e3") << "formula \"1e3\" of setting a compiles";
    QTest::newRow("trailing operator") << number("a", "0", "9", "0 +", "1")
                                       << "formula \"0 +\" of setting a compiles";
    // This formula is well formed, but the struct holds just a and b, so the name cannot be
    // resolved.
    QTest::newRow("unknown name") << number("a", "0", "Max_V", "0", "1")
                                  << "formula \"Max_V\" of setting a names only settings of its struct";
    QTest::newRow("empty scale") << QStringLiteral("int a; // num, auto, 0, 9, x, 0, \"A\", \"u\", \"a\", 1, 0, basic")
                                 << "formula \"\" of setting a compiles";
}

void StructSettingTest::rejectsBadFormulasWhenPrepared()
{
    QFETCH(QString, line);
    QFETCH(QString, condition);
    // The struct is left unprepared so that the failure happens inside EXPECT_FATAL and not while
    // it is being built.
    auto structSettings = StructBuilder::unprepared({line, number("b", "0", "9", "0", "1")});
    EXPECT_FATAL(structSettings->initialize(), condition);
}

void StructSettingTest::displayPositionIsOnlyText()
{
    // A position that is no number is never compiled strictly: it reads as 0.
    auto structSettings = StructBuilder::prepared({number("a", "0", "9", "0", "1", true, "first")});
    // The setting still appears in the sorted list, so an unreadable position does not remove it.
    QCOMPARE(structSettings->getSortedSettingsList().size(), 1);
}

QTEST_GUILESS_MAIN(StructSettingTest)
#include "tst_structsetting.moc"
