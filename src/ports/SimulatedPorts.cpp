/*
 * Keeps the simulated ports in a text file that several processes can share, so nothing is cached
 * here and each lookup or change reads the file again. A change reads the full list, edits it in
 * memory and writes it back whole. Lookups pass through announced(), which leaves out entries
 * whose path no longer exists.
 */
#include "SimulatedPorts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

QList<SimulatedPort> readAnnouncements()
{
    QList<SimulatedPort> ports;
    QFile file(SimulatedPorts::announcementFile());
    // An unset variable gives an empty file name, and a file not yet written cannot be opened.
    // Both count as an empty list, so the first announce() can create the file.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return ports;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // The text after the last line break is an empty line with a single field, so the size
        // check drops it.
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() >= 2 && !fields.at(0).isEmpty() && !fields.at(1).isEmpty())
            ports.append({QString::fromUtf8(fields.at(0)), QString::fromUtf8(fields.at(1))});
    }
    return ports;
}

// Written whole through a temporary file, so a reader never sees half a list.
bool writeAnnouncements(const QList<SimulatedPort> &ports)
{
    QSaveFile file(SimulatedPorts::announcementFile());
    if (file.fileName().isEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    for (const SimulatedPort &port : ports)
        file.write(port.name.toUtf8() + '\t' + port.path.toUtf8() + '\n');
    // The target file is replaced only here; a write that failed above makes commit() return false
    // and leaves the old file in place.
    return file.commit();
}

QList<SimulatedPort> withoutName(QList<SimulatedPort> ports, const QString &name)
{
    // remove_if() only moves the kept ports to the front, so erase() has to cut off the rest.
    ports.erase(std::remove_if(ports.begin(), ports.end(),
                               [&](const SimulatedPort &port) { return port.name == name; }),
                ports.end());
    return ports;
}

} // namespace

namespace SimulatedPorts {

QString announcementFile()
{
    return qEnvironmentVariable(ANNOUNCEMENT_VARIABLE);
}

QList<SimulatedPort> announced()
{
    QList<SimulatedPort> present;
    // A charger that was killed leaves its line behind; its pseudo-terminal is gone.
    for (const SimulatedPort &port : readAnnouncements()) {
        if (QFileInfo::exists(port.path))
            present.append(port);
    }
    return present;
}

QString pathOf(const QString &name)
{
    for (const SimulatedPort &port : announced()) {
        if (port.name == name)
            return port.path;
    }
    return QString();
}

bool announce(const SimulatedPort &port)
{
    // Removing the old line first keeps one line per name, so pathOf() cannot find an outdated
    // path.
    QList<SimulatedPort> ports = withoutName(readAnnouncements(), port.name);
    ports.append(port);
    return writeAnnouncements(ports);
}

bool withdraw(const QString &name)
{
    return writeAnnouncements(withoutName(readAnnouncements(), name));
}

} // namespace SimulatedPorts
