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

BoundedFileRead::Contents readDeviceVariant(const QString &name)
{
    return BoundedFileRead::read(name, GlobalConstants::LARGEST_DEVICE_DESCRIPTION);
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
    if (!m_reading)
        m_reading = readWhole();
    return *m_reading == Fitness::unpackable;
}

BrenmoraBundle::Fitness BrenmoraBundle::readWhole()
{
    const QFileInfo file(m_filePath);
    // A pipe or a device may never end, or never answer; a folder holds no bundle.
    if (file.exists() && !file.isFile())
        return refuse(QStringLiteral("it is not a plain file"));
    // No download is larger; such a file would only fill the memory.
    if (file.size() > GlobalConstants::BUNDLE_SIZE_LIMIT)
        return refuse(QStringLiteral("it is larger than any download"));
    BundleLines lines(m_filePath, LONGEST_SECTION_LINE);
    if (!lines.open()) {
        m_refusal = QStringLiteral("it cannot be opened");
        return Fitness::unopenable;
    }
    const QString notWhole = QStringLiteral("a section is cut, a line is longer than any real one or a read failed");
    while (!lines.atEnd()) {
        const QByteArray opening = lines.next();
        if (!opensSection(opening))
            continue;
        QByteArray text;
        if (!readSectionText(lines, text))
            return refuse(notWhole);
        m_sections.append({sectionName(BundleLines::text(opening)), text});
    }
    // A line past the longest, or a failed read, hides what follows it, sections included.
    return lines.gaveUp() ? refuse(notWhole) : Fitness::unpackable;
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

BrenmoraBundle::Fitness BrenmoraBundle::check()
{
    if (!m_fitness)
        m_fitness = readSections() ? planFiles() : *m_reading;
    return *m_fitness;
}

BrenmoraBundle::Fitness BrenmoraBundle::planFiles()
{
    for (const QPair<QString, QByteArray> &section : qAsConst(m_sections)) {
        const QString refusal = SectionNamePolicy::refusalReason(section.first);
        if (refusal.isEmpty())
            m_files.insert(section.first, section.second);
        else
            report(QStringLiteral("Skipped bundle section \"%1\": %2").arg(section.first, refusal));
    }
    const QString &variant = GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME;
    QByteArray description = m_files.value(variant);
    if (!m_files.contains(variant)) {
        m_missingSections << variant;
        const BoundedFileRead::Contents earlier = readDeviceVariant(variant);
        if (earlier.outcome != BoundedFileRead::Outcome::read)
            return refuse(QStringLiteral("it has no \"%1\", and that of an earlier bundle cannot be used: %2")
                              .arg(variant, earlier.error));
        description = earlier.bytes;
    }
    if (description.size() > GlobalConstants::LARGEST_DEVICE_DESCRIPTION)
        return refuse(QStringLiteral("its \"%1\" holds more than %2")
                          .arg(variant, BoundedFileRead::sizeText(GlobalConstants::LARGEST_DEVICE_DESCRIPTION)));
    // After the sections: a section of that name does not replace it.
    m_files.insert(GlobalConstants::DEVICE_FILE_NAME, description);
    return Fitness::unpackable;
}

BrenmoraBundle::Fitness BrenmoraBundle::refuse(const QString &why)
{
    m_refusal = why;
    return Fitness::refused;
}

bool BrenmoraBundle::unpack()
{
    readHeader();
    // Nothing is written before all of it was checked: a cut bundle would
    // leave half a firmware image or structure file behind, a refused one its
    // structure files beside another bundle's device description.
    if (check() != Fitness::unpackable) {
        report(QStringLiteral("Refused bundle \"%1\": %2").arg(m_filePath, m_refusal));
        return false;
    }
    QString error;
    if (TextFile::writeAllIfChanged(m_files, &error))
        return true;
    report(QStringLiteral("Could not write bundle section %1").arg(error));
    return false;
}

bool BrenmoraBundle::installDeviceFile(bool overwrite)
{
    const BoundedFileRead::Contents description = readDeviceVariant(
        overwrite ? GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME : GlobalConstants::DEVICE_KEEP_PROFILES_FILE_NAME);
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
