/*
 * Answers how many bytes a C type text takes and whether it is signed, from the text alone. The
 * width needs the whole text to match an entry of one fixed table, while signedness looks at the
 * first word only, so a type outside the table still gets one.
 */
#include "CTypes.h"

#include <QHash>

namespace HParser {
namespace CTypes {

namespace {

const QHash<QString, int> &typeWidths()
{
    static const QHash<QString, int> widths = {
        {QStringLiteral("char"), 1},      {QStringLiteral("signed char"), 1},      {QStringLiteral("unsigned char"), 1},
        {QStringLiteral("short"), 2},     {QStringLiteral("signed short"), 2},     {QStringLiteral("unsigned short"), 2},
        {QStringLiteral("int"), 2},       {QStringLiteral("signed int"), 2},       {QStringLiteral("unsigned int"), 2},
        {QStringLiteral("long"), 4},      {QStringLiteral("signed long"), 4},      {QStringLiteral("unsigned long"), 4},
        {QStringLiteral("long long"), 8}, {QStringLiteral("signed long long"), 8}, {QStringLiteral("unsigned long long"), 8},
    };
    return widths;
}

} // namespace

int byteWidth(const QString &dataType)
{
    return typeWidths().value(dataType, 0);
}

bool hasByteWidth(const QString &dataType)
{
    return byteWidth(dataType) != 0;
}

QStringRef firstWord(const QString &dataType)
{
    // With "  unsigned int" the word runs from 2 to the blank at 10. The result points into
    // dataType's characters and must not outlive it.
    int start = 0;
    while (start < dataType.size() && dataType.at(start) == QLatin1Char(' '))
        ++start;
    int end = dataType.indexOf(QLatin1Char(' '), start);
    if (end < 0)
        end = dataType.size();
    return dataType.midRef(start, end - start);
}

bool isSigned(const QString &dataType)
{
    return firstWord(dataType) != QLatin1String("unsigned");
}

} // namespace CTypes
} // namespace HParser
