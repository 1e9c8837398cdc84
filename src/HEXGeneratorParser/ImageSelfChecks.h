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

// Checks of one group in their order. The first one that does not hold is
// fatal at once, naming its condition and the group's source, so no later
// check reads past a result of the wrong size.
class CheckList
{
public:
    explicit CheckList(const QString &source) : m_source(source) {}
    void record(const QString &condition, bool holds);
    QList<Check> checks() const { return m_checks; }

private:
    QString m_source;
    QList<Check> m_checks;
};

// Each group's checks, all of which held.
QList<Check> writeToHEXChecks();
QList<Check> hexBufferChecks();
QList<Check> hexUtilityChecks();

} // namespace ImageSelfChecks

// Records a condition under its own text; used inside the check groups.
#define IMAGE_SELF_CHECK(checks, condition) (checks).record(QStringLiteral(#condition), bool(condition))
