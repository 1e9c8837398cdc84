// The tooltips file: "Type N" lines open a group, every other line is `name "text"`.

#include "Generator.h"

#include "AsciiDigits.h"
#include "GrammarPattern.h"
#include "KeptStructures.h"

#include <QTextStream>

#include <algorithm>
#include <optional>

namespace HParser {

namespace {

const QRegularExpression entryName = grammarPattern(QStringLiteral(R"(\w*[^\t\s])"));

// Read by hand rather than by patterns, which would be compiled at every start.
using AsciiDigits::isDigit;

// "Type " and a digit, anywhere in the line.
bool isGroupLine(const QString &line)
{
    const QLatin1String type("Type ");
    for (int at = line.indexOf(type); at >= 0; at = line.indexOf(type, at + 1)) {
        if (at + type.size() < line.size() && isDigit(line.at(at + type.size())))
            return true;
    }
    return false;
}

// The line's first run of digits as a number.
int groupNumber(const QString &line)
{
    const auto first = std::find_if(line.cbegin(), line.cend(), isDigit);
    const auto end = std::find_if_not(first, line.cend(), isDigit);
    return QStringView(first, end).toString().toInt();
}

// What stands between the line's first and last double quotes; empty without two.
QString entryText(const QString &line)
{
    const int first = line.indexOf(QLatin1Char('"'));
    const int last = line.lastIndexOf(QLatin1Char('"'));
    return first >= 0 && last > first ? line.mid(first, last - first + 1).remove(QLatin1Char('"')) : QString();
}

} // namespace

TooltipMap Generator::readTooltips() const
{
    if (m_tooltipsFileName.isEmpty())
        return {};
    FileRead read = FileRead::NotOpened;
    const QByteArray text = readFileText(m_tooltipsFileName, &read);
    if (read == FileRead::TooLarge)
        QTextStream(stdout) << QStringLiteral("No tooltips: %1 is larger than %2 MiB\n")
                                   .arg(m_tooltipsFileName)
                                   .arg(LARGEST_FILE >> 20);
    if (read != FileRead::Read)
        return {};
    // Bytes read before are not parsed again.
    std::optional<TooltipMap> kept = m_kept->tooltipsOf(m_tooltipsFileName, text);
    if (!kept) {
        kept = parseTooltips(nonEmptyLines(text));
        m_kept->keepTooltips(m_tooltipsFileName, text, *kept);
    }
    return *kept;
}

TooltipMap Generator::parseTooltips(const QStringList &lines)
{
    TooltipMap tooltips;
    int number = 0;
    QMap<QString, QString> group;
    for (const QString &line : lines) {
        if (isGroupLine(line)) {
            // Entries before the first group line belong to group 0, which only the end stores.
            if (number != 0)
                tooltips.insert(number, group);
            number = groupNumber(line);
            group.clear();
        } else {
            group.insert(entryName.match(line).captured(), entryText(line));
        }
    }
    tooltips.insert(number, group);
    return tooltips;
}

} // namespace HParser
