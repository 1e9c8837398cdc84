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

} // namespace

QList<Check> testVersionEqualTo()
{
    return {
        {QStringLiteral("ver1.equalTo(ver2)"), QStringLiteral("1.2.3"), Relation::EqualTo, QStringLiteral("1.2.3")},
        {QStringLiteral("ver3.equalTo(ver4)"), QStringLiteral("10"), Relation::EqualTo, QStringLiteral("10")},
    };
}

QList<Check> testVersionLessThan()
{
    return {
        {QStringLiteral("ver1.lessThan(ver2)"), QStringLiteral("1.2.0"), Relation::LessThan, QStringLiteral("1.2.3")},
        {QStringLiteral("ver3.lessThan(ver4)"), QStringLiteral("1.5.2"), Relation::LessThan, QStringLiteral("1.5.2.5")},
        {QStringLiteral("ver5.lessThan(ver6)"), QStringLiteral("1.1.2"), Relation::LessThan, QStringLiteral("1.5.2.5")},
        {QStringLiteral("ver7.lessThan(ver8)"), QStringLiteral("45"), Relation::LessThan, QStringLiteral("66")},
    };
}

QList<Check> testVersionGreaterThan()
{
    return {
        {QStringLiteral("ver2.greaterThan(ver1)"), QStringLiteral("1.2.3"), Relation::GreaterThan, QStringLiteral("1.2.0")},
        {QStringLiteral("ver4.greaterThan(ver3)"), QStringLiteral("1.5.2.5"), Relation::GreaterThan, QStringLiteral("1.5.2")},
        {QStringLiteral("ver6.greaterThan(ver5)"), QStringLiteral("1.5.2.5"), Relation::GreaterThan, QStringLiteral("1.1.2")},
        {QStringLiteral("ver8.greaterThan(ver7)"), QStringLiteral("66"), Relation::GreaterThan, QStringLiteral("45")},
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
