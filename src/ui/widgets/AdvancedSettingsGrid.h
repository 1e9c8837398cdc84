#pragma once

#include <QGridLayout>
#include <QList>
#include <QMap>

namespace HParser {
class Generator;
class StructSetting;
class StructSettings;
}

// Every setting not marked basic, one row each in display order: its name in bold
// with its tooltip, then a check box or a value field with its units. The editors
// start disabled; they are enabled setting by setting when advanced mode puts the
// settings into advanced view.
class AdvancedSettingsGrid : public QGridLayout
{
    Q_OBJECT
public:
    AdvancedSettingsGrid(HParser::StructSettings *structSettings, HParser::Generator *generator,
                         QWidget *parent = nullptr);

public slots:
    // false disables every editor; true leaves them to their settings' advanced view.
    void editSettings(bool edit);
    // Switches advanced view of every shown setting; leaving it resets them to their defaults.
    void setAdvancedMode(bool edited);

private:
    void addRow(int row, HParser::StructSetting *setting);

    QMap<QString, QString> tooltips;
    QList<HParser::StructSetting *> settings;
    QList<QWidget *> editors;
};
