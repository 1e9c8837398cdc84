#include "XMLTagName.h"

namespace ImportProfiles {

QString toXMLTagName(const QString &exportName)
{
    QString tag = exportName.toLower();
    for (QChar &character : tag) {
        switch (character.unicode()) {
        case ' ':
        case '/':
        case '<':
        case '>':
        case '&':
        case '%':
            character = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    return tag;
}

} // namespace ImportProfiles
