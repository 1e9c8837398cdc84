/*
 * Checks the formula engine from text to number. A test builds a Formula from text, calls parse
 * with a list of settings so that names can bind, and then looks at the compiled flag, the node
 * tree, the value or the listed names. Relay tests also need connectNodes after parse, because
 * their signals come from the variable nodes of the tree. The last two tests do the same work on a
 * thread with a small stack, where recursion per nesting level would run out, and one of them also
 * bounds the memory taken.
 */
#include "Formula.h"
#include "FormulaNode.h"
#include "FormulaText.h"
#include "PeakMemory.h"
#include "StructBuilder.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace HParser;

namespace {

// What a formula of thousands of terms may take beyond what the test held before.
const qint64 LONG_FORMULA_MEMORY = 16 * 1024 * 1024;

// `depth` groups, each `opening` then the one inside then `closing`, around `inner`.
QString nested(int depth, const QString &opening, const QString &inner, const QString &closing)
{
    // The opening and closing parts are repeated equally often, so nested(2, "(1+", "30", ")")
    // gives "(1+(1+30))". An opening without a parenthesis works too, as long as the closing part
    // matches the parenthesis the opening leaves open.
    return opening.repeated(depth) + inner + closing.repeated(depth);
}

// `first`, then `count` - 1 times `next`.
QString chain(int count, const QString &first, const QString &next)
{
    // The count includes the first term: chain(3, "8", "/1") gives "8/1/1", with two operators.
    return first + next.repeated(count - 1);
}

// Runs `work` on a thread with the 1 MiB stack of a Windows program's main thread.
bool onSmallStack(const std::function<void()> &work)
{
    // QThread::create only prepares the thread. The unique_ptr deletes the thread object on
    // return, which is allowed only once the thread has ended, hence the wait below.
    std::unique_ptr<QThread> thread(QThread::create(work));
    // The size counts only when set before start(); a running thread keeps the stack it began
    // with.
    thread->setStackSize(1024 * 1024);
    thread->start();
    // Blocks until the work has returned. Callers rely on this: their lambdas write to local
    // variables by reference and the results are read right after this call.
    return thread->wait() && thread->isFinished();
}

} // namespace

// Qt Test runs a private slot once for each row of the slot with the same name and the ending
// _data, so such a pair must keep matching names. Formulas are local to each test, so no tree or
// connection carries over to the next one.
class FormulaTest : public QObject
{
    Q_OBJECT

private slots:
    void evaluatesNumbers_data();
    void evaluatesNumbers();
    void divisionByZeroGivesIeeeValues();
    void rejects_data();
    void rejects();
    void doublyWrappedGroupBecomesUnboundVariable();
    void variablesEnterAsTheirExactTextValue();
    void booleanEntersAsZero();
    void namesAreCaseSensitiveAndFirstMatchWins();
    void namesMayHoldLettersBeyondAscii();
    void setTextKeepsTextAndTreeOnFailure();
    void relaysEveryVariableNodeOnce();
    void setTextKeepsEarlierConnections();
    void memberDisplayNamesInTreeOrder();
    void unknownOperatorCharacterKeepsOperation();
    void groupsEndWithTheTextTheyStandIn_data();
    void groupsEndWithTheTextTheyStandIn();
    void longFormulasCostTheirLength_data();
    void longFormulasCostTheirLength();
    void longFormulaOverSettings_data();
    void longFormulaOverSettings();
};

void FormulaTest::evaluatesNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("group with spaces") << "2 * ( 3 + 4 )" << 14.0;
    QTest::newRow("times before plus") << "2 * 3 + 4" << 10.0;
    QTest::newRow("plus after times") << "2 + 3 * 4" << 14.0;
    // Grouping to the left gives (10 - 4) - 3 = 3; grouping to the right would give 10 - (4 - 3) =
    // 9. The quotient row below separates the two in the same way, 1 against 4.
    QTest::newRow("minus groups left") << "10 - 4 - 3" << 3.0;
    // Plus and minus share one rank. If plus bound tighter, this would be 10 - (4 + 3) = 3 instead
    // of 9.
    QTest::newRow("minus then plus") << "10 - 4 + 3" << 9.0;
    QTest::newRow("divide groups left") << "8 / 4 / 2" << 1.0;
    QTest::newRow("divide then times") << "8 / 4 * 2" << 4.0;
    QTest::newRow("leading sign") << "-3 - 2" << -5.0;
    // A sign right after an operator belongs to the number that follows. Names and groups take no
    // sign, see "-a" and "-(a)" among the rejected texts.
    QTest::newRow("signed right operand") << "2 * -3" << -6.0;
    QTest::newRow("minus minus") << "2 - -3" << 5.0;
    QTest::newRow("plus sign") << "+5" << 5.0;
    QTest::newRow("group alone") << "(5)" << 5.0;
    QTest::newRow("group operand") << "2 * (5)" << 10.0;
    QTest::newRow("two groups") << "(1 + 2) * (3 + 4)" << 21.0;
    QTest::newRow("nested groups") << "((1 + 2) * 2) - 1" << 5.0;
    // White space inside a number does not end it: "1 2" is read as 12, and 12 + 1 = 13.
    QTest::newRow("digits split by space") << "1 2 + 1" << 13.0;
    QTest::newRow("decimal") << "2.5 * 2" << 5.0;
}

void FormulaTest::evaluatesNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    Formula formula(text);
    // An empty settings list is enough here because these texts hold no names to bind.
    formula.parse({});
    QVERIFY(formula.isCompiled());
    QCOMPARE(formula.evaluate(), expected);
    QCOMPARE(formula.getText(), text);
}

void FormulaTest::divisionByZeroGivesIeeeValues()
{
    Formula positive(QStringLiteral("5 / 0"));
    positive.parse({});
    QCOMPARE(positive.evaluate(), std::numeric_limits<double>::infinity());
    Formula undefined(QStringLiteral("0 / 0"));
    undefined.parse({});
    // NaN is unequal to itself, so a plain == comparison with an expected NaN could not succeed.
    QVERIFY(std::isnan(undefined.evaluate()));
}

void FormulaTest::rejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("leading point") << ".5";
    QTest::newRow("exponent") << "1e3";
    QTest::newRow("unknown operator") << "a^b";
    QTest::newRow("trailing operator") << "a +";
    QTest::newRow("empty") << "";
    QTest::newRow("white space") << "  ";
    QTest::newRow("signed name") << "-a";
    QTest::newRow("signed group") << "-(a)";
    QTest::newRow("stray closing parenthesis") << "(a))";
    QTest::newRow("empty group") << "()";
    QTest::newRow("unclosed group") << "(5";
    QTest::newRow("failing side") << "2 * (1 +) + 3";
    QTest::newRow("trailing point") << "1.";
}

void FormulaTest::rejects()
{
    QFETCH(QString, text);
    Formula formula(text);
    formula.parse({});
    // A refused text leaves no tree at all, and the accessors must cope with that: no root, no
    // claim that the names are known, and NaN as the value instead of a number that looks valid.
    QVERIFY(!formula.isCompiled());
    QVERIFY(!formula.getRoot());
    QVERIFY(!formula.namesOnlyKnownSettings());
    QVERIFY(std::isnan(formula.evaluate()));
}

void FormulaTest::doublyWrappedGroupBecomesUnboundVariable()
{
    // One pair of parentheses is fine, "(5)" is 5, but with two pairs the text compiles to a
    // variable that has no setting. So being compiled does not prove that a formula can be
    // computed; namesOnlyKnownSettings tells the two apart.
    Formula formula(QStringLiteral("((5))"));
    formula.parse({});
    QVERIFY(formula.isCompiled());
    QCOMPARE(formula.getRoot()->typeName(), QStringLiteral("NodeVar"));
    // The cast is unchecked and rests on the type name compared just above; QCOMPARE leaves the
    // test on a mismatch, so a node of another type never gets here.
    QVERIFY(!static_cast<const FormulaNodeVar *>(formula.getRoot())->getSetting());
    QVERIFY(!formula.namesOnlyKnownSettings());
}

void FormulaTest::variablesEnterAsTheirExactTextValue()
{
    auto structSettings = StructBuilder::prepared(
        {StructBuilder::number("a", "0", "1000000000000", "0", "1234567"),
         StructBuilder::number("b", "0", "100", "2", "0.25")});
    const QList<StructSetting *> settings = structSettings->getSettingsList();
    Formula formula(QStringLiteral("a + b * 4 - a / b"));
    formula.parse(settings);
    QVERIFY(formula.namesOnlyKnownSettings());
    // Full precision: the seven-digit value is not shortened to 1234570.
    QCOMPARE(formula.evaluate(), 1234567.0 + 1.0 - 1234567.0 / 0.25);
    // Guards the comparison above against being too loose. The exact value gives 1234568 - 4938268
    // = -3703700, the shortened one 1234571 - 4938280 = -3703709, a gap far wider than the fuzzy
    // comparison accepts.
    QVERIFY(!qFuzzyCompare(formula.evaluate(), 1234570.0 + 1.0 - 1234570.0 / 0.25));
}

void FormulaTest::booleanEntersAsZero()
{
    auto structSettings =
        StructBuilder::prepared({QStringLiteral("char b; // bool, auto, \"B\", \"b\", 1, 0, basic")});
    // Makes sure the setting really is true. Only then does a result of 1 show that it entered as
    // 0, since a true value counted as 1 would give 2.
    QVERIFY(structSettings->getSetting(QStringLiteral("b"))->boolValue());
    Formula formula(QStringLiteral("b + 1"));
    formula.parse(structSettings->getSettingsList());
    QCOMPARE(formula.evaluate(), 1.0);
}

void FormulaTest::namesAreCaseSensitiveAndFirstMatchWins()
{
    auto structSettings = StructBuilder::prepared(
        {StructBuilder::number("bulk_I", "0", "100", "0", "7"),
         StructBuilder::number("bulk_I", "0", "100", "0", "9")});
    const QList<StructSetting *> settings = structSettings->getSettingsList();

    Formula exact(QStringLiteral("bulk_I"));
    exact.parse(settings);
    // Compares the pointer, not just the value, so the node is known to hold the first of the two
    // settings with the same name.
    QCOMPARE(static_cast<const FormulaNodeVar *>(exact.getRoot())->getSetting(), settings.first());
    QCOMPARE(exact.evaluate(), 7.0);

    Formula otherCase(QStringLiteral("Bulk_I"));
    otherCase.parse(settings);
    // A name that differs only in case is not a syntax error: the formula compiles with an unbound
    // variable.
    QVERIFY(otherCase.isCompiled());
    QVERIFY(!otherCase.namesOnlyKnownSettings());
}

void FormulaTest::namesMayHoldLettersBeyondAscii()
{
    auto structSettings = StructBuilder::prepared({StructBuilder::number("capacité", "0", "100", "0", "7")});
    // The no-break space before the operator has to count as white space. Were it taken as part of
    // the name, the name would match no setting.
    Formula formula(QStringLiteral("capacité\u00A0* 2"));
    formula.parse(structSettings->getSettingsList());
    QVERIFY(formula.namesOnlyKnownSettings());
    QCOMPARE(formula.evaluate(), 14.0);
}

void FormulaTest::setTextKeepsTextAndTreeOnFailure()
{
    Formula formula(QStringLiteral("1 + 2"));
    formula.parse({});
    // A refused text must change nothing: the old text stays and the old tree still evaluates to
    // 3, so text and tree never disagree.
    QVERIFY(!formula.setText(QStringLiteral("1 +"), {}));
    QCOMPARE(formula.getText(), QStringLiteral("1 + 2"));
    QCOMPARE(formula.evaluate(), 3.0);
    QVERIFY(formula.setText(QStringLiteral("4 * 2"), {}));
    QCOMPARE(formula.getText(), QStringLiteral("4 * 2"));
    QCOMPARE(formula.evaluate(), 8.0);
}

void FormulaTest::relaysEveryVariableNodeOnce()
{
    auto structSettings = StructBuilder::prepared({StructBuilder::number("a", "0", "100", "0", "1")});
    StructSetting *a = structSettings->getSetting(QStringLiteral("a"));
    Formula formula(QStringLiteral("a + a"));
    formula.parse(structSettings->getSettingsList());
    formula.connectNodes();
    // Connecting again replaces the relays instead of adding to them.
    formula.connectNodes();
    // The spy listens to the relay, the one object that passes on changes from the variable nodes,
    // so observers need not know the nodes themselves.
    QSignalSpy spy(formula.relay(), &FormulaRelay::memberSettingChanged);
    a->setValue(5);
    // The formula names the setting twice and so has two variable nodes, each relaying once.
    // Relays added up by the second connectNodes would give 4.
    QCOMPARE(spy.count(), 2);
    // The tree was not parsed again after the change, so evaluation reads the setting's present
    // value: 5 + 5 = 10.
    QCOMPARE(formula.evaluate(), 10.0);
}

void FormulaTest::setTextKeepsEarlierConnections()
{
    auto structSettings = StructBuilder::prepared({StructBuilder::number("a", "0", "100", "0", "1"),
                                                   StructBuilder::number("b", "0", "100", "0", "2")});
    const QList<StructSetting *> settings = structSettings->getSettingsList();
    Formula formula(QStringLiteral("a"));
    formula.parse(settings);
    formula.connectNodes();
    // Replaces the tree but not the connections. Until connectNodes runs again, the relay still
    // follows "a" although the value already comes from "b", which is why 10 * 2 = 20 is expected
    // below.
    QVERIFY(formula.setText(QStringLiteral("b * 2"), settings));
    QSignalSpy spy(formula.relay(), &FormulaRelay::memberSettingChanged);
    settings.at(1)->setValue(10);
    QCOMPARE(spy.count(), 0);
    settings.at(0)->setValue(10);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(formula.evaluate(), 20.0);

    // Connecting again follows the new text only.
    formula.connectNodes();
    // The spy still holds the signal counted above; without clearing it the next count would start
    // at 1.
    spy.clear();
    settings.at(0)->setValue(20);
    QCOMPARE(spy.count(), 0);
    settings.at(1)->setValue(20);
    QCOMPARE(spy.count(), 1);
}

void FormulaTest::memberDisplayNamesInTreeOrder()
{
    auto structSettings = StructBuilder::prepared({StructBuilder::number("a", "0", "100", "0", "1"),
                                                   StructBuilder::number("b", "0", "100", "0", "2")});
    Formula formula(QStringLiteral("a + 2 * b - (a)"));
    formula.parse(structSettings->getSettingsList());
    // Names come from left to right, one for each variable node: a setting used twice is listed
    // twice, and numbers add nothing.
    QCOMPARE(Formula::getMemberDisplayNames(formula.getRoot()),
             QStringList({"A label", "B label", "A label"}));
    Formula constant(QStringLiteral("7"));
    constant.parse({});
    QVERIFY(Formula::getMemberDisplayNames(constant.getRoot()).isEmpty());
}

void FormulaTest::unknownOperatorCharacterKeepsOperation()
{
    FormulaNodeMathOp operation;
    // Sets a known operation first, so that the second comparison shows the unknown character left
    // it alone.
    operation.setOperator(QLatin1Char('/'));
    QCOMPARE(operation.operation(), int(FormulaNodeMathOp::Divide));
    operation.setOperator(QLatin1Char('^'));
    QCOMPARE(operation.operation(), int(FormulaNodeMathOp::Divide));
}

// A group without its closing parenthesis runs to the end of the text it stands in,
// and dropping a pair of parentheses takes the first and the last character.
void FormulaTest::groupsEndWithTheTextTheyStandIn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tree");
    // The outer group never closes, so it runs to the end and loses its last character with the
    // parenthesis: "(1+(2)+ab" becomes "1+(2)+a". In the tree text, #-1 stands for a variable
    // bound to no listed setting.
    QTest::newRow("unclosed outer group") << "(1+(2)+ab" << "((1 + 2) + #-1)";
    QTest::newRow("unclosed group drops its last character") << "((2)3" << "#-1";
    QTest::newRow("unclosed inner group") << "(1)+(2" << "none";
    // The last character dropped is the 3, which leaves "(1)+(2)" and so a valid sum. The digit is
    // lost without the text being refused.
    QTest::newRow("group closes before the text's end") << "((1)+(2)3" << "(1 + 2)";
    QTest::newRow("twice wrapped operand") << "2*((5))" << "(2 * #-1)";
    QTest::newRow("thrice wrapped") << "(((5)))" << "#-1";
    QTest::newRow("operator before a group") << "2(3)" << "none";
    QTest::newRow("precedence inside and out") << "1-(2-3*4/2)*3-4" << "((1 - ((2 - ((3 * 4) / 2)) * 3)) - 4)";
}

void FormulaTest::groupsEndWithTheTextTheyStandIn()
{
    QFETCH(QString, text);
    QFETCH(QString, tree);
    Formula formula(text);
    formula.parse({});
    QCOMPARE(FormulaText::treeText(formula.getRoot(), {}), tree);
}

// Nested thousands deep or thousands of terms long, on the stack of a Windows main
// thread: compiled, evaluated, copied and freed in memory that follows the length.
void FormulaTest::longFormulasCostTheirLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    const QString one = QStringLiteral("(1+");
    QTest::newRow("nested 40 deep") << nested(40, one, QStringLiteral("30"), QStringLiteral(")")) << 70.0;
    // Two levels cancel out, 1 - (1 - x) = x, so an even depth gives the inner 30 back. An odd
    // depth would give -29.
    QTest::newRow("nested 40 deep, alternating minus")
        << nested(40, QStringLiteral("(1-"), QStringLiteral("30"), QStringLiteral(")")) << 30.0;
    // Each level subtracts 2 after its group closes: 100 - 40 * 2 = 20.
    QTest::newRow("nested 40 deep to the left")
        << nested(40, QStringLiteral("("), QStringLiteral("100"), QStringLiteral("-2)")) << 20.0;
    // Each level turns x into 1 + 2x. From 0 this gives 1, 3, 7 and so on, after 40 levels 2^40 -
    // 1, which a double holds exactly.
    QTest::newRow("nested 40 deep, times and plus")
        << nested(40, QStringLiteral("1+2*("), QStringLiteral("0"), QStringLiteral(")")) << std::pow(2.0, 40) - 1;
    QTest::newRow("nested 10000 deep") << nested(10000, one, QStringLiteral("30"), QStringLiteral(")")) << 10030.0;
    QTest::newRow("nested 10000 deep to the left")
        << nested(10000, QStringLiteral("("), QStringLiteral("30"), QStringLiteral("+1)")) << 10030.0;
    // More than one pair around a number gives an unbound variable, so the text compiles and its
    // value is NaN.
    QTest::newRow("10000 parentheses around one number")
        << nested(10000, QStringLiteral("("), QStringLiteral("30"), QStringLiteral(")")) << qQNaN();
    QTest::newRow("chain of 10000 terms") << chain(10000, QStringLiteral("100"), QStringLiteral("+0")) << 100.0;
    // The count of 10000 includes the first term, leaving 9999 subtractions: 10000 - 9999 = 1.
    QTest::newRow("chain of 10000 differences")
        << chain(10000, QStringLiteral("10000"), QStringLiteral("-1")) << 1.0;
    QTest::newRow("chain of 10000 quotients") << chain(10000, QStringLiteral("8"), QStringLiteral("/1")) << 8.0;
    // The 9999 products add 6 each: 1 + 9999 * 6 = 59995.
    QTest::newRow("chain of 10000 terms with products")
        << chain(10000, QStringLiteral("1"), QStringLiteral("+2*3")) << 59995.0;
}

void FormulaTest::longFormulasCostTheirLength()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // The peak is restarted before the baseline is read, so that memory used by earlier rows does
    // not hide what this formula takes.
    PeakMemory::restart();
    const qint64 before = PeakMemory::bytes();
    double value = 0;
    bool compiled = false;
    // The Formula lives inside the lambda, so its destructor also runs on the small stack. Results
    // leave through the captured variables and are checked afterwards, because a failing QVERIFY
    // in here would only leave the lambda, not the test.
    const bool ended = onSmallStack([&] {
        Formula formula(text);
        formula.parse({});
        compiled = formula.isCompiled();
        value = formula.evaluate();
    });
    QVERIFY(ended);
    QVERIFY(compiled);
    if (std::isnan(expected))
        QVERIFY(std::isnan(value));
    else
        QCOMPARE(value, expected);
    const qint64 taken = PeakMemory::bytes() - before;
    QVERIFY2(taken < LONG_FORMULA_MEMORY + PeakMemory::sanitizerSlack, qPrintable(QString::number(taken)));
}

// A tree that names a setting at every level of its nesting, on a Windows main
// thread's stack: relayed, evaluated, its names listed, copied into a copy of its
// struct and the copy following its own settings, and freed.
void FormulaTest::longFormulaOverSettings_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("40 deep") << 40;
    QTest::newRow("10000 deep") << 10000;
    // Deeper than a bundle's line may hold; the walks take no stack per level.
    QTest::newRow("100000 deep") << 100000;
}

void FormulaTest::longFormulaOverSettings()
{
    QFETCH(int, depth);
    auto structSettings = StructBuilder::prepared({StructBuilder::number("a", "0", "100", "0", "2")});
    auto copies = StructBuilder::prepared({StructBuilder::number("a", "0", "100", "0", "3")});
    // Depth 2 gives "(a+(a+1))", so the value is depth * a + 1 and there is one variable node per
    // level.
    const QString text = nested(depth, QStringLiteral("(a+"), QStringLiteral("1"), QStringLiteral(")"));
    double value = 0;
    double copiedValue = 0;
    int relayed = 0;
    int names = 0;
    const bool ended = onSmallStack([&] {
        Formula formula(text);
        formula.parse(structSettings->getSettingsList());
        // Has to follow parse, which creates the nodes, and come before setValue, whose signals
        // are counted.
        formula.connectNodes();
        QObject::connect(formula.relay(), &FormulaRelay::memberSettingChanged, [&relayed] { ++relayed; });
        structSettings->getSetting(QStringLiteral("a"))->setValue(4);
        value = formula.evaluate();
        names = Formula::getMemberDisplayNames(formula.getRoot()).size();
        Formula copy(text);
        // The SettingCopies argument pairs the original settings with those of the second struct,
        // so the copied nodes read 3 there and not the 4 just set. If the copy is refused,
        // copiedValue stays 0 and the last comparison fails.
        if (copy.copyTree(&formula, SettingCopies(structSettings->getSettingsList(), copies->getSettingsList()))) {
            copy.compileFromCopy();
            copiedValue = copy.evaluate();
        }
    });
    QVERIFY(ended);
    QCOMPARE(relayed, depth);
    // For depth 40 this is 4 * 40 + 1 = 161; the copy, whose setting is 3, gives 121.
    QCOMPARE(value, 4.0 * depth + 1);
    QCOMPARE(names, depth);
    QCOMPARE(copiedValue, 3.0 * depth + 1);
}

QTEST_GUILESS_MAIN(FormulaTest)
#include "tst_formula.moc"
