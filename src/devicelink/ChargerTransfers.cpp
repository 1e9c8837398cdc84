#include "ChargerTransfers.h"

namespace UploadDownload {

ChargerTransfers::ChargerTransfers(QObject *parent)
    : QObject(parent)
{
}

void ChargerTransfers::begin(QObject *transfer)
{
    m_running.insert(transfer);
    connect(transfer, &QObject::destroyed, this, &ChargerTransfers::forget, Qt::UniqueConnection);
}

void ChargerTransfers::end(QObject *transfer)
{
    disconnect(transfer, &QObject::destroyed, this, &ChargerTransfers::forget);
    forget(transfer);
}

void ChargerTransfers::forget(QObject *transfer)
{
    if (!m_running.remove(transfer) || isRunning() || m_waiting.empty())
        return;
    // Queued: the transfer's last outcome (an import, the connected look) is
    // handled before anything that waited for it.
    QMetaObject::invokeMethod(this, &ChargerTransfers::runWaiting, Qt::QueuedConnection);
}

void ChargerTransfers::whenIdle(std::function<void()> action)
{
    m_waiting.push_back(std::move(action));
    if (!isRunning())
        runWaiting();
}

void ChargerTransfers::runWaiting()
{
    // A transfer begun in the meantime is waited for in its turn.
    while (!isRunning() && !m_waiting.empty()) {
        const std::function<void()> action = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        action();
    }
}

} // namespace UploadDownload
