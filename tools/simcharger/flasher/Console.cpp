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
    return ok && value >= 0 ? value : fallback;
}

} // namespace

Console::Console()
    : m_stepMs(environmentNumber(SimulatorEnvironment::STEP_VARIABLE, 20))
    , m_hangLimitS(environmentNumber(SimulatorEnvironment::HANG_LIMIT_VARIABLE, 120))
{
}

void Console::say(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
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
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

void Console::hang()
{
    QThread::sleep(unsigned(m_hangLimitS));
}

void Console::flood(const QByteArray &piece, std::FILE *stream)
{
    QElapsedTimer flooding;
    flooding.start();
    while (!std::ferror(stream) && flooding.elapsed() < m_hangLimitS * 1000LL) {
        std::fwrite(piece.constData(), 1, size_t(piece.size()), stream);
        std::fflush(stream);
    }
}

void Console::pause()
{
    QThread::msleep(unsigned(m_stepMs));
}
