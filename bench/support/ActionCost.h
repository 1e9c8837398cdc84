#pragma once

#include <QByteArray>
#include <QTest>

#include <valgrind/callgrind.h>

#include <ctime>

// One run of `action`, measured in the two ways the machine's load does not
// move as it moves wall time. Under callgrind its instructions are dumped as a
// profile part named "function:tag" after the running benchmark; otherwise the
// CPU time of this thread it took is logged as "thread CPU time of
// function:tag: <ms> ms". scripts/bench reads both.
template<typename Action>
void measureCost(Action action)
{
    const char *tag = QTest::currentDataTag();
    const QByteArray figure = QByteArray(QTest::currentTestFunction()) + ':' + (tag ? tag : "");
    if (RUNNING_ON_VALGRIND) {
        CALLGRIND_ZERO_STATS;
        action();
        CALLGRIND_DUMP_STATS_AT(figure.constData());
        return;
    }
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    action();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    const double milliseconds = double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
    qInfo("thread CPU time of %s: %.4f ms", figure.constData(), milliseconds);
}
