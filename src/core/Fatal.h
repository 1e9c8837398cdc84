#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

// A broken settings-structure file or a failed self check must never let the
// program go on: every such condition ends up here, in every build type.
namespace Fatal {

// Receives the failed condition and where it was checked; must not return.
using Handler = std::function<void(const QString &condition, const QString &source)>;

// Prints `ASSERT: "condition" in file source` to standard output and ends the process,
// unless a handler was installed (tests install one that throws).
[[noreturn]] void fail(const QString &condition, const QString &source = QString());

// Installs a handler and returns the previous one; an empty handler restores the default.
Handler setHandler(Handler handler);

// Thrown by the handler that tests install.
class Error : public std::runtime_error
{
public:
    Error(const QString &condition, const QString &source);
    QString condition() const { return m_condition; }
    QString source() const { return m_source; }

private:
    QString m_condition;
    QString m_source;
};

// Installs a throwing handler for its lifetime.
class ScopedThrowingHandler
{
public:
    ScopedThrowingHandler();
    ~ScopedThrowingHandler();
    ScopedThrowingHandler(const ScopedThrowingHandler &) = delete;
    ScopedThrowingHandler &operator=(const ScopedThrowingHandler &) = delete;

private:
    Handler m_previous;
};

} // namespace Fatal

// Checks a condition and reports its own text when it fails.
#define FATAL_CHECK(condition, source) \
    ((condition) ? void(0) : Fatal::fail(QStringLiteral(#condition), QStringLiteral(source)))
