/*
 * Finds serial ports that come and go by comparing snapshots keyed by port name. start() takes the
 * first one without signalling; each timer tick then compares a new snapshot with the kept one and
 * replaces it.
 */
#include "COMDeviceWatcher.h"

#include "QextSerialEnumerator.h"

namespace {
constexpr int POLL_INTERVAL_MS = 1000;
}

COMDeviceWatcher::COMDeviceWatcher(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &COMDeviceWatcher::onTimerFired);
}

COMDeviceWatcher::~COMDeviceWatcher()
{
    stop();
}

void COMDeviceWatcher::start()
{
    m_knownPorts = presentPorts();
    m_timer.start(POLL_INTERVAL_MS);
    m_running = true;
}

void COMDeviceWatcher::stop()
{
    if (!m_running)
        return;
    m_timer.stop();
    m_running = false;
}

void COMDeviceWatcher::onTimerFired()
{
    const QHash<QString, QextPortInfo> present = presentPorts();
    QList<QextPortInfo> added;
    QList<QextPortInfo> removed;
    // With COM3 and COM4 known and COM4 and COM5 present, added gets COM5 and removed gets COM3.
    for (auto it = present.cbegin(); it != present.cend(); ++it) {
        if (!m_knownPorts.contains(it.key()))
            added.append(it.value());
    }
    for (auto it = m_knownPorts.cbegin(); it != m_knownPorts.cend(); ++it) {
        if (!present.contains(it.key()))
            removed.append(it.value());
    }
    // Stored before the signals, so a slot that runs an event loop cannot have a nested tick
    // report the same change twice.
    m_knownPorts = present;
    if (!added.isEmpty())
        emit devicesAdded(added);
    if (!removed.isEmpty())
        emit devicesRemoved(removed);
}

QHash<QString, QextPortInfo> COMDeviceWatcher::presentPorts()
{
    QHash<QString, QextPortInfo> ports;
    const QList<QextPortInfo> present = QextSerialEnumerator::getPorts();
    // A name listed twice keeps its last entry.
    for (const QextPortInfo &port : present)
        ports.insert(port.portName, port);
    return ports;
}
