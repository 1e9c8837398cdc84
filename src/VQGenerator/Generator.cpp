/*
 * Turns a settings-structure file into the set of struct templates in use. A load call sets the
 * file name, then parseVQFile reads the text, takes a kept copy or parses the lines, and passes
 * the result to adopt, which swaps it in and announces it. Parsing and checking work on a local
 * Structure, so the templates in use stay in place until the new file has passed. The
 * hardware-model file is picked from the version structs of the master structure, so the master
 * file has to be loaded first.
 */
#include "Generator.h"

#include "KeptStructures.h"
#include "StructSettings.h"
#include "StructLayout.h"

#include "Fatal.h"
#include "GlobalConstants.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// A null struct passes: whether a kind must be present at all is decided in checkRequiredStructs,
// and a file that isn't the master may lack a hardware version.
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

// The replaced templates, until control is back in the event loop.
class RetiredStructure : public QObject
{
public:
    // The parent frees the templates if it is destroyed before the deferred deletion runs.
    RetiredStructure(Structure structure, QObject *parent)
        : QObject(parent)
        , m_structure(std::move(structure))
    {
        deleteLater();
    }

private:
    Structure m_structure;
};

} // namespace

Generator::Generator(QObject *parent)
    : QObject(parent)
    , m_kept(std::make_unique<KeptStructures>())
{
}

// Defined here because the header only forward-declares KeptStructures, and unique_ptr needs the
// complete type to delete it.
Generator::~Generator() = default;

bool Generator::parseVQFile()
{
    if (m_fileName.isEmpty())
        return false;

    FileRead read = FileRead::NotOpened;
    const QByteArray text = readFileText(m_fileName, &read);
    // An empty file and one that could not be opened both give empty text, so the outcome has to
    // tell them apart.
    if (read == FileRead::NotOpened)
        Fatal::fail(QStringLiteral("false"), QString::fromLatin1(source));
    // The shift turns bytes into whole MiB: 2097152 >> 20 is 2.
    if (read == FileRead::TooLarge)
        Fatal::fail(QStringLiteral("%1 is at most %2 MiB").arg(m_fileName).arg(LARGEST_FILE >> 20),
                    QString::fromLatin1(source));

    std::optional<Structure> structure = m_kept->copyOf(m_fileName, text);
    if (!structure) {
        structure = parseStructure(nonEmptyLines(text));
        // Has to come before adopt, which moves the structure away.
        m_kept->keep(m_fileName, text, *structure);
    }
    adopt(std::move(*structure));
    return true;
}

Structure Generator::parseStructure(const QStringList &lines)
{
    Structure structure;
    structure.profileStartAddress = parseProfileStartAddress(lines);
    structure.masterFile = parseMasterFile(lines);
    // Every struct is read before any is placed and prepared, so a broken field line
    // anywhere is reported before a formula of an earlier struct is compiled. A refused
    // file leaves nothing behind: what was parsed goes with the structure.
    std::vector<std::unique_ptr<StructSettings>> parsedStructs;
    for (int headerIndex : findStructHeaders(lines))
        parsedStructs.push_back(parseStruct(lines, headerIndex));
    for (std::unique_ptr<StructSettings> &parsed : parsedStructs) {
        // Taken before the move, which leaves the unique_ptr empty.
        StructSettings *placed = parsed.get();
        structure.place(std::move(parsed));
        placed->initialize();
    }
    checkRequiredStructs(structure, lines);
    checkNamedSettings(structure);
    // Layout is checked for replaced structs too, type numbers just for those still placed.
    for (const std::unique_ptr<StructSettings> &parsed : structure.all)
        StructLayout::check(parsed.get());
    StructLayout::checkTypeNumbers(placedStructs(structure));
    return structure;
}

void Generator::adopt(Structure structure)
{
    Structure replaced = std::exchange(m_structure, std::move(structure));
    // Reset before finished(), so a slot that sets the flag again is not overridden.
    m_globalStatsLoaded = false;
    emit finished();
    // Profiles hold copies; whatever still shows a replaced template learns of the new
    // ones from finished() and may use the old ones until control returns to the event loop.
    if (!replaced.all.empty())
        new RetiredStructure(std::move(replaced), this);
}

// Kinds the file did not declare are skipped, so the list holds no null from them; the structure
// keeps ownership.
QList<const StructSettings *> Generator::placedStructs(const Structure &structure)
{
    QList<const StructSettings *> placed;
    for (const SingleStructKind &single : Structure::singleKinds) {
        if (const StructSettings *held = structure.*single.member)
            placed.append(held);
    }
    for (const StructSettings *chemistry : structure.chemistrySettings)
        placed.append(chemistry);
    return placed;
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
    // Without a NUMPROFILETYPES line the expected count is 3, so a file with two chemistry structs
    // and no such line is refused.
    require(structure.chemistrySettings.size() == parseNumProfiles(lines),
            "chemistrySettings.size() == parseNumProfiles(fileContentsList)");
}

void Generator::checkNamedSettings(const Structure &structure)
{
    for (const std::unique_ptr<StructSettings> &parsed : structure.all)
        requireSetting(parsed.get(), QStringLiteral("type"));
    requireSetting(structure.versionInfo, QStringLiteral("version"));
    requireSetting(structure.hardwareVersion, QStringLiteral("version"));
    requireSetting(structure.profileStats, QStringLiteral("profile_id"));
    for (const StructSettings *chemistry : structure.chemistrySettings) {
        for (const QString &name : chemistryNamedSettings)
            requireSetting(chemistry, name);
    }
}

bool Generator::parseVQFileAndTooltips()
{
    const bool parsed = parseVQFile();
    // finished() was already emitted inside parseVQFile, so its directly connected slots still see
    // the previous tooltips.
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
    // The name is worked out from the structure held now, before the load replaces it. An unknown
    // model gives an empty name, so parseVQFile returns false and no signal follows.
    if (loadVQFile(modelVQFileName()) && !isMasterFile())
        emit strictVQFileLoaded();
}

void Generator::loadMasterVQFile()
{
    // The tooltips come from the same bundle as the master file: a reloaded bundle brings both.
    setFileName(GlobalConstants::MASTER_VQ_FILE_NAME);
    parseVQFileAndTooltips();
    // Comes after the tooltips are read, so slots find both new templates and new tooltips.
    emit masterVQFileLoaded();
}

} // namespace HParser
