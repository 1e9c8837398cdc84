#pragma once

#include <QList>
#include <QString>

// The image encodings every start relies on, checked against fixed results
// before anything could be written with them. Each runner prints its banner
// line, then runs its checks; the first one that does not hold is fatal.
void runWriteToHEXTests();
void runHEXBufferTests();
void runHexUtilityTests();

namespace ImageSelfChecks {

// One compared result: the condition as the diagnostic names it, and whether it held.
struct Check
{
    QString condition;
    bool holds;
};

QList<Check> writeToHEXChecks();
QList<Check> hexBufferChecks();
QList<Check> hexUtilityChecks();

// Fails with the first check that does not hold, naming `source`.
void runChecks(const QList<Check> &checks, const QString &source);

} // namespace ImageSelfChecks

// Records a condition under its own text; used inside the check lists.
#define IMAGE_SELF_CHECK(checks, condition) (checks).append({QStringLiteral(#condition), bool(condition)})
