#pragma once

#include <QString>


namespace HParser {

// The C types a settings-structure file may declare, as the charger sees them:
// an int is two bytes wide. The type text is compared case-sensitively and whole.
namespace CTypes {

// Bytes the type takes on the charger; 0 for a type outside the table.
int byteWidth(const QString &dataType);
bool hasByteWidth(const QString &dataType);
// The first word of the type text, blanks dropped; empty when there is none.
QStringRef firstWord(const QString &dataType);
// Signed unless the first word is "unsigned", so "char" and "int" are signed.
bool isSigned(const QString &dataType);

} // namespace CTypes

} // namespace HParser
