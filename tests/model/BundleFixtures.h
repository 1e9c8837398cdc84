#pragma once

#include "ScopedDataFolder.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>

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

// A section's end marker, with its line end.
inline const QByteArray END_MARKER = "\\\\\\ END FILE \\\\\\\n";

inline QByteArray section(const QByteArray &name, const QByteArray &lines)
{
    return "////// " + name + " //////\n" + lines + END_MARKER;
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

// The sample bundle under a new header, the named section's lines replaced
// by `lines`; null `lines` leaves the section out.
inline QByteArray sampleWithSection(const QByteArray &version, const QByteArray &name, const QByteArray &lines)
{
    QByteArray bundle = sampleWithHeader(version, "1.000");
    const QByteArray opening = "////// " + name + " //////\n";
    const int start = bundle.indexOf(opening);
    const int end = bundle.indexOf(END_MARKER, start);
    if (start < 0 || end < 0)
        return QByteArray();
    if (lines.isNull())
        return bundle.remove(start, end + END_MARKER.size() - start);
    return bundle.replace(start + opening.size(), end - start - opening.size(), lines);
}

// Writes `start`, whose last section is left open, then ordinary lines and
// that section's end marker, to `totalBytes` in all.
inline bool writeLargeBundle(const QString &path, const QByteArray &start, qint64 totalBytes)
{
    return TestSupport::writeLargeFile(path, start, totalBytes, END_MARKER);
}

// Section lines of a device description that unpacks, its lines ending in
// CR LF, to `bytes` bytes (at least 2), in lines of about 1 KiB.
inline QByteArray deviceDescriptionLines(qint64 bytes)
{
    const qint64 lineBytes = 1024;
    const qint64 first = bytes < lineBytes ? bytes : lineBytes + bytes % lineBytes;
    return QByteArray(int(first - 2), 'd') + "\n"
           + (QByteArray(int(lineBytes - 2), 'd') + "\n").repeated(int((bytes - first) / lineBytes));
}

// Where a bundle's name may lead instead of to a plain file it can read:
// "folder"; "pipe" (a link to a pipe with no writer, whose open would wait
// for ever, in the folder above); "endless device" (a link to /dev/zero); "failing read" (a link to
// a plain file that tells a size and fails every read); "unopenable" (a link
// to a plain file that cannot be opened at all, even by root).
inline const QStringList &notPlainKinds()
{
    static const QStringList kinds{"folder", "pipe", "endless device", "failing read", "unopenable"};
    return kinds;
}

// The kernel's file for a kind that needs one, or empty where the system has none.
inline QString systemFileFor(const QString &kind)
{
    // The loopback interface has no speed; a bus's event file is written only.
    const QStringList candidates = kind == QLatin1String("failing read")
                                       ? QStringList{"/sys/class/net/lo/speed"}
                                       : QStringList{"/sys/bus/cpu/uevent", "/sys/bus/platform/uevent"};
    for (const QString &path : candidates) {
        QFile file(path);
        if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
            continue;
        if (kind == QLatin1String("unopenable") && !file.open(QIODevice::ReadOnly))
            return path;
        if (kind == QLatin1String("failing read") && file.open(QIODevice::ReadOnly)) {
            file.read(16);
            if (file.error() != QFileDevice::NoError)
                return path;
        }
    }
    return QString();
}

// False for a kind this system cannot make.
inline bool canMakeNotPlain(const QString &kind)
{
    return (kind != QLatin1String("failing read") && kind != QLatin1String("unopenable"))
           || !systemFileFor(kind).isEmpty();
}

inline bool makeNotPlain(const QString &path, const QString &kind)
{
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    // The pipe one folder up, where no look at the data folder meets it.
    const QString pipeName = QFileInfo(path).fileName() + QStringLiteral(".pipe");
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(QFile::encodeName(QFileInfo(path).absolutePath() + QStringLiteral("/../") + pipeName).constData(),
                        0600)
                   == 0
               && QFile::link(QStringLiteral("../") + pipeName, path);
    if (kind == QLatin1String("endless device"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    return canMakeNotPlain(kind) && QFile::link(systemFileFor(kind), path);
}

} // namespace BundleFixtures
