/*
 * Sends output through write() and times it with two numbers read from the environment at
 * construction: the pause between steps and the hang limit. The limit ends the holding and endless
 * calls, so a forgotten process does not stay forever.
 */
#include "Console.h"

#include "SimulatorEnvironment.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

namespace {

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    // An unset, unreadable or negative value gives the fallback; 0 is accepted and means no wait.
    return ok && value >= 0 ? value : fallback;
}

} // namespace

Console::Console()
    : m_stepMs(environmentNumber(SimulatorEnvironment::STEP_VARIABLE, 20))
    , m_hangLimitS(environmentNumber(SimulatorEnvironment::HANG_LIMIT_VARIABLE, 120))
{
}

void Console::write(std::FILE *stream, const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    std::fflush(stream);
}

void Console::say(const QByteArray &text)
{
    write(stdout, text);
}

void Console::step(const QByteArray &text)
{
    say(text);
    pause();
}

void Console::sayInTwo(const QByteArray &first, const QByteArray &second)
{
    step(first);
    step(second);
}

void Console::complain(const QByteArray &text)
{
    write(stderr, text);
}

void Console::hang()
{
    QThread::sleep(unsigned(m_hangLimitS));
}

bool Console::holdUntil(const std::function<bool()> &released)
{
    constexpr int LOOK_EVERY_MS = 10;
    QElapsedTimer holding;
    holding.start();
    // Asks before it looks at the clock, so a condition already met returns true even with a limit
    // of 0.
    while (!released()) {
        if (holding.elapsed() >= m_hangLimitS * 1000LL)
            return false;
        QThread::msleep(LOOK_EVERY_MS);
    }
    return true;
}

void Console::flood(const QByteArray &piece, std::FILE *stream)
{
    QElapsedTimer flooding;
    flooding.start();
    // A failed write sets the stream's error flag, which ends the loop once the reader is gone.
    while (!std::ferror(stream) && flooding.elapsed() < m_hangLimitS * 1000LL)
        write(stream, piece);
}

void Console::printEndlessly(const std::function<QByteArray(qint64)> &piece, int pauseMs)
{
    QElapsedTimer printing;
    printing.start();
    for (qint64 n = 1; !std::ferror(stdout) && printing.elapsed() < m_hangLimitS * 1000LL; ++n) {
        write(stdout, piece(n));
        QThread::msleep(unsigned(pauseMs));
    }
}

void Console::floodFor(const QByteArray &piece, qint64 bytes)
{
    // Writes whole pieces, so it may overshoot: pieces of 300 for 1000 bytes print 1200. The piece
    // must not be empty, or the count would not grow.
    for (qint64 printed = 0; printed < bytes && !std::ferror(stdout); printed += piece.size())
        write(stdout, piece);
}

void Console::pause()
{
    QThread::msleep(unsigned(m_stepMs));
}
