#pragma once

#include <QStringList>
#include <QXmlStreamReader>

// What a profiles reader sees of a document's tokens, one line each, for
// comparing two token readers: split text joined, white space outside the
// root left out, the profile attributes by name, "error" after an error.
template <class Tokens>
QStringList xmlTokenTranscript(Tokens &xml)
{
    QStringList lines;
    int depth = 0;
    QString text;
    const auto addText = [&]() {
        if (depth > 0 || !text.trimmed().isEmpty())
            lines << QStringLiteral("text ") + text;
        text.clear();
    };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (xml.isCharacters() || xml.isEntityReference()) {
            text += xml.text();
            continue;
        }
        if (!text.isEmpty())
            addText();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            QString line = QStringLiteral("start ") + xml.name();
            const auto attributes = xml.attributes();
            for (const char *name : {"id", "active", "default", "modifiable"})
                line += QStringLiteral(" %1=[%2]").arg(QLatin1String(name), attributes.value(QLatin1String(name)));
            lines << line;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            lines << QStringLiteral("end ") + xml.name();
        } else if (token == QXmlStreamReader::Comment) {
            lines << QStringLiteral("comment ") + xml.text();
        } else if (token == QXmlStreamReader::EndDocument) {
            lines << QStringLiteral("end of document");
        }
    }
    if (xml.hasError())
        lines << QStringLiteral("error");
    return lines;
}
