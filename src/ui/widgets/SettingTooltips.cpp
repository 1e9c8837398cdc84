/*
 * Finds the tooltip texts for a struct by reading its "type" setting as a decimal number and
 * looking that up in the generator's table. Each failed step yields an empty map, so callers need
 * no separate error check.
 */
#include "SettingTooltips.h"

#include "Generator.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <QWidget>

namespace SettingTooltips {

QMap<QString, QString> forStruct(const HParser::StructSettings *structSettings,
                                 const HParser::Generator *generator)
{
    const HParser::StructSetting *type = structSettings->getSetting(QStringLiteral("type"));
    if (!type)
        return {};
    bool ok = false;
    const int typeNumber = type->valueString().toInt(&ok, 10);
    return ok ? forTypeNumber(typeNumber, generator) : QMap<QString, QString>();
}

QMap<QString, QString> forTypeNumber(int typeNumber, const HParser::Generator *generator)
{
    // A null generator is accepted, and a number absent from the table gives an empty map.
    return generator ? generator->getTooltips().value(typeNumber) : QMap<QString, QString>();
}

QString richText(const QString &text)
{
    return QStringLiteral("<FONT>") + text + QStringLiteral("</FONT>");
}

void apply(QWidget *widget, const QString &text)
{
    if (!text.isEmpty())
        widget->setToolTip(richText(text));
}

} // namespace SettingTooltips
