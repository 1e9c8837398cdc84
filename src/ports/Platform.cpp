/*
 * Converts port names to and from their Windows device paths and turns the system's serial ports
 * into QextPortInfo records.
 */
#include "Platform.h"

#include "SimulatedPorts.h"

#include <QSerialPortInfo>

namespace {
const QString DEVICE_PREFIX = QStringLiteral("\\\\.\\");
}

namespace Platform {

QString devicePath(const QString &portName)
{
    return DEVICE_PREFIX + portName;
}

QString portNameOf(const QString &devicePath)
{
    return QString(devicePath).remove(DEVICE_PREFIX);
}

QString openablePath(const QString &devicePath)
{
#ifdef Q_OS_WIN
    return devicePath;
#else
    const QString name = portNameOf(devicePath);
    // A simulated port takes precedence over a real device of the same name. Without one,
    // "\\.\ttyUSB0" is cut to "ttyUSB0" and opens as "/dev/ttyUSB0", while a name that begins with
    // a slash is taken as a full path.
    const QString simulated = SimulatedPorts::pathOf(name);
    if (!simulated.isEmpty())
        return simulated;
    return name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
#endif
}

QList<QextPortInfo> systemPorts()
{
    QList<QextPortInfo> ports;
    const QList<QSerialPortInfo> present = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : present) {
        // enumName stays empty for these ports; the two identifiers are 0 when the system reports
        // none.
        QextPortInfo port;
        port.portName = info.portName();
        port.friendName = info.description();
        port.physName = info.systemLocation();
        port.vendorID = info.vendorIdentifier();
        port.productID = info.productIdentifier();
        ports.append(port);
    }
    return ports;
}

QString flasherFileName()
{
    return QStringLiteral("vrel.exe");
}

QString flasherProgram()
{
    return QStringLiteral("./") + flasherFileName();
}

} // namespace Platform
