#include "ImageSelfChecks.h"

#include "Fatal.h"

#include <QTextStream>

namespace ImageSelfChecks {

void runChecks(const QList<Check> &checks, const QString &source)
{
    for (const Check &check : checks) {
        if (!check.holds)
            Fatal::fail(check.condition, source);
    }
}

} // namespace ImageSelfChecks

namespace {

// The banner comes first, so the output shows which group stopped the program.
void runGroup(const char *banner, QList<ImageSelfChecks::Check> (*checks)(), const char *source)
{
    QTextStream(stdout) << banner << '\n';
    ImageSelfChecks::runChecks(checks(), QString::fromLatin1(source));
}

} // namespace

void runWriteToHEXTests()
{
    runGroup("Running WriteToHEX tests", ImageSelfChecks::writeToHEXChecks, "UnitTests\\WriteToHEXTests");
}

void runHEXBufferTests()
{
    runGroup("Running HEXBufferTests", ImageSelfChecks::hexBufferChecks, "UnitTests\\HEXBufferTests");
}

void runHexUtilityTests()
{
    runGroup("Running HexUtility tests", ImageSelfChecks::hexUtilityChecks, "UnitTests\\HexUtilityTests");
}
