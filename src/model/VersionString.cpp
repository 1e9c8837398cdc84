#include "VersionString.h"

#include <QRegularExpression>
#include <QTextStream>

VersionString::VersionString(const QString &text)
    : m_text(text.trimmed())
{
    parse();
}

void VersionString::parse()
{
    static const QRegularExpression dottedNumber(QStringLiteral("^(\\d+\\.)*\\d+$"));
    m_valid = dottedNumber.match(m_text).hasMatch();
    if (!m_valid)
        return;
    // A group too large for int converts to 0, as toInt() gives on overflow.
    for (const QString &group : m_text.split(QLatin1Char('.')))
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
