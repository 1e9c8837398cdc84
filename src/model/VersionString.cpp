#include "VersionString.h"

#include "AsciiDigits.h"

#include <QTextStream>

#include <algorithm>

VersionString::VersionString(const QString &text)
    : m_text(text.trimmed())
{
    parse();
}

void VersionString::parse()
{
    // Groups of ASCII digits joined by single dots; checked by hand, as a
    // pattern would be compiled at every start for a handful of short texts.
    const QStringList groups = m_text.split(QLatin1Char('.'));
    m_valid = std::all_of(groups.cbegin(), groups.cend(), [](const QString &group) { return AsciiDigits::isNumber(group); });
    if (!m_valid)
        return;
    // A group too large for int converts to 0, as toInt() gives on overflow.
    for (const QString &group : groups)
        m_parts << group.toInt(nullptr, 10);
}

int VersionString::compare(const VersionString &other) const
{
    if (!m_valid)
        return other.m_valid ? -1 : 0;
    if (!other.m_valid)
        return 1;
    const int common = qMin(m_parts.size(), other.m_parts.size());
    for (int i = 0; i < common; ++i) {
        if (m_parts.at(i) != other.m_parts.at(i))
            return m_parts.at(i) < other.m_parts.at(i) ? -1 : 1;
    }
    if (m_parts.size() == other.m_parts.size())
        return 0;
    return m_parts.size() > other.m_parts.size() ? 1 : -1;
}

void VersionString::print() const
{
    QTextStream out(stdout);
    out << "Version: ";
    for (int part : m_parts)
        out << part << '|';
    out << '\n';
}
