#include "Generator.h"

#include "StructSetting.h"
#include "StructSettings.h"

#include "Fatal.h"
#include "GlobalConstants.h"

namespace HParser {

namespace {

const char *const source = "VQGenerator/Generator.cpp";

// Settings that the rest of the program reads without looking whether they exist.
const QStringList chemistryNamedSettings = {
    QStringLiteral("title"),      QStringLiteral("description"),
    QStringLiteral("active"),     QStringLiteral("defaultprofile"),
    QStringLiteral("modifiable"), QStringLiteral("profile_id"),
    QStringLiteral("scheduled_for_deletion"),
};

void requireSetting(const StructSettings *structSettings, const QString &name)
{
    if (structSettings && !structSettings->getSetting(name))
        Fatal::fail(QStringLiteral("\"%1\" declares %2").arg(structSettings->getDescriptiveName(), name),
                    QString::fromLatin1(source));
}

void require(bool condition, const char *conditionText)
{
    if (!condition)
        Fatal::fail(QString::fromLatin1(conditionText), QString::fromLatin1(source));
}

} // namespace

// One file's templates while it is read; adopted only when every check passed.
struct Generator::Structure {
    QList<StructSettings *> all;
    StructSettings *globalSettings = nullptr;
    QList<StructSettings *> chemistrySettings;
    StructSettings *globalStats = nullptr;
    StructSettings *profileStats = nullptr;
    StructSettings *pageCounter = nullptr;
    StructSettings *versionInfo = nullptr;
    StructSettings *hardwareVersion = nullptr;
    StructSettings *barcodeStruct = nullptr;
    int profileStartAddress = 0;
    bool masterFile = false;
};

Generator::Generator(QObject *parent) : QObject(parent) {}

bool Generator::parseVQFile()
{
    if (m_fileName.isEmpty())
        return false;

    bool opened = false;
    const QStringList lines = readFileLines(m_fileName, &opened);
    if (!opened)
        Fatal::fail(QStringLiteral("false"), QString::fromLatin1(source));

    Structure structure;
    structure.profileStartAddress = parseProfileStartAddress(lines);
    structure.masterFile = parseMasterFile(lines);
    for (int headerIndex : findStructHeaders(lines))
        place(structure, parseStruct(lines, headerIndex));
    checkRequiredStructs(structure, lines);
    checkNamedSettings(structure);

    adopt(structure);
    emit finished();
    return true;
}

void Generator::place(Structure &structure, StructSettings *parsed) const
{
    // Replaced templates stay children of the generator: nothing handed out goes stale.
    parsed->setParent(const_cast<Generator *>(this));
    structure.all.append(parsed);

    const QString kind = parsed->getStructType();
    if (kind == QLatin1String("chemistry"))
        structure.chemistrySettings.append(parsed);
    else if (kind == QLatin1String("global_settings"))
        structure.globalSettings = parsed;
    else if (kind == QLatin1String("profile_stats"))
        structure.profileStats = parsed;
    else if (kind == QLatin1String("global_stats"))
        structure.globalStats = parsed;
    else if (kind == QLatin1String("version"))
        structure.versionInfo = parsed;
    else if (kind == QLatin1String("page_counter"))
        structure.pageCounter = parsed;
    else if (kind == QLatin1String("hw_version"))
        structure.hardwareVersion = parsed;
    else if (kind == QLatin1String("barcode"))
        structure.barcodeStruct = parsed;
    parsed->initialize();
}

void Generator::checkRequiredStructs(const Structure &structure, const QStringList &lines)
{
    if (structure.masterFile) {
        require(structure.hardwareVersion != nullptr, "hardwareVersion != NULL");
        require(structure.barcodeStruct != nullptr, "barcodeStruct != NULL");
    }
    require(structure.versionInfo != nullptr, "versionInfo != NULL");
    require(structure.pageCounter != nullptr, "pageCounter != NULL");
    require(structure.globalStats != nullptr, "globalStats != NULL");
    require(structure.globalSettings != nullptr, "globalSettings != NULL");
    require(structure.profileStats != nullptr, "profileStats != NULL");
    require(structure.chemistrySettings.size() == parseNumProfiles(lines),
            "chemistrySettings.size() == parseNumProfiles(fileContentsList)");
}

void Generator::checkNamedSettings(const Structure &structure)
{
    for (const StructSettings *parsed : structure.all)
        requireSetting(parsed, QStringLiteral("type"));
    requireSetting(structure.versionInfo, QStringLiteral("version"));
    requireSetting(structure.hardwareVersion, QStringLiteral("version"));
    requireSetting(structure.profileStats, QStringLiteral("profile_id"));
    for (const StructSettings *chemistry : structure.chemistrySettings) {
        for (const QString &name : chemistryNamedSettings)
            requireSetting(chemistry, name);
    }
}

void Generator::adopt(const Structure &structure)
{
    m_globalSettings = structure.globalSettings;
    m_chemistrySettings = structure.chemistrySettings;
    m_globalStats = structure.globalStats;
    m_profileStats = structure.profileStats;
    m_pageCounter = structure.pageCounter;
    m_versionInfo = structure.versionInfo;
    m_hardwareVersion = structure.hardwareVersion;
    m_barcodeStruct = structure.barcodeStruct;
    m_globalStatsLoaded = false;
    m_profileStartAddress = structure.profileStartAddress;
    m_masterFile = structure.masterFile;
}

bool Generator::parseVQFileAndTooltips()
{
    const bool parsed = parseVQFile();
    if (parsed)
        m_tooltips = readTooltips();
    return parsed;
}

bool Generator::loadVQFile(const QString &fileName)
{
    setFileName(fileName);
    return parseVQFile();
}

void Generator::chooseNewVQFile()
{
    if (loadVQFile(modelVQFileName()) && !m_masterFile)
        emit strictVQFileLoaded();
}

void Generator::loadMasterVQFile()
{
    loadVQFile(GlobalConstants::MASTER_VQ_FILE_NAME);
    emit masterVQFileLoaded();
}

} // namespace HParser
