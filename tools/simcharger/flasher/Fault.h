#pragma once

#include <QString>

// One queued fault (see the README for the list).
struct Fault
{
    enum Kind { None, Exit, Crash, Hang, NoFile, Stderr, Error, Split, Stall, Flood, Drip, Repeat, Count, Tick, Slow,
                Garble, Pause, Unknown };

    Kind kind = None;
    QString argument;
    int exitCode = 0;
    // What an exit fault prints instead of "simulated failure".
    QString exitText;
    // How much a `flood progress` prints before the run goes on; 0 for without end.
    int mebibytes = 0;

    static Fault parse(const QString &line);
    bool is(Kind wanted, const QString &wantedArgument) const
    {
        return kind == wanted && argument == wantedArgument;
    }
};
