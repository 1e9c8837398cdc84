#pragma once

#include <QLocale>
#include <QString>

// Numbers are typed and shown with "." as the decimal point whatever the user's
// locale, because the settings model reads and writes them that way.
namespace HParser {
class StructSetting;
}

namespace NumberText {

// The C locale without group separators: "1,000" and "2,5" are no numbers in it.
QLocale numberLocale();

// A setting's value text shown with exactly `decimals` decimals: zeros are added,
// surplus digits are cut (not rounded). Exponent forms are written out first.
QString withDecimals(const QString &valueText, int decimals);

// The text of withDecimals when it has at most `characters` characters (no limit
// when `characters` is not positive); else the value rounded to the most
// decimals that fit, and at 0 decimals the whole part, however long it is.
QString fitted(double value, const QString &valueText, int decimals, int characters);

// The decimals a number setting shows: its decimals formula truncated toward
// zero, 0 when the formula gives no number.
int decimalsOf(const HParser::StructSetting *setting);

} // namespace NumberText
