/*
 * Tests the comparisons of VersionString. The three test functions return their cases as data: a
 * condition text, two versions and the relation expected between them. runChecks evaluates each
 * case through holds and hands the condition text of a failing one to Fatal. runVersionStringTests
 * runs the three lists in turn.
 */
#include "VersionStringTests.h"

#include "Fatal.h"
#include "VersionString.h"

#include <QTextStream>

namespace VersionStringTests {
namespace {

bool holds(const Check &check)
{
    const VersionString first(check.first);
    const VersionString second(check.second);
    switch (check.relation) {
    case Relation::EqualTo:
        return first.equalTo(second);
    case Relation::LessThan:
        return first.lessThan(second);
    case Relation::GreaterThan:
        return first.greaterThan(second);
    }
    // Reached only for a value outside the three relations, which then counts as a failed check.
    return false;
}

Check check(const QString &condition, const char *first, Relation relation, const char *second)
{
    return {condition, QLatin1String(first), relation, QLatin1String(second)};
}

// Each pair is checked both ways: verN.lessThan(verN+1) and verN+1.greaterThan(verN).
struct OrderedPair
{
    // Used only in the condition text: 3 names the pair ver3 and ver4.
    int lowerNumber;
    const char *lower;
    const char *higher;
};

const OrderedPair orderedPairs[] = {
    {1, "1.2.0", "1.2.3"},
    {3, "1.5.2", "1.5.2.5"},
    {5, "1.1.2", "1.5.2.5"},
    {7, "45", "66"},
};

} // namespace

QList<Check> testVersionEqualTo()
{
    return {
        check(QStringLiteral("ver1.equalTo(ver2)"), "1.2.3", Relation::EqualTo, "1.2.3"),
        check(QStringLiteral("ver3.equalTo(ver4)"), "10", Relation::EqualTo, "10"),
    };
}

QList<Check> testVersionLessThan()
{
    QList<Check> checks;
    for (const OrderedPair &pair : orderedPairs) {
        checks << check(QStringLiteral("ver%1.lessThan(ver%2)").arg(pair.lowerNumber).arg(pair.lowerNumber + 1),
                        pair.lower, Relation::LessThan, pair.higher);
    }
    return checks;
}

QList<Check> testVersionGreaterThan()
{
    QList<Check> checks;
    for (const OrderedPair &pair : orderedPairs) {
        // Numbers and versions both swap places: the first pair becomes ver2.greaterThan(ver1),
        // with 1.2.3 on the left and 1.2.0 on the right.
        checks << check(QStringLiteral("ver%1.greaterThan(ver%2)").arg(pair.lowerNumber + 1).arg(pair.lowerNumber),
                        pair.higher, Relation::GreaterThan, pair.lower);
    }
    return checks;
}

void runChecks(const QList<Check> &checks)
{
    for (const Check &check : checks) {
        if (!holds(check))
            Fatal::fail(check.condition, QStringLiteral("UnitTests\\VersionStringTests"));
    }
}

} // namespace VersionStringTests

void runVersionStringTests()
{
    QTextStream(stdout) << "Running VersionString tests\n";
    VersionStringTests::runChecks(VersionStringTests::testVersionEqualTo());
    VersionStringTests::runChecks(VersionStringTests::testVersionLessThan());
    VersionStringTests::runChecks(VersionStringTests::testVersionGreaterThan());
}
