#include "XMLTagName.h"

namespace ImportProfiles {

QString toXMLTagName(const QString &exportName)
{
    QString tag = exportName.toLower();
    // Read through the shared text; only a replaced character makes a copy of it.
    for (int index = 0; index < tag.size(); ++index) {
        switch (tag.at(index).unicode()) {
        case ' ':
        case '/':
        case '<':
        case '>':
        case '&':
        case '%':
            tag[index] = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    return tag;
}

} // namespace ImportProfiles
