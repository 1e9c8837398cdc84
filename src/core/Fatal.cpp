/*
 * Ends the process on a failed condition, after offering it to one replaceable handler. fail()
 * looks up the handler that setHandler() swaps. The scoped class swaps in one that throws Error,
 * then puts the earlier one back.
 */
#include "Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace Fatal {
namespace {

Handler &installedHandler()
{
    // Built on first use, so a check during another file's static initialisation still finds it
    // constructed.
    static Handler handler;
    return handler;
}

QString diagnostic(const QString &condition, const QString &source)
{
    QString text = QStringLiteral("ASSERT: \"%1\"").arg(condition);
    if (!source.isEmpty())
        text += QStringLiteral(" in file %1").arg(source);
    return text;
}

} // namespace

void fail(const QString &condition, const QString &source)
{
    // A throwing handler leaves here; if one returns, the process still ends below.
    if (const Handler &handler = installedHandler())
        handler(condition, source);
    std::fputs(diagnostic(condition, source).toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    // _Exit need not flush stdio buffers, so the message could otherwise be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    // Not abort(): no core file for a user's bad bundle, and no static destructors either.
    std::_Exit(EXIT_FAILURE);
}

Handler setHandler(Handler handler)
{
    Handler previous = installedHandler();
    installedHandler() = std::move(handler);
    return previous;
}

Error::Error(const QString &condition, const QString &source)
    : std::runtime_error(diagnostic(condition, source).toStdString())
    , m_condition(condition)
    , m_source(source)
{
}

ScopedThrowingHandler::ScopedThrowingHandler()
    : m_previous(setHandler([](const QString &condition, const QString &source) {
          throw Error(condition, source);
      }))
{
}

ScopedThrowingHandler::~ScopedThrowingHandler()
{
    setHandler(m_previous);
}

} // namespace Fatal
