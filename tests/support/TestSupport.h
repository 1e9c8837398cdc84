#pragma once

#include "Fatal.h"

#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>

namespace TestSupport {

// Our sample data in the source tree (structure files, tooltips, firmware...).
QString sourceDataDir();
// What the build assembles from it (the sample bundle).
QString buildDataDir();
// Where the build puts the tools (the simulated charger).
QString toolsDir();

// Runs `action` with the throwing fatal handler and returns the condition it
// failed with, or a null string when it did not fail.
QString fatalConditionOf(const std::function<void()> &action);

// The bytes a process has read from files and pipes so far (Linux counts
// them), this process when `pid` is 0; -1 when the system does not tell.
qint64 bytesReadBy(qint64 pid = 0);
// The same for the calling thread alone, without what the children the
// process waited for had read (which the process's count takes in).
qint64 bytesReadByThisThread();

// The whole seconds `text` names right after `lead` ("... after 4 seconds"), or -1.
int secondsNamedAfter(const QString &text, const QString &lead);
// Whether a wait the program named in whole seconds ended no sooner than
// `limitS` and no later than the `seenMs` the test saw pass, rounded as the
// program rounds: a busy machine may end a wait later than its limit, never sooner.
bool waitWithin(qint64 namedS, qint64 limitS, qint64 seenMs);

// Writes `start`, then `fill` over and over (by default ordinary 80-byte
// lines), then `end`, `totalBytes` in all, block by block: a large fixture is
// made where the test runs and never lies in memory whole.
bool writeLargeFile(const QString &path, const QByteArray &start, qint64 totalBytes, const QByteArray &end = {},
                    const QByteArray &fill = {});

// The files this process holds open inside `folder` (Linux tells), as the
// system names them: a temporary file that was never given a name shows as
// the folder, "#" and a number, " (deleted)".
QStringList filesHeldOpenIn(const QString &folder);

} // namespace TestSupport

// Fails the test unless `action` ends in the fatal error with this condition text.
#define EXPECT_FATAL(action, expectedCondition)                                          \
    do {                                                                                \
        const QString failed_ = TestSupport::fatalConditionOf([&] { action; });         \
        QVERIFY2(!failed_.isNull(), "expected a fatal error, none happened");           \
        QCOMPARE(failed_, QString(expectedCondition));                                  \
    } while (false)
