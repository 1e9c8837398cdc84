#pragma once

#include <QRegularExpression>
#include <QString>

namespace HParser {

// A pattern of the structure or tooltips file grammar. The files are UTF-8, so \w, \s
// and \b take in letters and spaces beyond ASCII (a list option "Décharge" is one word).
inline QRegularExpression grammarPattern(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
}

// Hot paths match ASCII texts by hand, exactly as the patterns would, and leave
// other texts to the patterns.
inline bool isAscii(const QString &text)
{
    for (const QChar character : text) {
        if (character.unicode() >= 0x80)
            return false;
    }
    return true;
}

// "\s" for ASCII: blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool isAsciiSpace(QChar character)
{
    return character == QLatin1Char(' ') || (character.unicode() >= 0x09 && character.unicode() <= 0x0D);
}

} // namespace HParser
