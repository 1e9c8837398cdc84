/*
 * Builds a temporary folder tree, enters it, and restores the previous working directory on
 * destruction; the other methods rewrite or locate files in its data folder.
 */
#include "SuiteFolder.h"

#include "SimulatedCharger.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

SuiteFolder::SuiteFolder()
    : m_previous(QDir::currentPath())
{
    // The copy needs the directory made first; entering the folder comes last, so an earlier
    // failure leaves the working directory unchanged.
    m_valid = m_root.isValid() && QDir(m_root.path()).mkdir(QStringLiteral("Brenmora Software Suite Files"))
        && QFile::copy(TestSupport::buildDataDir() + QStringLiteral("/v1.010.brenmora"), filePath(QStringLiteral("v1.010.brenmora")))
        && SimulatedCharger::installFlasher(dataDir()) && QDir::setCurrent(m_root.path());
}

SuiteFolder::~SuiteFolder()
{
    // Runs before m_root is destroyed, so the process has left the temporary folder when it is
    // removed.
    QDir::setCurrent(m_previous);
}

QString SuiteFolder::dataDir() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("Brenmora Software Suite Files"));
}

bool SuiteFolder::chooseUpdateNotices(bool automatic)
{
    QFile config(filePath(QStringLiteral("config.txt")));
    return config.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && config.write(automatic ? "automatic_updates true\r\n" : "automatic_updates false\r\n") > 0;
}

bool SuiteFolder::editBundle(const QList<QPair<QString, QString>> &replacements)
{
    if (replacements.isEmpty())
        return true;
    QFile bundle(filePath(QStringLiteral("v1.010.brenmora")));
    if (!bundle.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(bundle.readAll());
    bundle.close();
    for (const auto &[from, to] : replacements) {
        // A missing text fails before the file is reopened and truncated, so the bundle stays
        // unchanged; later pairs see the results of earlier ones.
        if (!text.contains(from))
            return false;
        text.replace(from, to);
    }
    return bundle.open(QIODevice::WriteOnly | QIODevice::Truncate) && bundle.write(text.toUtf8()) > 0;
}

QString SuiteFolder::filePath(const QString &name) const
{
    return QDir(dataDir()).filePath(name);
}
