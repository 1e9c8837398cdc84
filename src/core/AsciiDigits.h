#pragma once

#include <QChar>
#include <QStringView>

#include <algorithm>

// The digits 0 to 9 alone, as a pattern's \d takes them without Unicode
// properties: tested by hand where a pattern would be compiled at every start.
namespace AsciiDigits {

inline bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A non-empty run of digits and nothing else.
inline bool isNumber(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), isDigit);
}

} // namespace AsciiDigits
