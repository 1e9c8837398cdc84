#include "ImageSelfChecks.h"

#include "Fatal.h"

#include <QTextStream>

namespace ImageSelfChecks {

void CheckList::record(const QString &condition, bool holds)
{
    if (!holds)
        Fatal::fail(condition, m_source);
    m_checks.append({condition, holds});
}

} // namespace ImageSelfChecks

namespace {

// The banner comes first, so the output shows which group stopped the program.
void runGroup(const char *banner, QList<ImageSelfChecks::Check> (*checks)())
{
    QTextStream(stdout) << banner << '\n';
    checks();
}

} // namespace

void runWriteToHEXTests()
{
    runGroup("Running WriteToHEX tests", ImageSelfChecks::writeToHEXChecks);
}

void runHEXBufferTests()
{
    runGroup("Running HEXBufferTests", ImageSelfChecks::hexBufferChecks);
}

void runHexUtilityTests()
{
    runGroup("Running HexUtility tests", ImageSelfChecks::hexUtilityChecks);
}
