#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

// A folder from which the suite starts as it does after installation: the data
// folder "Brenmora Software Suite Files" below it holds the sample bundle and
// the flasher stand-in as "vrel.exe". The working directory is the folder
// while this lives (start-up enters the data folder) and is put back after.
class SuiteFolder
{
public:
    SuiteFolder();
    ~SuiteFolder();
    SuiteFolder(const SuiteFolder &) = delete;
    SuiteFolder &operator=(const SuiteFolder &) = delete;

    bool isValid() const { return m_valid; }
    QString dataDir() const;
    QString filePath(const QString &name) const;
    // Writes "config.txt" with the given choice; manual notices mean no
    // first-run question and no network at start.
    bool chooseUpdateNotices(bool automatic);
    // Replaces texts throughout the sample bundle's sections, such as a field's
    // declaration in every structure file, before the suite starts from it.
    bool editBundle(const QList<QPair<QString, QString>> &replacements);

private:
    QTemporaryDir m_root;
    QString m_previous;
    bool m_valid = false;
};
