#pragma once

#include <QList>
#include <QString>

// The comparisons every start relies on; a failure ends the program.
void runVersionStringTests();

namespace VersionStringTests {

enum class Relation { EqualTo, LessThan, GreaterThan };

// One condition: `first` stands in `relation` to `second`; `condition` is the
// text a failure reports.
struct Check
{
    QString condition;
    QString first;
    Relation relation;
    QString second;
};

QList<Check> testVersionEqualTo();
QList<Check> testVersionLessThan();
QList<Check> testVersionGreaterThan();

// Runs the checks in order; the first one that does not hold is fatal.
void runChecks(const QList<Check> &checks);

} // namespace VersionStringTests
