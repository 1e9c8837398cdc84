#include "ReadFromXML.h"

#include "BoundedFileRead.h"
#include "ParsedFSElement.h"

#include <QFile>
#include <QXmlStreamReader>

#include <vector>

namespace XMLGeneratorParser {

namespace {

const QString rootName = QStringLiteral("BrenmoraProfiles");
const QString globalSettingsName = QStringLiteral("GlobalSettings");
// Ids of profiles that were never written to a charger; the importer numbers them.
const QString unnumberedProfileId = QStringLiteral("255");
// A GlobalSettings block with fewer entries is not taken as device settings.
const int minimumGlobalSettingsEntries = 5;

QString chemistryType(const QString &chemistryName)
{
    static const QMap<QString, QString> types = {
        {QStringLiteral("Lithium"), QStringLiteral("8")},
        {QStringLiteral("Nickel"), QStringLiteral("9")},
        {QStringLiteral("Lead"), QStringLiteral("10")},
    };
    return types.value(chemistryName);
}

} // namespace

ReadFromXML::ReadFromXML(QObject *parent)
    : QObject(parent)
{
}

bool ReadFromXML::read(const QString &fileName)
{
    discardElements();
    lastError.clear();

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        lastError = tr("%1 cannot be opened: %2").arg(fileName, file.errorString());
        return false;
    }
    // Read once, whole, and only when it is no larger than a profiles file ever is.
    const BoundedFileRead::Contents contents = BoundedFileRead::read(file, largestProfilesFile);
    if (contents.outcome == BoundedFileRead::Outcome::tooLarge) {
        lastError = tr("%1 is no profiles file: %2.").arg(fileName, contents.error);
        return false;
    }
    if (contents.outcome != BoundedFileRead::Outcome::read) {
        lastError = tr("%1 cannot be read: %2").arg(fileName, contents.error);
        return false;
    }
    QXmlStreamReader xml(contents.bytes);
    if (!judge(xml, readDocument(xml))) {
        discardElements();
        return false;
    }
    sortById();
    return true;
}

bool ReadFromXML::judge(const QXmlStreamReader &xml, bool hasRoot)
{
    if (xml.hasError()) {
        lastError = tr("Line %1, column %2: %3")
                        .arg(xml.lineNumber())
                        .arg(xml.columnNumber())
                        .arg(xml.errorString());
    } else if (!hasRoot) {
        lastError = tr("The file holds no %1 element.").arg(rootName);
    }
    return lastError.isEmpty();
}

bool ReadFromXML::readDocument(QXmlStreamReader &xml)
{
    const bool hasRoot = findRoot(xml);
    if (hasRoot)
        readElements(xml);
    // The rest of the document must be well-formed too.
    while (!xml.atEnd())
        xml.readNext();
    return hasRoot;
}

bool ReadFromXML::findRoot(QXmlStreamReader &xml)
{
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Refused before anything refers to them, so nothing is ever expanded.
        if (token == QXmlStreamReader::DTD && !xml.entityDeclarations().isEmpty()) {
            xml.raiseError(tr("The file declares entities, which a profiles file never uses."));
            return false;
        }
        if (token == QXmlStreamReader::StartElement && xml.name() == rootName)
            return true;
    }
    return false;
}

void ReadFromXML::readElements(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == globalSettingsName) {
            parseGlobalSettings(xml);
        } else if (profileElements.size() == mostProfilesEver) {
            xml.raiseError(tr("The file holds more than %1 profiles, more than any charger can hold.")
                               .arg(mostProfilesEver));
        } else {
            parseProfile(xml);
        }
    }
}

void ReadFromXML::parseGlobalSettings(QXmlStreamReader &xml)
{
    QMap<QString, QString> values;
    readChildValues(xml, values, false);
    if (xml.hasError() || values.size() < minimumGlobalSettingsEntries)
        return;
    // A later block replaces an earlier one.
    delete globalSettingsElement;
    globalSettingsElement = new ImportProfiles::ParsedFSElement(this);
    globalSettingsElement->setValues(values);
}

void ReadFromXML::parseProfile(QXmlStreamReader &xml)
{
    const auto attributes = xml.attributes();
    bool isNumber = false;
    const int id = attributes.value(QLatin1String("id")).toInt(&isNumber, 10);
    QMap<QString, QString> values;
    values.insert(QStringLiteral("active"), attributes.value(QLatin1String("active")).toString());
    values.insert(QStringLiteral("defaultprofile"), attributes.value(QLatin1String("default")).toString());
    values.insert(QStringLiteral("modifiable"), attributes.value(QLatin1String("modifiable")).toString());

    // Child elements named like the attribute keys override the attributes.
    readChildValues(xml, values, true);
    if (xml.hasError())
        return;
    values.insert(QStringLiteral("profile_id"), unnumberedProfileId);

    auto *element = new ImportProfiles::ParsedFSElement(this);
    if (isNumber)
        element->setID(id);
    element->setValues(values);
    profileElements << element;
}

void ReadFromXML::readChildValues(QXmlStreamReader &xml, QMap<QString, QString> &values, bool chemistryGivesType)
{
    int depth = 0;
    xml.readNext();
    while (!xml.atEnd()) {
        if (xml.isEndElement()) {
            if (depth == 0)
                return;
            --depth;
            xml.readNext();
            continue;
        }
        if (!xml.isStartElement()) {
            xml.readNext();
            continue;
        }
        // Every element of the block, at any depth, gives one key; its value is
        // what directly follows its start tag.
        ++depth;
        QString key = xml.name().toString();
        xml.readNext();
        QString value;
        if (xml.isComment()) {
            value = xml.text().toString();
            xml.readNext();
        } else if (xml.isStartElement()) {
            // Taken as the empty value of the element before it, not as a key.
            ++depth;
            xml.readNext();
        } else {
            // CDATA sections and references may split one text into several tokens.
            while (xml.isCharacters() || xml.isEntityReference()) {
                value += xml.text();
                xml.readNext();
            }
        }
        if (chemistryGivesType && (key == QLatin1String("name") || key == QLatin1String("chemistry"))) {
            key = ImportProfiles::ParsedFSElement::nameKey;
            values.insert(ImportProfiles::ParsedFSElement::typeKey, chemistryType(value));
        }
        values.insert(key, value);
    }
}

void ReadFromXML::sortById()
{
    // Ids 0 .. n-1 give the order; a profile whose id is taken, out of range or
    // missing (hand-edited or merged files) follows them in file order.
    const int count = profileElements.size();
    std::vector<ImportProfiles::ParsedFSElement *> byId(size_t(count), nullptr);
    QList<ImportProfiles::ParsedFSElement *> unplaced;
    for (ImportProfiles::ParsedFSElement *element : qAsConst(profileElements)) {
        const int id = element->getID();
        if (id >= 0 && id < count && !byId[size_t(id)])
            byId[size_t(id)] = element;
        else
            unplaced << element;
    }
    profileElements.clear();
    for (ImportProfiles::ParsedFSElement *element : byId) {
        if (element)
            profileElements << element;
    }
    profileElements << unplaced;
}

void ReadFromXML::discardElements()
{
    qDeleteAll(profileElements);
    profileElements.clear();
    delete globalSettingsElement;
    globalSettingsElement = nullptr;
}

} // namespace XMLGeneratorParser
