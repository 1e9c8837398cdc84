/*
 * Holds one parse result per file name and returns it only while the file's bytes equal those it
 * came from; a changed file is a miss, and keeping its new parse replaces the old entry.
 */
#include "KeptStructures.h"

#include "StructSettings.h"

namespace HParser {

std::optional<Structure> KeptStructures::copyOf(const QString &fileName, const QByteArray &bytes) const
{
    const auto kept = m_structures.find(fileName);
    if (kept == m_structures.cend() || kept->second.bytes != bytes)
        return std::nullopt;
    return kept->second.structure.copy();
}

void KeptStructures::keep(const QString &fileName, const QByteArray &bytes, const Structure &parsed)
{
    // Creates an empty entry for a new file name; bytes and structure must then be set together,
    // since copyOf() trusts the bytes.
    KeptStructure &kept = m_structures[fileName];
    kept.bytes = bytes;
    kept.structure = parsed.copy();
}

std::optional<TooltipMap> KeptStructures::tooltipsOf(const QString &fileName, const QByteArray &bytes) const
{
    const auto kept = m_tooltips.constFind(fileName);
    if (kept == m_tooltips.cend() || kept->bytes != bytes)
        return std::nullopt;
    return kept->tooltips;
}

void KeptStructures::keepTooltips(const QString &fileName, const QByteArray &bytes, const TooltipMap &tooltips)
{
    m_tooltips.insert(fileName, {bytes, tooltips});
}

} // namespace HParser
