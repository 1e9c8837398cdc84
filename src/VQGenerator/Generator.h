#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include "GlobalConstants.h"
#include "Structure.h"

#include <memory>

namespace HParser {

class KeptStructures;
class StructSetting;
class StructSettings;

// Tooltip texts by struct type number, then by setting variable name.
using TooltipMap = QMap<int, QMap<QString, QString>>;

// Holds what one settings-structure file declares: the profile start address, whether it
// is the master file, and one struct template per kind (the chemistries as a list).
// Every load builds new templates and, once it succeeded and announced them with
// finished(), frees the ones it replaced when control returns to the event loop.
// A file whose bytes are those of its last parse is not parsed again: the templates
// are copied from what that parse gave.
class Generator : public QObject
{
    Q_OBJECT
public:
    explicit Generator(QObject *parent = nullptr);
    ~Generator() override;

    void setFileName(const QString &fileName) { m_fileName = fileName; }
    QString getFileName() const { return m_fileName; }
    void setTooltipsFileName(const QString &fileName) { m_tooltipsFileName = fileName; }

    // False only for an empty file name; a broken file is fatal.
    bool parseVQFile();
    bool parseVQFileAndTooltips();
    bool loadVQFile(const QString &fileName);

    // The hardware-model file for the charger whose version structs the master structure
    // holds; empty when the charger's model is unknown.
    QString modelVQFileName() const;
    // Voltage class from the Lithium charge-current limit; 0 when it names no model.
    int modelVoltage() const;

    int getProfileStartAddress() const { return m_structure.profileStartAddress; }
    bool isMasterFile() const { return m_structure.masterFile; }
    void setGlobalStatsLoaded(bool loaded) { m_globalStatsLoaded = loaded; }
    bool isGlobalStatsLoaded() const { return m_globalStatsLoaded; }

    // The templates themselves.
    StructSettings *getGlobalSettings() const { return m_structure.globalSettings; }
    StructSettings *getGlobalStats() const { return m_structure.globalStats; }
    StructSettings *getProfileStats() const { return m_structure.profileStats; }
    StructSettings *getPageCounter() const { return m_structure.pageCounter; }
    StructSettings *getVersionInfo() const { return m_structure.versionInfo; }
    StructSettings *getHardwareVersion() const { return m_structure.hardwareVersion; }
    StructSettings *getBarcodeStruct() const { return m_structure.barcodeStruct; }
    QList<StructSettings *> getChemistrySettings() const { return m_structure.chemistrySettings; }
    // Every template of the loaded file in file order, those a later struct of their kind replaced too.
    QList<StructSettings *> getAllStructs() const;
    // The template of a kind of which there is one; none for the chemistries.
    StructSettings *structOfKind(StructKind kind) const { return m_structure.ofKind(kind); }

    // A fresh, not yet initialized copy of the template with that descriptive name; the caller owns it.
    StructSettings *newStructSettings(const QString &descriptiveName) const;
    StructSettings *findStructSettings(const QString &descriptiveName) const;
    StructSettings *findChemistry(const QString &descriptiveName) const;
    // Among the version, hardware-version and barcode templates.
    StructSettings *findIdentityStruct(const QString &descriptiveName) const;

    TooltipMap getTooltips() const { return m_tooltips; }
    TooltipMap readTooltips() const;

    // What reading a whole structure or tooltips file came to.
    enum class FileRead { Read, NotOpened, TooLarge };
    // Larger than any file a bundle unpacks: a section of the largest bundle
    // with every line end grown to CR LF. A larger file is not read at all.
    static constexpr qint64 LARGEST_FILE = 2 * GlobalConstants::BUNDLE_SIZE_LIMIT;

    // The file grammar, step by step. `opened` is false too for a file too large to read.
    static QStringList readFileLines(const QString &fileName, bool *opened = nullptr);
    // The file's text with line ends as '\n', which readFileLines cuts into
    // lines; empty unless it was read.
    static QByteArray readFileText(const QString &fileName, FileRead *result = nullptr);
    static QStringList nonEmptyLines(const QByteArray &text);
    static int parseProfileStartAddress(const QStringList &lines);
    static bool parseMasterFile(const QStringList &lines);
    static int parseNumProfiles(const QStringList &lines);
    static QList<int> findStructHeaders(const QStringList &lines);
    static QString parseDescriptiveName(const QString &headerLine);
    static QString parseStructType(const QString &headerLine);
    // The struct whose header is at `headerIndex`, with both orders, not yet initialized.
    static std::unique_ptr<StructSettings> parseStruct(const QStringList &lines, int headerIndex);
    // Display order of a struct's settings; copies of a struct are ordered by the same rule.
    static QList<StructSetting *> sortByOrder(const QList<StructSetting *> &settings);

signals:
    void finished();
    void strictVQFileLoaded();
    void masterVQFileLoaded();

public slots:
    void chooseNewVQFile();
    void loadMasterVQFile();

private:
    // The structure the lines declare, checked.
    static Structure parseStructure(const QStringList &lines);
    static TooltipMap parseTooltips(const QStringList &lines);
    void adopt(Structure structure);
    static void checkRequiredStructs(const Structure &structure, const QStringList &lines);
    static void checkNamedSettings(const Structure &structure);
    // The structs the structure holds, without those a later struct of their kind replaced.
    static QList<const StructSettings *> placedStructs(const Structure &structure);

    QString m_fileName;
    QString m_tooltipsFileName;
    Structure m_structure;
    TooltipMap m_tooltips;
    bool m_globalStatsLoaded = false;
    std::unique_ptr<KeptStructures> m_kept;
};

} // namespace HParser
