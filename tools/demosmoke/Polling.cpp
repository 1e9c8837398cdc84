/*
 * Polls with a repeating 50 ms timer owned by the context; even a condition that already holds
 * waits for the first tick.
 */
#include "Polling.h"

#include <QTimer>

namespace Polling {

void until(QObject *context, std::function<bool()> condition, std::function<void()> then)
{
    auto *timer = new QTimer(context);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, context, [timer, condition = std::move(condition), then = std::move(then)] {
        if (!condition())
            return;
        // Stopped before then() runs, so an event loop inside it cannot fire the timer again.
        timer->stop();
        timer->deleteLater();
        then();
    });
    timer->start();
}

} // namespace Polling
