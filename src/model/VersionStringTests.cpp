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
    return false;
}

Check check(const char *condition, const char *first, Relation relation, const char *second)
{
    return {QLatin1String(condition), QLatin1String(first), relation, QLatin1String(second)};
}

} // namespace

QList<Check> testVersionEqualTo()
{
    return {
        check("ver1.equalTo(ver2)", "1.2.3", Relation::EqualTo, "1.2.3"),
        check("ver3.equalTo(ver4)", "10", Relation::EqualTo, "10"),
    };
}

QList<Check> testVersionLessThan()
{
    return {
        check("ver1.lessThan(ver2)", "1.2.0", Relation::LessThan, "1.2.3"),
        check("ver3.lessThan(ver4)", "1.5.2", Relation::LessThan, "1.5.2.5"),
        check("ver5.lessThan(ver6)", "1.1.2", Relation::LessThan, "1.5.2.5"),
        check("ver7.lessThan(ver8)", "45", Relation::LessThan, "66"),
    };
}

QList<Check> testVersionGreaterThan()
{
    return {
        check("ver2.greaterThan(ver1)", "1.2.3", Relation::GreaterThan, "1.2.0"),
        check("ver4.greaterThan(ver3)", "1.5.2.5", Relation::GreaterThan, "1.5.2"),
        check("ver6.greaterThan(ver5)", "1.5.2.5", Relation::GreaterThan, "1.1.2"),
        check("ver8.greaterThan(ver7)", "66", Relation::GreaterThan, "45"),
    };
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
