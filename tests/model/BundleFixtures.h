#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Runs a test inside a fresh data folder (the working directory the bundle
// code uses) and puts the previous working directory back afterwards. The
// data folder lies one level down, so an escape to ".." stays inside the
// temporary tree where the test can see it.
class ScopedDataFolder
{
public:
    ScopedDataFolder()
        : m_previous(QDir::currentPath())
    {
        QDir(m_root.path()).mkdir(QStringLiteral("data"));
        QDir::setCurrent(path());
    }
    ~ScopedDataFolder() { QDir::setCurrent(m_previous); }
    ScopedDataFolder(const ScopedDataFolder &) = delete;
    ScopedDataFolder &operator=(const ScopedDataFolder &) = delete;

    QString path() const { return m_root.filePath(QStringLiteral("data")); }
    QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
    QString m_previous;
};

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

} // namespace BundleFixtures
