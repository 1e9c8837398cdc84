#pragma once

#include "Generator.h"
#include "Structure.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <map>
#include <optional>

namespace HParser {

// The last parse of each structure and tooltips file, with the bytes it came from. The
// templates a generator holds change (statistics are loaded into them), so a kept
// structure is a copy that nothing else sees; loading the same bytes again copies it
// instead of parsing them.
class KeptStructures
{
public:
    // A copy of the structure parsed from exactly these bytes of that file; none otherwise.
    std::optional<Structure> copyOf(const QString &fileName, const QByteArray &bytes) const;
    // Keeps a copy of `parsed`, freshly prepared, in place of what was kept for the file.
    void keep(const QString &fileName, const QByteArray &bytes, const Structure &parsed);

    std::optional<TooltipMap> tooltipsOf(const QString &fileName, const QByteArray &bytes) const;
    void keepTooltips(const QString &fileName, const QByteArray &bytes, const TooltipMap &tooltips);

private:
    struct KeptStructure {
        QByteArray bytes;
        Structure structure;
    };
    struct KeptTooltips {
        QByteArray bytes;
        TooltipMap tooltips;
    };

    std::map<QString, KeptStructure> m_structures;
    QHash<QString, KeptTooltips> m_tooltips;
};

} // namespace HParser
