#pragma once

#include "ScopedDataFolder.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace BundleFixtures {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray section(const QByteArray &name, const QByteArray &lines)
{
    return "////// " + name + " //////\n" + lines + "\\\\\\ END FILE \\\\\\\n";
}

// The sample bundle the build assembles.
inline QByteArray sampleBundle()
{
    return readFile(TestSupport::buildDataDir() + QStringLiteral("/v1.010.brenmora"));
}

// The sample bundle's sections under a new header; a null `minSoftware` leaves that key out.
inline QByteArray sampleWithHeader(const QByteArray &version, const QByteArray &minSoftware)
{
    const QByteArray sample = sampleBundle();
    const int sectionsStart = sample.indexOf("//////");
    QByteArray header = "...\nVERSION = " + version + "\n";
    if (!minSoftware.isNull())
        header += "MIN_SOFTWARE_VERSION_REQUIRED = " + minSoftware + "\n";
    return header + "...\n" + sample.mid(sectionsStart);
}

// Writes `start`, whose last section is left open, then ordinary lines and
// that section's end marker, to `totalBytes` in all.
inline bool writeLargeBundle(const QString &path, const QByteArray &start, qint64 totalBytes)
{
    return TestSupport::writeLargeFile(path, start, totalBytes, "\\\\\\ END FILE \\\\\\\n");
}

} // namespace BundleFixtures
