#pragma once

#include <QString>
#include <QStringList>

namespace HParser {

// What one field line of a settings-structure file declares, as texts.
// Which members carry meaning depends on the kind.
struct FieldDeclaration
{
    QString name;
    QString dataType;
    bool isArray = false;
    int arraySize = 0;
    int settingType = 0; // StructSetting::SettingType
    QString size;
    QString minText;
    QString maxText;
    QString multiplierText;
    QString decimalsText;
    QString units;
    QString displayName;
    QString exportName;
    QString defaultText; // number: the default formula; text and list: the default text
    bool defaultFlag = false;
    QString orderText;
    bool isBasic = false;
    QStringList listOptions;
};

// Reads one field line: `<C type> <name>[<length>]; // <kind>, <items...>`.
// A line that breaks the grammar is fatal.
FieldDeclaration parseFieldLine(const QString &line);

} // namespace HParser
