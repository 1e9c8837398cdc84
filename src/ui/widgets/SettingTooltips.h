#pragma once

#include <QMap>
#include <QString>

class QWidget;

namespace HParser {
class Generator;
class StructSettings;
}

// Tooltips of the tooltips file, looked up by a struct's type number and a
// setting's variable name, shown wrapped in <FONT> so that long texts wrap.
namespace SettingTooltips {

// The texts for the struct's type number (its "type" setting); none when the
// struct has no such setting or the file has nothing for that number.
QMap<QString, QString> forStruct(const HParser::StructSettings *structSettings,
                                 const HParser::Generator *generator);
QMap<QString, QString> forTypeNumber(int typeNumber, const HParser::Generator *generator);

QString richText(const QString &text);
// An empty text leaves the widget without a tooltip rather than with an empty one.
void apply(QWidget *widget, const QString &text);

} // namespace SettingTooltips
