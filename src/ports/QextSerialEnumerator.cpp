/*
 * Joins the system's ports and the announced simulated ones into one list of equal records, so
 * callers need not treat them differently.
 */
#include "QextSerialEnumerator.h"

#include "Platform.h"
#include "SimulatedPorts.h"

QList<QextPortInfo> QextSerialEnumerator::getPorts()
{
    QList<QextPortInfo> ports = Platform::systemPorts();
    const QList<SimulatedPort> simulated = SimulatedPorts::announced();
    for (const SimulatedPort &announced : simulated) {
        // The vendor and product numbers keep their default 0.
        QextPortInfo port;
        port.portName = announced.name;
        port.friendName = QStringLiteral("Simulated Brenmora charger");
        port.physName = announced.path;
        port.enumName = QStringLiteral("simulated");
        ports.append(port);
    }
    return ports;
}
