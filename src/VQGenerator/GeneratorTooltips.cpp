// The tooltips file: "Type N" lines open a group, every other line is `name "text"`.

#include "Generator.h"

#include "GrammarPattern.h"
#include "KeptStructures.h"

#include <QTextStream>

#include <optional>

namespace HParser {

namespace {

const QRegularExpression groupLine(QStringLiteral(R"(Type \d)"));
const QRegularExpression groupNumber(QStringLiteral(R"(\d+)"));
const QRegularExpression entryName = grammarPattern(QStringLiteral(R"(\w*[^\t\s])"));
const QRegularExpression entryText(QStringLiteral(R"(".*")"));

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
        if (groupLine.match(line).hasMatch()) {
            // Entries before the first group line belong to group 0, which only the end stores.
            if (number != 0)
                tooltips.insert(number, group);
            number = groupNumber.match(line).captured().toInt();
            group.clear();
        } else {
            group.insert(entryName.match(line).captured(),
                         entryText.match(line).captured().remove(QLatin1Char('"')));
        }
    }
    tooltips.insert(number, group);
    return tooltips;
}

} // namespace HParser
