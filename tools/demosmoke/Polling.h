#pragma once

#include <functional>

class QObject;

// Checks the condition on the event loop every few milliseconds and runs `then`
// once it holds. Gives up silently with `context`; the smoke run's own watchdog
// reports a condition that never comes.
namespace Polling {

void until(QObject *context, std::function<bool()> condition, std::function<void()> then);

} // namespace Polling
