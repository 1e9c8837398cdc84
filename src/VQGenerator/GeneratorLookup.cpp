// Finding templates by name, and telling the charger's hardware model from them.

#include "Generator.h"

#include "Formula.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include "GlobalConstants.h"

#include <QtMath>

#include <cmath>

namespace HParser {

namespace {

// A null struct matches no name, not even an empty one, so lookups can list members that may be
// unset.
bool isNamed(const StructSettings *structSettings, const QString &descriptiveName)
{
    return structSettings && structSettings->getDescriptiveName() == descriptiveName;
}

// The earliest match in the list wins, so the callers' order decides between structs that share a
// name; null means no match.
StructSettings *firstNamed(const QList<StructSettings *> &candidates, const QString &descriptiveName)
{
    for (StructSettings *candidate : candidates) {
        if (isNamed(candidate, descriptiveName))
            return candidate;
    }
    return nullptr;
}

// A missing struct or setting gives a null string, which equals no version text and fails toInt(),
// so both callers treat it as unknown.
QString valueOf(const StructSettings *structSettings, const QString &settingName)
{
    const StructSetting *setting = structSettings ? structSettings->getSetting(settingName) : nullptr;
    return setting ? setting->valueString() : QString();
}

} // namespace

// The pointers are borrowed: m_structure.all keeps ownership, so the list must not outlive those
// entries or be used to delete them.
QList<StructSettings *> Generator::getAllStructs() const
{
    QList<StructSettings *> structs;
    for (const std::unique_ptr<StructSettings> &held : m_structure.all)
        structs << held.get();
    return structs;
}

// Hands out a clone, so changing the result leaves the held template alone. Null when nothing has
// the name.
StructSettings *Generator::newStructSettings(const QString &descriptiveName) const
{
    const Structure &s = m_structure;
    StructSettings *found =
        firstNamed({s.globalSettings, s.profileStats, s.globalStats, s.versionInfo, s.pageCounter}, descriptiveName);
    // The identity structs win over an earlier match of the same name.
    for (StructSettings *identity : {s.hardwareVersion, s.barcodeStruct}) {
        // No break here: if both identity structs have the name, barcodeStruct, the later one, is
        // cloned.
        if (isNamed(identity, descriptiveName))
            found = identity;
    }
    if (!found)
        found = findChemistry(descriptiveName);
    return found ? found->clone() : nullptr;
}

// Returns the held template itself, not a clone, so changes to it reach this generator.
// Chemistries are searched last, so any other struct of the same name hides them.
StructSettings *Generator::findStructSettings(const QString &descriptiveName) const
{
    const Structure &s = m_structure;
    StructSettings *found = firstNamed(
        {s.globalSettings, s.globalStats, s.profileStats, s.versionInfo, s.pageCounter, s.hardwareVersion, s.barcodeStruct},
        descriptiveName);
    return found ? found : findChemistry(descriptiveName);
}

StructSettings *Generator::findChemistry(const QString &descriptiveName) const
{
    return firstNamed(m_structure.chemistrySettings, descriptiveName);
}

StructSettings *Generator::findIdentityStruct(const QString &descriptiveName) const
{
    return firstNamed({m_structure.versionInfo, m_structure.hardwareVersion, m_structure.barcodeStruct}, descriptiveName);
}

// An empty result means the model is unknown. A version of "1" in versionInfo decides alone,
// before the hardware version is looked at.
QString Generator::modelVQFileName() const
{
    if (valueOf(m_structure.versionInfo, QStringLiteral("version")) == QLatin1String("1"))
        return GlobalConstants::MODEL_VQ_FILE_NAME_1;

    // A hardware version that is no whole number is unknown: guessing a model here
    // could give the battery the limits of another voltage class.
    bool wholeNumber = false;
    // The text must parse as a whole: "4" gives 4 and the second file name, while "2.5" or an
    // empty text clears wholeNumber.
    const int hardwareVersion =
        valueOf(m_structure.hardwareVersion, QStringLiteral("version")).toInt(&wholeNumber, 10);
    if (!wholeNumber)
        return QString();
    switch (hardwareVersion) {
    case 0:
    case 1:
    case 4:
        return GlobalConstants::MODEL_VQ_FILE_NAME_2;
    case 2:
        return GlobalConstants::MODEL_VQ_FILE_NAME_3;
    case 5:
        return GlobalConstants::MODEL_VQ_FILE_NAME_4;
    default:
        return QString();
    }
}

int Generator::modelVoltage() const
{
    const StructSettings *lithium = findChemistry(QStringLiteral("Lithium"));
    const StructSetting *bulkCurrent = lithium ? lithium->getSetting(QStringLiteral("bulk_I")) : nullptr;
    const Formula *maximum = bulkCurrent ? bulkCurrent->maxFormula() : nullptr;
    // Cut towards zero; not-a-number or an infinite limit names no model.
    const double limit = maximum ? std::trunc(maximum->evaluate()) : qQNaN();
    if (limit == 5)
        return 72;
    if (limit == 8)
        return 48;
    if (limit == 15)
        return 24;
    return 0;
}

} // namespace HParser
