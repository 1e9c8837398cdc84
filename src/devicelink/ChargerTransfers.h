#pragma once

#include <QObject>
#include <QSet>

#include <functional>
#include <vector>

namespace UploadDownload {

// The transfers with the charger under way: Connect's read, Read Data, a
// checked write, a firmware flash. What would disturb one (a new bundle ends
// the connection and replaces the structures) waits until none is left.
class ChargerTransfers : public QObject
{
    Q_OBJECT

public:
    explicit ChargerTransfers(QObject *parent = nullptr);

    // `transfer` runs until end() or until it is destroyed, whichever comes first.
    void begin(QObject *transfer);
    void end(QObject *transfer);
    bool isRunning() const { return !m_running.isEmpty(); }
    // Runs `action` at once when no transfer runs; else after the last one
    // ended, once what its end set off has run.
    void whenIdle(std::function<void()> action);

private:
    void forget(QObject *transfer);
    void runWaiting();

    QSet<QObject *> m_running;
    std::vector<std::function<void()>> m_waiting;
};

} // namespace UploadDownload
