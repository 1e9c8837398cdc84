/*
 * Holds one parsed struct as a map of texts and can turn it into a typed copy of the matching
 * generator struct. The id and the three flags are stored apart from the map: setting one does not
 * change the other, so a producer that needs both must set both.
 */
#include "ParsedFSElement.h"

#include "ElementValues.h"
#include "Generator.h"
#include "StructSettings.h"

#include <QTextStream>

namespace ImportProfiles {

const QString ParsedFSElement::nameKey = QStringLiteral("name");
const QString ParsedFSElement::typeKey = QStringLiteral("type");

ParsedFSElement::ParsedFSElement(QObject *parent)
    : QObject(parent)
{
}

int ParsedFSElement::getID() const
{
    return ID;
}

void ParsedFSElement::setID(int id)
{
    ID = id;
}

bool ParsedFSElement::getIsActive() const
{
    return isActive;
}

void ParsedFSElement::setIsActive(bool active)
{
    isActive = active;
}

bool ParsedFSElement::getIsDefault() const
{
    return isDefault;
}

void ParsedFSElement::setIsDefault(bool isDefaultProfile)
{
    isDefault = isDefaultProfile;
}

bool ParsedFSElement::getIsModifiable() const
{
    return isModifiable;
}

void ParsedFSElement::setIsModifiable(bool modifiable)
{
    isModifiable = modifiable;
}

QMap<QString, QString> ParsedFSElement::getValues() const
{
    return values;
}

// Replaces the whole map; keys missing from newValues are gone afterwards.
void ParsedFSElement::setValues(const QMap<QString, QString> &newValues)
{
    values = newValues;
}

QString ParsedFSElement::value(const QString &key) const
{
    // A missing key and a stored empty text give the same result, so callers cannot tell them
    // apart here.
    return values.value(key);
}

HParser::StructSettings *ParsedFSElement::toStructSettings(HParser::Generator *generator) const
{
    const HParser::StructSettings *found = generator->findStructSettings(value(nameKey));
    if (!found)
        return nullptr;
    // The values go into a clone, which leaves the generator's own struct unchanged for the next
    // element of that name. Settings without a non-empty value keep what the clone brought along.
    HParser::StructSettings *copy = found->cloneWithValues();
    ElementValues::takeNonEmpty(this, copy);
    return copy;
}

void ParsedFSElement::print() const
{
    QTextStream out(stdout);
    out << "ID : " << ID << '\n';
    out << "isActive : " << (isActive ? 1 : 0) << '\n';
    out << "isDefault : " << (isDefault ? 1 : 0) << '\n';
    out << "isModifiable : " << (isModifiable ? 1 : 0) << '\n';
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        out << it.key() << " : " << it.value() << '\n';
}

} // namespace ImportProfiles
