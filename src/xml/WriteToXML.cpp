/*
 * Builds one XML document from a list of profiles and, when given, the device settings, and writes
 * it to a file. The tags of every struct are checked first, so a refused export ends before any
 * text is built. The document then grows in a string, setting values and names passing through the
 * escaping on the way, and goes to the file in a single call at the end.
 */
#include "WriteToXML.h"

#include "ExportTagCheck.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TextFile.h"

#include <QTextStream>

namespace XMLGeneratorParser {

namespace {

// Spelled out because the stream writes into a string, where no line ends are translated.
const char *const lineEnd = "\r\n";

// Leaves out the surrogates D800 to DFFF, FFFE, FFFF and the other control characters: 0x0A
// passes, 0x0B does not.
bool isXmlCharacter(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
           || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// By its code units: QString::fromUcs4 would take a U+FEFF for a byte-order
// mark and drop it, and here every character stands first.
void appendCharacter(QString &text, uint c)
{
    if (QChar::requiresSurrogates(c)) {
        text += QChar(QChar::highSurrogate(c));
        text += QChar(QChar::lowSurrogate(c));
    } else {
        text += QChar(ushort(c));
    }
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString escapeXMLText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // Goes by code points, since the halves of a surrogate pair, judged singly, would both fall
    // outside the allowed ranges and be lost.
    for (const uint c : text.toUcs4()) {
        switch (c) {
        case '"': escaped += QLatin1String("&quot;"); break;
        case '&': escaped += QLatin1String("&amp;"); break;
        case '\'': escaped += QLatin1String("&apos;"); break;
        case '<': escaped += QLatin1String("&lt;"); break;
        case '>': escaped += QLatin1String("&gt;"); break;
        case '\r': escaped += QLatin1String("&#13;"); break;
        default:
            if (isXmlCharacter(c))
                appendCharacter(escaped, c);
            break;
        }
    }
    return escaped;
}

WriteToXML::WriteToXML(QObject *parent)
    : QObject(parent)
{
}

void WriteToXML::writeSettings(QTextStream &out, const QList<HParser::StructSetting *> &settings)
{
    for (const HParser::StructSetting *setting : settings) {
        // Only the value is escaped; the tag goes out as it is, so writeProfiles checks the tags
        // beforehand.
        const QString tag = toXMLTagName(setting->exportName());
        out << "\t\t<" << tag << '>' << escapeXMLText(setting->valueString()) << "</" << tag << '>'
            << lineEnd;
    }
}

bool WriteToXML::writeProfiles(const QString &fileName, const QList<ListedProfile> &profiles,
                               const HParser::StructSettings *deviceSettings)
{
    lastError.clear();
    ExportTagCheck check;
    if (deviceSettings)
        check.checkDeviceSettings(deviceSettings);
    for (const ListedProfile &entry : profiles)
        check.checkProfile(entry.profile->structSettings);
    if (!check.problems().isEmpty()) {
        // All problems are reported together, one to a line.
        lastError = check.problems().join(QLatin1Char('\n'));
        return false;
    }

    QString document;
    QTextStream out(&document);
    out << "<BrenmoraProfiles>" << lineEnd;
    if (deviceSettings) {
        out << "\t<GlobalSettings>" << lineEnd;
        writeSettings(out, deviceSettings->getSortedSettingsList());
        out << "\t</GlobalSettings>" << lineEnd;
    }
    // The id is the row in this list, not the profile's own profile_id: three profiles get 0, 1
    // and 2, and ReadFromXML restores the order from them.
    for (int id = 0; id < profiles.size(); ++id) {
        const ListedProfile &entry = profiles.at(id);
        out << "\t<profile id=\"" << id << "\" active=\"" << booleanText(entry.active)
            << "\" default=\"" << booleanText(entry.isDefault) << "\" modifiable=\""
            << booleanText(entry.profile->isModifiable()) << "\">" << lineEnd;
        out << "\t\t<name>" << escapeXMLText(entry.profile->chemistryName) << "</name>" << lineEnd;
        // The reader skips this comment because it stands between elements; directly after a start
        // tag it would be taken as that element's value.
        out << "\t\t<!-- Chemistry Specific Properties: -->" << lineEnd;
        writeSettings(out, entry.profile->structSettings->getSortedSettingsList());
        out << "\t</profile>" << lineEnd;
    }
    out << "</BrenmoraProfiles>" << lineEnd;
    out.flush();

    return TextFile::writeBytes(fileName, document.toUtf8(), &lastError);
}

} // namespace XMLGeneratorParser
