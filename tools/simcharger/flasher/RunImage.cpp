/*
 * Lets the `missing-input` fault stand in for a real load, in which case image stays untouched,
 * and turns either kind of failure into a console message and false.
 */
#include "RunImage.h"

bool loadRunImage(const RunContext &run, FlashImage *image, const QByteArray &lead)
{
    const HexLoad loaded = run.fault.is(Fault::Error, QStringLiteral("missing-input"))
        ? HexLoad::Missing
        : loadHexImage(run.command.file, image);
    if (loaded == HexLoad::Missing) {
        run.console.say(lead + "failed to find input file " + run.command.file.toUtf8() + "\n");
        return false;
    }
    if (loaded == HexLoad::Unreadable) {
        run.console.say(lead + "input file unreadable\n");
        return false;
    }
    return true;
}
