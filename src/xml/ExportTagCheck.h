#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>

namespace HParser {
class StructSettings;
}

namespace XMLGeneratorParser {

// Before an export: every setting's tag must be an XML element name, no two
// stored settings of a struct may share a tag (the second would overwrite the
// first on reading), and a profile's setting must not take a tag the profile element
// itself uses ("name", "chemistry", "profile"). Problems are collected as texts
// for the user.
class ExportTagCheck
{
    Q_DECLARE_TR_FUNCTIONS(ExportTagCheck)

public:
    void checkDeviceSettings(const HParser::StructSettings *settings);
    void checkProfile(const HParser::StructSettings *settings);

    QStringList problems() const { return found; }

    // Whether a start tag of this name reads back as one element.
    static bool isElementName(const QString &tag);

private:
    void check(const HParser::StructSettings *settings, const QStringList &reservedTags);
    // isElementName, asked once per tag: every profile of a chemistry has the same tags.
    bool isKnownElementName(const QString &tag);

    QStringList found;
    QHash<QString, bool> elementNames;
};

} // namespace XMLGeneratorParser
