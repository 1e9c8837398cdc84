/*
 * Finds settings whose export names cannot be written as XML tags without an error or a clash, and
 * collects one text for each distinct problem. Both public checks run the same loop and differ
 * only in the tags they reserve. Problems and tag verdicts pile up over the calls on one object,
 * while clashes are looked for within a single call.
 */
#include "ExportTagCheck.h"

#include "StructSetting.h"
#include "StructSettings.h"
#include "XMLTagName.h"

#include <QHash>
#include <QXmlStreamReader>

namespace XMLGeneratorParser {

// The tag is tried out as an empty element: "name" becomes <name/> and passes, "1st" fails as a
// name, and "a:b" fails because its prefix is not declared.
bool ExportTagCheck::isElementName(const QString &tag)
{
    // The reader that will read the file decides, namespaces included.
    QXmlStreamReader probe(QLatin1Char('<') + tag + QLatin1String("/>"));
    // atEnd() is also true after an error, so a bad tag ends the loop too.
    while (!probe.atEnd())
        probe.readNext();
    return !probe.hasError();
}

bool ExportTagCheck::isKnownElementName(const QString &tag)
{
    // Looking up the iterator tells a tag not yet tested from one stored as false.
    const auto known = elementNames.constFind(tag);
    if (known != elementNames.constEnd())
        return known.value();
    return elementNames.insert(tag, isElementName(tag)).value();
}

void ExportTagCheck::checkDeviceSettings(const HParser::StructSettings *settings)
{
    check(settings, {});
}

void ExportTagCheck::checkProfile(const HParser::StructSettings *settings)
{
    check(settings, {QStringLiteral("name"), QStringLiteral("chemistry"), QStringLiteral("profile")});
}

void ExportTagCheck::check(const HParser::StructSettings *settings, const QStringList &reservedTags)
{
    const QString structName = settings->getDescriptiveName();
    QHash<QString, QString> exportNameByTag;
    for (const HParser::StructSetting *setting : settings->getSortedSettingsList()) {
        const QString exportName = setting->exportName();
        const QString tag = ImportProfiles::toXMLTagName(exportName);
        QString problem;
        if (!isKnownElementName(tag)) {
            problem = tr("The setting \"%1\" of \"%2\" would be written as <%3>, which is not a valid XML element name.")
                          .arg(exportName, structName, tag);
        } else if (reservedTags.contains(tag)) {
            problem = tr("The setting \"%1\" of \"%2\" would be written as <%3>, which the profile element itself uses.")
                          .arg(exportName, structName, tag);
        } else if (setting->isCalculated()) {
            // Not stored and never read back by name: any number of them may share the tag.
        } else if (exportNameByTag.contains(tag)) {
            problem = tr("The settings \"%1\" and \"%2\" of \"%3\" would both be written as <%4>.")
                          .arg(exportNameByTag.value(tag), exportName, structName, tag);
        }
        // A clashing setting replaces the earlier name, so A, B and C sharing one tag are reported
        // as A with B, then B with C.
        if (!setting->isCalculated())
            exportNameByTag.insert(tag, exportName);
        if (!problem.isEmpty() && !found.contains(problem))
            found << problem;
    }
}

} // namespace XMLGeneratorParser
