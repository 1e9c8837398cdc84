/*
 * Prepares input for the profiles XML tests, either from a structure file by way of a Generator or
 * from field lines alone, and gives access to the files and to xmllint for checking them.
 */
#include "XmlTestData.h"

#include "Generator.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace XmlTestData {

QString dataDir()
{
    return QStringLiteral(BRENMORA_SOURCE_TESTS_DIR "/xml/data");
}

QString structureFile()
{
    return dataDir() + QStringLiteral("/xmltest.vq");
}

// Returns null when the profile cannot be created from the chemistry. The structure file must
// define title and description, as both settings are used without a check.
std::unique_ptr<ProfileSettings> makeProfile(HParser::Generator &generator, const QString &chemistry,
                                             const QString &title, const QString &description)
{
    auto profile = std::make_unique<ProfileSettings>();
    if (!profile->createFromChemistry(chemistry, &generator))
        return nullptr;
    profile->structSettings->getSetting(QStringLiteral("title"))->setStringValue(title);
    profile->structSettings->getSetting(QStringLiteral("description"))->setStringValue(description);
    return profile;
}

std::unique_ptr<HParser::StructSettings> makeStruct(const QString &descriptiveName, const QStringList &fieldLines)
{
    auto structSettings = std::make_unique<HParser::StructSettings>();
    structSettings->setDescriptiveName(descriptiveName);
    QList<HParser::StructSetting *> settings;
    for (const QString &line : fieldLines)
        settings << new HParser::StructSetting(line);
    structSettings->setSettingsList(settings);
    // Both lists hold the same StructSetting pointers, one in the given order and one sorted. They
    // are set before initialize() runs.
    structSettings->setSortedSettingsList(HParser::StructSettings::sortByOrder(settings));
    structSettings->initialize();
    return structSettings;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString xmllintPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("xmllint"));
}

bool xmllintAccepts(const QString &path, QString *output)
{
    QProcess lint;
    // xmllint writes its complaints to standard error, while readAll() reads standard output, so
    // the channels are merged.
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(xmllintPath(), {QStringLiteral("--noout"), path});
    const bool finished = lint.waitForFinished();
    *output = QString::fromLocal8Bit(lint.readAll());
    // False also when xmllint did not start, crashed or ran past the default wait of 30 seconds.
    return finished && lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}

} // namespace XmlTestData
