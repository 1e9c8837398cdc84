// How a settings-structure file is cut into defines, struct headers and field lines.

#include "Generator.h"
#include "BoundedFileRead.h"

#include "GrammarPattern.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include "Fatal.h"

#include <QFile>

namespace HParser {

namespace {

const char *const source = "VQGenerator/GeneratorGrammar.cpp";

const QRegularExpression profileStartAddressLine =
    grammarPattern(QStringLiteral(R"(^\s*\#\s*define\s*PROFILESTARTADDRESS\s*)"));
const QRegularExpression masterFileLine = grammarPattern(QStringLiteral(R"(^\s*\#define\s*MASTERVQFILE\s*)"));
const QRegularExpression numProfileTypesLine =
    grammarPattern(QStringLiteral(R"(^\s*\#\bdefine\b\s*\bNUMPROFILETYPES\b\s*)"));
const QRegularExpression structHeaderLine = grammarPattern(
    QStringLiteral(R"(^\s*struct\s*\w+\s*\{\s*\/\/\s*Settings\s*\:\s*\"[\w\s]*\"\s*\,\s*()")
    + Structure::kindNames().join(QLatin1Char('|')) + QStringLiteral(R"()\s*$)"));
const QRegularExpression structEndLine = grammarPattern(QStringLiteral(R"(^\s*\}\s*$)"));
const QRegularExpression quotedName = grammarPattern(QStringLiteral(R"("[\w\s]*")"));

// The first line that matches, or an empty string. Every define line holds a '#'.
QString firstMatchingLine(const QStringList &lines, const QRegularExpression &pattern)
{
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('#')) && pattern.match(line).hasMatch())
            return line;
    }
    return QString();
}

// Only lines holding the pattern's own characters are worth matching.
bool isStructHeader(const QString &line)
{
    return line.contains(QLatin1String("struct")) && structHeaderLine.match(line).hasMatch();
}

bool isStructEnd(const QString &line)
{
    return line.contains(QLatin1Char('}')) && structEndLine.match(line).hasMatch();
}

// The last word of a define line as a C integer (0x hexadecimal, leading 0 octal).
int defineValue(const QString &line)
{
    static const QRegularExpression whiteSpace = grammarPattern(QStringLiteral(R"(\s+)"));
    const QStringList words = line.split(whiteSpace, Qt::SkipEmptyParts);
    bool conversionSuccessful = false;
    const int value = words.isEmpty() ? 0 : words.last().toInt(&conversionSuccessful, 0);
    if (!conversionSuccessful)
        Fatal::fail(QStringLiteral("conversionSuccessful"), QString::fromLatin1(source));
    return value;
}

} // namespace

QStringList Generator::readFileLines(const QString &fileName, bool *opened)
{
    FileRead result = FileRead::NotOpened;
    const QStringList lines = nonEmptyLines(readFileText(fileName, &result));
    if (opened)
        *opened = result == FileRead::Read;
    return lines;
}

QByteArray Generator::readFileText(const QString &fileName, FileRead *result)
{
    QFile file(fileName);
    FileRead outcome = FileRead::NotOpened;
    QByteArray text;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Its lines cost several times its size in memory once cut up.
        BoundedFileRead::Contents contents = BoundedFileRead::read(file, LARGEST_FILE);
        outcome = contents.outcome == BoundedFileRead::Outcome::tooLarge ? FileRead::TooLarge
                  : contents.outcome == BoundedFileRead::Outcome::read   ? FileRead::Read
                                                                          : FileRead::NotOpened;
        text = std::move(contents.bytes);
    }
    if (result)
        *result = outcome;
    return text;
}

QStringList Generator::nonEmptyLines(const QByteArray &text)
{
    QStringList lines;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

int Generator::parseProfileStartAddress(const QStringList &lines)
{
    const QString line = firstMatchingLine(lines, profileStartAddressLine);
    if (line.isEmpty())
        Fatal::fail(QStringLiteral("false"), QString::fromLatin1(source));
    const int address = defineValue(line);
    // The 2048-byte image at byte address 2 x PROFILESTARTADDRESS must lie inside
    // the 0x30000-byte flash buffer that a HEX file from the charger is read into.
    if (address < 0 || 2 * qint64(address) + 2048 > 0x30000)
        Fatal::fail(QStringLiteral("2 * PROFILESTARTADDRESS + 2048 <= 0x30000"), QString::fromLatin1(source));
    return address;
}

bool Generator::parseMasterFile(const QStringList &lines)
{
    return !firstMatchingLine(lines, masterFileLine).isEmpty();
}

int Generator::parseNumProfiles(const QStringList &lines)
{
    const QString line = firstMatchingLine(lines, numProfileTypesLine);
    return line.isEmpty() ? 3 : defineValue(line);
}

QList<int> Generator::findStructHeaders(const QStringList &lines)
{
    QList<int> headers;
    for (int i = 0; i < lines.size(); ++i) {
        if (isStructHeader(lines.at(i)))
            headers.append(i);
    }
    return headers;
}

QString Generator::parseDescriptiveName(const QString &headerLine)
{
    const QString quoted = quotedName.match(headerLine).captured();
    return quoted.mid(1, quoted.size() - 2);
}

QString Generator::parseStructType(const QString &headerLine)
{
    return headerLine.split(QLatin1Char(',')).last().trimmed();
}

std::unique_ptr<StructSettings> Generator::parseStruct(const QStringList &lines, int headerIndex)
{
    auto parsed = std::make_unique<StructSettings>();
    parsed->setDescriptiveName(parseDescriptiveName(lines.at(headerIndex)));
    parsed->setStructType(parseStructType(lines.at(headerIndex)));

    // Each setting belongs to the struct at once, so a broken line further down frees those before it.
    QList<StructSetting *> settings;
    for (int i = headerIndex + 1; i < lines.size() && !isStructEnd(lines.at(i)); ++i)
        settings.append(new StructSetting(lines.at(i), parsed.get()));
    parsed->setSettingsList(settings);
    parsed->setSortedSettingsList(sortByOrder(settings));
    return parsed;
}

QList<StructSetting *> Generator::sortByOrder(const QList<StructSetting *> &settings)
{
    return StructSettings::sortByOrder(settings);
}

} // namespace HParser
