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

QStringList typeWords(const QString &dataType)
{
    return dataType.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool isSigned(const QString &dataType)
{
    const QStringList words = typeWords(dataType);
    return words.isEmpty() || words.first() != QLatin1String("unsigned");
}

} // namespace CTypes
} // namespace HParser
