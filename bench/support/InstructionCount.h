#pragma once

#include <QByteArray>
#include <QTest>

#include <valgrind/callgrind.h>

// Under callgrind, the instructions of one run of `action` are dumped as a
// profile part named "function:tag" after the running benchmark (scripts/bench
// reads them); otherwise the action just runs. Counts do not depend on the
// machine's load as times do.
template<typename Action>
void countInstructions(Action action)
{
    const char *tag = QTest::currentDataTag();
    const QByteArray figure = QByteArray(QTest::currentTestFunction()) + ':' + (tag ? tag : "");
    CALLGRIND_ZERO_STATS;
    action();
    CALLGRIND_DUMP_STATS_AT(figure.constData());
}
