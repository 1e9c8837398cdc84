#pragma once

#include <QString>

// One queued fault (see the README for the list).
struct Fault
{
    enum Kind { None, Exit, Crash, Hang, NoFile, Stderr, Error, Split, Stall, Flood, Drip, Repeat, Garble, Unknown };

    Kind kind = None;
    QString argument;
    int exitCode = 0;
    // What an exit fault prints instead of "simulated failure".
    QString exitText;

    static Fault parse(const QString &line);
    bool is(Kind wanted, const QString &wantedArgument) const
    {
        return kind == wanted && argument == wantedArgument;
    }
};
