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

} // namespace HParser
