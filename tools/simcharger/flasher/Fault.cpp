/*
 * Turns one line of text into a Fault: the first word picks the kind and the rest becomes its
 * argument, checked against a fixed list where several values are possible. A blank line gives the
 * default kind None, and whatever doesn't fit becomes Unknown, which makes FlasherSession end the
 * call. The lists hold exact, case-sensitive spellings that the run code compares again through
 * Fault::is, so a new value has to be added in both places.
 */
#include "Fault.h"

#include <QStringList>

namespace {

const QStringList ERRORS{QStringLiteral("missing-input"), QStringLiteral("comport"),
                         QStringLiteral("timeout"), QStringLiteral("device-file"),
                         QStringLiteral("no-stx"), QStringLiteral("verify")};
const QStringList SPLIT_PHRASES{QStringLiteral("erased"), QStringLiteral("loaded"),
                                QStringLiteral("written"), QStringLiteral("verified"),
                                QStringLiteral("timeout")};
const QStringList FLOODS{QStringLiteral("progress"), QStringLiteral("junk"), QStringLiteral("stderr")};
const QStringList STAGES{QStringLiteral("erase"), QStringLiteral("load"), QStringLiteral("upload"),
                         QStringLiteral("verify"), QStringLiteral("version")};

} // namespace

Fault Fault::parse(const QString &line)
{
    Fault fault;
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return fault;
    const QString word = trimmed.section(QLatin1Char(' '), 0, 0);
    // Kinds that take no argument test for an empty one in their condition, so "hang 5" falls
    // through to the last branch and turns Unknown.
    fault.argument = trimmed.section(QLatin1Char(' '), 1).trimmed();
    bool ok = true;
    if (word == QLatin1String("none") && fault.argument.isEmpty()) {
        fault.kind = None;
    } else if (word == QLatin1String("exit")) {
        fault.kind = Exit;
        // "exit 3 disk full" gives code 3 and the text "disk full". A bare "exit" has no number,
        // so toInt fails and the fault becomes Unknown.
        fault.exitCode = fault.argument.section(QLatin1Char(' '), 0, 0).toInt(&ok);
        fault.exitText = fault.argument.section(QLatin1Char(' '), 1);
    } else if (word == QLatin1String("crash") && fault.argument.isEmpty()) {
        fault.kind = Crash;
    } else if (word == QLatin1String("hang") && fault.argument.isEmpty()) {
        fault.kind = Hang;
    } else if (word == QLatin1String("no-file") && fault.argument.isEmpty()) {
        fault.kind = NoFile;
    } else if (word == QLatin1String("stderr")) {
        fault.kind = Stderr;
    } else if (word == QLatin1String("error")) {
        fault.kind = Error;
        ok = ERRORS.contains(fault.argument);
    } else if (word == QLatin1String("split")) {
        fault.kind = Split;
        ok = SPLIT_PHRASES.contains(fault.argument);
    } else if (word == QLatin1String("stall")) {
        fault.kind = Stall;
        ok = STAGES.contains(fault.argument);
    } else if (word == QLatin1String("flood")) {
        fault.kind = Flood;
        // Taken before argument is cut down to its first word. "flood progress 64" sets mebibytes
        // to 64 and "flood progress" leaves it at 0, while "flood progress 0" and "flood junk 64"
        // are Unknown.
        const QString size = fault.argument.section(QLatin1Char(' '), 1);
        fault.argument = fault.argument.section(QLatin1Char(' '), 0, 0);
        ok = FLOODS.contains(fault.argument);
        if (ok && !size.isEmpty()) {
            fault.mebibytes = size.toInt(&ok);
            ok = ok && fault.mebibytes > 0 && fault.argument == QLatin1String("progress");
        }
    } else if (word == QLatin1String("drip")) {
        fault.kind = Drip;
        ok = fault.argument == QLatin1String("no-stx");
    } else if (word == QLatin1String("repeat")) {
        fault.kind = Repeat;
        ok = !fault.argument.isEmpty();
    } else if (word == QLatin1String("count")) {
        fault.kind = Count;
        ok = !fault.argument.isEmpty();
    } else if (word == QLatin1String("tick")) {
        fault.kind = Tick;
        ok = !fault.argument.isEmpty();
    } else if (word == QLatin1String("slow")) {
        fault.kind = Slow;
        ok = fault.argument == QLatin1String("progress");
    } else if (word == QLatin1String("garble") && fault.argument.isEmpty()) {
        fault.kind = Garble;
    } else if (word == QLatin1String("pause") && fault.argument.isEmpty()) {
        fault.kind = Pause;
    } else {
        ok = false;
    }
    // Fields filled before the failure keep their values, so kind has to be checked before the
    // others are used.
    if (!ok)
        fault.kind = Unknown;
    return fault;
}
