#pragma once

#include <QDir>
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
