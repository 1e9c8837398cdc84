#pragma once

#include "ListedProfile.h"
#include "XMLTagName.h"

#include <QList>
#include <QObject>
#include <QString>

class ProfileSettings;
class QTextStream;

namespace HParser {
class StructSetting;
class StructSettings;
}

namespace XMLGeneratorParser {

// The tag rule is shared with the image reader and the importer.
using ImportProfiles::toXMLTagName;

// Element text as XML carries it: the five markup characters as entities, a
// carriage return as a character reference (a reader would turn it into a line
// feed), and characters XML 1.0 cannot carry at all left out.
QString escapeXMLText(const QString &text);

// Writes the profiles XML file: root BrenmoraProfiles, optionally the device
// settings, then one element per profile; tab indents, CR LF, UTF-8 without a
// byte-order mark. Made for one export.
class WriteToXML : public QObject
{
    Q_OBJECT

public:
    explicit WriteToXML(QObject *parent = nullptr);

    // False, with nothing written, when a struct's tags would not read back
    // (see ExportTagCheck) or the file cannot be written completely; a file
    // already there is then left as it was.
    bool writeProfiles(const QString &fileName, const QList<ListedProfile> &profiles,
                       const HParser::StructSettings *deviceSettings);
    // One setting line per setting, in the list's order.
    void writeSettings(QTextStream &out, const QList<HParser::StructSetting *> &settings);

    // Why the last writeProfiles failed.
    QString errorString() const { return lastError; }

private:
    QString lastError;
};

} // namespace XMLGeneratorParser
