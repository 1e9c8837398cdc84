#include "BrenmoraBundle.h"

#include "BoundedFileRead.h"
#include "BundleLines.h"
#include "GlobalConstants.h"
#include "SectionNamePolicy.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QRegularExpression>
#include <QTextStream>
#include <QVector>

#include <algorithm>

namespace {

const QString headerDelimiter = QStringLiteral("...");
const QString sectionDelimiter = QStringLiteral("//////");

// Word characters, digits and white space in the Unicode sense: a header key
// may hold any letter, and a blank such as a no-break space separates.
QRegularExpression unicodePattern(const QString &text)
{
    return QRegularExpression(text, QRegularExpression::UseUnicodePropertiesOption);
}

void report(const QString &message)
{
    QTextStream(stdout) << message << '\n';
}

bool writeTextFile(const QByteArray &text, const QString &fileName)
{
    QString error;
    // Every start unpacks the newest bundle again; most of the time nothing in it changed.
    if (TextFile::writeBytesIfChanged(fileName, text, &error))
        return true;
    report(QStringLiteral("Could not write bundle section \"%1\": %2").arg(fileName, error));
    return false;
}

// Nearly every line is content: a test of its bytes spares it the conversion and the pattern.
bool opensSection(const QByteArray &line)
{
    return line.startsWith("//////") && line.endsWith("//////")
           && BrenmoraBundle::isSectionStart(BundleLines::text(line));
}

bool endsSection(const QByteArray &line)
{
    // The marker's backslashes first: a search for one byte is the cheapest test.
    return line.contains('\\') && line.contains("END FILE") && BrenmoraBundle::isEndOfFile(BundleLines::text(line));
}

// Reads a section's lines after its opening line up to its end marker, each
// line with CR LF into `text`; false when the file ends first.
bool readSectionText(BundleLines &lines, QByteArray &text)
{
    while (!lines.atEnd()) {
        const QByteArray line = lines.next();
        if (endsSection(line))
            return true;
        text += line + "\r\n";
    }
    return false;
}

} // namespace

BrenmoraBundle::BrenmoraBundle(const QString &filePath)
    : m_filePath(filePath)
{
}

void BrenmoraBundle::readHeader()
{
    BundleLines lines(m_filePath, LONGEST_HEADER_LINE);
    if (!lines.open() || lines.atEnd() || BundleLines::text(lines.next()) != headerDelimiter)
        return;
    const QMap<QString, QString> before = m_header;
    while (!lines.atEnd()) {
        const QString line = BundleLines::text(lines.next());
        if (line == headerDelimiter)
            return;
        parseKeyValue(line);
    }
    // No real header has such a line: read the bundle as one without a header.
    if (lines.gaveUp())
        m_header = before;
}

void BrenmoraBundle::parseKeyValue(const QString &line)
{
    static const QRegularExpression keyValueLine =
        unicodePattern(QStringLiteral("^\\s*[\\w\\.]*\\s*\\=\\s*[\\w\\.]*\\s*$"));
    if (!keyValueLine.match(line).hasMatch())
        return;
    const QStringList pieces = line.split(QLatin1Char('='), Qt::SkipEmptyParts);
    if (pieces.size() == 2)
        m_header.insert(pieces.at(0).trimmed(), pieces.at(1).trimmed());
}

QString BrenmoraBundle::bundleVersion(const QString &filePath)
{
    BrenmoraBundle bundle(filePath);
    bundle.readHeader();
    return bundle.versionUnder(filePath);
}

QString BrenmoraBundle::versionUnder(const QString &fileName) const
{
    const QString version = value(GlobalConstants::VERSION_KEY);
    if (!version.isEmpty())
        return version;

    static const QRegularExpression versionedName = unicodePattern(QStringLiteral("(\\d+\\.)*\\d+.*\\.brenmora"));
    static const QRegularExpression dottedNumber = unicodePattern(QStringLiteral("(\\d+\\.)*\\d+"));
    const QString name = QFileInfo(fileName).fileName();
    if (versionedName.match(name).hasMatch())
        return dottedNumber.match(name).captured(0);
    return QStringLiteral("0");
}

bool BrenmoraBundle::isSectionStart(const QString &line)
{
    // The delimiter at both ends, the two not sharing a slash.
    return line.size() >= 2 * sectionDelimiter.size() && line.startsWith(sectionDelimiter)
           && line.endsWith(sectionDelimiter);
}

bool BrenmoraBundle::isEndOfFile(const QString &line)
{
    static const QRegularExpression endMarker = unicodePattern(QStringLiteral(R"(\\\\\\\s*END FILE\s*\\\\\\)"));
    return endMarker.match(line).hasMatch();
}

QString BrenmoraBundle::sectionName(const QString &openingLine)
{
    const QString name = QString(openingLine).remove(sectionDelimiter).trimmed();
    const bool firmwareImage = name.endsWith(QLatin1String(".hex")) || name.endsWith(QLatin1String(".HEX"));
    if (firmwareImage && SectionNamePolicy::isAcceptable(name))
        m_hexFile = name;
    return name;
}

bool BrenmoraBundle::readSections()
{
    if (m_sectionsRead)
        return m_whole;
    m_sectionsRead = true;
    // No download is larger; such a file would only fill the memory.
    if (QFileInfo(m_filePath).size() > GlobalConstants::BUNDLE_SIZE_LIMIT)
        return false;
    BundleLines lines(m_filePath, LONGEST_SECTION_LINE);
    if (!lines.open())
        return false;
    while (!lines.atEnd()) {
        const QByteArray opening = lines.next();
        if (!opensSection(opening))
            continue;
        QByteArray text;
        if (!readSectionText(lines, text))
            return false;
        m_sections.append({sectionName(BundleLines::text(opening)), text});
    }
    // A line past the longest hides what follows it, sections included.
    m_whole = !lines.gaveUp();
    return m_whole;
}

bool BrenmoraBundle::hasSection(const QString &name) const
{
    return std::any_of(m_sections.cbegin(), m_sections.cend(),
                       [&name](const QPair<QString, QByteArray> &section) { return section.first == name; });
}

QByteArray BrenmoraBundle::sectionText(const QString &name) const
{
    for (auto section = m_sections.crbegin(); section != m_sections.crend(); ++section) {
        if (section->first == name)
            return section->second;
    }
    return QByteArray();
}

bool BrenmoraBundle::unpack()
{
    m_missingSections.clear();
    readHeader();
    // Nothing is written before the whole file was read: a cut bundle (a broken
    // download) would leave half a firmware image or structure file behind.
    if (!readSections()) {
        report(QStringLiteral("Refused bundle \"%1\": it cannot be read, is too large, a section is cut or a line is too long")
                   .arg(m_filePath));
        return false;
    }

    bool allWritten = true;
    bool carriesDeviceDescription = false;
    for (const QPair<QString, QByteArray> &section : qAsConst(m_sections)) {
        const QString &name = section.first;
        const QString refusal = SectionNamePolicy::refusalReason(name);
        if (!refusal.isEmpty()) {
            report(QStringLiteral("Skipped bundle section \"%1\": %2").arg(name, refusal));
            continue;
        }
        allWritten = writeTextFile(section.second, name) && allWritten;
        carriesDeviceDescription = carriesDeviceDescription || name == GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME;
    }
    if (!carriesDeviceDescription)
        m_missingSections << GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME;
    return installDeviceFile(true) && allWritten;
}

bool BrenmoraBundle::installDeviceFile(bool overwrite)
{
    const BoundedFileRead::Contents description = BoundedFileRead::read(
        overwrite ? GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME : GlobalConstants::DEVICE_KEEP_PROFILES_FILE_NAME,
        GlobalConstants::LARGEST_DEVICE_DESCRIPTION);
    return description.outcome == BoundedFileRead::Outcome::read
           && TextFile::writeBytesIfChanged(GlobalConstants::DEVICE_FILE_NAME, description.bytes);
}

bool BrenmoraBundle::renameHexToVersion()
{
    if (m_hexFile.isEmpty())
        return false;
    const QString version = value(GlobalConstants::VERSION_KEY);
    if (version.isEmpty())
        return false;
    const QString versionedName = QStringLiteral("v") + version + QStringLiteral(".hex");
    if (!QFile::rename(m_hexFile, versionedName))
        return false;
    m_hexFile = versionedName;
    return true;
}
